#pragma once

// Tints a creature after its meals. So far it holds nothing.
class EntityColourModifier {
public:
    EntityColourModifier() = default;
    EntityColourModifier(const EntityColourModifier&) = default;
    EntityColourModifier& operator=(const EntityColourModifier&) = default;
    virtual ~EntityColourModifier() = default;
};
