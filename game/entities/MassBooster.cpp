/*
 * Watches the touching contacts of a creature's body and scales its mass while it is pinned. Each
 * update sorts the touching entities into one pusher and blockers, runs a timer while both are
 * present, moves the factor up or down and writes the resulting mass to the body. The base mass
 * must be captured from a freshly built body, because the body's current mass may already include
 * the boost.
 */
#include "game/entities/MassBooster.h"

#include "game/entities/ElementEntity.h"
#include "game/world/PhysicsBridge.h"
#include "pzui/Timer.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>

void MassBooster::captureMass(ElementEntity& entity)
{
    if (const b2Body* body = entity.getBody())
        m_baseMass = body->GetMass();
}

void MassBooster::update(ElementEntity& entity)
{
    b2Body* body = entity.getBody();
    if (!body)
        return;
    bool pushed = false;
    bool blocked = false;
    const ElementEntity* newPusher = nullptr;
    for (const b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        // Box2D lists a contact as soon as the bounding boxes overlap; only one with manifold
        // points really touches.
        if (edge->contact->GetManifold()->pointCount <= 0)
            continue;
        const std::shared_ptr<Element> other = PhysicsBridge::elementOf(edge->other);
        if (!other || other->getElementType() != Element::kEntity)
            continue;
        const auto& otherEntity = static_cast<const ElementEntity&>(*other);
        // While a pusher is remembered from the last update, another entity counts as a blocker
        // even if it is chasing too.
        if (m_pusher && &otherEntity != m_pusher) {
            blocked = true;
        } else if (!newPusher && otherEntity.isTargetOfActiveController(entity)) {
            pushed = true;
            newPusher = &otherEntity;
        } else {
            blocked = true;
        }
    }

    // The flags of the previous update bridge a contact that drops out for a single update, so the
    // timer is not reset by jitter.
    if ((pushed || m_pushedBefore) && (blocked || m_blockedBefore))
        m_pinnedTimer += Timer::getFrameStep();
    else
        m_pinnedTimer = 0.0;

    if (m_pinnedTimer > kPinnedDelay) {
        m_factor += kGrowthPerUpdate;
        // A body already heavier than the target is never boosted.
        const double towardTarget = m_baseMass > 0.0 ? std::clamp(kTargetMass / m_baseMass, 1.0, 1000000.0) : 1.0;
        // A base mass of 20 may grow to factor 3, a total of 60; a base of 4 would need 15 and
        // stops at 10, a total of 40.
        m_factor = std::clamp(m_factor, 1.0, towardTarget);
        m_factor = std::clamp(m_factor, 1.0, kMaxFactor);
    } else {
        m_factor -= kShrinkPerUpdate;
        if (m_factor <= 1.0)
            m_factor = 1.0;
    }

    // Without a captured mass there is nothing to scale, and Box2D would turn a zero into one.
    const double mass = m_baseMass * m_factor;
    if (m_baseMass > 0.0 && std::fabs(body->GetMass() - mass) > 1e-7) {
        b2MassData data;
        data.mass = static_cast<float>(mass);
        data.center = body->GetLocalCenter();
        // Box2D takes the inertia about the origin; keeping it unchanged keeps the turning feel.
        data.I = body->GetInertia();
        body->SetMassData(&data);
    }

    m_pusher = newPusher;
    m_pushedBefore = pushed;
    m_blockedBefore = blocked;
}
