/*
 * Gathers touching pairs from Box2D's callbacks and acts on them later. BeginContact covers sensor
 * pairs and PreSolve solid ones; both append to one list of weak pointers, which processContacts
 * empties. That call belongs after the step, because Box2D's world is locked during callbacks and
 * bodies cannot be destroyed then.
 */
#include "game/world/ElementContactListener.h"

#include "game/entities/CombineEffect.h"
#include "game/entities/CombineEffects.h"
#include "game/entities/ElementEntity.h"
#include "game/world/PhysicsBridge.h"

#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

void ElementContactListener::BeginContact(b2Contact* contact)
{
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    // Two solid fixtures are left to PreSolve, which Box2D does not call for sensors. Two sensors
    // make no record.
    if (fixtureA->IsSensor() == fixtureB->IsSensor())
        return;
    if (!PhysicsBridge::hasLink(fixtureA->GetBody()) || !PhysicsBridge::hasLink(fixtureB->GetBody()))
        return;
    addRecord(PhysicsBridge::elementOf(fixtureA), PhysicsBridge::elementOf(fixtureB), fixtureA->IsSensor() ? 1 : 0,
              fixtureB->IsSensor() ? 1 : 0);
}

void ElementContactListener::PreSolve(b2Contact* contact, const b2Manifold*)
{
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    if (!PhysicsBridge::hasLink(fixtureA->GetBody()) || !PhysicsBridge::hasLink(fixtureB->GetBody()))
        return;
    const std::shared_ptr<Element> a = PhysicsBridge::elementOf(fixtureA);
    const std::shared_ptr<Element> b = PhysicsBridge::elementOf(fixtureB);
    if (a && b && a->getElementType() == Element::kEntity && b->getElementType() == Element::kEntity) {
        const auto& entityA = static_cast<const ElementEntity&>(*a);
        const auto& entityB = static_cast<const ElementEntity&>(*b);
        const CombineEffect& effect =
            CombineEffects::getInstance()->get(entityA.getInteractionCode(entityB, 0), entityB.getInteractionCode(entityA, 0));
        // Box2D enables the contact again at the next step, so this has to be repeated in each
        // PreSolve.
        if (effect.passesThrough())
            contact->SetEnabled(false);
    }
    // A pair that passes through is recorded as well, so its effect still applies.
    addRecord(a, b, 0, 0);
}

void ElementContactListener::addRecord(const std::shared_ptr<Element>& a, const std::shared_ptr<Element>& b,
                                       int32_t listA, int32_t listB)
{
    if (!a || !b)
        return;
    if (!m_records.empty()) {
        const Record& last = m_records.back();
        // Only the newest record is compared. A-B twice in a row is kept once, but A-B, C-D, A-B
        // stays three records, and B-A does not count as a repeat of A-B.
        if (last.a.lock() == a && last.b.lock() == b && last.listA == listA && last.listB == listB)
            return;
    }
    m_records.push_back(Record{a, b, listA, listB});
}

void ElementContactListener::processContacts()
{
    // Effects may destroy bodies, which Box2D reports to this listener; take the list first.
    std::vector<Record> records;
    records.swap(m_records);
    for (const Record& record : records) {
        // An earlier record's effect may have released an element, so each pair is locked only
        // when its turn comes. The locks keep both alive while the effect runs.
        const std::shared_ptr<Element> a = record.a.lock();
        const std::shared_ptr<Element> b = record.b.lock();
        if (!a || !b)
            continue;
        const bool aIsEntity = a->getElementType() == Element::kEntity;
        const bool bIsEntity = b->getElementType() == Element::kEntity;
        if (!aIsEntity || !bIsEntity) {
            // The names are provisional: the kinds are checked next, so a pair such as two walls
            // falls through without effect.
            std::shared_ptr<Element> wall = aIsEntity ? b : a;
            std::shared_ptr<Element> other = aIsEntity ? a : b;
            if (wall->getElementType() == Element::kWall && other->getElementType() == Element::kEntity) {
                auto entity = std::static_pointer_cast<ElementEntity>(other);
                if (entity->diesOnWall())
                    entity->die();
            }
            continue;
        }
        auto entityA = std::static_pointer_cast<ElementEntity>(a);
        auto entityB = std::static_pointer_cast<ElementEntity>(b);
        // The codes are looked up now, not when the pair touched, so they reflect the entities as
        // earlier records left them.
        const int codeA = entityA->getInteractionCode(*entityB, record.listA);
        const int codeB = entityB->getInteractionCode(*entityA, record.listB);
        CombineEffects::getInstance()->get(codeA, codeB).apply(entityA, entityB);
    }
    // Also drops any pairs recorded while the effects were running.
    m_records.clear();
}
