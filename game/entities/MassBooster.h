#pragma once

class ElementEntity;

// Gives a pinned player creature more mass. So far it holds nothing, so building a body
// captures nothing.
class MassBooster {
public:
    MassBooster() = default;
    MassBooster(const MassBooster&) = default;
    MassBooster& operator=(const MassBooster&) = default;
    virtual ~MassBooster() = default;

    // Called after each set of fixtures of the entity's body is made.
    void captureMass(ElementEntity& entity) { (void)entity; }
};
