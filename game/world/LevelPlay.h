#pragma once

#include "pzui/Vector2.h"

#include <memory>
#include <string>

class Camera;
class ElementEntity;
class LayerView;
class Level;
class MultiLevelDef;
class ParticleEngine;

// What the level world, its entities, controllers and effects ask of the level play that runs
// them: the players, the views, the running totals and flags, and the level's particle engines.
// The simulation owns this interface and calls it; the game window implements it, one floor up.
// Main thread only.
class LevelPlay {
public:
    // The GUI manager's game window when it plays levels; null outside the running game and before
    // start-up has finished. Everything of the simulation reaches level play through it.
    static LevelPlay* getRunning();

    // The sub-level shown, or null; the running multi-level, or null.
    virtual Level* getLevel() const = 0;
    virtual MultiLevelDef* getMultiLevel() const = 0;

    // The player creatures: their number, one by index (empty outside 0..count-1), and the index of
    // an entity (-1 when it is no player creature).
    virtual int getNumPlayerEntities() const = 0;
    virtual std::shared_ptr<ElementEntity> getPlayer(int index) const = 0;
    virtual int getPlayerIndex(const ElementEntity* entity) const = 0;
    // The living player creature nearest to the point; with none alive, the nearest camera; else
    // (0, 0).
    virtual Vector2 getNearestPlayerPos(const Vector2& point) const = 0;
    // The reticle's position (level units) of a player creature; false, with the position
    // unchanged, for any other entity.
    virtual bool getPlayerReticlePosition(const ElementEntity* entity, Vector2& position) const = 0;

    // The views: their number (1 or 2), the camera of one (camera 0 for any index outside the views;
    // null while there is none), the camera that follows a player creature (the first one when none
    // does) and the largest zoom of the level.
    virtual int getNumViews() const = 0;
    virtual Camera* getCamera(int view) const = 0;
    virtual Camera* getCameraOfPlayer(const ElementEntity* entity) const = 0;
    virtual double getMaxZoom() const = 0;

    // Seconds the level has been running, pauses not counted; seconds since the sub-level started.
    virtual double getRunningTime() const = 0;
    virtual double getElapsedSubLevelTime() const = 0;

    // The level's growth rate; with two players, a rate from both players' sizes for an eater of
    // that area.
    virtual double getLevelGrowthRate() const = 0;
    virtual double getPlayerGrowthRate(double eaterArea) const = 0;
    // The running eaten total: set, add to it, or take off what the attacker's hit costs.
    virtual void setEatenValue(double value) = 0;
    virtual void addEatenValue(double value) = 0;
    virtual void removeEatenValue(const ElementEntity& attacker) = 0;
    // A player's meal: the eaten strip, the icon list, the special counters and the food timer;
    // also counted for that player when the index is one of the players.
    virtual void recordEaten(int eaterIndex, const std::shared_ptr<ElementEntity>& eaten) = 0;
    // The injury flash of a hurt player creature's view and a rumble of its game controller.
    virtual void hurtPlayer(double damage, const ElementEntity& player) = 0;
    // A creature that could eat a player, for this frame's warning markers.
    virtual void addThreat(const ElementEntity& threat) = 0;

    // The damage factor of the difficulty; whether damage that may kill kills at once (deadly
    // mode or the hardest difficulty).
    virtual double getDifficultyDamageFactor() const = 0;
    virtual bool isEffectDeadly() const = 0;
    // Flags the level scripts set: player creatures do not eat; the level has air above its water;
    // players may steer out of the water.
    virtual bool getOverridePlayerEating() const = 0;
    virtual bool getDrawAirParticles() const = 0;
    virtual bool getAllowAirControl() const = 0;
    // The on-screen pause button is shown and pressed.
    virtual bool isPauseButtonPressed() const = 0;
    // Which device a player steered with in this frame.
    virtual void noteMouseUsed() = 0;
    virtual void noteKeyboardUsed() = 0;
    virtual void noteGamepadUsed() = 0;

    // The level's normal and additive particle engines.
    virtual ParticleEngine* getParticleEngine() const = 0;
    virtual ParticleEngine* getAdditiveParticleEngine() const = 0;
    // The tutorial arrows, drawn in the view of the level's water passes.
    virtual void drawTutArrows(LayerView& view) = 0;

    // A new entity copied from the named definition for a controller (a projectile): it belongs
    // to the owner, is placed, sized, mirrored when it points left, set moving at speed (in its
    // own widths per second) along the angle and added to that layer of the level. Empty for a name
    // without a definition or a level without that layer.
    virtual std::shared_ptr<ElementEntity> spawnEntity(ElementEntity* owner, const std::string& definitionName,
                                                       Level* level, int layer, int priority, const Vector2& position,
                                                       double angle, double width, double speed) = 0;

protected:
    LevelPlay() = default;
    LevelPlay(const LevelPlay&) = default;
    LevelPlay& operator=(const LevelPlay&) = default;
    virtual ~LevelPlay() = default;
};
