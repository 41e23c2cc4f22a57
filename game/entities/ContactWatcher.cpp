/*
 * Times how long turn requests and contact with another non-player entity coincide, and starts a
 * countdown when that lasts. Requests noted since the last update are consumed by the next one.
 */
#include "game/entities/ContactWatcher.h"

#include "game/entities/ElementEntity.h"
#include "game/world/PhysicsBridge.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <box2d/box2d.h>

#include <cmath>

void ContactWatcher::noteTurn(double targetHeading, double currentHeading)
{
    if (std::fabs(angleDifference(targetHeading, currentHeading)) > kTurnWorthNoting)
        m_turnRequested = true;
}

void ContactWatcher::update(ElementEntity& entity)
{
    const double step = Timer::getFrameStep();
    bool stuck = false;
    if (m_turnRequested) {
        if (const b2Body* body = entity.getBody()) {
            for (const b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
                // Box2D also lists pairs whose bounding boxes merely overlap; only a contact with
                // points is a real touch.
                if (edge->contact->GetManifold()->pointCount <= 0)
                    continue;
                const std::shared_ptr<Element> other = PhysicsBridge::elementOf(edge->other);
                if (other && other->getElementType() == Element::kEntity &&
                    !static_cast<const ElementEntity&>(*other).isPlayer()) {
                    stuck = true;
                    break;
                }
            }
        }
    }
    // One update without a request or a touch starts the timing over.
    m_stuckTimer = stuck ? m_stuckTimer + step : 0.0;
    // Refilled on every update past the limit, so the countdown runs out only after the creature
    // is free.
    if (m_stuckTimer > kStuckLimit)
        m_directCountdown = kDirectSeconds;
    m_directCountdown -= step;
    m_turnRequested = false;
    m_avoiding = false;
}
