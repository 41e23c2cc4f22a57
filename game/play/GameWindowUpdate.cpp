/*
 * Runs one frame of play for the game window and moves it between playing, suspended, won and
 * lost. A frame first takes an answer to the touch offer, then runs the play step only while
 * m_suspended is clear and neither a tip nor the offer is up. That step advances the clocks, the
 * creature world, the sub-level goal and the scripts, in that order, then decides victory or
 * failure. Each outcome has its own clock, and the hand-over starts once it passes kHandOverDelay.
 * Pausing, the failure fade and setSuspended all share m_suspended, which stops play while the
 * base window still updates.
 */
#include "game/play/GameWindow.h"

#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Options.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/app/sound/IntroLoop.h"
#include "game/app/sound/MusicSystem.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/effects/ParticleEngine.h"
#include "game/entities/ElementEntity.h"
#include "game/play/DeadlyWarning.h"
#include "game/play/EatenDisplay.h"
#include "game/play/EatenIconList.h"
#include "game/play/LevelStatus.h"
#include "game/play/PauseMenu.h"
#include "game/play/ScriptScheduler.h"
#include "game/play/ScriptableEntities.h"
#include "game/play/TabletOffer.h"
#include "game/play/TargetReticle.h"
#include "game/play/TimerDisplay.h"
#include "game/play/TipPanel.h"
#include "game/play/TutArrowManager.h"
#include "game/world/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementGooStart.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/GraphicButton.h"
#include "pzui/GuiEvent.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/Shapes.h"
#include "pzui/Timer.h"
#include "pzui/Transition.h"

#include <algorithm>

namespace {

constexpr int kEscapeKey = 24;
constexpr int kPauseKey = 40;
constexpr int kKeyDownEvent = 5;
constexpr int kTouchControlMethod = 2;
constexpr int kMouseKeyboardControlMethod = 0;
constexpr double kVictoryByCountAfter = 2.0;
constexpr double kTabletHintPlaySeconds = 20.0;
constexpr int kTabletHintFrames = 60;
// Once an offer is answered the count restarts here, so 1061 more counted frames are needed to
// pass kTabletHintFrames, against 61 from zero.
constexpr int kTabletHintRestart = -1000;

PZUI::Input* input()
{
    return PZUI::Input::hasInstance() ? PZUI::Input::getInstance() : nullptr;
}

void setRelativeMouse(bool on)
{
    if (PZUI::Input* in = input())
        in->setRelativeMouseMode(on);
}

void stopLoopSounds()
{
    if (SoundEffectSystem::exists())
        SoundEffectSystem::getInstance()->stopAllLoopSounds();
}

} // namespace

void GameWindow::update()
{
    PZUI::Window::update();
    Shapes::getInstance()->clearDelayedShapes();
    if (!isVisible())
        return;
    if (m_tipActive)
        m_tipShown = true;
    Options* options = Options::getInstance();

    // Handled before the m_suspended test, so an answer given while play is suspended still
    // counts.
    if (isTabletOfferShown() && m_tabletOffer && (m_tabletOffer->choseTablet() || m_tabletOffer->choseMouse()))
        answerTabletOffer(m_tabletOffer->choseTablet());

    if (!m_suspended) {
        const bool tabletOffer = isTabletOfferShown();
        if (!m_tipActive && !tabletOffer)
            checkBoostTip();
        if (!m_tipActive && !tabletOffer && !options->getProbablyTablet() &&
            options->getEffectiveControlMethodType() == kMouseKeyboardControlMethod &&
            options->getTotalPlayTime() < kTabletHintPlaySeconds && !m_keyboardUsed && !m_gamepadUsed) {
            const PZUI::Input* in = input();
            const Vector2 motion = in ? Vector2(in->getMouseRelX(), in->getMouseRelY()) : Vector2();
            // A long motion that hardly differs from the last frame's counts as one hint: (50, 0)
            // followed by (51, 0) has length 51 and differs by 1, so it counts. Other frames leave
            // the total as it is, so the hints need not be consecutive.
            if (motion.length() > 40.0 && (motion - m_lastMouseMotion).length() < 2.0)
                ++m_stillMouseCount;
            if (m_stillMouseCount > kTabletHintFrames && m_switchToTabletWindow) {
                m_switchToTabletWindow->setVisible(true);
                setRelativeMouse(false);
            }
            m_lastMouseMotion = motion;
        }
        // Both conditions are asked again because the steps above can put up a tip or the offer,
        // and play must not advance behind them in the same frame.
        if (!m_tipActive && !isTabletOfferShown())
            updateRunning();
    }

    if (m_victoryReached)
        m_levelStatus->setComplete();
}

// Called only from update, once per unsuspended frame. The order matters: the goal test reads the
// areas left by the element engine, and the victory and failure tests come after the scripts have
// run.
void GameWindow::updateRunning()
{
    Manager::getInstance()->markGameActive();
    const double step = Timer::getFrameStep();
    m_runningTime += step;
    m_timeSinceKeyboard += step;
    m_timeSinceGamepad += step;
    Options::getInstance()->addTotalPlayTime();
    updateSubLevelTransition();
    MidLevelProgress::getInstance()->update();
    liftLargestPlayer();
    updateTouchControls();
    // These clocks stop at victory, so the timer display holds the winning time, while
    // m_runningTime goes on.
    if (!m_victoryReached) {
        m_elapsedLevelTime += step;
        m_elapsedSubLevelTime += step;
        m_timeSinceBoostTip += step;
    }
    if (m_multiLevel)
        m_multiLevel->updateWaterRelease();
    m_deadlyWarning->clearThreats();

    if (m_level && m_level->getElementEngine()) {
        // Borrowed pointers for this call only; m_cameras keeps ownership, and a slot without a
        // camera is passed as null.
        const Camera* cameras[kMaxCameras] = {};
        for (int i = 0; i < kMaxCameras; ++i)
            cameras[i] = m_cameras[static_cast<std::size_t>(i)].get();
        m_level->getElementEngine()->update(cameras, m_numViews);
    }
    for (const std::unique_ptr<TargetReticle>& reticle : m_reticles)
        reticle->update();

    testSubLevelGoal();

    // The break makes this time grow by one step per frame, however many players are dead.
    for (const std::shared_ptr<ElementEntity>& player : m_playerEntities) {
        if (player && player->isDead()) {
            m_playerLostTime += step;
            break;
        }
    }

    updateGrowthDisplay();
    if (m_timeLimitOn)
        m_timerDisplay->setTime(m_elapsedLevelTime);

    m_scriptScheduler->resumeAll();
    m_scriptScheduler->deliverMessages();
    // What scripts made and what has gone of it since the last frame goes back now, not at the
    // level's next sweep.
    if (ScriptableEntities::hasInstance())
        ScriptableEntities::getInstance()->releaseGoneCreatures();
    m_particleEngine->update();
    m_additiveParticleEngine->update();
    m_tutArrowManager->update();

    if (!m_victoryReached) {
        const bool firstExists = getPlayer(0) != nullptr;
        // Victory type 1 is won by the count of special entities, once the level has run for two
        // seconds and the first player exists. It is tested ahead of failure, so reaching the
        // count after a failure but before its hand-over still wins, and the failure flag and
        // clock are cleared to keep the failure screen away.
        if (firstExists && m_multiLevel && m_elapsedLevelTime >= kVictoryByCountAfter &&
            m_multiLevel->getVictoryType() == 1 && m_specialEatenLevel >= m_multiLevel->getNumSpecialEntities()) {
            m_victoryReached = true;
            m_failureReached = false;
            m_failureTime = 0.0;
            achieveVictory();
            clearMidLevelProgress(true, m_difficulty);
        } else if (!m_failureReached) {
            // Failure is latched here, and m_failureTime starts to grow on the next frame.
            m_failureReached = checkFailure();
            if (m_failureReached && m_multiLevel)
                clearMidLevelProgress(true, m_difficulty);
        } else {
            m_failureTime += step;
        }
    } else {
        m_victoryTime += step;
    }

    // A transition already under way holds back both hand-overs. It also keeps the failure from
    // following in the same frame if the victory has just set one.
    if (!getTransition() && m_victoryTime > kHandOverDelay)
        handOverVictory();
    if (!getTransition() && m_failureTime > kHandOverDelay)
        handOverFailure();

    if (const PZUI::Input* in = input()) {
        if (in->wasStartPressed(0) || in->wasStartPressed(1))
            pause();
    }
    updateCameras();
}

// Tests one of two goals and either moves on to the next sub-level or wins the level. A trigger
// count of zero or more selects the special-entity goal; a negative one selects the area goal,
// which any single player can meet.
void GameWindow::testSubLevelGoal()
{
    if (!m_level || !m_multiLevel)
        return;
    if (m_level->getTriggerSpecial() >= 0) {
        m_levelStatus->setHoldBelowFull();
        if (m_specialEatenSubLevel < m_level->getTriggerSpecial())
            return;
        if (m_multiLevel->hasNextSubLevel()) {
            rebuildSubLevel(0.0, false, false, Vector2(), false);
        } else if (!m_victoryReached) {
            // Unlike the area goal below, the count goal on the last sub-level wins whatever the
            // victory type is.
            m_victoryReached = true;
            achieveVictory();
            clearMidLevelProgress(true, m_difficulty);
        }
        return;
    }
    // A switch replaces the creatures: a later one is tested as the new sub-level's creature.
    for (std::size_t i = 0; i < m_playerEntities.size(); ++i) {
        // The pointer is copied, not referenced, because rebuildSubLevel can replace the list's
        // entries while this loop runs; the size is read afresh on each pass for the same reason.
        const std::shared_ptr<ElementEntity> player = m_playerEntities[i];
        if (!player || !m_level)
            continue;
        if (player->getArea() < m_level->getTriggerArea())
            continue;
        if (m_multiLevel->hasNextSubLevel()) {
            // A sub-level that did not load has ended the level: no other creature may try again.
            if (!rebuildSubLevel(0.0, false, false, Vector2(), false))
                return;
        } else if (m_multiLevel->getVictoryType() == 0 && !m_victoryReached) {
            m_victoryReached = true;
            achieveVictory();
            clearMidLevelProgress(true, m_difficulty);
        }
    }
}

// Reads the first sub-level, not the current one, so the growth display keeps the same unit style
// through the whole level. Goldfish is the fallback when there is no level or no start.
int GameWindow::unitStyle() const
{
    const Level* first = m_multiLevel ? m_multiLevel->getSubLevel(0) : nullptr;
    const std::shared_ptr<ElementGooStart> start = first ? findSinglePlayerStart(*first) : nullptr;
    return start ? start->getEntityType() : ElementGooStart::kGoldfish;
}

// The largest player's area, never below 10: areas 4 and 25 give 25, while areas 4 and 6, or no
// players, give 10.
double GameWindow::growthBarArea() const
{
    double area = 10.0;
    for (const std::shared_ptr<ElementEntity>& player : m_playerEntities) {
        if (player)
            area = std::max(area, player->getArea());
    }
    return area;
}

void GameWindow::updateGrowthDisplay()
{
    m_levelStatus->updateGrowth(growthBarArea(), unitStyle());
    m_levelStatus->setEatenCount(m_specialEatenLevel);
}

// Starts the fade on this window and suspends play. handOverFailure relies on the transition set
// here, since it chains the next one through getTransition().
void GameWindow::fadeOutForHandOver(double seconds, double red, double green, double blue)
{
    auto* fade = new PZUI::Transition();
    fade->setType(PZUI::Transition::kOverlayIn);
    fade->setDuration(seconds);
    fade->setColour(red, green, blue);
    setTransition(fade);
    setFocusLock(false);
    m_suspended = true;
    stopLoopSounds();
    setRelativeMouse(false);
}

void GameWindow::handOverFailure()
{
    PZUI::Window* failure = Manager::getInstance()->findWindow("failurewindow");
    fadeOutForHandOver(kHandOverDelay, 0.0, 0.0, 0.0);
    // Without a failure window the fade still runs, but nothing is chained after it.
    if (failure) {
        auto* arrive = new PZUI::Transition();
        arrive->setType(PZUI::Transition::kFadeIn);
        arrive->setSecondaryType(PZUI::Transition::kSlideIn);
        arrive->setAngle(90.0);
        arrive->setDuration(kHandOverDelay);
        getTransition()->setNextTransition(arrive);
        getTransition()->setNextWindow(failure);
        failure->setFocusLock(true);
    }
    TotalEntitiesEaten::getInstance()->addLevelEaten(m_eatenIcons.get());
    if (SoundEffectSystem::exists()) {
        IntroLoop::getInstance()->fadeIn(0.5);
        MusicSystem::getInstance()->fadeOut(0.3);
        MusicSystem::getInstance()->setAutoPlay(false);
    }
}

void GameWindow::handleEvent(const GuiEvent& event)
{
    if (event.type == kKeyDownEvent && (event.key == kEscapeKey || event.key == kPauseKey))
        pause();
    PZUI::Window::handleEvent(event);
}

// Refuses while play is already suspended, a tip or the offer is up, or the pause window is still
// moving, so repeated presses cannot restart its arrival.
void GameWindow::pause()
{
    if (m_suspended || m_tipActive || isTabletOfferShown())
        return;
    Manager* manager = Manager::getInstance();
    PZUI::Window* paused = manager->findWindow("gamepaused");
    if (!paused || paused->getTransition())
        return;
    auto* arrive = new PZUI::Transition();
    arrive->setType(PZUI::Transition::kFadeIn);
    arrive->setSecondaryType(PZUI::Transition::kSlideIn);
    arrive->setAngle(90.0);
    arrive->setDuration(0.3);
    paused->setTransition(arrive);
    paused->setFocusLock(true);
    if (auto* menu = dynamic_cast<PauseMenu*>(paused)) {
        menu->setMode(m_difficulty);
        menu->layoutForPause();
    }
    manager->bringWindowToFront("gamepaused");

    setFocusLock(false);
    m_suspended = true;
    stopLoopSounds();
    setRelativeMouse(false);
}

void GameWindow::setSuspended(bool suspended)
{
    m_suspended = suspended;
    if (suspended) {
        setFocusLock(false);
        stopLoopSounds();
        setRelativeMouse(false);
        return;
    }
    setFocusLock(true);
    // With a tip or the offer up the pointer must stay free for its buttons, so the mouse is not
    // captured and the controller is not resumed yet.
    if (m_tipActive || isTabletOfferShown())
        return;
    if (Options::getInstance()->getEffectiveControlMethodType() == kMouseKeyboardControlMethod)
        setRelativeMouse(true);
    if (const std::shared_ptr<ElementEntity> first = getPlayer(0))
        first->resumeActiveController();
}

bool GameWindow::isPauseButtonPressed() const
{
    return m_pauseButton && m_pauseButton->isVisible() && m_pauseButton->isPressed();
}

void GameWindow::refreshTip()
{
    if (!m_multiLevel || m_victoryReached || m_failureReached)
        return;
    runTipScript();
    if (m_tipPanel)
        m_tipPanel->relayout();
}

// The flag tells answerTabletOffer that touch is already in force, so that a refusal has to undo
// the switch instead of merely closing the offer.
void GameWindow::askAboutTouch()
{
    if (!m_switchToTabletWindow)
        return;
    m_askingAboutTouchSwitch = true;
    m_switchToTabletWindow->setVisible(true);
    setRelativeMouse(false);
}

// Accepting sets touch control and saves. Refusing undoes and saves only if askAboutTouch raised
// the question; refusing a hint from update changes no option and writes nothing.
void GameWindow::answerTabletOffer(bool tablet)
{
    m_switchToTabletWindow->setVisible(false);
    m_stillMouseCount = kTabletHintRestart;
    Options* options = Options::getInstance();
    const bool switchedAlready = m_askingAboutTouchSwitch;
    if (tablet)
        options->setControlMethodType(kTouchControlMethod);
    else if (switchedAlready)
        options->undoTouchSwitch();
    m_askingAboutTouchSwitch = false;
    if (tablet || switchedAlready)
        options->writeXML();
    updateTouchControls();
    // A tip up for the level shows the words of the controls now chosen, and keeps the pointer free
    // for its Continue; it hands the mouse to play as it closes.
    if (m_tipActive) {
        if (!tablet && switchedAlready)
            refreshTip();
        return;
    }
    if (options->getEffectiveControlMethodType() == kMouseKeyboardControlMethod)
        setRelativeMouse(true);
}

// Without a pause button nothing is changed, so the timer and eaten displays keep their places
// too.
void GameWindow::updateTouchControls()
{
    if (!m_pauseButton)
        return;
    const bool touch = Options::getInstance()->getEffectiveControlMethodType() == kTouchControlMethod;
    m_pauseButton->setVisible(touch);
    m_timerDisplay->setShifted(touch);
    m_eatenDisplay->setShifted(touch);
}

// With two or more players, raises the largest living one to the shared eaten total and never
// shrinks it. Areas 30 and 45 with a total of 50 make the second 50; a total of 40 changes
// nothing. On equal areas the earlier player is chosen.
void GameWindow::liftLargestPlayer()
{
    if (m_playerCount < 2)
        return;
    std::shared_ptr<ElementEntity> largest;
    for (const std::shared_ptr<ElementEntity>& player : m_playerEntities) {
        if (!player || player->isDead())
            continue;
        if (!largest || player->getArea() > largest->getArea())
            largest = player;
    }
    if (!largest || !(largest->getArea() > 0.0))
        return;
    if (m_eatenTotal > largest->getArea())
        largest->setArea(m_eatenTotal);
}
