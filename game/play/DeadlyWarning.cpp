/*
 * Draws markers at the edge of a view that point towards dangerous creatures outside it. Creatures
 * are handed in through addThreat, which drops those too far from the first camera and copies the
 * positions of the rest. Drawing then works from those copies, placing a marker where the line
 * from the view's centre to the creature leaves the view. The list has to be cleared between
 * frames, or old positions would be drawn again.
 */
#include "game/play/DeadlyWarning.h"

#include "game/app/player/Options.h"
#include "game/entities/ElementEntity.h"
#include "game/play/GameWindow.h"
#include "game/play/HudLook.h"
#include "game/world/Camera.h"
#include "game/world/LayerView.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/Utilities.h"

#include <algorithm>

namespace {

// Pixels the markers keep from the sides and from the top and bottom of the view.
constexpr int kSideInset = 8;
constexpr int kTopInset = 3;

} // namespace

DeadlyWarning::DeadlyWarning(GameWindow* gameWindow)
    : m_gameWindow(gameWindow)
{
}

GameWindow* DeadlyWarning::owner() const
{
    // Without a window given at construction, the running game window is looked up at each call;
    // the result can be null.
    return m_gameWindow ? m_gameWindow : GameWindow::getRunning();
}

const ImageMapCellRef* DeadlyWarning::marker()
{
    // Looked up on first use: the game window that makes this exists before the pictures do.
    if (!m_markerLooked) {
        // Set before the search, so a picture that is not found is not searched for again on later
        // frames.
        m_markerLooked = true;
        m_marker = findHudCell("deadlywarning", "deadly warning");
    }
    return m_marker;
}

void DeadlyWarning::addThreat(const ElementEntity& entity)
{
    const GameWindow* gameWindow = owner();
    // Distance is measured from the first view's camera. With no camera to measure from, the
    // creature is accepted.
    const Camera* camera = gameWindow ? gameWindow->getCamera(0) : nullptr;
    if (camera && vectorDistance(entity.getPosition(), camera->getPosition()) >= kNoticeDistance)
        return;
    // The two lists grow together, so equal indices belong to the same creature, and clear must
    // empty both.
    m_threats.push_back(&entity);
    m_threatPositions.push_back(entity.getPosition());
}

void DeadlyWarning::clear()
{
    m_threats.clear();
    m_threatPositions.clear();
}

// Finds the marker's top left corner and opacity for one threat. Returns false, with the outputs
// untouched, when the line from the centre crosses no edge, as for a creature inside the view.
bool DeadlyWarning::placeMarker(const LayerView& view, const Vector2& threat, int& x, int& y, double& alpha)
{
    const double left = view.getWorldLeft();
    const double right = view.getWorldRight();
    const double top = view.getWorldTop();
    const double bottom = view.getWorldBottom();
    const Vector2 centre((left + right) * 0.5, (top + bottom) * 0.5);
    // The edges in the order that decides a corner: top and bottom before the sides.
    const Vector2 edges[4][2] = {
        {Vector2(left, top), Vector2(right, top)},
        {Vector2(left, bottom), Vector2(right, bottom)},
        {Vector2(left, top), Vector2(left, bottom)},
        {Vector2(right, top), Vector2(right, bottom)},
    };
    Vector2 crossing;
    bool crossed = false;
    for (const auto& edge : edges) {
        if (segmentIntersection(centre, threat, edge[0], edge[1], crossing)) {
            crossed = true;
            break;
        }
    }
    if (!crossed)
        return false;

    const double beyond = vectorDistance(crossing, threat);
    // Opacity rises from 0 at the edge to 1 at kFadeInDistance beyond it, then falls to 0 over
    // kFadeOutDistance. Halfway through either stretch it is 0.5; the clamp catches creatures
    // farther out.
    alpha = beyond < kFadeInDistance ? beyond / kFadeInDistance : 1.0 - (beyond - kFadeInDistance) / kFadeOutDistance;
    clampDouble(alpha, 0.0, 1.0);

    const ImageMapCellRef* cell = marker();
    const int width = ImageMapCellRef::cellWidth(cell);
    const int height = ImageMapCellRef::cellHeight(cell);
    const Options* options = Options::getInstance();
    x = static_cast<int>(view.toScreenX(crossing.x)) - width / 2;
    y = static_cast<int>(view.toScreenY(crossing.y)) - height / 2;
    // The whole marker is kept inside the view: 40 pixels wide in a view of 800, its x stays
    // between 8 and 752.
    x = std::min(std::max(x, kSideInset), options->getViewWidth() - kSideInset - width);
    y = std::min(std::max(y, kTopInset), options->getViewHeight() - kTopInset - height);
    return true;
}

void DeadlyWarning::draw(const LayerView& view)
{
    if (m_threatPositions.empty())
        return;
    ImageMap* map = ImageMapCellRef::selectCell(marker());
    if (!map)
        return;
    for (const Vector2& threat : m_threatPositions) {
        int x = 0;
        int y = 0;
        double alpha = 0.0;
        if (!placeMarker(view, threat, x, y, alpha))
            continue;
        // The marker() call above has already filled m_marker, and a missing picture has returned
        // by now.
        m_marker->select();
        map->resetColour();
        map->drawCellTopLeft(static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f, static_cast<float>(alpha), false,
                             false);
    }
}
