#pragma once

#include "game/play/ScriptManager.h"
#include "game/world/LevelPlay.h"
#include "pzui/Listener.h"
#include "pzui/Vector2.h"
#include "pzui/Window.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Camera;
class ComicManager;
class DeadlyWarning;
class EatenDisplay;
class EatenIconList;
class ElementEntity;
class ElementGooStart;
class LayerView;
class Level;
class LevelStatus;
class MultiLevelDef;
class ParticleEngine;
class ScriptScheduler;
class TabletOffer;
class TargetReticle;
class TimerDisplay;
class TipPanel;
class TutArrowManager;
struct GuiEvent;
struct lua_State;

namespace PZUI {
class GraphicButton;
}

// The screen that plays a level. Named "gamewindow"; start-up creates it hidden, adds it to the
// root window and keeps it until shutdown. It owns everything that lives only while a level runs:
// the multi-level and its current sub-level, the player creatures, one camera per view, a reticle
// per player, the heads-up windows, two particle engines, the level scripts' scheduler, the comic
// manager, the tutorial arrows and the deadly warning. The level world, its entities, controllers
// and effects reach it as their LevelPlay. Main thread only.
class GameWindow : public PZUI::Window, public PZUI::Listener, public LevelPlay {
public:
    static constexpr int kLevelParticleCount = 300;
    static constexpr int kMaxCameras = 4;
    // Seconds a player creature may lie dead before the level is lost.
    static constexpr double kPlayerLostSeconds = 0.15;
    // Seconds between a victory or a failure and the hand-over to the next screen.
    static constexpr double kHandOverDelay = 0.5;

    // The windows a game window makes as its own hidden, always-on-top children, which the front
    // end above it defines: the tip panel (a TipPanel, "tipwindow") and the offer to switch to touch
    // controls (a TabletOffer, "switchtotabletwindow"). Start-up hands them over before it makes the
    // game window; one made without them has neither.
    struct ScreenMakers {
        PZUI::Window* (*makeTipWindow)() = nullptr;
        PZUI::Window* (*makeSwitchToTabletWindow)() = nullptr;
    };
    static void setScreenMakers(const ScreenMakers& makers) { s_screenMakers = makers; }

    // Binds its own and its scheduler's script functions, making the script manager first.
    GameWindow();
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The GUI manager's game window when it is this class; null outside the running game.
    static GameWindow* getRunning();

    // Window hooks.
    void transitionFinished(bool endsVisible) override;
    void update() override;
    void draw() override;
    void mouseMove(int x, int y, int button, bool moved) override;
    void mouseDrag(int x, int y, int button, bool moved) override;
    void handleEvent(const GuiEvent& event) override;
    void buttonClicked(PZUI::Window* sender) override;

    // Level start. False (with one log line, and no level running) when the multi-level does not
    // load, holds no sub-level, or a sub-level it must play first (the first one, or each one up to
    // a saved position) did not load; the caller then goes back to where it came from.
    bool startLevel(const std::string& multiLevelName, int playerCount, bool deadly);
    bool loadMultiLevel(const std::string& multiLevelName, int playerCount, bool deadly);
    // Deletes the cameras and reticles and drops the player creatures.
    void releasePlayers();
    void startLevelScript(const Level& subLevel);
    static std::shared_ptr<ElementGooStart> findSinglePlayerStart(const Level& subLevel);
    static std::shared_ptr<ElementGooStart> findPlayerOneStart(const Level& subLevel);
    // useNextKind is set when the start is the single-player fallback.
    static std::shared_ptr<ElementGooStart> findPlayerTwoStart(const Level& subLevel, bool& useNextKind);
    static void getEntityExtents(const std::shared_ptr<ElementEntity>& entity, double& left, double& right,
                                 double& top, double& bottom);
    // The centre of the box around the creatures; (0, 0) for none.
    static Vector2 getPlayersCentre(const std::vector<std::shared_ptr<ElementEntity>>& players);
    // The mean of the starts the player count uses; the level's centre when none matches.
    Vector2 getGooStartsCentre(const Level& subLevel) const;
    void prewarmWater();

    // Failure rules and the boost tip.
    bool checkFailure();
    bool checkNothingToEat();
    void checkBoostTip();
    void updateBoostTipOnce();
    void updateBoostTipRepeats();
    static bool isBoostTipOnceLevel(const std::string& subLevelName);
    static bool isBoostTipRepeatLevel(const std::string& subLevelName);
    // The area a script will still emit under that name (addScriptedEntityEmitting), which counts
    // against the scripts' memory: false, with nothing set, past its bound.
    bool setScriptedEmitting(const std::string& name, double area);
    void removeScriptedEmitting(const std::string& name);
    void clearScriptedEmitting();
    const std::map<std::string, double>& getScriptedEmitting() const { return m_scriptedEmitting; }

    // Pause and suspension.
    void pause();
    void setSuspended(bool suspended);
    bool isSuspended() const { return m_suspended; }
    void setTipActive(bool active) { m_tipActive = active; }
    bool isTipActive() const { return m_tipActive; }
    bool isPauseButtonPressed() const override;
    // Runs the tip script again (the control method changed), only for a level being played or
    // about to start: a level won or lost stays loaded until the next one starts, and its end comic
    // must not bring its tip back.
    void refreshTip();
    // Touch controls are on already: asks the player whether that is right. "I use a mouse" puts
    // back the control method and the game cursor as they were and clears the tablet guess
    // (Options::undoTouchSwitch).
    void askAboutTouch();
    // The offer to switch to touch controls is up; the level waits behind it.
    bool isTabletOfferShown() const { return m_switchToTabletWindow && m_switchToTabletWindow->isVisible(); }
    void setCheated(bool cheated) { m_cheated = cheated; }
    bool isCheated() const { return m_cheated; }
    void updateTouchControls();
    void liftLargestPlayer();

    // Victory and sub-level changes.
    void achieveVictory();
    void prepareVictoryWindow();
    void openVictoryWindow();
    void clearMidLevelProgress(bool saveNow, int difficulty);
    // Moves on to the next sub-level. When that one did not load the level ends instead, back to the
    // level select with one log line, and false: the current sub-level stays on screen.
    bool rebuildSubLevel(double minCarryArea, bool showSizeAtOnce, bool usePosition, const Vector2& position,
                         bool resuming);
    // Jumps forward to a later sub-level of that name; any other name changes nothing.
    void startSubLevel(const std::string& name);
    void updateSubLevelTransition();
    static int getNumSubLevels(const std::string& multiLevelName);
    void runComicStartScript();
    void runTipScript();
    bool isFadeToBlackTransition() const;
    void setPlayerEntity(int index, const std::shared_ptr<ElementEntity>& creature);
    void setUpPlayerControls();
    void setUpPlayerSounds();
    // Fills each player creature's voices by its definition name.
    void initPlayerSoundSets() { setUpPlayerSounds(); }
    // A new entity copied from the named definition for a controller (a projectile): it belongs
    // to the owner, is placed, sized, mirrored when it points left, set moving at speed (in its
    // own widths per second) along the angle and added to that layer of the level. Empty for a name
    // without a definition or a level without that layer.
    std::shared_ptr<ElementEntity> spawnEntity(ElementEntity* owner, const std::string& definitionName, Level* level,
                                               int layer, int priority, const Vector2& position, double angle,
                                               double width, double speed) override;
    // The injury flash of a hurt player creature's view and a rumble of its game controller.
    void hurtPlayer(double damage, const ElementEntity& player) override;

    // Cameras: a minimal body lives with the views until they are complete.
    void updateCameras();
    // Where the view's top left corner lies on the screen: (0, 0) but in the second half of a split.
    void getViewOrigin(int viewIndex, int& x, int& y) const;
    // Whether a player creature that a view of one player follows, as its camera last framed it,
    // comes within room pixels of the screen rectangle; a panel that can make room asks it.
    bool isCreatureNear(int left, int top, int right, int bottom, int room) const;

    // Accessors.
    Level* getLevel() const override { return m_level; }
    MultiLevelDef* getMultiLevel() const override { return m_multiLevel.get(); }
    // Takes over a multi-level made in code (tools and tests); null drops the current one.
    void setMultiLevel(std::unique_ptr<MultiLevelDef> multiLevel);
    std::string getMultiLevelName() const;
    int getPlayerCount() const { return m_playerCount; }
    int getNumPlayerEntities() const override { return static_cast<int>(m_playerEntities.size()); }
    // Empty outside 0..count-1.
    std::shared_ptr<ElementEntity> getPlayer(int index) const override;
    // -1 when the entity is no player creature.
    int getPlayerIndex(const ElementEntity* entity) const override;
    TargetReticle* getPlayerReticle(const ElementEntity* entity) const;
    bool getPlayerReticlePosition(const ElementEntity* entity, Vector2& position) const override;
    int getNumViews() const override { return m_numViews; }
    // Camera 0 for any view index outside 0..numViews-1; null while there is none.
    Camera* getCamera(int view) const override;
    Camera* getCameraOfPlayer(const ElementEntity* entity) const override;
    // The living player creature nearest to the point; with none alive, the nearest camera; else (0, 0).
    Vector2 getNearestPlayerPos(const Vector2& point) const override;
    ComicManager* getComicManager() const { return m_comicManager.get(); }
    TutArrowManager* getTutArrowManager() const { return m_tutArrowManager.get(); }
    void drawTutArrows(LayerView& view) override;
    DeadlyWarning* getDeadlyWarning() const { return m_deadlyWarning.get(); }
    void addThreat(const ElementEntity& threat) override;
    ParticleEngine* getParticleEngine() const override { return m_particleEngine.get(); }
    ParticleEngine* getAdditiveParticleEngine() const override { return m_additiveParticleEngine.get(); }
    ScriptScheduler* getScriptScheduler() const { return m_scriptScheduler.get(); }
    EatenIconList* getEatenIcons() const { return m_eatenIcons.get(); }
    LevelStatus* getLevelStatus() const { return m_levelStatus; }
    TimerDisplay* getTimerDisplay() const { return m_timerDisplay; }
    EatenDisplay* getEatenDisplay() const { return m_eatenDisplay; }
    PZUI::Window* getTipWindow() const { return m_tipWindow; }
    PZUI::Window* getSwitchToTabletWindow() const { return m_switchToTabletWindow; }
    PZUI::GraphicButton* getPauseButton() const { return m_pauseButton; }
    bool isDeadly() const { return m_deadly; }
    int getDifficulty() const { return m_difficulty; }
    bool isEffectDeadly() const override { return m_deadly || m_difficulty == 4; }
    // The damage factor of the difficulty: 0.0625, 0.25, 1, 4, 6 for 0..4, else 1.
    static double damageFactorOf(int difficulty);
    // The entities' damage follows the difficulty chosen in the options, also for a level put
    // together without a level start.
    double getDifficultyDamageFactor() const override;
    bool getAllowAirControl() const override { return m_allowAirControl; }
    void setAllowAirControl(bool flag) { m_allowAirControl = flag; }
    bool getDrawAirParticles() const override { return m_drawAirParticles; }
    void setDrawAirParticles(bool flag) { m_drawAirParticles = flag; }
    bool getOverridePlayerEating() const override { return m_overridePlayerEating; }
    void setOverridePlayerEating(bool flag) { m_overridePlayerEating = flag; }
    double getRunningTime() const override { return m_runningTime; }
    double getElapsedLevelTime() const { return m_elapsedLevelTime; }
    double getElapsedSubLevelTime() const override { return m_elapsedSubLevelTime; }
    double getMaxZoom() const override { return m_zoomMax; }
    double getMinZoom() const { return m_zoomMin; }
    bool isTimeLimitOn() const { return m_timeLimitOn; }
    double getTimeLimit() const { return m_timeLimit; }
    bool isVictoryReached() const { return m_victoryReached; }
    bool isFailureReached() const { return m_failureReached; }
    double getVictoryTime() const { return m_victoryTime; }
    double getFailureTime() const { return m_failureTime; }
    double getPlayerLostTime() const { return m_playerLostTime; }
    int getSpecialEatenLevel() const { return m_specialEatenLevel; }
    int getSpecialEatenSubLevel() const { return m_specialEatenSubLevel; }
    bool isBoostTipOnce() const { return m_boostTipOnce; }
    bool isBoostTipRepeats() const { return m_boostTipRepeats; }
    bool wasBoostTipShown() const { return m_boostTipShown; }
    bool isComicAfterVictory() const { return m_comicAfterVictory; }
    bool isCreditsAfterVictory() const { return m_creditsAfterVictory; }
    const std::vector<std::shared_ptr<ElementEntity>>& getPreviousPlayerEntities() const
    {
        return m_previousPlayerEntities;
    }
    const std::vector<std::shared_ptr<ElementEntity>>& getCarriedEntities() const { return m_carriedEntities; }
    double getLevelGrowthRate() const override;
    double getPlayerGrowthRate(double eaterArea) const override;
    // "plankton1": its end comic leads to the credits.
    bool isFinalMultiLevel() const;

    // Reports of the level's entities and the steering controllers.
    void addEatenValue(double value) override { m_eatenTotal += value; }
    void setEatenValue(double value) override { m_eatenTotal = value; }
    double getEatenValue() const { return m_eatenTotal; }
    void removeEatenValue(const ElementEntity& attacker) override;
    void addSpecialEaten();
    // A player's meal: the eaten strip, the icon list, the special counters and the food timer;
    // also counted for that player when the index is one of the players.
    void recordEaten(int eaterIndex, const std::shared_ptr<ElementEntity>& eaten) override;
    int getEatenCount(int playerIndex) const;
    int getSpecialEatenCount() const { return m_specialEatenLevel; }
    void noteMouseUsed() override;
    void noteKeyboardUsed() override;
    void noteGamepadUsed() override;
    bool wasKeyboardUsed() const { return m_keyboardUsed; }
    bool wasGamepadUsed() const { return m_gamepadUsed; }
    double getMouseUseTime() const { return m_mouseUseTime; }
    double getKeyboardUseTime() const { return m_keyboardUseTime; }
    double getGamepadUseTime() const { return m_gamepadUseTime; }
    // The strength of a player's last hurt since the last reset; 0 for none.
    double getInjuryFlash(int playerIndex) const;
    void resetInjuryFlashes();

    // For a level assembled by hand (tests and tools): the sub-level shown, a player appended
    // with its reticle, the views' cameras and the running clock.
    void setLevel(Level* level) { m_level = level; }
    void addPlayerEntity(const std::shared_ptr<ElementEntity>& player);
    void clearPlayerEntities();
    void setNumViews(int views);
    void advanceRunningTime(double seconds) { m_runningTime += seconds; }
    void resetRunningTime() { m_runningTime = 0.0; }

    // Cameras and the drawing of the level's views.
    // One camera following the creatures; with two or more on one screen, they are held inside it.
    void updateCamera(Camera& camera, const std::vector<std::shared_ptr<ElementEntity>>& creatures, int viewIndex);
    // The screen box of the creature a view of one player frames, kept for isCreatureNear.
    void setFramedCreature(int viewIndex, int left, int top, int right, int bottom);
    // The current sub-level (during a sub-level change blended over the previous one) for the
    // camera on the view rectangle: the layers below the markers, or those drawn above them.
    void drawView(Camera& camera, bool abovePass);
    // The black fade of the one sub-level change that passes through black.
    void drawTransitionFade();
    // The level's camera zoom range, for a level assembled by hand.
    void setZoomRange(double zoomMin, double zoomMax);

    // The songs the running level's music script allows, in the order added.
    std::vector<int> getAllowedSongs() const;

    // Script functions of the running level, one per global of the same name. Each reads its
    // arguments by the script conventions, returns the number of results it pushed, and answers
    // its neutral results (nothing, 0, false, "error" or (0, 0)) without a level, a multi-level or
    // a player creature to act on. A player index given to the player functions is optional and
    // clamped to the players of the level.
    int nextInMultiLevel(lua_State* state);
    int startOnSubLevel(lua_State* state);
    int clearTipVars(lua_State* state);
    int setTipTitle(lua_State* state);
    int setTipText(lua_State* state);
    int setTipImage(lua_State* state);
    int activateTipWindow(lua_State* state);
    int isTipWindowVisible(lua_State* state);
    int getNumPlayers(lua_State* state);
    // "" for an index of 2 or more; the first player's for index 0, the second's for 1 and "all"
    // for a negative one.
    int get2PlayerControl(lua_State* state);
    int getPlayerArea(lua_State* state);
    int getPlayerAnimalName(lua_State* state);
    int playerEatenSound(lua_State* state);
    int playerDamageSound(lua_State* state);
    int playerVictorySound(lua_State* state);
    int playerYumYumSound(lua_State* state);
    // A song name no track has is kept as -1, which the song choice never plays. Past
    // kMostAllowedSongs in one multi-level the call is refused with an error the script can catch.
    int addAllowedSong(lua_State* state);
    // Our levels allow three songs; a script calling in a loop would grow the list without end.
    static constexpr int kMostAllowedSongs = 64;
    int setRepeatSameSong(lua_State* state);
    int isLevelDeadly(lua_State* state);
    int isLevelEffectDeadly(lua_State* state);
    int setNextLevelTriggerArea(lua_State* state);
    int createFlameBurst(lua_State* state);
    int createFlameBurstShort(lua_State* state);
    int createEarthExplosion(lua_State* state);
    int addScriptedEntityEmitting(lua_State* state);
    int removeScriptedEntityEmitting(lua_State* state);
    int getDefinedAreaPoint(lua_State* state);
    int setAllowAirControl(lua_State* state);
    // Left, top, right, bottom of one view in level units; any index that is no view's reads the
    // first view.
    int getViewExtents(lua_State* state);
    int getViewExtentsAllCameras(lua_State* state);
    int getViewBottomExtentAllCameras(lua_State* state);
    int createTutArrow(lua_State* state);
    int removeTutArrow(lua_State* state);
    int addTutArrowPoint(lua_State* state);
    int getLevelTime(lua_State* state);
    int getSubLevelTime(lua_State* state);
    int setOverridePlayerEating(lua_State* state);
    int setDrawAirParticles(lua_State* state);
    int getLastLevelUsingMouseTime(lua_State* state);
    int getLastLevelUsingKeyboardTime(lua_State* state);
    int getLastLevelUsingGamepadTime(lua_State* state);
    int getTimeSinceUsingKeyboard(lua_State* state);
    int getTimeSinceUsingGamepad(lua_State* state);
    // The creatures of that definition on the level's character layer that are not being eaten.
    int countNumEntity(lua_State* state);

private:
    void resetPerLevelFields();
    // Steps 8 to 26 of an update: everything that stands still while play is held.
    void updateRunning();
    void placePlayers();
    void resumeMidLevel();
    // The sub-level a saved position of this run resumes in; 0 without one.
    int savedSubLevelIndex() const;
    // Ends the level start: one log line, nothing left running. Always false.
    bool refuseLevel(const std::string& multiLevelName, const std::string& problem);
    // A sub-level met in play did not load: the level fades out to the level select.
    void endRefusedLevel(const std::string& subLevelName);
    void handOverVictory();
    void handOverFailure();
    void testSubLevelGoal();
    void updateGrowthDisplay();
    // The area the growth bar measures: the largest player's, at least 10.
    double growthBarArea() const;
    int unitStyle() const;
    // The hand-over's fade of the game window with the play stopped.
    void fadeOutForHandOver(double seconds, double red, double green, double blue);
    void carryEntities(Level* previous, Level* current, double minCarryArea);
    void remapPathsAndAreas(Level* previous);
    // The player's answer to the offer of touch controls, which is kept.
    void answerTabletOffer(bool tablet);

    EatenDisplay* m_eatenDisplay = nullptr;
    LevelStatus* m_levelStatus = nullptr;
    TimerDisplay* m_timerDisplay = nullptr;
    PZUI::Window* m_tipWindow = nullptr;
    TipPanel* m_tipPanel = nullptr;
    PZUI::Window* m_switchToTabletWindow = nullptr;
    TabletOffer* m_tabletOffer = nullptr;
    PZUI::GraphicButton* m_pauseButton = nullptr;
    std::unique_ptr<ParticleEngine> m_particleEngine;
    std::unique_ptr<ParticleEngine> m_additiveParticleEngine;
    std::unique_ptr<TutArrowManager> m_tutArrowManager;
    std::unique_ptr<ComicManager> m_comicManager;
    std::unique_ptr<ScriptScheduler> m_scriptScheduler;
    std::unique_ptr<DeadlyWarning> m_deadlyWarning;
    bool m_comicAfterVictory = false;
    bool m_creditsAfterVictory = false;
    std::vector<std::shared_ptr<ElementEntity>> m_previousPlayerEntities;
    std::vector<std::shared_ptr<ElementEntity>> m_playerEntities;
    std::vector<std::shared_ptr<ElementEntity>> m_carriedEntities;
    bool m_victoryReached = false;
    double m_victoryTime = 0.0;
    bool m_failureReached = false;
    double m_failureTime = 0.0;
    double m_runningTime = 0.0;
    bool m_cheated = false;
    double m_eatenTotal = 1.0;
    double m_noFoodTimer = 0.0;
    double m_noFoodCheckPeriod = 10.0;
    bool m_allowAirControl = false;
    std::map<std::string, double> m_scriptedEmitting;
    ScriptManager::KeptBytes m_scriptedEmittingBytes;
    bool m_suspended = false;
    bool m_tipActive = false;
    bool m_tipShown = false;
    Level* m_level = nullptr;
    std::unique_ptr<MultiLevelDef> m_multiLevel;
    int m_numViews = 0;
    std::array<std::unique_ptr<Camera>, kMaxCameras> m_cameras;
    struct FramedCreature {
        bool known = false;
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    std::array<FramedCreature, kMaxCameras> m_framedCreatures;
    int m_playerCount = 1;
    bool m_deadly = false;
    int m_difficulty = 1;
    bool m_timeLimitOn = false;
    double m_timeLimit = 10.0;
    std::unique_ptr<EatenIconList> m_eatenIcons;
    int m_specialEatenLevel = 0;
    int m_specialEatenSubLevel = 0;
    double m_elapsedLevelTime = 0.0;
    double m_elapsedSubLevelTime = 0.0;
    double m_playerLostTime = 0.0;
    bool m_boostTipRepeats = false;
    bool m_boostTipOnce = false;
    bool m_boostTipShown = false;
    double m_timeSinceBoostTip = 1000.0;
    double m_mouseUseTime = 0.0;
    double m_keyboardUseTime = 0.0;
    double m_gamepadUseTime = 0.0;
    double m_timeSinceKeyboard = 1000.0;
    double m_timeSinceGamepad = 1000.0;
    double m_lastLevelMouseTime = 0.0;
    double m_lastLevelKeyboardTime = 0.0;
    double m_lastLevelGamepadTime = 0.0;
    bool m_keyboardUsed = false;
    bool m_gamepadUsed = false;
    int m_stillMouseCount = 0;
    Vector2 m_lastMouseMotion;
    // Set while the question asks about a switch to touch that has already been made.
    bool m_askingAboutTouchSwitch = false;
    bool m_overridePlayerEating = false;
    bool m_drawAirParticles = true;
    std::vector<std::unique_ptr<TargetReticle>> m_reticles;
    double m_zoomMin = 1.0;
    double m_zoomMax = 1.0;

    std::vector<int> m_eatenCounts;
    std::vector<double> m_injuryFlashes;

    static ScreenMakers s_screenMakers;
};
