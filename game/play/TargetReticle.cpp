/*
 * Picks the creature a player is aiming at, fades brackets and an arrow in and out around it, and
 * supplies the aim position. Each update runs search for a candidate, compares it with the target
 * being shown, then copies the target's state, steps the fade and moves the aim position, in that
 * order. The candidate and the shown target are kept apart so that an old target can fade out
 * before the new one replaces it. Drawing works from the copied state, and it also advances the
 * arrow's distance from the player, which arrowAnchor remembers between draws.
 */
#include "game/play/TargetReticle.h"

#include "game/controllers/EntityController.h"
#include "game/entities/ElementEntity.h"
#include "game/play/GameWindow.h"
#include "game/play/HudLook.h"
#include "game/world/ElementEngine.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMapSprite.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cmath>

namespace {

// With no candidate, movePosition aims at a point 900 to 1500 level units ahead of the player and
// up to 15 degrees to either side, and picks a new one after a random 0.1 to 0.4 on the wander
// timer.
constexpr double kWanderNearest = 900.0;
constexpr double kWanderFarthest = 1500.0;
constexpr double kWanderSpread = 15.0;
constexpr double kWanderShortest = 0.1;
constexpr double kWanderLongest = 0.4;
// Prey below this share of the player's linear size gets the smallest arrow.
constexpr double kSmallestArrowRatio = 0.4;
// Limits for a bracket corner's size on screen, in pixels; drawCorners converts the result to
// level units.
constexpr double kSmallestCorner = 16.0;
constexpr double kLargestCorner = 22.0;

// Rounding down, not toward zero, brings negative angles into range as well: -90 gives
// floor(-0.25) = -1, so 270.
double foldTo360(double degrees)
{
    return degrees - std::floor(degrees / 360.0) * 360.0;
}

// Screen convention: 90 is up.
double angleOf(const Vector2& point)
{
    return foldTo360(atan2Degrees(-point.y, point.x));
}

// Tells whether the outline has an edge to follow. An empty list skips the loop, so front() is not
// called on it, and gives false.
bool hasTwoDistinctPoints(const std::vector<Vector2>& points)
{
    for (const Vector2& point : points) {
        if (point != points.front())
            return true;
    }
    return false;
}

} // namespace

TargetReticle::TargetReticle(GameWindow* gameWindow)
    : m_gameWindow(gameWindow)
{
}

TargetReticle::~TargetReticle() = default;

void TargetReticle::reset()
{
    m_player.reset();
    m_target.reset();
    m_imageRect[0] = -5.0;
    m_imageRect[1] = -5.0;
    m_imageRect[2] = 5.0;
    m_imageRect[3] = 5.0;
    m_appearing = false;
    m_vanishing = false;
    m_targetWidth = 10.0;
    m_targetHeight = 10.0;
    // A high start makes the next update search at once, provided kSearchInterval is below 1000.
    m_searchTimer = 1000.0;
    m_wanderInterval = 1.0;
    m_targetArea = 0.0;
    m_targetRadius = 0.0;
    m_targetAngle = 0.0;
    m_targetAngularVelocity = 0.0;
    m_fade = 0.0;
    m_arrowFade = 0.0;
    m_wanderTimer = 0.0;
    m_arrowDistance = 0.0;
    m_hasArrowDistance = false;
}

// Starts afresh for another player, or for none. reset leaves the outline alone, so buildOutline
// has to run after m_player is set; it empties the outline for a null player.
void TargetReticle::setPlayer(const std::shared_ptr<ElementEntity>& player)
{
    reset();
    m_player = player;
    m_appearing = false;
    m_vanishing = false;
    m_hasArrowDistance = false;
    m_arrowDistance = 0.0;
    buildOutline();
}

void TargetReticle::buildOutline()
{
    m_outline.clear();
    if (!m_player)
        return;
    const std::shared_ptr<ShapeDefs>& shapes = m_player->getCollisionShapes();
    if (!shapes || shapes->getShapes().empty())
        return;
    // Only the first shape is looked at. When it is no convex polygon the outline stays empty, and
    // arrowAnchor uses the bounding circle instead.
    const auto* polygon = dynamic_cast<const ShapeDefConPoly*>(shapes->getShapes().front().get());
    if (!polygon)
        return;
    for (int i = 0; i < polygon->getPointCount(); ++i)
        m_outline.push_back(polygon->getPoint(i));
    // arrowAnchor finds an edge by walking the points in order of angle, so the order must match
    // angleOf.
    std::stable_sort(m_outline.begin(), m_outline.end(),
                     [](const Vector2& a, const Vector2& b) { return angleOf(a) < angleOf(b); });
}

void TargetReticle::startAppearing()
{
    m_appearing = true;
    m_vanishing = false;
}

void TargetReticle::startVanishing()
{
    m_vanishing = true;
    m_appearing = false;
}

// Chooses the candidate again once the interval has passed, or at once when the current one has
// been removed. Needs a player, which update has checked. The timer restarts only after a real
// search, so a missing controller or level is tried again on the next update.
void TargetReticle::search()
{
    const std::shared_ptr<EntityController>& controller = m_player->getActiveController();
    if (!controller)
        return;
    if (m_searchTimer <= kSearchInterval && !(m_candidate && m_candidate->isRemoved()))
        return;
    const Level* level = m_player->getLevel();
    if (!level && m_gameWindow)
        level = m_gameWindow->getLevel();
    if (!level || !level->getElementEngine())
        return;
    m_candidate = level->getElementEngine()->findBestTarget(*controller, m_player->getRadius() + kSearchRange, *level,
                                                            m_player->getArea());
    m_searchTimer = 0.0;
}

void TargetReticle::copyFromTarget()
{
    if (!m_target)
        return;
    m_targetPosition = m_target->getPosition();
    // While the old target fades out, its size, colour and image rectangle stay as last copied;
    // its position, angle and velocities are still followed.
    if (m_candidate == m_target) {
        m_targetArea = m_target->getArea();
        m_targetRadius = m_target->getRadius();
        m_colour = m_target->getEffectiveColour();
        m_targetWidth = m_target->getWidth();
        m_targetHeight = m_target->getHeight();
        m_target->getImageRect(m_imageRect[0], m_imageRect[1], m_imageRect[2], m_imageRect[3]);
    }
    m_targetAngle = m_target->getAngle();
    m_targetVelocity = m_target->getVelocity();
    m_targetAngularVelocity = m_target->getAngularVelocity();
}

// Moves the fade by kFadeStep per call, whatever the frame time. The swap of targets happens at
// fade 0, after copyFromTarget has run, so the new target's state arrives with the next update,
// while nothing has been visible yet.
void TargetReticle::stepFade()
{
    if (m_appearing) {
        m_fade += kFadeStep;
        if (m_fade >= 1.0) {
            m_fade = 1.0;
            m_appearing = false;
        }
    }
    if (m_vanishing) {
        m_fade -= kFadeStep;
        if (m_fade <= 0.0) {
            m_fade = 0.0;
            m_vanishing = false;
            // Without a candidate the old target stays, unseen.
            if (m_candidate) {
                m_target = m_candidate;
                startAppearing();
            }
        }
    }
}

void TargetReticle::movePosition()
{
    // The aim follows the candidate, not the shown target, so it moves to a new choice without
    // waiting for the fade.
    if (m_candidate) {
        m_position = m_candidate->getPosition();
        return;
    }
    if (m_wanderTimer > m_wanderInterval) {
        const double length = randomRange(kWanderNearest, kWanderFarthest);
        const double heading = foldTo360(m_player->getAngle() + randomRange(-kWanderSpread, kWanderSpread));
        Vector2 ahead;
        ahead.setPolar(length, heading);
        m_wanderPoint = m_player->getPosition() + ahead;
        m_wanderTimer = 0.0;
        m_wanderInterval = randomRange(kWanderShortest, kWanderLongest);
    }
    m_position = m_wanderPoint;
}

void TargetReticle::update()
{
    const double step = Timer::getFrameStep();
    m_wanderTimer += step;
    m_searchTimer += step;
    if (!m_player)
        return;
    search();

    if (!m_target) {
        if (m_candidate) {
            m_target = m_candidate;
            m_hasArrowDistance = false;
            m_arrowDistance = 0.0;
            startAppearing();
        }
    } else if (m_vanishing) {
        // The candidate is the shown target again: fade back in from the level reached, without a
        // swap.
        if (m_candidate == m_target)
            startAppearing();
    } else if (m_appearing) {
        if (m_candidate != m_target)
            startVanishing();
    } else if (m_candidate == m_target) {
        // Set on every update with a steady target; stepFade raises the fade to 1 and clears the
        // flag again.
        m_appearing = true;
    } else {
        startVanishing();
    }

    copyFromTarget();
    stepFade();
    movePosition();
}

// Returns the level position for the arrow's centre, on the player's rim in the given direction.
// Leaves the distance in m_arrowDistance, which draw reads afterwards for the arrow's fade.
Vector2 TargetReticle::arrowAnchor(double degrees, double length)
{
    if (!m_player)
        return m_position;
    const Vector2 centre = m_player->getPosition();
    Vector2 direction;
    direction.setPolar(1.0, degrees);

    Vector2 rim;
    if (hasTwoDistinctPoints(m_outline)) {
        const Matrix2x3 transform = m_player->getTransform();
        // Takes a far point along the direction back into the polygon's own frame, so that turning
        // or mirroring in the transform is undone before angles are compared. Only its bearing is
        // used.
        const Vector2 local = transform.inverse().transform(centre + direction * 1000.0);
        const double bearing = angleOf(local);
        const int count = static_cast<int>(m_outline.size());
        int index = count - 1;
        while (index >= 0 && angleOf(m_outline[static_cast<size_t>(index)]) > bearing)
            --index;
        // A bearing before the first point lies on the edge from the last point to the first. With
        // points at 45, 135, 225 and 315, bearing 10 gives index 3 and lies 55 of 90 degrees
        // along, about 0.61.
        if (index < 0)
            index = count - 1;
        const Vector2& from = m_outline[static_cast<size_t>(index)];
        const Vector2& to = m_outline[static_cast<size_t>((index + 1) % count)];
        // Two points on one ray from the centre span no angle: take the first.
        const double span = angleDifference(angleOf(to), angleOf(from));
        double along = span != 0.0 ? angleDifference(bearing, angleOf(from)) / span : 0.0;
        clampDouble(along, 0.0, 1.0);
        // The outline points are in units of the creature's natural width, so they are scaled up
        // before the transform.
        const Vector2 onOutline = (from + (to - from) * along) * static_cast<double>(m_player->getNaturalWidth());
        rim = transform.transform(onOutline);
    } else {
        // No outline to follow: the rim of the player's bounding circle.
        rim = centre + direction * m_player->getRadius();
    }

    Vector2 outward = rim - centre;
    double distance = outward.length();
    // A rim point on the centre has no direction of its own; the requested one avoids a division
    // by zero.
    const Vector2 unit = distance > 1e-9 ? outward * (1.0 / distance) : direction;
    // Half the arrow's length puts its inner end, not its middle, at the rim.
    distance += length * 0.5;
    // Limits the change per draw, so the arrow glides as it rounds an uneven outline: with most =
    // 5 and a last distance of 100, a wanted 120 becomes 105. The first distance for a player is
    // taken as it is.
    if (m_hasArrowDistance) {
        const double most = kArrowSpeed * Timer::getFrameStep();
        distance = std::min(std::max(distance, m_arrowDistance - most), m_arrowDistance + most);
    }
    m_arrowDistance = distance;
    m_hasArrowDistance = true;
    return centre + unit * distance;
}

void TargetReticle::lookUpCells()
{
    // Looked up on first use: reticles may be made before the pictures are.
    if (m_cellsLooked)
        return;
    // Set before the lookups, so a missing picture is not looked for again on every draw.
    m_cellsLooked = true;
    m_arrowCell = findHudCell("helperarrow", "target reticle");
    m_arrowBackCell = findHudCell("helperarrowback", "target reticle");
    m_cornerCell = findHudCell("reticle", "target reticle");
    if (m_cornerCell) {
        m_corner = std::make_unique<ImageMapSprite>();
        m_corner->setImageMap(m_cornerCell->getImageMap());
        m_corner->setCellIndex(m_cornerCell->getCellIndex());
    }
}

void TargetReticle::draw(const LayerView& view)
{
    if (!m_player || m_player->isRemoved() || !m_target)
        return;
    lookUpCells();
    const double pixelsPerUnit = view.scaleX(1.0);
    // The scale is a divisor here and in drawCorners, so zero must stop the drawing.
    if (pixelsPerUnit <= 0.0)
        return;

    const Vector2 toTarget = m_targetPosition - m_player->getPosition();
    const double degrees = atan2Degrees(-toTarget.y, toTarget.x);
    const double distance = toTarget.length();
    const double playerArea = m_player->getArea();
    // Square roots turn areas into linear sizes: a target with a quarter of the player's area has
    // ratio 0.5. At ratio 0.7 the arrow is halfway between smallest and largest.
    const double ratio = playerArea > 0.0 ? std::sqrt(std::max(m_targetArea, 0.0)) / std::sqrt(playerArea) : 1.0;
    double grown = ratio - kSmallestArrowRatio;
    clampDouble(grown, 0.0, 1.0);
    const double arrowPixels = kSmallestArrow + (kLargestArrow - kSmallestArrow) * grown / (1.0 - kSmallestArrowRatio);
    const double arrowUnits = arrowPixels / pixelsPerUnit;

    const Vector2 anchor = arrowAnchor(degrees, arrowUnits);
    // Fades the arrow as the player closes in: 0 when the target is no farther than the arrow, 1
    // at a gap of twice arrowPixels. It needs the distance arrowAnchor has just stored. The
    // brackets share the resulting alpha.
    double arrowFade = (distance - m_arrowDistance) / (2.0 * arrowPixels);
    // A target being swallowed keeps its arrow from coming back.
    if (m_arrowFade > arrowFade || !m_target->isRemoved())
        m_arrowFade = clampDouble(arrowFade, 0.0, 1.0);

    const float alpha = static_cast<float>(m_arrowFade * m_fade);
    const float screenX = static_cast<float>(view.toScreenX(anchor.x));
    const float screenY = static_cast<float>(view.toScreenY(anchor.y));
    const int arrowWidth = ImageMapCellRef::cellWidth(m_arrowCell);
    const float zoom = arrowWidth > 0 ? static_cast<float>(arrowPixels / arrowWidth) : 0.0f;
    // The faint backing goes first so that the coloured arrow lies over it; both use the zoom
    // worked out from the front arrow's width.
    if (ImageMap* map = ImageMapCellRef::selectCell(m_arrowBackCell)) {
        map->setColour(1.0f, 1.0f, 1.0f, 0.15f);
        map->drawCellCentred(screenX, screenY, static_cast<float>(degrees), zoom, alpha, false, false);
        map->resetColour();
    }
    if (ImageMap* map = ImageMapCellRef::selectCell(m_arrowCell)) {
        map->setColour(m_colour.r, m_colour.g, m_colour.b, m_colour.a);
        map->drawCellCentred(screenX, screenY, static_cast<float>(degrees), zoom, alpha, false, false);
        map->resetColour();
    }
    drawCorners(view, alpha);
}

void TargetReticle::drawCorners(const LayerView& view, double alpha)
{
    if (!m_corner)
        return;
    m_corner->setColour(m_colour.r, m_colour.g, m_colour.b, static_cast<float>(m_colour.a * alpha));
    m_corner->setShadow(false, 0, 0);

    // A target 30 units across gets 16 pixels, one of 65 gets 19 and one of 100 gets 22; the clamp
    // holds sizes outside that range.
    double pixels = kSmallestCorner + 6.0 * (2.0 * m_targetRadius - 30.0) / 70.0;
    clampDouble(pixels, kSmallestCorner, kLargestCorner);
    const double size = pixels / view.scaleX(1.0);
    m_corner->setWidth(size);
    const double inset = 0.1 * size;

    double left = m_imageRect[0] + inset;
    double top = m_imageRect[1] + inset;
    double right = m_imageRect[2] - inset;
    double bottom = m_imageRect[3] - inset;
    // A target smaller than the corners: move them apart so they do not overlap.
    if (size > right - left) {
        // Each side takes half the shortfall, leaving the corners exactly one size apart: size 10
        // over a span of 6 moves both edges out by 2.
        const double excess = (size - (right - left)) * 0.5;
        left -= excess;
        right += excess;
    }
    if (size > bottom - top) {
        const double excess = (size - (bottom - top)) * 0.5;
        top -= excess;
        bottom += excess;
    }

    const Vector2 corners[4] = {Vector2(left, top), Vector2(right, top), Vector2(right, bottom), Vector2(left, bottom)};
    // One picture serves all four corners, listed clockwise from the top left; 270 degrees is a
    // quarter turn clockwise, as angles grow anticlockwise.
    const double turns[4] = {0.0, 270.0, 180.0, 90.0};
    for (int i = 0; i < 4; ++i) {
        Vector2 corner = corners[i];
        // Swings the offset round the target's centre with its angle, keeping its length; a zero
        // offset has no direction to turn.
        if (corner.lengthSquared() > 0.0)
            corner.setAngle(atan2Degrees(-corner.y, corner.x) + m_targetAngle);
        m_corner->setPosition(m_targetPosition + corner);
        m_corner->setAngle(m_targetAngle + turns[i]);
        m_corner->draw(view);
    }
}
