#pragma once

#include "game/controllers/EntityController.h"

class ElementPath;

// Moves its entity along a named level path. So far it keeps its settings and bids, and steers
// nothing: the following itself comes with the level's paths.
class ControllerPathFollow : public EntityController {
public:
    ControllerPathFollow();

    // Only while the path is unfinished.
    double getPriority() const override;
    int getTypeId() const override { return kPathFollow; }
    std::shared_ptr<EntityController> clone() const override;

    void resetMembers();
    void resetBaseParameters();
    // Shared with the level.
    void setPath(const std::shared_ptr<ElementPath>& path) { m_path = path; }
    const std::shared_ptr<ElementPath>& getPath() const { return m_path; }
    void setLoop(bool loop) { m_loop = loop; }
    bool getLoop() const { return m_loop; }
    void setType(int type) { m_type = type; }
    int getType() const { return m_type; }
    void setAimAhead(double widths) { m_aimAhead = widths; }
    double getAimAhead() const { return m_aimAhead; }
    bool isFinished() const { return m_finished; }

protected:
    ControllerPathFollow(const ControllerPathFollow&) = default;

private:
    std::shared_ptr<ElementPath> m_path;
    double m_position = 0.0;
    double m_lateralOffset = 0.0;
    bool m_finished = false;
    double m_aimAhead = 1.0;
    bool m_loop = false;
    int m_type = 0;
};
