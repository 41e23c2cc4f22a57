#pragma once

#include "pzui/Vector2.h"
#include "pzui/Window.h"

#include <memory>
#include <string>
#include <vector>

class Camera;
class ComicManager;
class DeadlyWarning;
class ElementEntity;
class Level;
class MultiLevelDef;
class ParticleEngine;
class ScriptScheduler;
class TargetReticle;
class TutArrowManager;

// The screen that plays a level. Named "gamewindow"; start-up creates it hidden and adds it to the
// root window. So far level play itself (loading, cameras, the heads-up display) is not here: a
// level and its player creatures are handed to it, and it answers what the level's entities ask of
// it: the players, the running totals, the meals and hurts of the players, the level's flags and
// its particle engines.
class GameWindow : public PZUI::Window {
public:
    static constexpr int kLevelParticleCount = 300;

    // Binds its own and its scheduler's script functions, making the script manager first.
    GameWindow();
    ~GameWindow() override;

    // The GUI manager's game window when it is this class; null outside the running game.
    static GameWindow* getRunning();

    // Runs the current level's tip script again and refreshes the tip window.
    void refreshTip();
    // Players of the level that runs or ran last: 1 or 2.
    int getPlayerCount() const { return m_playerCount; }

    // The loaded level, or null; not owned here.
    Level* getLevel() const { return m_level; }
    void setLevel(Level* level) { m_level = level; }
    // The running multi-level definition, or null; not owned.
    MultiLevelDef* getMultiLevel() const { return m_multiLevel; }
    void setMultiLevel(MultiLevelDef* multiLevel) { m_multiLevel = multiLevel; }

    // The player creatures, in player order.
    void addPlayerEntity(const std::shared_ptr<ElementEntity>& player);
    void clearPlayerEntities();
    int getNumPlayerEntities() const { return static_cast<int>(m_players.size()); }
    // Empty outside 0..count-1.
    std::shared_ptr<ElementEntity> getPlayer(int index) const;
    // -1 when the entity is no player creature.
    int getPlayerIndex(const ElementEntity* entity) const;
    // The player's aiming reticle; null for an entity that is no player creature.
    TargetReticle* getPlayerReticle(const ElementEntity* entity) const;
    // Fills each player creature's voices by its definition name (a creature without a sound
    // set is left alone), when a level or sub-level starts.
    void initPlayerSoundSets();
    // The living player creature nearest to the point; with none alive, the point itself.
    Vector2 getNearestPlayerPos(const Vector2& point) const;

    // Cameras of the player views, made here until level play makes them at its level start.
    void setNumViews(int views);
    int getNumViews() const { return static_cast<int>(m_cameras.size()); }
    // The camera of that view; camera 0 for any other index, null while there is none.
    Camera* getCamera(int view) const;
    // The camera of the player's view; camera 0 for an entity that is no player creature.
    Camera* getCameraOfPlayer(const ElementEntity* entity) const;

    // Seconds the level has run while not suspended.
    double getRunningTime() const { return m_runningTime; }
    // Level play adds the frame step on every running update.
    void advanceRunningTime(double seconds) { m_runningTime += seconds; }
    void resetRunningTime() { m_runningTime = 0.0; }

    // A new entity copied from the named definition for a controller (a projectile): it belongs
    // to the owner, is placed, sized, mirrored when it points left, set moving at speed level
    // units per second along the angle and added to that layer of the level. Empty for a name
    // without a definition or a level without that layer.
    std::shared_ptr<ElementEntity> spawnEntity(ElementEntity* owner, const std::string& definitionName, Level* level,
                                               int layer, int priority, const Vector2& position, double angle,
                                               double width, double speed);

    // The level's growth rate, 0.1 without a level.
    double getLevelGrowthRate() const;
    // The rate at which a player of that area grows.
    double getPlayerGrowthRate(double eaterArea) const;
    void setEatenValue(double value) { m_eatenValue = value; }
    void addEatenValue(double value) { m_eatenValue += value; }
    double getEatenValue() const { return m_eatenValue; }
    // Takes off what the attacker takes off a target of the running total's area.
    void removeEatenValue(const ElementEntity& attacker);
    // A player's meal: counted for that player, and as special when the meal's special value is
    // above 0. An index outside the players records nothing.
    void recordEaten(int playerIndex, const ElementEntity& eaten);
    int getEatenCount(int playerIndex) const;
    int getSpecialEatenCount() const { return m_specialEaten; }
    // One special creature more, as if eaten (a script's cheat).
    void addSpecialEaten();
    // A cheat was used in this level, so its result is not recorded.
    void setCheated(bool cheated) { m_cheated = cheated; }
    bool isCheated() const { return m_cheated; }
    // The injury flash of a player (amount 0..1) and a rumble of its game controller.
    void hurtPlayer(double amount, const ElementEntity& player);
    // The strength of that player's last hurt since the last reset; 0 for none.
    double getInjuryFlash(int playerIndex) const;
    void resetInjuryFlashes();

    // The difficulty the running level was started with.
    int getDifficulty() const { return m_difficulty; }
    // 0.0625, 0.25, 1.0, 4.0, 6.0 for difficulty 0 to 4, else 1.0.
    double getDifficultyDamageFactor() const;
    // Deadly mode or the hardest difficulty.
    bool isEffectDeadly() const;
    // While set, player creatures do not eat.
    bool getOverridePlayerEating() const { return m_overridePlayerEating; }
    void setOverridePlayerEating(bool flag) { m_overridePlayerEating = flag; }
    // The level has air above its water.
    bool getDrawAirParticles() const { return m_drawAirParticles; }
    void setDrawAirParticles(bool flag) { m_drawAirParticles = flag; }
    // Players may steer out of the water.
    bool getAllowAirControl() const { return m_allowAirControl; }
    void setAllowAirControl(bool flag) { m_allowAirControl = flag; }
    // No on-screen pause button exists on this platform.
    bool isPauseButtonPressed() const { return false; }
    // Which device a player used this frame.
    void noteMouseUsed() { m_mouseUsed = true; }
    void noteKeyboardUsed() { m_keyboardUsed = true; }
    void noteGamepadUsed() { m_gamepadUsed = true; }
    bool wasMouseUsed() const { return m_mouseUsed; }
    bool wasKeyboardUsed() const { return m_keyboardUsed; }
    bool wasGamepadUsed() const { return m_gamepadUsed; }
    void clearDevicesUsed();

    DeadlyWarning* getDeadlyWarning() const { return m_deadlyWarning.get(); }
    ParticleEngine* getParticleEngine() const { return m_particleEngine.get(); }
    ParticleEngine* getAdditiveParticleEngine() const { return m_additiveParticleEngine.get(); }
    TutArrowManager* getTutArrowManager() const { return m_tutArrowManager.get(); }
    // The comics the level scripts build; lives as long as the window.
    ComicManager* getComicManager() const { return m_comicManager.get(); }
    // While suspended the level stands still (a comic or a dialog lies over it).
    void setSuspended(bool suspended) { m_suspended = suspended; }
    bool isSuspended() const { return m_suspended; }
    // The level scripts' coroutines, messages and variables; lives as long as the window.
    ScriptScheduler* getScriptScheduler() const { return m_scriptScheduler.get(); }

    // Level start as the front end calls it. False (one log line) when the level does not start.
    bool startLevel(const std::string& multiLevelName, int playerCount, bool deadly);
    // The number of "level" elements of the multi-level's file; 0 when it cannot be read.
    static int getNumSubLevels(const std::string& multiLevelName);
    void runComicStartScript();
    // Removes the running multi-level's unfinished-run entry of that difficulty.
    void clearMidLevelProgress(bool saveNow, int difficulty);
    std::string getMultiLevelName() const;
    bool isDeadly() const;
    // The songs the running level's music script allows, in the order added.
    std::vector<int> getAllowedSongs() const;

private:
    int m_playerCount = 1;
    Level* m_level = nullptr;
    MultiLevelDef* m_multiLevel = nullptr;
    std::vector<std::shared_ptr<ElementEntity>> m_players;
    std::vector<int> m_eatenCounts;
    std::vector<double> m_injuryFlashes;
    std::vector<std::unique_ptr<TargetReticle>> m_reticles;
    int m_specialEaten = 0;
    bool m_cheated = false;
    double m_eatenValue = 0.0;
    int m_difficulty = 1;
    bool m_deadlyMode = false;
    bool m_overridePlayerEating = false;
    bool m_drawAirParticles = false;
    bool m_allowAirControl = false;
    bool m_mouseUsed = false;
    bool m_keyboardUsed = false;
    bool m_gamepadUsed = false;
    double m_runningTime = 0.0;
    std::vector<std::unique_ptr<Camera>> m_cameras;
    std::unique_ptr<DeadlyWarning> m_deadlyWarning;
    std::unique_ptr<ParticleEngine> m_particleEngine;
    std::unique_ptr<ParticleEngine> m_additiveParticleEngine;
    std::unique_ptr<ScriptScheduler> m_scriptScheduler;
    std::unique_ptr<TutArrowManager> m_tutArrowManager;
    std::unique_ptr<ComicManager> m_comicManager;
    bool m_suspended = false;
};
