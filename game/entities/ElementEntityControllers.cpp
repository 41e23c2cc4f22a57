/*
 * Lets an entity be driven by one of several controllers, chosen by bidding. A controller is bound
 * to the entity and its level when it joins; updateControllers then lets the controllers think and
 * hands control to the highest positive bid. The chosen one is told through activate when control
 * passes to it, and resume calls and target questions go to whichever is active.
 */
#include "game/entities/ElementEntity.h"

#include "game/controllers/EntityController.h"

#include <cassert>

void ElementEntity::addController(const std::shared_ptr<EntityController>& controller)
{
    if (!controller)
        return;
    controller->setEntity(this);
    controller->setLevel(m_level);
    m_controllers.push_back(controller);
    // A controller that reports itself first takes over at once, even from an earlier first one,
    // without waiting for a round of bids.
    if (controller->isFirst()) {
        m_activeController = controller;
        controller->activate();
        m_activeIsFirst = true;
    }
}

const std::shared_ptr<EntityController>& ElementEntity::getController(int index) const
{
    assert(index >= 0 && index < getControllerCount());
    return m_controllers[static_cast<std::size_t>(index)];
}

EntityController* ElementEntity::findController(int typeId) const
{
    for (const std::shared_ptr<EntityController>& controller : m_controllers) {
        if (controller->getTypeId() == typeId)
            return controller.get();
    }
    return nullptr;
}

bool ElementEntity::isTargetOfActiveController(const ElementEntity& entity) const
{
    return m_activeController && m_activeController->isTarget(entity);
}

void ElementEntity::resumeActiveController()
{
    if (m_activeController)
        m_activeController->onResume();
}

void ElementEntity::updateControllers()
{
    if (m_dead) {
        m_activeController.reset();
        return;
    }
    if (m_controllers.empty())
        return;
    if (m_controllers.size() == 1) {
        // A single controller stays active whatever it bids.
        const std::shared_ptr<EntityController> only = m_controllers.front();
        if (!m_activeController) {
            m_activeController = only;
            only->activate();
        }
        only->update(m_activeIsFirst, m_activeController.get());
        m_activeIsFirst = only->isFirst();
        return;
    }
    // Thinking may change the list (a controller that spawns or removes); walk a copy.
    const std::vector<std::shared_ptr<EntityController>> controllers = m_controllers;
    // Taken before the loop, so that the controllers in this pass are told of the same previous
    // holder.
    const EntityController* previous = m_activeController.get();
    std::shared_ptr<EntityController> winner;
    double best = 0.0;
    for (const std::shared_ptr<EntityController>& controller : controllers) {
        controller->update(m_activeIsFirst, previous);
        const double bid = controller->getPriority();
        // The strict comparison leaves no winner when the bids are zero or less, and gives a tie
        // to the earlier controller: bids of 0, 3 and 3 pick the second.
        if (bid > best) {
            best = bid;
            winner = controller;
        }
    }
    if (!winner) {
        m_activeController.reset();
        m_activeIsFirst = false;
        return;
    }
    if (winner != m_activeController) {
        m_activeController = winner;
        winner->activate();
    }
    m_activeIsFirst = winner->isFirst();
}
