#pragma once

#include "game/controllers/EntityController.h"
#include "pzui/Vector2.h"

class ElementPath;

// Moves its entity along a named level path. Type 0 drives the body along the path at a fixed
// speed, type 1 steers toward a point a little ahead on the path, type 2 does the same keeping the
// sideways offset the entity had at the level start. Positions are fractions 0..1 of the path's
// length; a path that loops wraps from 1 to 0.
class ControllerPathFollow : public EntityController {
public:
    static constexpr int kDriveBody = 0;
    static constexpr int kSteerAhead = 1;
    static constexpr int kSteerWithOffset = 2;
    // A path that does not loop is finished when less than this many level units lie ahead.
    static constexpr double kFinishDistance = 40.0;

    ControllerPathFollow();

    void start() override;
    // Only while the path is unfinished.
    double getPriority() const override;
    void steer() override;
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
    double getPathPosition() const { return m_position; }
    double getLateralOffset() const { return m_lateralOffset; }
    // The fraction of the path nearest to the entity's body, searched from the hint.
    double positionOnPath(double hint) const;

protected:
    ControllerPathFollow(const ControllerPathFollow&) = default;

private:
    // The spline's sampled length; 0 without a path.
    double pathLength() const;
    // Wraps a looping position, or marks a path that does not loop finished near its end.
    void settlePosition(double length);
    void driveBody(double length);
    void steerAhead(double length);

    std::shared_ptr<ElementPath> m_path;
    double m_position = 0.0;
    double m_lateralOffset = 0.0;
    bool m_finished = false;
    double m_aimAhead = 1.0;
    bool m_loop = false;
    int m_type = kDriveBody;
};
