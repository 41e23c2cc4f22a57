/*
 * Moves a camera one frame at a time and keeps what it shows within the level's edges, widened by
 * the safe-area insets. The update brakes the velocity near those edges, moves the position, eases
 * the zoom, then shifts the position to bring in the box and finally to respect the edges. The
 * visible rectangle depends on both position and zoom, so a fresh view is built whenever the next
 * step has to measure it. The follow mode supplies the two accelerations that the zoom easing
 * uses.
 */
#include "game/world/Camera.h"

#include "game/app/input/Cheats.h"
#include "game/app/player/Options.h"
#include "game/effects/InjuryFlash.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "pzui/Manager.h"
#include "pzui/Timer.h"

#include <algorithm>
#include <cmath>

namespace {

// How close to a widened level edge (level units) the camera starts to brake, and the speed it
// may still have toward that edge when it is this far away or more.
constexpr double kBrakingDistance = 200.0;
constexpr double kBrakingSpeed = 12000.0;
// Time to target used when the zoom is almost still. It avoids dividing by a speed near zero, and
// is large enough that the stopping test cannot ask for braking then.
constexpr double kNoApproach = 1000000.0;
constexpr double kZoomEpsilon = 1e-7;
constexpr double kLandingSlack = 1.0001;

// The speed toward an edge that is distance away, in the direction of sign.
void brake(double& velocity, double distance, double sign)
{
    // At 50 units from the edge the limit is 50 / 200 * 12000 = 3000. At or beyond the edge it is
    // 0, so motion toward the edge stops while motion away from it is left alone.
    const double limit = std::clamp(distance / kBrakingDistance, 0.0, 1.0) * kBrakingSpeed;
    if (velocity * sign > limit)
        velocity = limit * sign;
}

// Shows the camera's position and zoom as they are at the call, so it has to be built again after
// either changes.
LayerView frameView(const Camera& camera, int width, int height)
{
    LayerView view;
    view.compute(camera, 1.0, 1.0, 0, 0, width, height, false, initDrawRecord());
    return view;
}

} // namespace

Camera::Camera()
    : m_injuryFlash(std::make_unique<InjuryFlash>())
{
}

// Defined here because unique_ptr needs the complete InjuryFlash type to delete it, and the header
// only declares that class.
Camera::~Camera() = default;

void Camera::setFollowMode(int mode)
{
    m_followMode = mode;
    if (mode < 0 || mode >= kFollowModeCount)
        return;
    // Both assignments replace the current accelerations, including a value given earlier through
    // setZoomOutAccel.
    m_zoomInAccel = m_modeZoomIn[mode];
    m_zoomOutAccel = m_modeZoomOut[mode];
}

void Camera::resetZoomOutAccel()
{
    if (m_followMode < 0 || m_followMode >= kFollowModeCount)
        return;
    m_zoomOutAccel = m_modeZoomOut[m_followMode];
}

void Camera::drawInjuryFlash(int x1, int y1, int x2, int y2) const { m_injuryFlash->draw(x1, y1, x2, y2); }

void Camera::referenceSize(int& width, int& height)
{
    const Options* options = Options::getInstance();
    width = options->getViewWidth();
    height = options->getViewHeight();
    if (!Cheats::hasInstance())
        return;
    static const int kPreviewSizes[4][2] = {{800, 600}, {1024, 768}, {1136, 640}, {960, 640}};
    const int mode = Cheats::getInstance()->getScreenPreviewMode();
    if (mode < 1 || mode > 8)
        return;
    // Modes pair up by integer division: 1 and 2 give row 0 (800 by 600), 7 and 8 give row 3 (960
    // by 640).
    width = kPreviewSizes[(mode - 1) / 2][0];
    height = kPreviewSizes[(mode - 1) / 2][1];
}

void Camera::update(double levelLeft, double levelRight, double levelTop, double levelBottom, bool keepBoxInView,
                    double boxLeft, double boxRight, double boxTop, double boxBottom, int viewIndex, int viewCount)
{
    m_zoomingIn = false;
    int width = 0;
    int height = 0;
    referenceSize(width, height);
    LayerView view = frameView(*this, width, height);

    // Split views look past the level only at the screen's outer edges.
    double insetLeft = getScaledSafeAreaLeft();
    double insetTop = getScaledSafeAreaTop();
    double insetRight = getScaledSafeAreaRight();
    double insetBottom = getScaledSafeAreaBottom();
    if (viewCount > 1) {
        const bool sideBySide = Options::getInstance()->isSplitVertical();
        if (sideBySide && viewIndex == 0)
            insetLeft = 0.0;
        else if (sideBySide)
            insetRight = 0.0;
        else if (viewIndex == 0)
            insetBottom = 0.0;
        else
            insetTop = 0.0;
    }
    // The insets are converted at the zoom held before this frame's easing, and the four widened
    // edges then stay fixed for the rest of the update.
    const double left = levelLeft - view.pixelsToWorldX(insetLeft);
    const double right = levelRight + view.pixelsToWorldX(insetRight);
    const double top = levelTop - view.pixelsToWorldY(insetTop);
    const double bottom = levelBottom + view.pixelsToWorldY(insetBottom);

    Vector2 velocity = m_velocity;
    // Each distance is positive while the view is inside that edge. Both edges of an axis are
    // tested, and only the one being approached can lower the speed.
    brake(velocity.x, view.getWorldLeft() - left, -1.0);
    brake(velocity.x, right - view.getWorldRight(), 1.0);
    brake(velocity.y, view.getWorldTop() - top, -1.0);
    brake(velocity.y, bottom - view.getWorldBottom(), 1.0);
    m_velocity = velocity;
    m_position += velocity * Timer::getFrameStep();

    // The zoom changes before the box and edge corrections, since it alters how much of the level
    // the view covers.
    updateZoom(right - left, bottom - top, width, height);

    if (keepBoxInView) {
        view = frameView(*this, width, height);
        Vector2 shift;
        if (boxLeft < view.getWorldLeft())
            shift.x += boxLeft - view.getWorldLeft();
        if (view.getWorldRight() < boxRight)
            shift.x += boxRight - view.getWorldRight();
        if (boxTop < view.getWorldTop())
            shift.y += boxTop - view.getWorldTop();
        if (view.getWorldBottom() < boxBottom)
            shift.y += boxBottom - view.getWorldBottom();
        m_position += shift;
    }

    // Last, so the level's edges win over the box.
    view = frameView(*this, width, height);
    // The zoom cap normally keeps the view no larger than the widened level, so at most one of two
    // opposite edges needs a shift. The velocity is not touched by this correction.
    Vector2 shift;
    if (view.getWorldLeft() < left)
        shift.x += left - view.getWorldLeft();
    if (right < view.getWorldRight())
        shift.x += right - view.getWorldRight();
    if (view.getWorldTop() < top)
        shift.y += top - view.getWorldTop();
    if (bottom < view.getWorldBottom())
        shift.y += bottom - view.getWorldBottom();
    m_position += shift;

    m_injuryFlash->update();
}

void Camera::updateZoom(double widenedWidth, double widenedHeight, int width, int height)
{
    const double step = Timer::getFrameStep();
    const double distance = m_targetZoom - m_zoom;
    double velocity = m_zoomVelocity;
    // Moving away from the target: turn round first, without the braking and landing tests below.
    if (distance > 0.0 && velocity < 0.0) {
        velocity += m_zoomOutAccel * step;
    } else if (distance < 0.0 && velocity > 0.0) {
        velocity -= m_zoomInAccel * step;
        m_zoomingIn = true;
    } else {
        // With distance 1, velocity 0.5 and acceleration 0.2, arriving takes 2 and stopping 2.5,
        // so the speed is reduced.
        const double timeToTarget = std::fabs(velocity) < 0.0001 ? kNoApproach : distance / velocity;
        double accel = m_zoomOutAccel;
        // A distance of zero counts as shrinking, so a camera resting on its target also reports
        // that it is zooming in.
        if (distance < kZoomEpsilon) {
            accel = -m_zoomInAccel;
            m_zoomingIn = true;
        }
        // Stopping would take longer than arriving: slow down instead.
        if (accel != 0.0 && velocity / accel > timeToTarget)
            velocity -= accel * step;
        else
            velocity += accel * step;
        const double zoomStep = velocity * step;
        // Snaps to the target only when this step would pass it and the speed is no more than one
        // step of acceleration can give. The slack absorbs rounding. The velocity becomes 0, so
        // the addition below leaves the target zoom exact.
        const double landingSpeed = std::fabs(accel * step) * kLandingSlack;
        const bool slowEnough = std::fabs(velocity) <= landingSpeed;
        const bool landsGrowing = zoomStep > 0.0 && distance > -kZoomEpsilon && zoomStep > distance;
        const bool landsShrinking = zoomStep < 0.0 && distance < kZoomEpsilon && zoomStep < distance;
        if (slowEnough && (landsGrowing || landsShrinking)) {
            velocity = 0.0;
            m_zoom = m_targetZoom;
        }
    }
    velocity = std::clamp(velocity, -m_maxZoomSpeed, m_maxZoomSpeed);
    m_zoomVelocity = velocity;
    m_zoom += velocity * step;
    // Never show more than the widened level.
    m_zoom = std::max(m_zoom, 0.0);
    // A widened level of 1600 by 900 on an 800 by 600 screen caps the zoom at min(2, 1.5) = 1.5.
    // An empty screen size skips the cap, which would divide by zero.
    if (width > 0 && height > 0)
        m_zoom = std::min(m_zoom, std::max(std::min(widenedWidth / width, widenedHeight / height), 0.0));
}
