/*
 * Carries a running level forward: from one sub-level to the next, and from victory to the comic,
 * credits or victory window. rebuildSubLevel makes the next sub-level current and then converts
 * players, other entities, particles and cameras from the previous one's coordinates;
 * startSubLevel repeats it to reach a later sub-level, and updateSubLevelTransition keeps the old
 * players in step during the change. handOverVictory fades the window out and leaves a flag that
 * transitionFinished reads to open what follows. Most of this needs m_multiLevel, with m_level and
 * m_playerEntities matching its current sub-level.
 */
#include "game/play/GameWindow.h"

#include "game/app/player/LevelProgress.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Options.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/app/sound/IntroLoop.h"
#include "game/app/sound/MusicSystem.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/controllers/ControllerGreyGoo.h"
#include "game/effects/InjuryFlash.h"
#include "game/effects/Particle.h"
#include "game/effects/ParticleEngine.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/CreatureSoundSet.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityColourModifier.h"
#include "game/play/ComicManager.h"
#include "game/play/ComicWindow.h"
#include "game/play/EatenIconList.h"
#include "game/play/LevelStatus.h"
#include "game/play/ScriptManager.h"
#include "game/play/ScriptableEntities.h"
#include "game/play/TargetReticle.h"
#include "game/play/TutArrowManager.h"
#include "game/play/VictoryNotice.h"
#include "game/world/Camera.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementGooStart.h"
#include "game/world/ElementPath.h"
#include "game/world/Layer.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/Path.h"
#include "pzui/Transition.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include "KEngine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHurtRumbleSeconds = 0.33;
constexpr double kSwitchZoomOutAccel = 3.0;

void stopLoopSounds()
{
    if (SoundEffectSystem::exists())
        SoundEffectSystem::getInstance()->stopAllLoopSounds();
}

void setRelativeMouseOff()
{
    if (PZUI::Input::hasInstance())
        PZUI::Input::getInstance()->setRelativeMouseMode(false);
}

// Returns a raw pointer. The caller has to pass it to a window or chain it to another transition,
// or else delete it, as openVictoryWindow does when there is no window to arrive at.
PZUI::Transition* makeTransition(int type, double seconds)
{
    auto* transition = new PZUI::Transition();
    transition->setType(type);
    transition->setDuration(seconds);
    return transition;
}

} // namespace

// Plays the sparkles and voices of a victory and changes none of the window's own state. The
// sparkles go to the manager's particle engine in screen coordinates, so world positions pass
// through the view of the player's camera first.
void GameWindow::achieveVictory()
{
    const Options* options = Options::getInstance();
    ParticleEngine* sparkles = Manager::getInstance()->getAdditiveParticleEngine();
    const bool split = m_playerCount >= 2 && options->isSplitScreenOn();
    for (int i = 0; i < getNumPlayerEntities(); ++i) {
        const std::shared_ptr<ElementEntity> creature = getPlayer(i);
        if (!creature)
            continue;
        const Camera* camera = getCamera(i);
        // Without a particle engine or a camera the sparkles are left out, but the victory sound
        // below is still played.
        if (sparkles && camera) {
            LayerView view;
            LayerDrawState drawState;
            view.compute(*camera, 1.0, 1.0, 0, 0, options->getViewWidth(), options->getViewHeight(), false,
                         drawState);
            // The number of sparkles grows with the creature's outline: a natural width of 100, a
            // perimeter of 3 and a scale of 0.5 give 75. The clamp keeps a tiny creature at 20 at
            // least and a huge one at 300 at most.
            int n = roundToInt(0.5 * creature->getNaturalWidth() *
                               ElementEntity::getShapesPerimeter(creature->getCollisionShapes().get()) *
                               creature->getScale());
            clampInt(n, 20, 300);
            std::vector<Vector2> points;
            std::vector<Vector2> normals;
            creature->sampleShapePoints(creature->getCollisionShapes().get(), n, points, normals);
            const Colour colour = creature->getEffectiveColour();
            const Vector2 centre = creature->getPosition();
            // Bounded by both lists, since a point is of use only together with its normal.
            for (std::size_t k = 0; k < points.size() && k < normals.size(); ++k) {
                Particle* particle = sparkles->spawn();
                if (!particle)
                    continue;
                particle->setImage(9);
                // Starts the sparkle at three quarters of the way from the centre to the outline,
                // so a point 40 units out begins at 30.
                const Vector2 q = centre + (points[k] - centre) * 0.75;
                double x = std::trunc(view.toScreenX(q.x));
                double y = std::trunc(view.toScreenY(q.y));
                // The view is computed as if it began at the screen's corner, so one half of a
                // split screen needs an offset. In a vertical split that is the view of player 0,
                // in a horizontal one the view of the other players.
                if (split && options->isSplitVertical() && i == 0)
                    x += options->getViewWidth();
                if (split && !options->isSplitVertical() && i != 0)
                    y += options->getViewHeight();
                particle->position = Vector2(x, y);
                Vector2 velocity = normals[k];
                // The normal supplies the direction alone: dividing by its length and multiplying
                // by 250 to 500 sets the speed. A zero normal skips the division and leaves the
                // sparkle at rest.
                const double length = velocity.length();
                if (length > 0.0)
                    velocity = velocity * (randomRange(250.0, 500.0) / length);
                particle->velocity = velocity;
                particle->angle = randomRange(0.0, 360.0);
                particle->colour[0] = colour.r * randomRangeF(0.9f, 1.0f);
                particle->colour[1] = colour.g * randomRangeF(0.9f, 1.0f);
                particle->colour[2] = colour.b * randomRangeF(0.9f, 1.0f);
                particle->colour[3] = colour.a;
                particle->size = 10.0;
                particle->lifetime = randomRangeF(0.5f, 2.0f);
                particle->burst = true;
                sparkles->add(particle);
            }
        }
        // Dead players still sparkle but stay silent.
        if (!creature->isDead() && creature->getSoundSet())
            creature->getSoundSet()->playVictory();
    }
}

// Chooses what follows a victory. A pending comic comes first, even in the final multi-level,
// where transitionFinished tells the comic window so through its mode. Next come the credits, and
// otherwise the victory window. The result is recorded on each of the three paths, because each of
// them calls prepareVictoryWindow.
void GameWindow::handOverVictory()
{
    if (!m_multiLevel)
        return;
    // The script function runs before startComic, and the pending check comes after both, so it
    // sees what they set up.
    if (!m_multiLevel->getComicEndFunction().empty()) {
        if (ScriptManager::hasInstance())
            ScriptManager::getInstance()->callFunction(m_multiLevel->getComicEndFunction());
        m_comicManager->startComic();
    }
    if (m_comicManager->isComicPending()) {
        fadeOutForHandOver(1.0, 0.0, 0.0, 0.0);
        m_comicAfterVictory = true;
        prepareVictoryWindow();
    } else if (isFinalMultiLevel()) {
        fadeOutForHandOver(1.0, 0.0, 0.0, 0.0);
        m_creditsAfterVictory = true;
        prepareVictoryWindow();
    } else {
        openVictoryWindow();
    }
}

// Does more than fill the window: it also adds to the eaten totals and records the result, and
// does so even if the window cannot be found. Calling it twice for one victory would add the eaten
// entities twice.
void GameWindow::prepareVictoryWindow()
{
    // Results are kept in whole milliseconds, so 83.4567 seconds becomes 83457.
    const int milliseconds = roundToInt(m_elapsedLevelTime * 1000.0);
    const std::string name = getMultiLevelName();
    auto* victory = dynamic_cast<VictoryNotice*>(Manager::getInstance()->findWindow("victorywindow"));
    if (victory) {
        victory->setEatenIcons(m_eatenIcons.get());
        victory->setup(milliseconds, name, m_playerCount, m_deadly);
    }
    TotalEntitiesEaten::getInstance()->addLevelEaten(m_eatenIcons.get());
    // A cheated level is not recorded and cannot be a new record. The flag reaches the window last
    // because it is known only once recordResult has compared the time.
    bool newRecord = false;
    if (!m_cheated)
        newRecord = LevelProgress::getInstance()->recordResult(m_difficulty, name, m_playerCount, m_deadly, true,
                                                               milliseconds);
    if (victory)
        victory->setNewRecord(newRecord);
}

// Fades this window out and, through the chained transition, the victory window in. The level is
// suspended and its loop sounds stopped at once, so it does not play on behind the fade.
void GameWindow::openVictoryWindow()
{
    PZUI::Transition* leave = makeTransition(PZUI::Transition::kOverlayIn, kHandOverDelay);
    PZUI::Transition* arrive = makeTransition(PZUI::Transition::kOverlayOut, kHandOverDelay);
    arrive->setSecondaryType(PZUI::Transition::kSlideIn);
    arrive->setColour(0.0, 0.0, 0.0);
    arrive->setAngle(90.0);
    setTransition(leave);
    setFocusLock(false);
    m_suspended = true;
    stopLoopSounds();
    setRelativeMouseOff();
    prepareVictoryWindow();
    PZUI::Window* victory = Manager::getInstance()->findWindow("victorywindow");
    // If the window is missing, nothing takes over the second transition, so it is deleted here.
    // This window still fades out.
    if (victory) {
        victory->setFocusLock(true);
        leave->setNextTransition(arrive);
        leave->setNextWindow(victory);
    } else {
        delete arrive;
    }
    // The test for the sound effect system decides about the intro loop and the music as well.
    if (SoundEffectSystem::exists()) {
        IntroLoop::getInstance()->fadeIn(0.5);
        MusicSystem::getInstance()->fadeOut(0.3);
        MusicSystem::getInstance()->setAutoPlay(false);
    }
}

// Second half of handOverVictory: once the window has faded out, the flag left there says which
// window to open. A transition that ends with this window visible leaves both flags untouched.
void GameWindow::transitionFinished(bool endsVisible)
{
    PZUI::Window::transitionFinished(endsVisible);
    if (endsVisible)
        return;
    Manager* manager = Manager::getInstance();
    if (m_comicAfterVictory) {
        // Cleared before the window is opened, so a later fade-out does not open the comic a
        // second time.
        m_comicAfterVictory = false;
        auto* comic = dynamic_cast<ComicWindow*>(manager->findWindow("comicwindow"));
        if (comic) {
            // Mode 2 is passed when this was the final multi-level and mode 1 otherwise.
            comic->setNextMode(isFinalMultiLevel() ? 2 : 1);
            comic->setComicManager(m_comicManager.get());
            comic->setFocusLock(true);
            PZUI::Transition* arrive = makeTransition(PZUI::Transition::kOverlayOut, 1.0);
            arrive->setColour(0.0, 0.0, 0.0);
            comic->setTransition(arrive);
        }
    } else if (m_creditsAfterVictory) {
        m_creditsAfterVictory = false;
        if (PZUI::Window* credits = manager->findWindow("creditswindow")) {
            credits->setFocusLock(true);
            credits->setTransition(makeTransition(PZUI::Transition::kOverlayOut, 1.0));
        }
    }
}

// The difficulty is a parameter, so an entry of a difficulty other than the one being played can
// be removed. Without saveNow the change waits for a later save.
void GameWindow::clearMidLevelProgress(bool saveNow, int difficulty)
{
    MidLevelProgress* progress = MidLevelProgress::getInstance();
    progress->removeEntry(getMultiLevelName(), difficulty, m_playerCount, m_deadly);
    if (saveNow)
        progress->saveIfDirty();
}

// Moves the game one sub-level ahead. It returns false with the current sub-level unchanged when
// there is no next one or the next one did not load; in the second case the level is also ended.
// minCarryArea is in the units of the sub-level being left, usePosition puts the players at the
// given position, and resuming marks a jump to a saved place.
bool GameWindow::rebuildSubLevel(double minCarryArea, bool showSizeAtOnce, bool usePosition, const Vector2& position,
                                 bool resuming)
{
    if (!m_multiLevel || !m_multiLevel->hasNextSubLevel())
        return false;
    const int next = m_multiLevel->getCurrentSubLevelIndex() + 1;
    if (!m_multiLevel->isSubLevelLoaded(next)) {
        // A second try while the level already fades out (a script asking twice) adds nothing.
        if (!m_suspended || !getTransition())
            endRefusedLevel(m_multiLevel->getSubLevel(next)->getName());
        return false;
    }
    // Must come before advanceSubLevel, while the current sub-level is still the one being left.
    // Afterwards the same call would remove the entities of the new one.
    ScriptableEntities::getInstance()->removeLevelEntities(m_multiLevel->getCurrentSubLevel());
    m_multiLevel->advanceSubLevel();
    m_level = m_multiLevel->getCurrentSubLevel();
    if (WaterAreas* water = m_level->getWaterAreas())
        water->acquireEngines();
    // The cameras survive the switch, so they are pointed at the new level here; their position
    // and zoom are converted further down.
    for (std::unique_ptr<Camera>& camera : m_cameras) {
        if (camera)
            camera->setLevel(m_level);
    }

    m_carriedEntities.clear();
    Level* previous = m_multiLevel->getPreviousSubLevel();
    // Factor from old lengths to new ones: a previous scale of 1 and a new scale of 2 give 0.5.
    const double ratio = previous->getScale() / m_level->getScale();
    // Players keep their converted place unless the two sub-levels differ in being side-scrolling
    // or the new one asks for its start. A further setting asks for the start on a resume alone.
    bool moveToStart = previous->isSideScroll() != m_level->isSideScroll() || m_level->getGoToStart();
    if (resuming && m_level->getGoToStartResume())
        moveToStart = true;
    Vector2 tempOffset;
    // Finds the offset that takes the players' centre, once scaled, to the centre of the starts.
    // With a centre at 800, a ratio of 0.5 and starts at 1000 it is 1000 - 400 = 600. It has to be
    // worked out here, while m_playerEntities still holds the old creatures.
    if (moveToStart) {
        const Vector2 centre = getPlayersCentre(m_playerEntities);
        const Vector2 starts = getGooStartsCentre(*m_level);
        tempOffset = Vector2(starts.x - centre.x * ratio, starts.y - centre.y * ratio);
    }

    ElementEngine* oldEngine = previous->getElementEngine();
    ElementEngine* newEngine = m_level->getElementEngine();
    const std::vector<std::shared_ptr<ElementGooStart>>& starts = m_level->getGooStarts();
    // A copy, because setPlayerEntity replaces the entries while the loop runs. It also keeps the
    // old creatures alive while their state is read.
    const std::vector<std::shared_ptr<ElementEntity>> oldPlayers = m_playerEntities;
    for (std::size_t index = 0; index < oldPlayers.size(); ++index) {
        const std::shared_ptr<ElementEntity>& old = oldPlayers[index];
        const int i = static_cast<int>(index);
        if (m_previousPlayerEntities.size() <= index)
            m_previousPlayerEntities.resize(index + 1);
        // The old creature is kept under the same index as its successor; updateSubLevelTransition
        // pairs the two by that index.
        m_previousPlayerEntities[index] = old;
        if (!old)
            continue;
        int layer = oldEngine ? oldEngine->findLayerOf(old.get()) : m_level->getCharacterLayer();
        const std::shared_ptr<ElementEntity> definition = ElementEntityDefs::getInstance()->getDefinition(old->getName());
        if (!definition)
            continue;
        std::shared_ptr<ElementEntity> creature = definition->cloneShared();
        creature->initSkeleton();
        // The new creature takes over animation, swimming, biting and mouth state, so that the
        // change does not show as a jump. What is measured in lengths is given the ratio too.
        creature->copyAnimationState(*old);
        creature->copySwimBiteState(*old);
        creature->inheritMouthBlood(*old, ratio);
        creature->copyMouthState(*old, ratio);
        // Meals still inside the old creature are kept in m_carriedEntities, so
        // updateSubLevelTransition can go on updating them until the transition ends.
        for (const std::shared_ptr<ElementEntity>& meal : old->getSwallowed()) {
            meal->setParticleLayerFlag(true);
            m_carriedEntities.push_back(meal);
        }

        // Three sources in rising precedence: the converted old position, the player's start if
        // moveToStart holds, and the caller's position. The last is the same for all players.
        Vector2 place = m_multiLevel->fromPreviousPoint(old->getPosition());
        if (moveToStart) {
            std::shared_ptr<ElementGooStart> start;
            bool nextKind = false;
            if (m_playerCount == 1)
                start = findSinglePlayerStart(*m_level);
            else if (i == 0)
                start = findPlayerOneStart(*m_level);
            else
                start = findPlayerTwoStart(*m_level, nextKind);
            // Without a start for this player it keeps its converted place.
            if (start)
                place = start->getPosition();
        }
        if (usePosition)
            place = position;
        creature->setPosition(place);

        creature->setWidth(m_multiLevel->fromPreviousLength(old->getWidth()));
        creature->updateAreaFromWidth();
        // A player enters with at least the area that triggers the switch, which matters when a
        // jump skips the growing: an old area of 80 with a trigger of 100 counts as 100. The area
        // is then turned into a width, converted as a length and turned back into an area.
        const double area = std::max(old->getArea(), previous->getTriggerArea());
        const double width = m_multiLevel->fromPreviousLength(old->widthFromArea(area));
        const double newArea = old->areaFromWidth(width);
        creature->setArea(newArea);
        creature->setStartArea(newArea);
        if (showSizeAtOnce)
            creature->setDisplayedArea(newArea);
        creature->setAngle(old->getAngle());
        creature->setFlipY(old->getFlipY());

        int priority = old->getPriority();
        // Players beyond the number of starts share the first one, one priority higher. With a
        // single start of priority 5, player 0 gets 5 and player 1 gets 6. The layer follows the
        // chosen start when the new engine finds it.
        if (!starts.empty()) {
            const std::size_t startIndex = index < starts.size() ? index : 0;
            const std::shared_ptr<ElementGooStart>& start = starts[startIndex];
            priority = start->getPriority() + (index < starts.size() ? 0 : 1);
            if (newEngine) {
                const int found = newEngine->findLayerOf(start.get());
                if (found >= 0)
                    layer = found;
            }
        }
        creature->setPriority(priority);
        setPlayerEntity(i, creature);
        creature->setLevel(m_level);
        if (newEngine)
            newEngine->addElement(creature, layer);
        m_levelStatus->setStartArea(creature->getArea());
        // The reticles are kept and pointed at the new creatures; otherwise they would stay with
        // the old ones.
        if (index < m_reticles.size())
            m_reticles[index]->setPlayer(creature);
        if (creature->getColourModifier() && old->getColourModifier())
            creature->getColourModifier()->copyFrom(*old->getColourModifier());
        creature->refreshSprite();
        // Velocity is converted as a size, without the offset that a position needs.
        const Vector2 velocity = old->getVelocity();
        const Vector2 converted = m_multiLevel->fromPreviousSize(velocity.x, velocity.y);
        creature->setVelocity(converted.x, converted.y);
        // The old name is copied before registering, so scripts that address a player by name
        // reach the new creature.
        creature->setScriptName(old->getScriptName());
        ScriptableEntities::getInstance()->add(creature);
    }

    // The creatures are new clones, so input modes and voices have to be set up again.
    setUpPlayerControls();
    setUpPlayerSounds();
    for (std::unique_ptr<Camera>& camera : m_cameras) {
        if (camera)
            camera->setZoomOutAccel(kSwitchZoomOutAccel);
    }
    remapPathsAndAreas(previous);
    carryEntities(previous, m_level, minCarryArea);
    m_particleEngine->remapToSubLevel(m_multiLevel.get());
    m_additiveParticleEngine->remapToSubLevel(m_multiLevel.get());

    // The temporary offset is in force for the cameras alone, so that they land as far from the
    // starts as they were from the players. Players, carried entities, paths and particles above
    // were converted with the real offset, which is put back for later conversions.
    const Vector2 savedOffset = previous->getOffset();
    if (moveToStart)
        previous->setOffset(tempOffset);
    for (std::unique_ptr<Camera>& camera : m_cameras) {
        if (!camera)
            continue;
        camera->setPosition(m_multiLevel->fromPreviousPoint(camera->getPosition()));
        camera->setZoom(m_multiLevel->fromPreviousLength(camera->getZoom()));
        // The new sub-level's edges lie elsewhere: the view looks past them anew.
        camera->setEdgeReach(Camera::EdgeReach());
        if (resuming)
            camera->setZoom(1.0);
    }
    if (moveToStart)
        previous->setOffset(savedOffset);

    m_specialEatenSubLevel = 0;
    m_levelStatus->setSizeScale(m_level->getScale());
    // A resume passes through sub-levels before the saved one, with the saved time not yet
    // restored. Recording progress there would put those intermediate steps in place of the real
    // position.
    if (!resuming)
        MidLevelProgress::getInstance()->recordProgress(*m_multiLevel, m_difficulty, m_playerCount, m_deadly,
                                                        m_elapsedLevelTime, m_cheated);
    m_tutArrowManager->clear();
    m_elapsedSubLevelTime = 0.0;
    m_timeSinceBoostTip = 1000.0;
    updateBoostTipRepeats();
    updateBoostTipOnce();
    startLevelScript(*m_level);
    prewarmWater();
    return true;
}

// Ends a level whose next sub-level did not load: logs the reason and fades out towards the level
// selection. If that window does not exist, only the fade and the change of music happen.
void GameWindow::endRefusedLevel(const std::string& subLevelName)
{
    KEngine::logMessage("%s", ("level '" + getMultiLevelName() + "' refused: its sub-level '" + subLevelName +
                               "' did not load")
                                  .c_str());
    Manager* manager = Manager::getInstance();
    PZUI::Window* levelSelect = manager->findWindow("levelselect");
    // Must come before the getTransition calls below, which chain the arrival of the level
    // selection to this fade.
    fadeOutForHandOver(kHandOverDelay, 0.0, 0.0, 0.0);
    if (levelSelect) {
        PZUI::Transition* arrive = makeTransition(PZUI::Transition::kOverlayOut, kHandOverDelay);
        arrive->setColour(0.0, 0.0, 0.0);
        getTransition()->setNextTransition(arrive);
        getTransition()->setNextWindow(levelSelect);
        manager->bringWindowToFront("levelselect");
        levelSelect->setFocusLock(true);
    }
    if (SoundEffectSystem::exists()) {
        IntroLoop::getInstance()->fadeIn(0.5);
        MusicSystem::getInstance()->fadeOut(0.3);
        MusicSystem::getInstance()->setAutoPlay(false);
    }
}

// Rewrites the previous sub-level's paths and areas in place in the new coordinates. It must run
// once per switch, since a second run would convert the converted values again.
void GameWindow::remapPathsAndAreas(Level* previous)
{
    if (!previous || !m_level)
        return;
    for (const std::shared_ptr<ElementPath>& element : previous->getPaths()) {
        PZUI::Path* path = element ? element->getPath() : nullptr;
        if (!path)
            continue;
        for (int k = 0; k < path->getPointCount(); ++k) {
            PZUI::SplinePoint point = path->getPoint(k);
            // A point's position is converted with the offset, while its in and out coefficients
            // are relative to it and are converted as plain lengths.
            point.pos = m_multiLevel->fromPreviousPoint(point.pos);
            point.coefIn = Vector2(m_multiLevel->fromPreviousLength(point.coefIn.x),
                                   m_multiLevel->fromPreviousLength(point.coefIn.y));
            point.coefOut = Vector2(m_multiLevel->fromPreviousLength(point.coefOut.x),
                                    m_multiLevel->fromPreviousLength(point.coefOut.y));
            path->setPoint(k, point);
        }
        // Done after the last point has been changed, so the segments are built from the converted
        // points and not from a mixture.
        path->segmentPath();
    }
    for (const std::shared_ptr<ElementDefinedArea>& area : previous->getDefinedAreas()) {
        if (area)
            area->remapToPreviousSubLevel(*m_multiLevel);
    }
}

// Clones the qualifying entities of the old sub-level into the same layer index of the new one.
// The originals stay where they are and are not altered beyond having their loop sounds stopped.
void GameWindow::carryEntities(Level* previous, Level* current, double minCarryArea)
{
    ElementEngine* oldEngine = previous ? previous->getElementEngine() : nullptr;
    ElementEngine* newEngine = current ? current->getElementEngine() : nullptr;
    if (!oldEngine || !newEngine)
        return;
    for (int layerIndex = 0; layerIndex < oldEngine->getLayerCount(); ++layerIndex) {
        const Layer* layer = oldEngine->getLayer(layerIndex);
        if (!layer)
            continue;
        std::vector<std::shared_ptr<ElementEntity>> entities;
        layer->collectEntities(entities);
        for (const std::shared_ptr<ElementEntity>& entity : entities) {
            if (!entity)
                continue;
            // Applies to entities that stay behind as well, so it comes before the test.
            entity->stopLoopSounds();
            // An entity comes along if it has no emitter, is alive, is not a player, has switches
            // left and is large enough. The area is compared in the old sub-level's units.
            const bool carried = !entity->getEmitter() && !entity->isDead() && entity->getTranLevs() >= 1 &&
                                 !entity->isPlayer() && entity->getArea() >= minCarryArea;
            if (!carried)
                continue;
            std::shared_ptr<ElementEntity> clone = entity->cloneShared();
            clone->initSkeleton();
            clone->copyAnimationState(*entity);
            // Counts the switches an entity may still make. One that starts with 2 is cloned with
            // 1, that clone is cloned with 0 at the next switch, and there it ends.
            clone->setTranLevs(entity->getTranLevs() - 1);
            // Also falls by one per switch, but stops at zero instead of going negative.
            int special = entity->getSpecial() - 1;
            clampInt(special, 0, 1000000);
            clone->setSpecial(special);
            clone->setPosition(m_multiLevel->fromPreviousPoint(entity->getPosition()));
            clone->setWidth(m_multiLevel->fromPreviousLength(entity->getWidth()));
            clone->updateAreaFromWidth();
            clone->resetGrowth();
            clone->setLevel(current);
            // It keeps its place among the scenery: a count from 0 would put it behind everything the
            // new sub-level's files hold (their priorities are raised on loading), the sand and rocks
            // of the plane it swims in included, where a player could not see it.
            clone->setPriority(entity->getPriority());
            clone->refreshSprite();
            newEngine->addElement(clone, layerIndex);
            ScriptableEntities::getInstance()->add(clone);
            ScriptableEntities::getInstance()->addCarried(*entity, clone);
        }
    }
}

// Jumps ahead to a named sub-level by rebuilding each one on the way, so that players and entities
// are converted step by step. For the current sub-level's own name it skips the loop and just
// settles the cameras and the previous water.
void GameWindow::startSubLevel(const std::string& name)
{
    if (!m_multiLevel || !m_level)
        return;
    const int target = m_multiLevel->findSubLevelIndex(name);
    const int current = m_multiLevel->getCurrentSubLevelIndex();
    // Only a later sub-level can be reached; an unknown or earlier name would run past the end.
    if (target < current)
        return;
    if (target > current) {
        // The trigger area of the sub-level before the target, expressed in the target's units, is
        // the size a player has on arrival. It serves as the lower limit for entities carried
        // along.
        const double entryArea =
            m_multiLevel->convertArea(m_multiLevel->getSubLevel(target - 1)->getTriggerArea(), target - 1, target);
        // The limit is converted anew for each step, because carryEntities compares it in the
        // units of the sub-level being left. A failed rebuild does not advance the index, so the
        // return below is what stops the loop then.
        while (m_multiLevel->getCurrentSubLevelIndex() < target && m_multiLevel->hasNextSubLevel()) {
            const double carryArea = m_multiLevel->convertArea(entryArea, target, m_multiLevel->getCurrentSubLevelIndex());
            // Leaving this one sub-level puts the players at a fixed position; from others they
            // take their converted place or their start.
            const bool moved = m_level->getName() == "dinowater1a"
                                   ? rebuildSubLevel(carryArea, true, true, Vector2(-700.0, 600.0), true)
                                   : rebuildSubLevel(carryArea, true, false, Vector2(), true);
            if (!moved)
                return;
        }
    }
    // The zoom jumps straight to its target, so that a resumed level does not open with a zooming
    // movement.
    for (std::unique_ptr<Camera>& camera : m_cameras) {
        if (camera)
            camera->setZoom(camera->getTargetZoom());
    }
    updateCameras();
    m_multiLevel->releasePreviousWater();
}

// During a transition the old players copy place, angle and flip from the live ones, converted
// back into the previous sub-level's coordinates, so the two match. Once it is over, the carried
// meals are let go.
void GameWindow::updateSubLevelTransition()
{
    if (!m_multiLevel)
        return;
    if (!m_multiLevel->isInTransition()) {
        if (!m_carriedEntities.empty())
            m_carriedEntities.clear();
        return;
    }
    // Pairs are matched by index, so this part is skipped when the lists differ in length.
    if (m_playerEntities.size() == m_previousPlayerEntities.size()) {
        for (std::size_t i = 0; i < m_playerEntities.size(); ++i) {
            const std::shared_ptr<ElementEntity>& live = m_playerEntities[i];
            const std::shared_ptr<ElementEntity>& old = m_previousPlayerEntities[i];
            if (!live || !old)
                continue;
            old->setPosition(m_multiLevel->toPreviousPoint(live->getPosition()));
            old->setAngle(live->getAngle());
            old->setFlipY(live->getFlipY());
            old->updateSprite(0.0);
        }
    }
    for (const std::shared_ptr<ElementEntity>& entity : m_carriedEntities) {
        if (entity)
            entity->update();
    }
}

// Counts the "level" children of the file's root without loading any sub-level, so it says nothing
// about whether they would load. A file that cannot be read, or one without a root, gives 0.
int GameWindow::getNumSubLevels(const std::string& multiLevelName)
{
    XmlDocument document;
    if (!document.loadFile(MultiLevelDef::getFilePath(multiLevelName)))
        return 0;
    XmlElement root = document.rootElement();
    if (!root.isValid())
        return 0;
    int count = 0;
    // nextChildElement steps through a position kept by the element, so the count has to begin
    // from a reset one.
    root.resetIteration();
    for (XmlElement level = root.nextChildElement("level"); level.isValid(); level = root.nextChildElement("level"))
        ++count;
    return count;
}

// startComic is called here even if no start function is named. handOverVictory differs in this:
// it starts the comic only when an end function is named.
void GameWindow::runComicStartScript()
{
    if (!m_multiLevel)
        return;
    if (!m_multiLevel->getComicStartFunction().empty() && ScriptManager::hasInstance())
        ScriptManager::getInstance()->callFunction(m_multiLevel->getComicStartFunction());
    m_comicManager->startComic();
}

void GameWindow::runTipScript()
{
    if (!m_multiLevel || m_multiLevel->getTipScriptFunction().empty() || !ScriptManager::hasInstance())
        return;
    ScriptManager::getInstance()->callFunction(m_multiLevel->getTipScriptFunction());
}

// True only during the change between these two particular sub-levels, in this direction.
bool GameWindow::isFadeToBlackTransition() const
{
    if (!m_multiLevel || !m_multiLevel->isInTransition())
        return false;
    const Level* current = m_multiLevel->getCurrentSubLevel();
    const Level* previous = m_multiLevel->getPreviousSubLevel();
    return current && previous && previous->getName() == "future1zk" && current->getName() == "future1zl";
}

// Sets the input mode on each player's first controller, and skips players whose first controller
// is of another type. One player gets mode 0, two follow the options, and with more the modes are
// 1, 2 and then 3 for everyone after the second.
void GameWindow::setUpPlayerControls()
{
    const Options* options = Options::getInstance();
    const int count = getNumPlayerEntities();
    for (int i = 0; i < count; ++i) {
        const std::shared_ptr<ElementEntity> creature = getPlayer(i);
        if (!creature || creature->getControllerCount() == 0)
            continue;
        auto* steering = dynamic_cast<ControllerGreyGoo*>(creature->getController(0).get());
        if (!steering)
            continue;
        int mode = 0;
        if (count == 2)
            mode = i == 0 ? options->getPlayerOneTwoPlayerControl() : options->getPlayerTwoTwoPlayerControl();
        else if (count > 2)
            mode = i == 0 ? 1 : (i == 1 ? 2 : 3);
        steering->setInputMode(mode);
    }
}

// Needed after the start and after each switch of sub-level, since both create new creatures.
void GameWindow::setUpPlayerSounds()
{
    for (const std::shared_ptr<ElementEntity>& creature : m_playerEntities) {
        if (!creature)
            continue;
        if (CreatureSoundSet* voices = creature->getSoundSet())
            voices->initForDefinition(creature.get(), creature->getName());
    }
}

// Creates a temporary entity from a definition and adds it to a layer. The result is null if the
// level has no engine, the definition is unknown or the engine does not accept the entity. It is
// not registered with ScriptableEntities here, so a caller that wants scripts to find it has to do
// that.
std::shared_ptr<ElementEntity> GameWindow::spawnEntity(ElementEntity* owner, const std::string& definitionName,
                                                       Level* level, int layer, int priority, const Vector2& position,
                                                       double angle, double width, double speed)
{
    if (!level || !level->getElementEngine())
        return nullptr;
    const std::shared_ptr<ElementEntity> prototype = ElementEntityDefs::getInstance()->getDefinition(definitionName);
    if (!prototype)
        return nullptr;
    std::shared_ptr<ElementEntity> entity = prototype->cloneShared();
    entity->setEmitter(nullptr);
    entity->initSkeleton();
    entity->setTemporary(true);
    entity->setOwner(owner);
    entity->setLevel(level);
    entity->setWidth(width);
    entity->setPosition(position);
    entity->setAngle(angle);
    // Flips an entity that faces left, within less than 90 degrees of 180. An angle of 135 is 45
    // away and flips; exactly 90 does not.
    if (std::fabs(angleDifference(angle, 180.0)) < 90.0)
        entity->setFlipY(true);
    // Like a level record's initial velocity, the speed counts in the new entity's own widths per
    // second.
    Vector2 velocity;
    velocity.setPolar(speed, angle);
    entity->setInitialVelocityX(velocity.x);
    entity->setInitialVelocityY(velocity.y);
    entity->setPriority(priority);
    entity->updateAreaFromWidth();
    if (!level->getElementEngine()->addElement(entity, layer))
        return nullptr;
    return entity;
}

// Shows a hit on screen and on the pad; the player's health is not touched here. An entity that is
// not one of the players is ignored.
void GameWindow::hurtPlayer(double damage, const ElementEntity& player)
{
    const int index = getPlayerIndex(&player);
    if (index < 0)
        return;
    if (index < static_cast<int>(m_injuryFlashes.size()))
        m_injuryFlashes[static_cast<std::size_t>(index)] = damage;
    // A player without a view of its own is shown in the first one.
    if (Camera* camera = getCamera(index))
        camera->getInjuryFlash()->trigger(damage);
    // A hurt that counts for little at this difficulty still shakes at half strength.
    double strength = damage / (damageFactorOf(m_difficulty) * 0.075);
    clampDouble(strength, 0.5, 1.0);
    const std::shared_ptr<EntityController>& active = player.getActiveController();
    // Without an active controller the flash has already been triggered, and just the rumble is
    // left out.
    if (!active)
        return;
    const auto* steering = dynamic_cast<const ControllerGreyGoo*>(active.get());
    const int pad = steering && steering->isMouseOnly() ? 1 : 0;
    if (PZUI::Input::hasInstance())
        PZUI::Input::getInstance()->rumbleJoystick(pad, strength, kHurtRumbleSeconds);
}
