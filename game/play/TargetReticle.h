#pragma once

#include "pzui/Colour.h"
#include "pzui/Vector2.h"

#include <memory>
#include <vector>

class ElementEntity;
class GameWindow;
class ImageMapCellRef;
class ImageMapSprite;
class LayerView;

// One player's pointer at the creature it would most like to eat next: four corners around the
// prey and an arrow from the rim of the player's outline toward it, larger the nearer the prey is
// to the player's size. Without prey it keeps a point wandering ahead of the player, which the
// player's eyes follow (getPosition). Owned by the game window, one per player creature.
class TargetReticle {
public:
    // Fade per update while a target appears or vanishes.
    static constexpr double kFadeStep = 6.0 * 0.01;
    static constexpr double kSearchInterval = 0.1;
    static constexpr double kSearchRange = 300.0;
    // The most the arrow's distance from the player's centre may change per second.
    static constexpr double kArrowSpeed = 300.0;
    static constexpr double kSmallestArrow = 15.0;
    static constexpr double kLargestArrow = 37.0;

    // The owner is not owned.
    explicit TargetReticle(GameWindow* gameWindow = nullptr);
    ~TargetReticle();
    TargetReticle(const TargetReticle&) = delete;
    TargetReticle& operator=(const TargetReticle&) = delete;

    // The creature served, at level start and after a sub-level change: the target and fades start
    // again and the player's outline is read anew.
    void setPlayer(const std::shared_ptr<ElementEntity>& player);
    // Releases player and target and clears the fades and timers; the last candidate stays.
    void reset();
    // Once per level update: searches for prey now and then, fades between targets and moves the
    // point of interest.
    void update();
    // The arrow and the corners in one view, at the fade of this moment; nothing without a target.
    void draw(const LayerView& view);

    // The point the player is interested in, in level units.
    const Vector2& getPosition() const { return m_position; }
    void setPosition(const Vector2& position) { m_position = position; }

    const std::shared_ptr<ElementEntity>& getPlayer() const { return m_player; }
    const std::shared_ptr<ElementEntity>& getTarget() const { return m_target; }
    const std::shared_ptr<ElementEntity>& getCandidate() const { return m_candidate; }
    double getFade() const { return m_fade; }
    double getArrowFade() const { return m_arrowFade; }
    bool isAppearing() const { return m_appearing; }
    bool isVanishing() const { return m_vanishing; }
    // The player's outline in its own frame, sorted by angle.
    const std::vector<Vector2>& getOutline() const { return m_outline; }
    double getArrowDistance() const { return m_arrowDistance; }
    // Seconds since the last search for prey.
    double getSearchTimer() const { return m_searchTimer; }

    // Where an arrow of that length (level units) toward the angle (degrees, 90 up) sits: on the
    // rim of the player's outline, pushed out by half the length, its distance from the player's
    // centre eased by the arrow speed. Without an outline of two distinct points the rim is the
    // player's radius. Sets the smoothed distance; the player must be set.
    Vector2 arrowAnchor(double degrees, double length);

private:
    void buildOutline();
    void startAppearing();
    void startVanishing();
    void search();
    void copyFromTarget();
    void stepFade();
    void movePosition();
    void drawCorners(const LayerView& view, double alpha);
    void lookUpCells();

    GameWindow* m_gameWindow;
    std::shared_ptr<ElementEntity> m_player;
    std::shared_ptr<ElementEntity> m_target;
    std::shared_ptr<ElementEntity> m_candidate;
    Vector2 m_targetPosition;
    double m_targetArea = 0.0;
    double m_targetRadius = 0.0;
    Colour m_colour;
    double m_targetWidth = 10.0;
    double m_targetHeight = 10.0;
    double m_imageRect[4] = {-5.0, -5.0, 5.0, 5.0};
    double m_targetAngle = 0.0;
    Vector2 m_targetVelocity;
    double m_targetAngularVelocity = 0.0;
    bool m_appearing = false;
    bool m_vanishing = false;
    double m_fade = 0.0;
    double m_arrowFade = 0.0;
    double m_searchTimer = 1000.0;
    Vector2 m_position;
    double m_wanderInterval = 1.0;
    double m_wanderTimer = 0.0;
    Vector2 m_wanderPoint;
    std::unique_ptr<ImageMapSprite> m_corner;
    std::vector<Vector2> m_outline;
    bool m_hasArrowDistance = false;
    double m_arrowDistance = 0.0;
    bool m_cellsLooked = false;
    const ImageMapCellRef* m_arrowCell = nullptr;
    const ImageMapCellRef* m_arrowBackCell = nullptr;
    const ImageMapCellRef* m_cornerCell = nullptr;
};
