#include "game/play/GameWindow.h"

#include "game/app/player/Options.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/ElementEntity.h"
#include "game/world/Camera.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "game/world/PhysicsScale.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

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
// The outline of a creature's picture is the hull of what it draws at rest, cut down to a few
// points; its smoothed edge and its other poses reach past it by a pixel or two.
constexpr double kOutlineRoomPixels = 2.0;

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

// The box the creature's picture fills as it is turned now, with room around it: the outline of
// what it draws (in widths of it), or else the rectangle of its picture, mirrored with the creature
// and turning with it about its body.
Box drawnPicture(const ElementEntity& creature, double room)
{
    std::vector<Vector2> outline;
    if (const std::shared_ptr<ShapeDefs>& shapes = creature.getHelperArrowShapes()) {
        for (const std::shared_ptr<ShapeDef>& shape : shapes->getShapes()) {
            if (shape->getShapeKind() != ShapeDef::kPolygon)
                continue;
            for (Vector2 point : static_cast<const ShapeDefConPoly&>(*shape).getPoints()) {
                if (creature.getFlipY())
                    point.y = -point.y;
                outline.push_back(point * creature.getWidth());
            }
        }
    }
    if (outline.empty()) {
        double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
        creature.getImageRect(left, top, right, bottom);
        outline = {Vector2(left, top), Vector2(right, top), Vector2(right, bottom), Vector2(left, bottom)};
    }
    const Vector2 at = creature.getBody() ? creature.getBodyOrigin() : creature.getPosition();
    Box box{at.x, at.x, at.y, at.y};
    for (Vector2 point : outline) {
        point.rotate(creature.getAngle());
        box.left = std::min(box.left, at.x + point.x - room);
        box.right = std::max(box.right, at.x + point.x + room);
        box.top = std::min(box.top, at.y + point.y - room);
        box.bottom = std::max(box.bottom, at.y + point.y + room);
    }
    return box;
}

void widen(Box& edges, const Box& reached)
{
    edges.left = std::min(edges.left, reached.left);
    edges.right = std::max(edges.right, reached.right);
    edges.top = std::min(edges.top, reached.top);
    edges.bottom = std::max(edges.bottom, reached.bottom);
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

void holdInsideView(ElementEntity& creature, const Box& whole, const LayerView& view)
{
    b2Body* body = creature.getBody();
    if (!body)
        return;
    Vector2 velocity = creature.getVelocity();
    Vector2 position = creature.getBodyOrigin();
    EdgeHold hold;
    holdAxis(whole.left, whole.right, view.getWorldLeft(), view.getWorldRight(), velocity.x, position.x, hold);
    holdAxis(whole.top, whole.bottom, view.getWorldTop(), view.getWorldBottom(), velocity.y, position.y, hold);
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
    const int players = getNumPlayerEntities();
    if (players > 1 && Options::getInstance()->isSplitScreenOn()) {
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
    if (!first || !camera)
        return;
    std::vector<std::shared_ptr<ElementEntity>> all;
    for (int i = 0; i < players; ++i)
        all.push_back(getPlayer(i));
    updateCamera(*camera, all, 0);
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
    // Right after a sub-level change the camera aims at the smallest zoom until it zooms in.
    if (camera.getZoomOutAccel() >= kSwitchZoomOutAccel)
        targetZoom = m_zoomMin;
    camera.setTargetZoom(targetZoom);
    camera.setVelocity(velocity);

    const Level* level = getLevel();
    if (level) {
        // A level's edges lie on its walls, and a creature pressed against one reaches past it: the
        // view reaches as far, so that its player sees the creature meet the screen's edge, never
        // water it cannot swim into. The shared view holds every creature's bounding circle, or its
        // hold would push a creature off the wall.
        Box edges{level->getEdgeLeft(), level->getEdgeRight(), level->getEdgeTop(), level->getEdgeBottom()};
        if (creatures.size() >= 2) {
            for (const std::shared_ptr<ElementEntity>& creature : creatures) {
                if (creature)
                    widen(edges, wholeCreature(creature));
            }
        } else if (first) {
            widen(edges, drawnPicture(*first, kOutlineRoomPixels * camera.getZoom()));
        }
        const bool keepBox = creatures.size() == 1 && first;
        Box box;
        if (keepBox)
            getEntityExtents(first, box.left, box.right, box.top, box.bottom);
        camera.update(edges.left, edges.right, edges.top, edges.bottom, keepBox, box.left, box.right, box.top,
                      box.bottom, viewIndex, getNumViews());
    }

    if (creatures.size() >= 2) {
        LayerView view;
        view.compute(camera, 1.0, 1.0, 0, 0, options->getViewWidth(), options->getViewHeight(), false,
                     initDrawRecord());
        for (const std::shared_ptr<ElementEntity>& creature : creatures) {
            if (creature)
                holdInsideView(*creature, wholeCreature(creature), view);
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
