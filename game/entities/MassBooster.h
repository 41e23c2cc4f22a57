#pragma once

class ElementEntity;

// Makes a creature heavier while a pursuer pins it against another creature, so that it can shove
// its way out; it sheds the extra mass again once it is free.
class MassBooster {
public:
    // Seconds of pinning before the mass starts to grow.
    static constexpr double kPinnedDelay = 0.2;
    // Per update, as fractions of the body's own mass.
    static constexpr double kGrowthPerUpdate = 0.02;
    static constexpr double kShrinkPerUpdate = 0.04;
    // The boost stops at this total mass, and never passes ten times the body's own.
    static constexpr double kTargetMass = 60.0;
    static constexpr double kMaxFactor = 10.0;

    MassBooster() = default;
    MassBooster(const MassBooster&) = default;
    MassBooster& operator=(const MassBooster&) = default;
    virtual ~MassBooster() = default;

    // Called after each set of fixtures of the entity's body is made: that mass is its own.
    void captureMass(ElementEntity& entity);
    // Once per update while the entity has a body.
    void update(ElementEntity& entity);

    double getFactor() const { return m_factor; }
    double getBaseMass() const { return m_baseMass; }
    double getPinnedTimer() const { return m_pinnedTimer; }

private:
    bool m_pushedBefore = false;
    bool m_blockedBefore = false;
    double m_pinnedTimer = 0.0;
    // Only compared, never followed: it may be gone by the next update.
    const ElementEntity* m_pusher = nullptr;
    double m_baseMass = 0.0;
    double m_factor = 1.0;
};
