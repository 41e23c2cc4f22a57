/*
 * Builds the pause menu from a table of button rows and carries out the action chosen by button,
 * key or controller. Each action moves the focus lock from the menu to the window that takes over
 * and sets the transitions between them; those windows are looked up by name at the time of the
 * press. Most actions send the menu away themselves, but restarting a level of several parts
 * leaves it standing for LevelLoadingWindow to hide behind its black screen.
 */
#include "game/screens/GamePaused.h"

#include "game/app/player/Options.h"
#include "game/app/sound/IntroLoop.h"
#include "game/app/sound/MusicSystem.h"
#include "game/play/GameWindow.h"
#include "game/screens/LevelLoadingWindow.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/OptionsWindow.h"
#include "game/screens/ScreenFramework.h"
#include "pzui/GuiEvent.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/Shapes.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"

namespace {

const int kWidth = 300;
const int kHeight = 560;
const int kButtonWidth = 250;
const double kPauseSeconds = 0.3;
const double kFadeSeconds = 0.25;
const double kLeaveFadeSeconds = 0.3;
const double kUpwards = 90.0;
const double kBackdropAlpha = 0.5;

// Caption and tooltip are string-table keys, and an empty tooltip key means no tooltip. The top is
// the button's margin from the upper edge of the menu.
struct ButtonRow {
    const char* caption;
    const char* tooltip;
    int top;
};

// The index ties a row to its button, so the order must match the button arrays in the constructor
// and in layoutForPause.
const ButtonRow kButtons[5] = {
    {"resume", "resumetip", 80},
    {"restart", "restarttip", 170},
    {"options", "", 260},
    {"pauselevelselect", "pauselevelselecttip", 350},
    {"mainmenu", "mainmenutip", 440},
};

// Null both when no window has the name and when the window found is of another type.
GameWindow* findGameWindow() { return dynamic_cast<GameWindow*>(findScreen("gamewindow")); }

} // namespace

GamePaused::GamePaused() : FramedDialog(PZUI::FancyWindow::kBorderFrame, "gamepaused", FramedDialog::Look())
{
    setTitle(screenText("gamepausedtitle"));
    placeCentred(kWidth, kHeight);
    // Addresses of the members, so that the loop can fill each one from the table row with the
    // same index.
    std::unique_ptr<PZUI::TextButton>* buttons[5] = {&m_resumeButton, &m_restartButton, &m_optionsButton,
                                                     &m_pauseLevelSelectButton, &m_mainMenuButton};
    for (int i = 0; i < 5; ++i) {
        *buttons[i] = makeTextButton(PZUI::TextButton::kLarge, kButtons[i].caption, 0, kButtons[i].top, kButtonWidth,
                                     kAnchorCentre, kAnchorTop);
        if (kButtons[i].tooltip[0] != '\0')
            (*buttons[i])->setTooltip(true, screenText(kButtons[i].tooltip));
    }
    // Has to follow the loop, because it uses all five buttons without testing them.
    layoutForPause();
}

GamePaused::~GamePaused() = default;

void GamePaused::layoutForPause()
{
    placeCentred(kWidth, kHeight);
    PZUI::TextButton* buttons[5] = {m_resumeButton.get(), m_restartButton.get(), m_optionsButton.get(),
                                    m_pauseLevelSelectButton.get(), m_mainMenuButton.get()};
    for (int i = 0; i < 5; ++i) {
        buttons[i]->setMargins(0, kButtons[i].top);
        buttons[i]->setWidth(kButtonWidth);
        buttons[i]->setAnchors(kAnchorCentre, kAnchorTop);
    }
    m_pauseLevelSelectButton->setVisible(true);
}

void GamePaused::update()
{
    FramedDialog::update();
    PZUI::Input* input = PZUI::Input::getInstance();
    // The Start button of either of the two controllers will do.
    const bool startPressed = input->wasStartPressed(0) || input->wasStartPressed(1);
    // While a transition runs the menu is still coming or already going, so Start is ignored and
    // cannot resume a second time.
    if (startPressed && isVisible() && !getTransition())
        resume();
}

void GamePaused::draw()
{
    if (!m_visible || !m_visibleAtFrameStart)
        return;
    Manager* manager = Manager::getInstance();
    // Painted before the dialog, so the game behind is darkened but the menu is not. The opacity
    // follows the menu's own: half faded in, it is 0.25.
    Shapes::getInstance()->fillRect(nullptr, 0.0, 0.0, manager->getScreenWidth(), manager->getScreenHeight(), 0.0,
                                    0.0, 0.0, kBackdropAlpha * getEffectiveAlpha());
    FramedDialog::draw();
}

void GamePaused::handleEvent(const GuiEvent& event)
{
    if (event.type == GuiEvent::kKeyDown && (event.key == kKeyEscape || event.key == kKeyP))
        resume();
    FramedDialog::handleEvent(event);
}

void GamePaused::buttonClicked(PZUI::Window* sender)
{
    if (!sender)
        return;
    if (sender == m_resumeButton.get())
        resume();
    else if (sender == m_restartButton.get())
        restart();
    else if (sender == m_pauseLevelSelectButton.get())
        leaveFor("levelselect");
    else if (sender == m_optionsButton.get())
        openOptions();
    else if (sender == m_mainMenuButton.get())
        leaveFor("mainmenu");
}

// Closes the menu even if no game window is found; otherwise the game gets the focus lock and runs
// on.
void GamePaused::resume()
{
    setTransition(makeTransition(PZUI::Transition::kFadeOut, PZUI::Transition::kSlideOut, kUpwards, kPauseSeconds));
    setFocusLock(false);
    if (GameWindow* game = findGameWindow()) {
        game->setFocusLock(true);
        game->setSuspended(false);
    }
}

void GamePaused::restart()
{
    GameWindow* game = findGameWindow();
    if (!game)
        return;
    const int difficulty = Options::getInstance()->getDifficulty();
    game->clearMidLevelProgress(true, difficulty);
    // Name, player count and deadly flag are taken from the game window before it is told to start
    // that same level again.
    const std::string name = game->getMultiLevelName();
    const int players = game->getPlayerCount();
    const bool deadly = game->isDeadly();
    // A level of several parts is restarted behind the loading screen, a single one at once in the
    // game window.
    if (GameWindow::getNumSubLevels(name) > 1) {
        auto* loading = dynamic_cast<LevelLoadingWindow*>(findScreen("levelloadingwindow"));
        if (!loading)
            return;
        loading->setMode(LevelLoadingWindow::kRestartFromPause);
        // Also clears the loading window's flags, without which it would not start a level a
        // second time.
        loading->setLevel(name, players, deadly);
        loading->setFocusLock(true);
        Manager::getInstance()->queueBringToFront(loading);
        // The game has to disappear, because LevelLoadingWindow::restartInGameWindow waits until
        // it is no longer visible.
        game->setTransition(makeTransition(PZUI::Transition::kHidePlain, 0, 0.0, kFadeSeconds));
        game->setFocusLock(false);
        setFocusLock(false);
        loading->setTransition(makeTransition(PZUI::Transition::kFadeIn, 0, 0.0, kFadeSeconds));
        return;
    }
    // The level starts again straight away while the menu is still sliding off above it.
    setTransition(makeTransition(PZUI::Transition::kFadeOut, PZUI::Transition::kSlideOut, kUpwards, kPauseSeconds));
    setFocusLock(false);
    game->setFocusLock(true);
    game->startLevel(name, players, deadly);
    game->setSuspended(false);
}

void GamePaused::openOptions()
{
    GameWindow* game = findGameWindow();
    auto* options = dynamic_cast<OptionsWindow*>(findScreen("optionswindow"));
    // Tested before the transitions are created, so an early return leaves none of them without a
    // window.
    if (!game || !options)
        return;
    PZUI::Transition* menuOut = makeTransition(PZUI::Transition::kOverlayIn, 0, 0.0, kFadeSeconds);
    PZUI::Transition* gameOut = makeTransition(PZUI::Transition::kHidePlain, 0, 0.0, kFadeSeconds);
    PZUI::Transition* optionsIn = makeTransition(PZUI::Transition::kOverlayOut, 0, 0.0, kFadeSeconds);
    game->setFocusLock(false);
    options->setOpenedFrom(OptionsWindow::kOpenedFromGame);
    options->setFocusLock(true);
    setTransition(menuOut);
    // The game's transition out is followed by the options menu's transition in; the menu runs its
    // own beside them.
    chainTransitions(*game, gameOut, optionsIn, options);
    setFocusLock(false);
}

void GamePaused::leaveFor(const std::string& targetName)
{
    GameWindow* game = findGameWindow();
    PZUI::Window* target = findScreen(targetName);
    if (!game || !target)
        return;
    PZUI::Transition* menuOut =
        makeTransition(PZUI::Transition::kSlideOut, PZUI::Transition::kFadeOut, kUpwards, kFadeSeconds);
    PZUI::Transition* gameOut = makeTransition(PZUI::Transition::kOverlayIn, 0, 0.0, kLeaveFadeSeconds);
    PZUI::Transition* targetIn = makeTransition(PZUI::Transition::kOverlayOut, 0, 0.0, kLeaveFadeSeconds);
    game->setFocusLock(false);
    // The level select drops its page when it is hidden, so the page is built again before it is
    // shown, with the progress as it now stands.
    if (auto* levelSelect = dynamic_cast<LevelSelect*>(target))
        levelSelect->refresh();
    Manager::getInstance()->bringWindowToFront(targetName);
    target->setFocusLock(true);
    setTransition(menuOut);
    setFocusLock(false);
    chainTransitions(*game, gameOut, targetIn, target);
    // The menu loop and the level's music cross over, and with automatic play off the music system
    // does not go on to another song in the menus.
    IntroLoop::getInstance()->fadeIn(0.5);
    MusicSystem* music = MusicSystem::getInstance();
    music->fadeOut(0.3);
    music->setAutoPlay(false);
}
