#pragma once

#include "pzui/Vector2.h"

#include <vector>

class ElementEntity;
class GameWindow;
class ImageMapCellRef;
class LayerView;

// The creatures that could eat a player this frame, for the warning markers at the edges of the
// views. The entities report themselves during the level's update; level play clears the list
// before each update and draws the markers once per view after the window tree.
class DeadlyWarning {
public:
    // Threats at least this far from the first camera are not noted.
    static constexpr double kNoticeDistance = 2000.0;
    // A marker fades in over this many level units beyond the view's edge ...
    static constexpr double kFadeInDistance = 50.0;
    // ... and out over this many after that.
    static constexpr double kFadeOutDistance = 800.0;

    // The owner is not owned; without one the running game window is asked.
    explicit DeadlyWarning(GameWindow* gameWindow = nullptr);

    // Notes the entity's position when it lies within the notice distance of camera 0 (any
    // distance while there is no camera).
    void addThreat(const ElementEntity& entity);
    void clear();
    void clearThreats() { clear(); }
    // The entities noted; valid during the update that noted them only.
    const std::vector<const ElementEntity*>& getThreats() const { return m_threats; }
    // Where they were when noted: what the markers point at.
    const std::vector<Vector2>& getThreatPositions() const { return m_threatPositions; }

    // One "deadlywarning" marker on the view's edge toward each threat outside the view. The view's
    // screen rectangle starts at (0, 0) and is one player's view in size.
    void draw(const LayerView& view);

    // What draw would show for a threat at that point, without drawing: false when it lies inside
    // the view; else the marker's top-left in pixels and its alpha.
    bool placeMarker(const LayerView& view, const Vector2& threat, int& x, int& y, double& alpha);

private:
    GameWindow* owner() const;
    const ImageMapCellRef* marker();

    GameWindow* m_gameWindow;
    const ImageMapCellRef* m_marker = nullptr;
    bool m_markerLooked = false;
    std::vector<const ElementEntity*> m_threats;
    std::vector<Vector2> m_threatPositions;
};
