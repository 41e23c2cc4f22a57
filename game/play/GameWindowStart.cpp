/*
 * Builds a playable level from its multi-level name and puts the players into it. startLevel drops
 * the old players and calls loadMultiLevel, which sizes the views, loads the sub-levels, makes the
 * cameras, places the players, starts music and scripts, and then moves on to a saved mid-level
 * position if there is one. m_multiLevel holds the sub-levels and m_level points at the current
 * one, so the two must change together. A start that cannot be completed goes through refuseLevel,
 * and its false travels back to the caller of startLevel. The goo-start lookups and centre helpers
 * also serve the switch between sub-levels.
 */
#include "game/play/GameWindow.h"

#include "game/app/levels/LevelDefinition.h"
#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Options.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/effects/ParticleEngine.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/ElementEntity.h"
#include "game/play/DeadlyWarning.h"
#include "game/play/EatenDisplay.h"
#include "game/play/EatenIconList.h"
#include "game/play/LevelScoreBoard.h"
#include "game/play/LevelStatus.h"
#include "game/play/ScriptManager.h"
#include "game/play/ScriptScheduler.h"
#include "game/play/ScriptableEntities.h"
#include "game/play/TargetReticle.h"
#include "game/play/TimerDisplay.h"
#include "game/play/TipPanel.h"
#include "game/play/TutArrowManager.h"
#include "game/world/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementGooStart.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "game/world/PhysicsScale.h"
#include "pzui/GraphicButton.h"
#include "pzui/ImageMaps.h"
#include "pzui/Manager.h"
#include "pzui/Utilities.h"

#include "KEngine.h"

#include <algorithm>
#include <limits>

namespace {

// The analytics hook: nothing is reported from this build.
void reportGameEvent(const std::string&) {}

// The text goes in as an argument of "%s", not as the format itself, so a percent sign in a level
// name or path is printed as it stands.
void logRefusal(const std::string& multiLevelName, const std::string& problem)
{
    KEngine::logMessage("%s", ("level '" + multiLevelName + "' refused: " + problem).c_str());
}

// Midpoint of the level's edges, used where no goo start gives a position. Edges at -400 and 1200
// give 400 on that axis.
Vector2 levelCentre(const Level& level)
{
    return Vector2((level.getEdgeLeft() + level.getEdgeRight()) * 0.5,
                   (level.getEdgeTop() + level.getEdgeBottom()) * 0.5);
}

// The start of player i for the player count, and whether it is the single-player fallback of
// player 1 (which then plays the next creature kind).
std::shared_ptr<ElementGooStart> startOf(const Level& level, int playerCount, int index, bool& useNextKind)
{
    // Cleared first because findPlayerTwoStart sets the flag to true on its fallback but leaves it
    // alone when it finds a proper start.
    useNextKind = false;
    if (playerCount < 2)
        return GameWindow::findSinglePlayerStart(level);
    if (index == 0)
        return GameWindow::findPlayerOneStart(level);
    // Indices from 1 upwards all land here, so with three players the third gets the same start as
    // the second.
    return GameWindow::findPlayerTwoStart(level, useNextKind);
}

} // namespace

// Returns false when the level was refused; the window then has no level, no players and no views.
// Both after-victory flags are cleared so that a hand-over left from the level before cannot open
// a comic or the credits when this window next fades out.
bool GameWindow::startLevel(const std::string& multiLevelName, int playerCount, bool deadly)
{
    // The level's start calls are not cut short by what the last frame's scripts spent.
    const ScriptManager::StartCalls startCalls;
    releasePlayers();
    m_comicAfterVictory = false;
    m_creditsAfterVictory = false;
    m_numViews = 0;
    return loadMultiLevel(multiLevelName, playerCount, deadly);
}

// The order matters throughout: options and view sizes come before the cameras, the cameras and
// the level before the players, and the players before controls, sounds and the status display.
// Each failing check returns through refuseLevel, so the code below a check can rely on what it
// tested.
bool GameWindow::loadMultiLevel(const std::string& multiLevelName, int playerCount, bool deadly)
{
    reportGameEvent("loadMultiLevel_" + multiLevelName);
    // Happens before the level is known to load, so the name of a level that is refused further
    // down is passed on as well.
    LevelProgress::getInstance()->setLastPlayedLevel(multiLevelName);
    // A count of zero or less is treated as one player.
    m_playerCount = std::max(1, playerCount);
    Options* options = Options::getInstance();
    if (m_playerCount == 1)
        options->useOnePlayerDetail();
    else
        options->useTwoPlayerDetail();
    ImageMaps::getInstance()->setAllNeeded(true);
    ImageMaps::getInstance()->loadUnloadNeeded();
    ElementEntityDefs::getInstance()->createPlantSwayGrids();

    Manager* manager = Manager::getInstance();
    const int screenWidth = manager->getScreenWidth();
    const int screenHeight = manager->getScreenHeight();
    // The split settings are applied before isSplitScreenOn and isSplitVertical are read, since
    // the view sizes below follow from those answers.
    options->applySplitScreenSettings();
    const bool split = m_playerCount >= 2 && options->isSplitScreenOn();
    if (split && options->isSplitVertical()) {
        // Integer division rounds down: a screen 1365 pixels wide gives two views of 682.
        options->setViewWidth(screenWidth / 2);
        options->setViewHeight(screenHeight);
    } else if (split) {
        options->setViewWidth(screenWidth);
        options->setViewHeight(screenHeight / 2);
    } else {
        options->setViewWidth(screenWidth);
        options->setViewHeight(screenHeight);
    }
    options->addLevelPlayed();
    m_difficulty = options->getDifficulty();
    if (auto* scores = dynamic_cast<LevelScoreBoard*>(manager->findWindow("highscorewindow")))
        scores->selectLevel(multiLevelName, m_playerCount, deadly);

    // Emptied before the new level is loaded and its players placed. Clearing after placePlayers
    // would drop the players' own registrations.
    ScriptableEntities::getInstance()->clear();
    m_scriptScheduler->clear();
    clearScriptedEmitting();
    // A split screen has one view per player, limited to the size of the camera array; otherwise
    // the players share a single view.
    m_numViews = split ? m_playerCount : 1;
    clampInt(m_numViews, 1, kMaxCameras);

    if (m_playerCount == 1) {
        m_zoomMin = 0.8;
        m_zoomMax = 1.3;
    } else if (split) {
        m_zoomMin = 1.1;
        m_zoomMax = 1.4;
    } else {
        m_zoomMin = 1.2;
        m_zoomMax = 1.5;
    }
    // Scales the zoom range from a 1366x768 base, measured by width when the screen is taller in
    // proportion than the base and by height otherwise. At 1920x1080 the width counts: t =
    // 554/1194 = 0.464, r = 1366/1920 = 0.711 and s = 1.116, so both limits are multiplied by
    // about 0.794 and a single player's 0.8 to 1.3 becomes roughly 0.635 to 1.032. The clamps
    // leave a screen smaller than the base with a factor of 1. A screen size of zero skips the
    // step and so avoids the division.
    if (screenWidth > 0 && screenHeight > 0) {
        const double w = screenWidth;
        const double h = screenHeight;
        double t = 0.0;
        double r = 1.0;
        if (h / w > 768.0 / 1366.0) {
            t = (w - 1366.0) / 1194.0;
            r = 1366.0 / w;
        } else {
            t = (h - 768.0) / 832.0;
            r = 768.0 / h;
        }
        clampDouble(t, 0.0, 1.0);
        clampDouble(r, 0.0, 1.0);
        double s = 1.0 + 0.25 * t;
        clampDouble(s, 1.0, 100.0);
        m_zoomMin *= r * s;
        m_zoomMax *= r * s;
    }

    m_deadlyWarning->clearThreats();
    if (m_tipPanel)
        m_tipPanel->clear();

    // m_level points into the old multi-level, so it is cleared before the object it points into
    // is destroyed.
    m_level = nullptr;
    m_multiLevel.reset();
    m_deadly = deadly;
    m_multiLevel = std::make_unique<MultiLevelDef>(this);
    m_multiLevel->load(multiLevelName);
    if (m_multiLevel->getSubLevelCount() == 0)
        return refuseLevel(multiLevelName, "its multi-level file '" + MultiLevelDef::getFilePath(multiLevelName) +
                                               "' is missing or holds no level");
    // Every sub-level the start plays through must have loaded: an empty one has no ground for
    // the player and no goal.
    const int unloaded = m_multiLevel->findUnloadedSubLevel(0, savedSubLevelIndex());
    if (unloaded >= 0)
        return refuseLevel(multiLevelName,
                           "its sub-level '" + m_multiLevel->getSubLevel(unloaded)->getName() + "' did not load");
    if (WaterAreas* water = m_multiLevel->getCurrentSubLevel()->getWaterAreas())
        water->acquireEngines();

    // An untimed multi-level must not inherit the limit of the level played before.
    m_timeLimitOn = false;
    m_timeLimit = 10.0;
    // The search includes the player count and the deadly flag, so the same multi-level can be
    // timed in one mode and untimed in another. The limit itself depends on the difficulty read
    // above.
    if (const LevelDefinition* definition =
            LevelDefinitions::getInstance()->findLevel(multiLevelName, m_playerCount, deadly)) {
        m_timeLimitOn = true;
        m_timeLimit = definition->getTimeLimit(m_difficulty);
    }

    resetPerLevelFields();
    m_level = m_multiLevel->getCurrentSubLevel();

    for (int i = 0; i < m_numViews; ++i) {
        auto camera = std::make_unique<Camera>();
        // Follow mode 1 is used in one case: several players sharing one view. A lone player and
        // the views of a split screen get mode 0.
        camera->setFollowMode(m_numViews > 1 || m_playerCount == 1 ? 0 : 1);
        // Zoom and target zoom start equal and the zoom velocity is zero, so the view does not
        // begin with a zooming movement.
        camera->setZoom(m_zoomMin);
        camera->setTargetZoom(m_zoomMin);
        camera->setZoomVelocity(0.0);
        camera->setLevel(m_level);
        m_cameras[static_cast<std::size_t>(i)] = std::move(camera);
    }

    placePlayers();
    // placePlayers reports failure by leaving the player list empty. This check is also what lets
    // the code below call front() on that list.
    if (getNumPlayerEntities() == 0)
        return refuseLevel(multiLevelName, "no player creature could be placed");
    setUpPlayerControls();
    setUpPlayerSounds();

    if (m_timeLimitOn) {
        m_timerDisplay->setVisible(true);
        m_timerDisplay->place();
        m_timerDisplay->setTime(0.0);
    } else {
        m_timerDisplay->setVisible(false);
    }

    m_levelStatus->setSizeScale(m_level->getScale());
    m_levelStatus->setMultiLevel(m_multiLevel.get());
    // The bar measures the growth since the sub-level began, so the first one starts empty too.
    m_levelStatus->setStartArea(growthBarArea());
    // Types 0 and 1 each choose their own display; for other victory types neither call is made
    // here.
    if (m_multiLevel->getVictoryType() == 0)
        m_levelStatus->showGrowthBar();
    else if (m_multiLevel->getVictoryType() == 1)
        m_levelStatus->showEatenCounter(m_multiLevel->getNumSpecialEntities());
    if (const std::shared_ptr<ElementEntity>& first = m_playerEntities.front())
        m_levelStatus->updateGrowth(first->getArea(), unitStyle());
    runTipScript();

    if (ScriptManager::hasInstance())
        ScriptManager::getInstance()->callFunction(m_multiLevel->getLevelMusicScript());
    m_tipShown = false;

    // Repeated now that the sub-levels are loaded. The sprites are refreshed after the image maps
    // have been brought up to date, not before.
    ImageMaps::getInstance()->setAllNeeded(true);
    ImageMaps::getInstance()->loadUnloadNeeded();
    // Every sub-level marks its sounds before the single load call, so later sub-levels are
    // provided for at the start too.
    for (int i = 0; i < m_multiLevel->getSubLevelCount(); ++i)
        m_multiLevel->getSubLevel(i)->setNeededSounds();
    if (SoundEffectSystem::exists())
        SoundEffectSystem::getInstance()->loadNeededSounds();
    for (int i = 0; i < m_multiLevel->getSubLevelCount(); ++i)
        m_multiLevel->getSubLevel(i)->refreshSprites();

    // A shared view is centred on the players together, while in a split screen each camera goes
    // to its own player. updateCameras follows so that it works from these positions.
    if (m_numViews == 1) {
        m_cameras[0]->setPosition(getPlayersCentre(m_playerEntities));
    } else {
        for (int i = 0; i < m_numViews; ++i) {
            const std::shared_ptr<ElementEntity> player = getPlayer(i);
            if (player)
                m_cameras[static_cast<std::size_t>(i)]->setPosition(player->getPosition());
        }
    }
    updateCameras();

    updateBoostTipRepeats();
    updateBoostTipOnce();
    m_boostTipShown = false;

    m_scriptScheduler->startScript(m_multiLevel->getName() + "_multilevelscript");
    startLevelScript(*m_level);

    // Resuming steps forward from a fully started first sub-level, because rebuildSubLevel
    // converts existing players, cameras and particles. It therefore has to come after all of the
    // set-up above.
    resumeMidLevel();

    const bool touch = options->getEffectiveControlMethodType() == 2;
    m_pauseButton->setVisible(touch);
    m_timerDisplay->setShifted(touch);
    m_eatenDisplay->setShifted(touch);

    // Comes after the resume, so the water is warmed up for the sub-level and camera position the
    // player will see.
    prewarmWater();
    return true;
}

// Resets what must not leak from one level into the next. The input use times are copied to their
// last-level fields before being zeroed; the other order would lose them.
void GameWindow::resetPerLevelFields()
{
    m_timeSinceBoostTip = 1000.0;
    m_specialEatenLevel = 0;
    m_specialEatenSubLevel = 0;
    m_lastLevelMouseTime = m_mouseUseTime;
    m_lastLevelKeyboardTime = m_keyboardUseTime;
    m_lastLevelGamepadTime = m_gamepadUseTime;
    m_mouseUseTime = 0.0;
    m_keyboardUseTime = 0.0;
    m_gamepadUseTime = 0.0;
    m_overridePlayerEating = false;
    m_drawAirParticles = true;
    m_elapsedLevelTime = 0.0;
    m_elapsedSubLevelTime = 0.0;
    m_victoryReached = false;
    m_failureReached = false;
    m_playerLostTime = 0.0;
    m_victoryTime = 0.0;
    m_failureTime = 0.0;
    m_runningTime = 0.0;
    m_cheated = false;
    m_allowAirControl = false;
    m_eatenTotal = 1.0;
    m_noFoodTimer = 0.0;

    m_eatenIcons->clear();
    m_particleEngine->recycleAll();
    m_additiveParticleEngine->recycleAll();
    m_tutArrowManager->clear();
    m_levelStatus->reset();
    m_eatenDisplay->setVisible(false);
}

// Places one creature per player, or none: an unknown start kind or a missing definition empties
// both lists and returns, which loadMultiLevel then turns into a refusal. m_level must already be
// set.
void GameWindow::placePlayers()
{
    ElementEngine* engine = m_level->getElementEngine();
    for (int i = 0; i < m_playerCount; ++i) {
        bool useNextKind = false;
        std::shared_ptr<ElementGooStart> start = startOf(*m_level, m_playerCount, i, useNextKind);
        // These defaults hold for a player without a start. The layer also stays at the character
        // layer when the engine does not find the start in any layer.
        int layer = m_level->getCharacterLayer();
        Vector2 position = levelCentre(*m_level);
        int priority = 0;
        double area = 0.0;
        std::string name;
        if (start) {
            if (!ElementGooStart::isKnownEntityType(start->getEntityType())) {
                KEngine::logMessage("%s", ("level '" + m_level->getName() + "': goo start of unknown kind " +
                                           std::to_string(start->getEntityType()))
                                              .c_str());
                m_playerEntities.clear();
                m_reticles.clear();
                return;
            }
            if (engine) {
                const int found = engine->findLayerOf(start.get());
                if (found >= 0)
                    layer = found;
            }
            position = start->getPosition();
            // A second player who falls back on the single-player start is put one priority above
            // it. With a start of priority 5, player 0 gets 5 and player 1 gets 6 at the same
            // position.
            priority = start->getPriority() + (useNextKind ? 1 : 0);
            area = start->getArea();
            name = useNextKind ? start->getNextEntityTypeName() : start->getEntityTypeName();
        } else {
            // No start for this player: the level's centre, with the kinds the starts would give.
            ElementGooStart fallback;
            name = i == 0 ? fallback.getEntityTypeName() : fallback.getNextEntityTypeName();
            area = fallback.getArea();
            priority = i;
        }
        const std::shared_ptr<ElementEntity> definition = ElementEntityDefs::getInstance()->getDefinition(name);
        if (!definition) {
            KEngine::logMessage("%s", ("level '" + m_level->getName() + "': no creature '" + name + "'").c_str());
            m_playerEntities.clear();
            m_reticles.clear();
            return;
        }
        // The definition is a shared prototype, so the player gets a clone and the changes below
        // are made to that.
        std::shared_ptr<ElementEntity> creature = definition->cloneShared();
        creature->initSkeleton();
        // Gives "player_0" for the first player. The name is set before the creature is
        // registered, and rebuildSubLevel copies it to the creature's successor.
        creature->setScriptName("player_" + std::to_string(i));
        ScriptableEntities::getInstance()->add(creature);
        creature->setPosition(position);
        creature->setArea(area);
        creature->setDisplayedArea(area);
        creature->updateAreaFromWidth();
        creature->setPriority(priority);
        setPlayerEntity(i, creature);
        creature->setLevel(m_level);
        if (engine)
            engine->addElement(creature, layer);
        // Reticles are appended in player order. rebuildSubLevel relies on this when it gives
        // reticle i the new creature of player i.
        auto reticle = std::make_unique<TargetReticle>();
        reticle->setPlayer(creature);
        m_reticles.push_back(std::move(reticle));
    }
}

// Undoes a partly built start. The players go before the level they were placed in, and m_level is
// cleared before its owner. The result is always false, so callers can return it directly.
bool GameWindow::refuseLevel(const std::string& multiLevelName, const std::string& problem)
{
    logRefusal(multiLevelName, problem);
    releasePlayers();
    m_level = nullptr;
    m_multiLevel.reset();
    m_numViews = 0;
    return false;
}

// Tells loadMultiLevel how far the sub-levels must have loaded. It needs m_multiLevel, the
// difficulty, the player count and the deadly flag to be set already, as together they identify
// the entry. Without an entry, or with a saved name that is not found, the answer is 0.
int GameWindow::savedSubLevelIndex() const
{
    MidLevelProgress* progress = MidLevelProgress::getInstance();
    const std::string name = m_multiLevel->getName();
    if (!progress->hasEntry(name, m_difficulty, m_playerCount, m_deadly))
        return 0;
    std::string subLevelName;
    double levelTime = 0.0;
    bool cheated = false;
    progress->getEntry(name, m_difficulty, m_playerCount, m_deadly, subLevelName, levelTime, cheated);
    return std::max(0, m_multiLevel->findSubLevelIndex(subLevelName));
}

// Looks up the same entry as savedSubLevelIndex and moves the running level on to it. Without an
// entry the first sub-level simply goes on.
void GameWindow::resumeMidLevel()
{
    MidLevelProgress* progress = MidLevelProgress::getInstance();
    const std::string name = m_multiLevel->getName();
    if (!progress->hasEntry(name, m_difficulty, m_playerCount, m_deadly))
        return;
    std::string subLevelName;
    double levelTime = 0.0;
    bool cheated = false;
    progress->getEntry(name, m_difficulty, m_playerCount, m_deadly, subLevelName, levelTime, cheated);
    const int index = m_multiLevel->findSubLevelIndex(subLevelName);
    if (index < m_multiLevel->getCurrentSubLevelIndex()) {
        // The level's files changed since the entry was written; it leads nowhere.
        KEngine::logMessage("%s", ("multi-level '" + name + "': saved sub-level '" + subLevelName +
                                   "' is not in it; the saved position is dropped")
                                      .c_str());
        progress->removeEntry(name, m_difficulty, m_playerCount, m_deadly);
        return;
    }
    m_cheated = cheated;
    startSubLevel(subLevelName);
    // Set after startSubLevel, which leaves the level time at zero. The timer and the growth
    // display are then brought into line with the restored time and the player's new area.
    m_elapsedLevelTime = levelTime;
    if (m_timeLimitOn)
        m_timerDisplay->setTime(m_elapsedLevelTime);
    if (const std::shared_ptr<ElementEntity> first = getPlayer(0))
        m_levelStatus->updateGrowth(first->getArea(), unitStyle());
}

void GameWindow::startLevelScript(const Level& subLevel)
{
    const ScriptManager::StartCalls startCalls;
    m_scriptScheduler->startScript(subLevel.getName() + "_levelscript");
}

// The first matching start in list order wins, and null entries are skipped. The result is null
// when no start is marked for a single player.
std::shared_ptr<ElementGooStart> GameWindow::findSinglePlayerStart(const Level& subLevel)
{
    for (const std::shared_ptr<ElementGooStart>& start : subLevel.getGooStarts()) {
        if (start && start->isSinglePlayer())
            return start;
    }
    return nullptr;
}

std::shared_ptr<ElementGooStart> GameWindow::findPlayerOneStart(const Level& subLevel)
{
    for (const std::shared_ptr<ElementGooStart>& start : subLevel.getGooStarts()) {
        if (start && start->isMultiPlayer1())
            return start;
    }
    return findSinglePlayerStart(subLevel);
}

// useNextKind is written on the fallback path alone, so the caller must pass it in as false. It
// becomes true even if the single-player start is missing too and the result is null.
std::shared_ptr<ElementGooStart> GameWindow::findPlayerTwoStart(const Level& subLevel, bool& useNextKind)
{
    for (const std::shared_ptr<ElementGooStart>& start : subLevel.getGooStarts()) {
        if (start && start->isMultiPlayer2())
            return start;
    }
    useNextKind = true;
    return findSinglePlayerStart(subLevel);
}

// A null entity gives zero extents at the origin, so getPlayersCentre skips nulls before calling.
// The body's origin is preferred to the stored position when there is a body.
void GameWindow::getEntityExtents(const std::shared_ptr<ElementEntity>& entity, double& left, double& right,
                                  double& top, double& bottom)
{
    if (!entity) {
        left = right = top = bottom = 0.0;
        return;
    }
    const Vector2 position = entity->getBody() ? entity->getBodyOrigin() : entity->getPosition();
    const double half = entity->getRadius() * 0.5;
    left = position.x - half;
    right = position.x + half;
    top = position.y - half;
    bottom = position.y + half;
}

// Centre of the box around the players, not the mean of their positions. Extents in x of 0 to 2, 4
// to 6 and 90 to 100 give 50, whereas the mean of their centres would be about 34.
Vector2 GameWindow::getPlayersCentre(const std::vector<std::shared_ptr<ElementEntity>>& players)
{
    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::max();
    // The negated maximum is needed because the smallest double that numeric_limits::min() names
    // is a positive number.
    double right = -std::numeric_limits<double>::max();
    double bottom = -std::numeric_limits<double>::max();
    bool any = false;
    for (const std::shared_ptr<ElementEntity>& player : players) {
        if (!player)
            continue;
        double l = 0.0;
        double r = 0.0;
        double t = 0.0;
        double b = 0.0;
        getEntityExtents(player, l, r, t, b);
        left = std::min(left, l);
        right = std::max(right, r);
        top = std::min(top, t);
        bottom = std::max(bottom, b);
        any = true;
    }
    if (!any)
        return Vector2();
    return Vector2((left + right) * 0.5, (top + bottom) * 0.5);
}

// Mean position of the starts that fit the player count: 100 and 300 in x give 200. With several
// players a start marked for a single player alone does not count, so a sub-level that has no
// other kind gives the level's centre.
Vector2 GameWindow::getGooStartsCentre(const Level& subLevel) const
{
    Vector2 sum;
    int count = 0;
    for (const std::shared_ptr<ElementGooStart>& start : subLevel.getGooStarts()) {
        if (!start)
            continue;
        const bool counts =
            m_playerCount <= 1 ? start->isSinglePlayer() : (start->isMultiPlayer1() || start->isMultiPlayer2());
        if (!counts)
            continue;
        sum = sum + start->getPosition();
        ++count;
    }
    if (count == 0)
        return levelCentre(subLevel);
    return Vector2(sum.x / count, sum.y / count);
}

// Does nothing without a first camera, a level or water. The view is computed the way drawing
// needs it, since the warm-up takes the transform and the camera's x.
void GameWindow::prewarmWater()
{
    const Camera* camera = m_cameras[0].get();
    if (!camera || !m_level || !m_level->getWaterAreas())
        return;
    const Options* options = Options::getInstance();
    LayerView view;
    LayerDrawState drawState;
    view.compute(*camera, 1.0, 1.0, 0, 0, options->getViewWidth(), options->getViewHeight(), false, drawState);
    m_level->getWaterAreas()->warmUp(view.getTransform(), camera->getPosition().x);
}
