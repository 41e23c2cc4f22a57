#pragma once

#include "game/controllers/EntityController.h"

// Makes its entity flee straight away from the nearest entity its affect list names within its
// reaction distance, projectiles included. The threat is looked for afresh at every think.
class ControllerEvade : public EntityController {
public:
    ControllerEvade();
    ~ControllerEvade() override;

    void think(const EntityController* active) override;
    double getPriority() const override { return m_threat ? getCurrentPriority() : 0.0; }
    void steer() override;
    int getTypeId() const override { return kEvade; }
    std::shared_ptr<EntityController> clone() const override;

    const std::shared_ptr<ElementEntity>& getThreat() const { return m_threat; }

protected:
    // Parameters are copied; the copy has no threat.
    ControllerEvade(const ControllerEvade& other);

private:
    std::shared_ptr<ElementEntity> m_threat;
};
