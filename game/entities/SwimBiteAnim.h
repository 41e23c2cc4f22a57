#pragma once

class ElementEntity;

// Opens and closes a creature's jaws with its swimming and its bites. So far it only knows its
// entity.
class SwimBiteAnim {
public:
    SwimBiteAnim() = default;
    SwimBiteAnim(const SwimBiteAnim&) = default;
    SwimBiteAnim& operator=(const SwimBiteAnim&) = default;
    virtual ~SwimBiteAnim() = default;

    // Not owned: the entity owns this animation.
    void setEntity(ElementEntity* entity) { m_entity = entity; }
    ElementEntity* getEntity() const { return m_entity; }

private:
    ElementEntity* m_entity = nullptr;
};
