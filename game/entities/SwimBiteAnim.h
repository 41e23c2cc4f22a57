#pragma once

class ElementEntity;

// Opens and closes a creature's jaws with its swimming and its bites. So far it only knows its
// entity: the swimming, idling and mouth requests of the entity's animation control reach it and
// change nothing.
class SwimBiteAnim {
public:
    SwimBiteAnim() = default;
    SwimBiteAnim(const SwimBiteAnim&) = default;
    SwimBiteAnim& operator=(const SwimBiteAnim&) = default;
    virtual ~SwimBiteAnim() = default;

    // Not owned: the entity owns this animation.
    void setEntity(ElementEntity* entity) { m_entity = entity; }
    ElementEntity* getEntity() const { return m_entity; }

    // The jaw state of the animation of the creature this one replaces; null for none.
    virtual void copyState(const SwimBiteAnim*) {}
    // Swimming or idling at an animation speed.
    virtual void playSwim(double) {}
    virtual void playIdle(double) {}
    // Jaws open for a meal of that share of the creature's area (-1 while it only talks).
    virtual void openMouth(double, bool) {}
    virtual void closeMouth() {}

private:
    ElementEntity* m_entity = nullptr;
};
