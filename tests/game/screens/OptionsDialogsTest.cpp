/*
 * Drives the options menu and the dialogs behind it by calling their click and value handlers
 * directly, then steps frames until the windows' transitions end. The fixture builds the windows
 * on an 800 x 600 screen, and each test records who opened the menu, shows it and presses buttons
 * from there. The Options singleton is the state that tests and dialogs share: tests set the
 * values they rely on before a dialog opens, since opening copies them into its widgets. Checks
 * made right after a click cover what the handler does at once; checks after a step cover what
 * waits for an update.
 */
#include "game/app/player/Options.h"
#include "game/app/sound/MusicSystem.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/play/GameWindow.h"
#include "game/play/ScriptManager.h"
#include "game/play/ScriptableEntities.h"
#include "game/screens/BloodWindow.h"
#include "game/screens/ControlsWindow.h"
#include "game/screens/DifficultyWindow.h"
#include "game/screens/DisplayConfirmWindow.h"
#include "game/screens/GameCenterWindow.h"
#include "game/screens/NotTabletConfirmWindow.h"
#include "game/screens/NotifyOkWindow.h"
#include "game/screens/OptionsWindow.h"
#include "game/screens/SoundWindow.h"
#include "game/startup/GameStartup.h"
#include "pzui/CheckBox.h"
#include "pzui/Label.h"
#include "pzui/Slider.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"
#include "pzui/ToggleButtonGroup.h"
#include "pzui/Transition.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <sstream>

namespace {

// The options menu over a main menu and a paused game, with the sub-dialogs it opens.
class OptionsDialogsTest : public screentest::ScreenFixture {
protected:
    OptionsDialogsTest()
    {
        useScreen(800, 600);
        // The scripts folder is set before the game window is built, and it points at a temporary
        // folder that the fixture puts nothing into.
        ScriptManager::setScriptsFolder(m_scripts.path());
        m_mainMenu = addScreen(namedWindow("mainmenu"));
        setPlayServices();
        m_game = addScreen(new GameWindow());
        m_paused = addScreen(namedWindow("gamepaused"));
        m_options = addScreen(new OptionsWindow());
        m_difficulty = addScreen(new DifficultyWindow());
        m_sound = addScreen(new SoundWindow());
        m_blood = addScreen(new BloodWindow());
        m_controls = addScreen(new ControlsWindow());
        m_gameCenter = addScreen(new GameCenterWindow());
        m_displayConfirm = addScreen(new DisplayConfirmWindow());
        // Startup is finished after the last screen has been added, so the manager already knows
        // the whole set.
        Manager::getInstance()->finishStartup();
    }

    // The body runs before m_scripts and the base fixture are destroyed. The scripts folder is
    // static and would outlast this test, so the temporary path is taken out of it here.
    ~OptionsDialogsTest() override
    {
        SoundEffectSystem::deleteInstance();
        ScriptManager::deleteInstance();
        ScriptManager::setScriptsFolder("");
        ScriptableEntities::deleteInstance();
    }

    // Stands in for a screen whose own behaviour does not matter here. The menu gets no pointer to
    // such a window from the fixture, so the name is the link between them.
    static PZUI::Window* namedWindow(const char* name)
    {
        auto* window = new PZUI::Window();
        window->setName(name);
        return window;
    }

    // The options menu shown and focused, as its opener leaves it.
    void showOptions(int openedFrom)
    {
        // The opener decides what the menu's OK does later: go back to the main menu, go back to
        // the paused game, or, for a value that is neither, stay open.
        m_options->setOpenedFrom(openedFrom);
        m_options->setVisible(true);
        m_options->setFocusLock(true);
    }

    // Opens a dialog with the menu's button and waits until it has slid in.
    void openFromMenu(PZUI::TextButton* button, PZUI::Window* dialog)
    {
        // The handler is called with the button itself, so no pointer position or hit test is
        // involved.
        m_options->buttonClicked(button);
        stepUntilSettled(*dialog);
        // A failed ASSERT leaves this helper but not the test that called it, so the lines after
        // the call still run.
        ASSERT_TRUE(dialog->isVisible());
    }

    // Returns the whole settings file as text. A file that cannot be opened gives an empty string,
    // so a search in it ends in npos and the caller's check fails.
    std::string optionsFile() const
    {
        std::ifstream in(Paths::getInstance()->getUserFolder() + "options.xml");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testsupport::TempDir m_scripts;
    // Plain pointers to the added screens, kept for the tests' use; this fixture's destructor
    // deletes none of them.
    PZUI::Window* m_mainMenu = nullptr;
    GameWindow* m_game = nullptr;
    PZUI::Window* m_paused = nullptr;
    OptionsWindow* m_options = nullptr;
    DifficultyWindow* m_difficulty = nullptr;
    SoundWindow* m_sound = nullptr;
    BloodWindow* m_blood = nullptr;
    ControlsWindow* m_controls = nullptr;
    GameCenterWindow* m_gameCenter = nullptr;
    DisplayConfirmWindow* m_displayConfirm = nullptr;
};

// Presses OK for three openers in turn on the same windows. Each closing has to settle before the
// menu is shown again, or the next case would start in the middle of a transition.
TEST_F(OptionsDialogsTest, OkReturnsToTheOpenerAndWritesTheSettings)
{
    // Compared as a whole string, so a change to the build label has to be made here too.
    EXPECT_EQ(m_options->getBuildLabel()->getText(), "1.5.1.0.PZ.winsdl_RendererNA_r");
    EXPECT_FALSE(m_options->getHighScoresButton()->isVisible());

    showOptions(OptionsWindow::kOpenedFromMainMenu);
    Options::getInstance()->setDifficulty(3);
    m_options->buttonClicked(m_options->getOkButton());
    // No frame has passed since the click: the focus lock moves in the handler itself, while the
    // windows are still sliding.
    EXPECT_TRUE(m_mainMenu->isFocusLocked());
    EXPECT_FALSE(m_options->isFocusLocked());
    stepUntilSettled(*m_options);
    stepUntilSettled(*m_mainMenu);
    EXPECT_FALSE(m_options->isVisible());
    EXPECT_TRUE(m_mainMenu->isVisible());
    EXPECT_NE(optionsFile().find("difficulty"), std::string::npos);

    showOptions(OptionsWindow::kOpenedFromGame);
    m_options->buttonClicked(m_options->getOkButton());
    // A paused game consists of two windows, and both get the focus lock back.
    EXPECT_TRUE(m_game->isFocusLocked());
    EXPECT_TRUE(m_paused->isFocusLocked());
    // ASSERT rather than EXPECT, because the next line dereferences the transition.
    ASSERT_NE(m_paused->getTransition(), nullptr);
    EXPECT_DOUBLE_EQ(m_paused->getTransition()->getDuration(), 0.5);
    stepUntilSettled(*m_options);
    stepUntilSettled(*m_game);
    EXPECT_FALSE(m_options->isVisible());
    EXPECT_TRUE(m_game->isVisible());

    // Any other opener: the settings are written, the menu stays.
    showOptions(7);
    Options::getInstance()->setDifficulty(1);
    m_options->buttonClicked(m_options->getOkButton());
    EXPECT_EQ(m_options->getTransition(), nullptr);
    EXPECT_TRUE(m_options->isVisible());
    // The level is written as a word, 1 as "easy". The first case stored 3, so this also shows
    // that the last press wrote the file again.
    EXPECT_NE(optionsFile().find("\"easy\""), std::string::npos);
}

// Follows the difficulty dialog's OK along its three ways: the same level as the paused game,
// another level, and no paused game behind the menu.
TEST_F(OptionsDialogsTest, DifficultyClosesAtOnceOrExplainsAChangeToAPausedLevel)
{
    Options::getInstance()->setDifficulty(4);
    showOptions(OptionsWindow::kOpenedFromGame);
    openFromMenu(m_options->getDifficultyButton(), m_difficulty);
    EXPECT_TRUE(m_options->isCoveredByDialog());
    EXPECT_EQ(m_difficulty->getDifficultyGroup()->getSelectedIndex(), 4) << "opening shows the stored choice";

    // The same difficulty as the paused level: closes at once.
    const int running = m_game->getDifficulty();
    m_difficulty->getDifficultyGroup()->select(running);
    m_difficulty->buttonClicked(m_difficulty->getOkButton());
    EXPECT_EQ(Options::getInstance()->getDifficulty(), running);
    EXPECT_FALSE(m_options->isCoveredByDialog());
    EXPECT_TRUE(m_options->isFocusLocked());
    stepUntilSettled(*m_difficulty);
    EXPECT_FALSE(m_difficulty->isVisible());

    // Another one: stored, and the notice waits for its ok.
    openFromMenu(m_options->getDifficultyButton(), m_difficulty);
    // Stays within 0 to 4 and always differs from the running level: 1 gives 2, and 4 wraps round
    // to 0.
    const int other = (running + 1) % 5;
    m_difficulty->getDifficultyGroup()->select(other);
    m_difficulty->buttonClicked(m_difficulty->getOkButton());
    EXPECT_EQ(Options::getInstance()->getDifficulty(), other);
    ASSERT_TRUE(m_difficulty->getNotice()->isVisible());
    EXPECT_EQ(m_difficulty->getNotice()->getText(), StringTable::getInstance()->getText("difficultychange"));
    // A frame passes with the notice unanswered, and the dialog must neither hide nor begin to
    // close.
    step();
    EXPECT_TRUE(m_difficulty->isVisible());
    EXPECT_EQ(m_difficulty->getTransition(), nullptr);
    m_difficulty->getNotice()->buttonClicked(m_difficulty->getNotice()->getOkButton());
    // The press is given one update to take effect, in which the notice hides and the dialog
    // starts to close.
    step();
    EXPECT_FALSE(m_difficulty->getNotice()->isVisible());
    EXPECT_NE(m_difficulty->getTransition(), nullptr);

    // From the main menu any choice closes at once.
    stepUntilSettled(*m_difficulty);
    showOptions(OptionsWindow::kOpenedFromMainMenu);
    openFromMenu(m_options->getDifficultyButton(), m_difficulty);
    // Picks a level other than the running one, 3 when that is 0 and otherwise 0. The dialog
    // therefore cannot be closing at once just because the levels match.
    m_difficulty->getDifficultyGroup()->select(running == 0 ? 3 : 0);
    m_difficulty->buttonClicked(m_difficulty->getOkButton());
    EXPECT_FALSE(m_difficulty->getNotice()->isVisible());
    // openFromMenu waited for the opening slide to end, so a transition found here belongs to the
    // closing.
    EXPECT_NE(m_difficulty->getTransition(), nullptr);
}

TEST_F(OptionsDialogsTest, TheNoticeStartsUnpressedEachTimeItIsShown)
{
    NotifyOkWindow* notice = m_difficulty->getNotice();
    // The text a notice holds before the difficulty dialog has given it one.
    EXPECT_EQ(notice->getText(), "no text");
    notice->setVisible(true);
    notice->buttonClicked(notice->getOkButton());
    EXPECT_TRUE(notice->wasOkPressed());
    // The press is remembered in the notice. If showing it again kept that, the old press would
    // read as an answer to the new message.
    notice->setVisible(false);
    notice->setVisible(true);
    EXPECT_FALSE(notice->wasOkPressed());
}

// The two sliders differ in when they reach Options: music on each change, effects when OK is
// pressed.
TEST_F(OptionsDialogsTest, MusicFollowsTheSliderAndEffectsWaitForOk)
{
    Options* options = Options::getInstance();
    options->setEffectVolumeFactor(0.3);
    options->setMusicVolumeFactor(0.4);
    showOptions(OptionsWindow::kOpenedFromMainMenu);
    openFromMenu(m_options->getSoundButton(), m_sound);
    EXPECT_DOUBLE_EQ(m_sound->getEffectSlider()->getValue(), 0.3);
    EXPECT_DOUBLE_EQ(m_sound->getMusicSlider()->getValue(), 0.4);

    m_sound->getMusicSlider()->setValue(0.125);
    // The test reports the change itself and passes the slider, which tells the handler which
    // volume moved.
    m_sound->valueChanged(m_sound->getMusicSlider());
    EXPECT_DOUBLE_EQ(options->getMusicVolumeFactor(), 0.125);
    m_sound->getEffectSlider()->setValue(0.9);
    m_sound->valueChanged(m_sound->getEffectSlider());
    // The slider stands at 0.9 while the option still holds 0.3.
    EXPECT_DOUBLE_EQ(options->getEffectVolumeFactor(), 0.3);

    m_sound->buttonClicked(m_sound->getOkButton());
    EXPECT_DOUBLE_EQ(options->getEffectVolumeFactor(), 0.9);
    stepUntilSettled(*m_sound);
    // Changed while the dialog is closed. Its slider was left at 0.9, so reading 0.2 after
    // reopening proves that the value was loaded afresh.
    options->setEffectVolumeFactor(0.2);
    openFromMenu(m_options->getSoundButton(), m_sound);
    EXPECT_DOUBLE_EQ(m_sound->getEffectSlider()->getValue(), 0.2) << "reopening shows the stored values";
}

TEST_F(OptionsDialogsTest, BloodIsOpenedThroughBlackAndStoredOnOk)
{
    Options* options = Options::getInstance();
    options->setBlood(false);
    options->setBloodAmount(0.5);
    showOptions(OptionsWindow::kOpenedFromMainMenu);
    // openFromMenu does not fit here, because the menu itself goes away first; both windows have
    // to settle in turn.
    m_options->buttonClicked(m_options->getBloodButton());
    stepUntilSettled(*m_options);
    stepUntilSettled(*m_blood);
    ASSERT_TRUE(m_blood->isVisible());
    EXPECT_FALSE(m_options->isVisible());
    EXPECT_TRUE(m_blood->isFocusLocked());

    // The slider's enabled state and the label's colour follow the check box during an update, so
    // a step comes before these checks.
    step();
    EXPECT_FALSE(m_blood->getAmountSlider()->isEnabled());
    EXPECT_DOUBLE_EQ(m_blood->getSliderLabel()->getColourRed(), 0.0);
    m_blood->getAmountSlider()->setValue(0.8);
    m_blood->getBloodCheckBox()->setToggled(true);
    step();
    EXPECT_TRUE(m_blood->getAmountSlider()->isEnabled());
    // The box is off again when OK is pressed, yet the amount of 0.8 is stored: switching blood
    // off does not discard the amount.
    m_blood->getBloodCheckBox()->setToggled(false);
    m_blood->buttonClicked(m_blood->getOkButton());
    EXPECT_FALSE(options->getBlood());
    EXPECT_DOUBLE_EQ(options->getBloodAmount(), 0.8);
    // Checked without a step, so the menu is back as soon as the click returns.
    EXPECT_TRUE(m_options->isVisible());
    EXPECT_TRUE(m_options->isFocusLocked());
    EXPECT_FALSE(m_options->isCoveredByDialog());
}

TEST_F(OptionsDialogsTest, ControlsStoreTheMethodAndAskATabletBeforeLeavingClickToGo)
{
    Options* options = Options::getInstance();
    // 3 is neither of the two methods the dialog offers, so the click-to-go box shows unticked and
    // OK replaces it with the mouse and keyboard method.
    options->setControlMethodType(3);
    options->setProbablyTablet(false);
    showOptions(OptionsWindow::kOpenedFromMainMenu);
    openFromMenu(m_options->getControlsButton(), m_controls);
    EXPECT_FALSE(m_controls->getClickToGoCheckBox()->isToggled());
    m_controls->buttonClicked(m_controls->getOkButton());
    EXPECT_EQ(options->getControlMethodType(), ControlsWindow::kMouseKeyboard) << "a game controller's method becomes 0";

    stepUntilSettled(*m_controls);
    options->setControlMethodType(ControlsWindow::kClickToGo);
    openFromMenu(m_options->getControlsButton(), m_controls);
    step();
    EXPECT_FALSE(m_controls->getSensitivitySlider()->isEnabled());
    EXPECT_DOUBLE_EQ(m_controls->getSensitivityLabel()->getColourRed(), 0.0);

    // Off on a machine that is not taken for a tablet: no question.
    m_controls->getClickToGoCheckBox()->setToggled(false);
    // A click has already flipped the box by the time its handler runs, so the test sets the new
    // state first and then calls the handler.
    m_controls->buttonClicked(m_controls->getClickToGoCheckBox());
    EXPECT_FALSE(m_controls->getTabletConfirmation()->isVisible());
    step();
    EXPECT_TRUE(m_controls->getSensitivitySlider()->isEnabled());

    // On a likely tablet the answer "tablet" puts click-to-go back.
    options->setProbablyTablet(true);
    // The box was left off above. It is ticked without calling the handler, so that the next lines
    // are again a change from on to off.
    m_controls->getClickToGoCheckBox()->setToggled(true);
    m_controls->getClickToGoCheckBox()->setToggled(false);
    m_controls->buttonClicked(m_controls->getClickToGoCheckBox());
    ASSERT_TRUE(m_controls->getTabletConfirmation()->isVisible());
    m_controls->getTabletConfirmation()->buttonClicked(m_controls->getTabletConfirmation()->getTabletButton());
    step();
    EXPECT_FALSE(m_controls->getTabletConfirmation()->isVisible());
    EXPECT_TRUE(m_controls->getClickToGoCheckBox()->isToggled());
}

TEST_F(OptionsDialogsTest, TheInertDialogsCloseBackToTheMenu)
{
    showOptions(OptionsWindow::kOpenedFromMainMenu);
    // The game center window is shown by hand instead of through a menu button, so the lock is
    // released by hand too. Otherwise the check after Back would hold without Back doing anything.
    m_options->setFocusLock(false);
    m_gameCenter->setVisible(true);
    m_gameCenter->setFocusLock(true);
    m_gameCenter->buttonClicked(m_gameCenter->getAchievementsButton());
    m_gameCenter->buttonClicked(m_gameCenter->getLeaderboardsButton());
    // Neither of the two buttons starts a closing; Back does.
    EXPECT_EQ(m_gameCenter->getTransition(), nullptr);
    m_gameCenter->buttonClicked(m_gameCenter->getBackButton());
    EXPECT_TRUE(m_options->isFocusLocked());
    EXPECT_NE(m_gameCenter->getTransition(), nullptr);

    stepUntilSettled(*m_gameCenter);
    m_displayConfirm->setVisible(true);
    // One press closes two windows: this dialog and the options menu beneath it, which goes to the
    // opener recorded in showOptions, the main menu.
    m_displayConfirm->buttonClicked(m_displayConfirm->getOkButton());
    ASSERT_NE(m_displayConfirm->getTransition(), nullptr);
    EXPECT_DOUBLE_EQ(m_displayConfirm->getTransition()->getDuration(), 0.5);
    EXPECT_TRUE(m_mainMenu->isFocusLocked()) << "the options menu closes to its opener with it";
}

} // namespace
