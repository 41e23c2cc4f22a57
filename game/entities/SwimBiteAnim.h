#pragma once

class ElementEntity;

// Turns a creature's wishes into its skeleton's animations: swimming and idling on the main
// channel, the jaws on the override channel that moves only the mouth bones. Nothing happens for
// an entity without an animation state and a skeleton instance.
class SwimBiteAnim {
public:
    SwimBiteAnim() = default;
    SwimBiteAnim(const SwimBiteAnim&) = default;
    SwimBiteAnim& operator=(const SwimBiteAnim&) = default;
    virtual ~SwimBiteAnim() = default;

    // The jaw state of the animation of the creature this one replaces; null for none.
    virtual void copyState(const SwimBiteAnim* other);
    // Not owned: the entity owns this animation.
    virtual void setOwner(ElementEntity* owner) { m_owner = owner; }
    ElementEntity* getOwner() const { return m_owner; }
    // Swimming or idling at an animation speed.
    virtual void playSwim(double speed);
    virtual void playIdle(double speed);
    // Jaws open for a meal of that share of the creature's area (-1 while it only talks).
    virtual void openMouth(double amount, bool talking);
    // Fades the jaws out; the first close once they are fully out lets the bite's blood go.
    virtual void closeMouth();

    bool isMouthOpen() const { return m_mouthOpen; }

private:
    ElementEntity* m_owner = nullptr;
    bool m_mouthOpen = false;
};
