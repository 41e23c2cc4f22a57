#include "game/play/GameWindow.h"

#include "game/app/player/Options.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/ElementEntity.h"
#include "game/play/EatenDisplay.h"
#include "game/play/LevelStatus.h"
#include "game/play/TimerDisplay.h"
#include "game/world/Camera.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "game/world/PhysicsScale.h"
#include "pzui/GraphicButton.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Timer.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The camera closes this many times its distance to the players per second.
constexpr double kFollowRate = 16.0;
// Level units per second of the creature's speed for each unit of zoom above the smallest.
constexpr double kSpeedPerZoom = 500.0;
// Room kept around two players sharing the screen, in level units.
constexpr double kSharedMargin = 200.0;
// A zoom-out acceleration this large comes only from a sub-level change.
constexpr double kSwitchZoomOutAccel = 2.0;
// Within this distance of a shared view's edge a creature slows down; its speed toward the edge
// is limited to the fraction of it left times this.
constexpr double kEdgeSlowDistance = 100.0;
constexpr double kEdgeSlowSpeed = 1000.0;
constexpr double kEdgeOvershoot = 0.01;
// How fast the view's reach past a level's edges follows its creature, in screen pixels a second:
// three pixels a frame at most, whether the view settles after the creature left a wall or makes
// room ahead of a turn-around.
constexpr double kReachPixelsPerSecond = 180.0;
// The rasteriser's smoothing carries a picture's edge this far past its outline, in screen pixels.
constexpr double kSmoothingPixels = 2.0;
// Clear water kept between a heads-up panel and the creature, in screen pixels.
constexpr double kPanelRoomPixels = 6.0;
// The most of a view's width or height that its creature and the room beside the panels take.
constexpr double kHeldShare = 0.9;
// Beside a panel the room it asks for fades out over this many screen pixels, so that the view
// gives way gradually to a creature sliding along a wall toward the panel.
constexpr double kPanelApproachPixels = 240.0;

// The half-extent from the camera along one axis: the nearer side when the players lie on both
// sides of the camera, else 1.
double halfExtent(double low, double high)
{
    const bool bothSides = (low < 0.0 && high > 0.0) || (low > 0.0 && high < 0.0);
    return bothSides ? std::min(std::fabs(low), std::fabs(high)) : 1.0;
}

struct Box {
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
};

// The whole creature: its bounding circle, which its picture never leaves however it turns. The
// extents the camera aims by cover only the middle half of it.
Box wholeCreature(const std::shared_ptr<ElementEntity>& creature)
{
    Box box;
    GameWindow::getEntityExtents(creature, box.left, box.right, box.top, box.bottom);
    const double rest = creature->getRadius() * 0.5;
    box.left -= rest;
    box.right += rest;
    box.top -= rest;
    box.bottom += rest;
    return box;
}

// The box the outline fills where the transform carries it.
Box boxOf(const std::vector<Vector2>& outline, const Matrix2x3& transform)
{
    Box box;
    bool first = true;
    for (const Vector2& point : outline) {
        const Vector2 at = transform.transform(point);
        box.left = first ? at.x : std::min(box.left, at.x);
        box.right = first ? at.x : std::max(box.right, at.x);
        box.top = first ? at.y : std::min(box.top, at.y);
        box.bottom = first ? at.y : std::max(box.bottom, at.y);
        first = false;
    }
    return box;
}

Box grown(Box box, double by)
{
    box.left -= by;
    box.right += by;
    box.top -= by;
    box.bottom += by;
    return box;
}

// Four lengths, one for each side: left, top, right, bottom.
using Sides = std::array<double, 4>;

// How far the box reaches past each of the edges; below 0 by how far it stays inside.
Sides reachPast(const Box& box, const Box& edges)
{
    return {edges.left - box.left, edges.top - box.top, box.right - edges.right, box.bottom - edges.bottom};
}

// The panels a player reads over the view, in the view's pixels: the level's status and the clock,
// and the pause button of touch controls. The strip of the last meal makes room for the creature
// itself.
std::vector<Box> panelsOver(const GameWindow& window, int viewIndex, int width, int height)
{
    int originX = 0;
    int originY = 0;
    window.getViewOrigin(viewIndex, originX, originY);
    std::vector<Box> panels;
    const PZUI::Window* hud[] = {window.getLevelStatus(), window.getTimerDisplay(), window.getPauseButton()};
    for (const PZUI::Window* panel : hud) {
        if (!panel || !panel->isVisible())
            continue;
        Box over;
        over.left = std::max(0.0, static_cast<double>(panel->getScreenLeft() - originX));
        over.top = std::max(0.0, static_cast<double>(panel->getScreenTop() - originY));
        over.right = std::min(static_cast<double>(width), static_cast<double>(panel->getScreenRight() - originX));
        over.bottom = std::min(static_cast<double>(height), static_cast<double>(panel->getScreenBottom() - originY));
        if (over.left < over.right && over.top < over.bottom)
            panels.push_back(over);
    }
    return panels;
}

// How far apart two spans lie, less the room kept between a panel and the creature; 0 when they
// come that close.
double apart(double low, double high, double panelLow, double panelHigh)
{
    return std::max(0.0, std::max(panelLow - high, low - panelHigh) - kPanelRoomPixels);
}

// The room, in the view's pixels, that the panels keep free on each side of the view for a
// creature whose picture fills shown there: each panel belongs to the side of the view it lies
// nearest, and keeps the creature clear of it while the creature is within its span along that
// side, less and less as the creature lies further beside it.
Sides panelRoom(const std::vector<Box>& panels, const Box& shown, int width, int height)
{
    Sides room = {0.0, 0.0, 0.0, 0.0};
    for (const Box& panel : panels) {
        const Sides depth = {panel.right, panel.bottom, width - panel.left, height - panel.top};
        // The bands along the top and the bottom first, where panels stand.
        std::size_t side = depth[1] <= depth[3] ? 1 : 3;
        for (std::size_t sideways : {std::size_t{0}, std::size_t{2}}) {
            if (depth[sideways] < depth[side])
                side = sideways;
        }
        const bool across = side == 1 || side == 3;
        const double beside = across ? apart(shown.left, shown.right, panel.left, panel.right)
                                     : apart(shown.top, shown.bottom, panel.top, panel.bottom);
        const double fade = std::clamp(1.0 - beside / kPanelApproachPixels, 0.0, 1.0);
        room[side] = std::max(room[side], (depth[side] + kPanelRoomPixels) * fade);
    }
    return room;
}

struct EdgeHold {
    bool limited = false;
    bool moved = false;
};

// Holds one axis of a creature inside [viewLow, viewHigh]: slows its velocity toward an edge it
// nears and pushes its position back over an edge it crossed.
void holdAxis(double low, double high, double viewLow, double viewHigh, double& velocity, double& position,
              EdgeHold& hold)
{
    const double insideLow = low - viewLow;
    if (insideLow < kEdgeSlowDistance) {
        const double limit = -std::clamp(insideLow / kEdgeSlowDistance, 0.0, 1.0) * kEdgeSlowSpeed;
        if (velocity < limit) {
            velocity = limit;
            hold.limited = true;
        }
        if (insideLow < -kEdgeOvershoot) {
            position -= insideLow;
            hold.moved = true;
        }
    }
    const double beyondHigh = high - viewHigh;
    if (beyondHigh > -kEdgeSlowDistance) {
        const double limit = std::clamp(beyondHigh / -kEdgeSlowDistance, 0.0, 1.0) * kEdgeSlowSpeed;
        if (velocity > limit) {
            velocity = limit;
            hold.limited = true;
        }
        if (beyondHigh > kEdgeOvershoot) {
            position -= beyondHigh;
            hold.moved = true;
        }
    }
}

// Holds the creature inside the view, clear of the room beside the panels (level units).
void holdInsideView(ElementEntity& creature, const Box& whole, const LayerView& view, const Sides& room)
{
    b2Body* body = creature.getBody();
    if (!body)
        return;
    Vector2 velocity = creature.getVelocity();
    Vector2 position = creature.getBodyOrigin();
    EdgeHold hold;
    holdAxis(whole.left, whole.right, view.getWorldLeft() + room[0], view.getWorldRight() - room[2], velocity.x,
             position.x, hold);
    holdAxis(whole.top, whole.bottom, view.getWorldTop() + room[1], view.getWorldBottom() - room[3], velocity.y,
             position.y, hold);
    if (hold.moved) {
        body->SetTransform(b2Vec2(static_cast<float>(position.x * physicsScale),
                                  static_cast<float>(position.y * physicsScale)),
                           body->GetAngle());
    }
    if (hold.limited && body->GetType() != b2_staticBody) {
        const b2Vec2 scaled(static_cast<float>(velocity.x * physicsScale), static_cast<float>(velocity.y * physicsScale));
        body->SetLinearVelocity(scaled);
        if (scaled.x != 0.0f || scaled.y != 0.0f)
            body->SetAwake(true);
    }
}

// The box holding every creature's extents; false (and the box untouched) for none.
bool unionOfExtents(const std::vector<std::shared_ptr<ElementEntity>>& creatures, double& left, double& right,
                    double& top, double& bottom)
{
    bool any = false;
    for (const std::shared_ptr<ElementEntity>& creature : creatures) {
        if (!creature)
            continue;
        double l = 0.0, r = 0.0, t = 0.0, b = 0.0;
        GameWindow::getEntityExtents(creature, l, r, t, b);
        left = any ? std::min(left, l) : l;
        right = any ? std::max(right, r) : r;
        top = any ? std::min(top, t) : t;
        bottom = any ? std::max(bottom, b) : b;
        any = true;
    }
    return any;
}

} // namespace

void GameWindow::setZoomRange(double zoomMin, double zoomMax)
{
    m_zoomMin = zoomMin;
    m_zoomMax = zoomMax;
}

void GameWindow::updateCameras()
{
    m_framedCreatures.fill(FramedCreature());
    const int players = getNumPlayerEntities();
    if (players > 1 && Options::getInstance()->isSplitScreenOn()) {
        // A split screen draws no strip of the last meal.
        for (int view = 0; view < getNumViews() && view < players; ++view) {
            std::shared_ptr<ElementEntity> player = getPlayer(view);
            Camera* camera = getCamera(view);
            if (player && camera)
                updateCamera(*camera, {player}, view);
        }
        return;
    }
    std::shared_ptr<ElementEntity> first = getPlayer(0);
    Camera* camera = getCamera(0);
    if (first && camera) {
        std::vector<std::shared_ptr<ElementEntity>> all;
        for (int i = 0; i < players; ++i)
            all.push_back(getPlayer(i));
        updateCamera(*camera, all, 0);
    }
    if (m_eatenDisplay)
        m_eatenDisplay->makeRoom();
}

void GameWindow::getViewOrigin(int viewIndex, int& x, int& y) const
{
    x = 0;
    y = 0;
    if (getNumViews() < 2)
        return;
    // View 0 is the right half of a side-by-side split and the upper half of a stacked one.
    const Options* options = Options::getInstance();
    if (options->isSplitVertical())
        x = viewIndex == 0 ? options->getViewWidth() : 0;
    else
        y = viewIndex == 0 ? 0 : options->getViewHeight();
}

namespace {

// The outline as the creature may show it a moment later, turned round front to back or mirrored
// top to bottom: a turn-around does either at its midpoint, all at once, and the view makes room for
// both beforehand instead of jumping then.
void turnableAnyWay(std::vector<Vector2>& outline)
{
    const std::size_t count = outline.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2 point = outline[i];
        outline.emplace_back(-point.x, point.y);
        outline.emplace_back(point.x, -point.y);
        outline.emplace_back(-point.x, -point.y);
    }
}

// What a view of one player frames: the level's edges, widened as far as the view may look past
// them; the box it keeps in sight, the creature's picture and the room beside the heads-up panels;
// the least zoom at which both fit however the creature turns; and where the picture lies in the
// view, in its pixels.
struct OnePlayerFrame {
    Box edges;
    Box keep;
    double leastZoom = 0.0;
    Box shown;
};

// Past a level's edge the view eases toward what its creatures ask of it, but never shows less
// than the least they need: all of them and the room beside the panels. Returns the edges widened
// as far as it reaches this frame.
Box reachedEdges(Camera& camera, const Sides& least, const Box& levelEdges)
{
    const Camera::EdgeReach& before = camera.getEdgeReach();
    const Sides previous = {before.left, before.top, before.right, before.bottom};
    Sides change;
    for (std::size_t side = 0; side < change.size(); ++side)
        change[side] = least[side] - previous[side];
    // Along both axes together the view moves no further in a frame than the most it may.
    const double moved = std::hypot(std::max(std::fabs(change[0]), std::fabs(change[2])),
                                    std::max(std::fabs(change[1]), std::fabs(change[3])));
    const double most = kReachPixelsPerSecond * Timer::getFrameStep() * camera.getZoom();
    const double eased = moved > most ? most / moved : 1.0;
    Sides reach;
    for (std::size_t side = 0; side < reach.size(); ++side)
        reach[side] = std::max(least[side], previous[side] + change[side] * eased);
    camera.setEdgeReach({reach[0], reach[1], reach[2], reach[3]});
    return {levelEdges.left - reach[0], levelEdges.right + reach[2], levelEdges.top - reach[1],
            levelEdges.bottom + reach[3]};
}

// Eases the camera's reach past the level's edges for this frame.
OnePlayerFrame frameOnePlayer(const GameWindow& window, Camera& camera, const ElementEntity& creature, int viewIndex,
                              const Box& levelEdges)
{
    OnePlayerFrame frame;
    // The level's edges lie on its walls, and a creature pressed against one reaches past it with
    // its picture: the view looks as far, so that its player sees all of it. What it draws in any
    // pose is framed, so that its tail's stroke moves no view.
    std::vector<Vector2> outline;
    creature.getDrawnOutline(outline);
    turnableAnyWay(outline);
    // The squash of a turn-around draws the picture inside the box for a moment; it moves no view.
    const double smoothing = kSmoothingPixels * camera.getZoom();
    const Box now = grown(boxOf(outline, creature.getUnsquashedTransform()), smoothing);
    const Sides needed = reachPast(now, levelEdges);

    // Clear of the heads-up panels, as the creature is shown now.
    const Options* options = Options::getInstance();
    const int width = options->getViewWidth();
    const int height = options->getViewHeight();
    LayerView view;
    view.compute(camera, 1.0, 1.0, 0, 0, width, height, false, initDrawRecord());
    frame.shown = {view.toScreenX(now.left), view.toScreenX(now.right), view.toScreenY(now.top),
                   view.toScreenY(now.bottom)};
    const Sides roomPixels = panelRoom(panelsOver(window, viewIndex, width, height), frame.shown, width, height);
    const double zoom = camera.getZoom();
    Sides room = roomPixels;
    for (double& length : room)
        length *= zoom;

    // A creature near the wall under a panel asks for as much of the room as it lies closer than
    // the panel's depth.
    Sides least;
    for (std::size_t side = 0; side < least.size(); ++side)
        least[side] = std::max(0.0, needed[side] + room[side]);
    frame.edges = reachedEdges(camera, least, levelEdges);

    // However it turns, the creature and the room beside the panels fit the view at this zoom.
    const Matrix2x3 unsquashed = creature.getUnsquashedTransform();
    const Vector2 origin = unsquashed.transform(Vector2());
    double furthest = 0.0;
    for (const Vector2& point : outline)
        furthest = std::max(furthest, (unsquashed.transform(point) - origin).length());
    const double freeWidth = std::max(kHeldShare * width - roomPixels[0] - roomPixels[2], 1.0);
    const double freeHeight = std::max(kHeldShare * height - roomPixels[1] - roomPixels[3], 1.0);
    frame.leastZoom = std::max(2.0 * furthest / freeWidth, 2.0 * furthest / freeHeight);

    frame.keep = {now.left - room[0], now.right + room[2], now.top - room[1], now.bottom + room[3]};
    return frame;
}

// What a view shared by several creatures frames: the level's edges, widened as far as the view
// looks past them for the creatures' bounding circles and the room beside the panels; and for each
// creature that room, in level units, which the view holds it clear of, and the box of its circle
// in the view's pixels.
struct SharedFrame {
    Box edges;
    std::vector<Sides> room;
    std::vector<Box> shown;
};

SharedFrame frameSharedView(const GameWindow& window, Camera& camera,
                            const std::vector<std::shared_ptr<ElementEntity>>& creatures, const Box& levelEdges)
{
    const Options* options = Options::getInstance();
    const int width = options->getViewWidth();
    const int height = options->getViewHeight();
    LayerView view;
    view.compute(camera, 1.0, 1.0, 0, 0, width, height, false, initDrawRecord());
    const std::vector<Box> panels = panelsOver(window, 0, width, height);
    const double zoom = camera.getZoom();
    SharedFrame frame;
    Sides least = {0.0, 0.0, 0.0, 0.0};
    for (const std::shared_ptr<ElementEntity>& creature : creatures) {
        Sides room = {0.0, 0.0, 0.0, 0.0};
        Box shown;
        if (creature) {
            const Box whole = wholeCreature(creature);
            shown = {view.toScreenX(whole.left), view.toScreenX(whole.right), view.toScreenY(whole.top),
                     view.toScreenY(whole.bottom)};
            room = panelRoom(panels, shown, width, height);
            for (double& length : room)
                length *= zoom;
            const Sides needed = reachPast(whole, levelEdges);
            for (std::size_t side = 0; side < least.size(); ++side)
                least[side] = std::max(least[side], needed[side] + room[side]);
        }
        frame.room.push_back(room);
        frame.shown.push_back(shown);
    }
    // What they ask for follows their bodies as they swim, without a jump, so the view takes it at
    // once: eased, it would drift on after they stopped.
    camera.setEdgeReach({least[0], least[1], least[2], least[3]});
    frame.edges = {levelEdges.left - least[0], levelEdges.right + least[2], levelEdges.top - least[1],
                   levelEdges.bottom + least[3]};
    return frame;
}

} // namespace

void GameWindow::setFramedCreature(int viewIndex, int left, int top, int right, int bottom)
{
    if (viewIndex < 0 || viewIndex >= kMaxCameras)
        return;
    m_framedCreatures[static_cast<std::size_t>(viewIndex)] = {true, left, top, right, bottom};
}

bool GameWindow::isCreatureNear(int left, int top, int right, int bottom, int room) const
{
    // One creature a view, or every creature of a shared view.
    for (const FramedCreature& framed : m_framedCreatures) {
        if (framed.known && framed.left < right + room && framed.right > left - room && framed.top < bottom + room &&
            framed.bottom > top - room)
            return true;
    }
    return false;
}

void GameWindow::updateCamera(Camera& camera, const std::vector<std::shared_ptr<ElementEntity>>& creatures,
                              int viewIndex)
{
    const Vector2 offset = getPlayersCentre(creatures) - camera.getPosition();
    const double distance = offset.length();
    const Vector2 direction = distance > 0.001 ? offset * (1.0 / distance) : offset;
    // The camera starts slowly after a sub-level change.
    const MultiLevelDef* multiLevel = getMultiLevel();
    const double ease = multiLevel && multiLevel->isInTransition() ? multiLevel->getTransitionProgress() : 1.0;
    const Vector2 velocity = direction * (ease * kFollowRate * distance);

    const std::shared_ptr<ElementEntity> first = creatures.empty() ? nullptr : creatures.front();
    const double speed = first ? first->getVelocity().length() : 0.0;
    const Options* options = Options::getInstance();
    double targetZoom = m_zoomMin;
    if (creatures.size() == 1) {
        targetZoom = std::clamp(m_zoomMin + speed / kSpeedPerZoom, m_zoomMin, m_zoomMax);
    } else if (creatures.size() > 1) {
        double minLeft = 0.0, maxRight = 0.0, minTop = 0.0, maxBottom = 0.0;
        unionOfExtents(creatures, minLeft, maxRight, minTop, maxBottom);
        const Vector2& at = camera.getPosition();
        const double halfWidth = halfExtent(minLeft - at.x, maxRight - at.x);
        const double halfHeight = halfExtent(minTop - at.y, maxBottom - at.y);
        const int viewWidth = std::max(options->getViewWidth(), 1);
        const int viewHeight = std::max(options->getViewHeight(), 1);
        targetZoom = std::max(2.0 * (halfWidth + kSharedMargin) / viewWidth,
                              2.0 * (halfHeight + kSharedMargin) / viewHeight);
        targetZoom = std::clamp(targetZoom, m_zoomMin, m_zoomMax);
    }
    const Level* level = getLevel();
    Box edges;
    Box box;
    bool keepBox = false;
    double leastZoom = 0.0;
    SharedFrame shared;
    if (level) {
        edges = {level->getEdgeLeft(), level->getEdgeRight(), level->getEdgeTop(), level->getEdgeBottom()};
        if (creatures.size() >= 2) {
            // The shared view holds every creature's bounding circle, or its hold would push a
            // creature off a wall on the level's edge, and the room beside the panels.
            shared = frameSharedView(*this, camera, creatures, edges);
            edges = shared.edges;
            for (std::size_t i = 0; i < shared.shown.size() && i < static_cast<std::size_t>(kMaxCameras); ++i) {
                const Box& shown = shared.shown[i];
                setFramedCreature(static_cast<int>(i), static_cast<int>(std::floor(shown.left)),
                                  static_cast<int>(std::floor(shown.top)), static_cast<int>(std::ceil(shown.right)),
                                  static_cast<int>(std::ceil(shown.bottom)));
            }
        } else if (first) {
            const OnePlayerFrame frame = frameOnePlayer(*this, camera, *first, viewIndex, edges);
            edges = frame.edges;
            box = frame.keep;
            leastZoom = frame.leastZoom;
            int originX = 0;
            int originY = 0;
            getViewOrigin(viewIndex, originX, originY);
            setFramedCreature(viewIndex, static_cast<int>(std::floor(frame.shown.left)) + originX,
                              static_cast<int>(std::floor(frame.shown.top)) + originY,
                              static_cast<int>(std::ceil(frame.shown.right)) + originX,
                              static_cast<int>(std::ceil(frame.shown.bottom)) + originY);
            keepBox = true;
        }
    }
    // Right after a sub-level change the camera aims at the smallest zoom until it zooms in.
    if (camera.getZoomOutAccel() >= kSwitchZoomOutAccel)
        targetZoom = m_zoomMin;
    // A view of one player holds all of its creature and the room beside the panels, however large
    // it grows: a creature too large for the view at the level's largest zoom is shown smaller.
    targetZoom = std::max(targetZoom, leastZoom);
    camera.setTargetZoom(targetZoom);
    camera.setVelocity(velocity);
    if (level) {
        camera.update(edges.left, edges.right, edges.top, edges.bottom, keepBox, box.left, box.right, box.top,
                      box.bottom, viewIndex, getNumViews());
    }

    if (creatures.size() >= 2) {
        LayerView view;
        view.compute(camera, 1.0, 1.0, 0, 0, options->getViewWidth(), options->getViewHeight(), false,
                     initDrawRecord());
        for (std::size_t i = 0; i < creatures.size(); ++i) {
            const Sides room = i < shared.room.size() ? shared.room[i] : Sides{0.0, 0.0, 0.0, 0.0};
            if (creatures[i])
                holdInsideView(*creatures[i], wholeCreature(creatures[i]), view, room);
        }
    }

    if (level && level->getWaterAreas() && &camera == getCamera(0)) {
        // The water's waves and effects follow the first view, or the middle of the first two.
        LayerView waterView;
        waterView.compute(camera, 1.0, 1.0, 0, 0, options->getViewWidth(), options->getViewHeight(), false,
                          initDrawRecord());
        double focusX = camera.getPosition().x;
        const Camera* second = getNumViews() > 1 ? getCamera(1) : nullptr;
        if (second && second != &camera)
            focusX = 0.5 * (focusX + second->getPosition().x);
        level->getWaterAreas()->update(waterView.getTransform(), focusX);
    }

    if (camera.isZoomingIn())
        camera.resetZoomOutAccel();
}
