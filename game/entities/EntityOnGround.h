#pragma once

// Whether a walking creature touches the ground. So far it holds nothing.
class EntityOnGround {
public:
    EntityOnGround() = default;
    EntityOnGround(const EntityOnGround&) = default;
    EntityOnGround& operator=(const EntityOnGround&) = default;
    virtual ~EntityOnGround() = default;
};
