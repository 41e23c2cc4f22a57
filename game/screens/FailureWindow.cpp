/*
 * Tells the player why a level was lost and starts whatever is chosen next. The reason is set as a
 * string-table key, while the Retry button and the joystick both end in retry(). That method reads
 * the lost level's settings from the game window and either passes them to the loading window or
 * restarts the level in place. When leaving, the dialog gives up its focus lock, and the window
 * that follows receives it.
 */
#include "game/screens/FailureWindow.h"

#include "game/app/sound/IntroLoop.h"
#include "game/app/sound/MusicSystem.h"
#include "game/play/GameWindow.h"
#include "game/screens/LevelLoadingWindow.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/WidgetPlacement.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/StringTable.h"
#include "pzui/TextBox.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"

namespace {

FramedDialog::Look failureLook()
{
    FramedDialog::Look look;
    // Without the modal setting the hit tests use the plain window test instead of the dialog one.
    look.modal = false;
    look.clearsBlack = true;
    return look;
}

} // namespace

FailureWindow::FailureWindow() : FramedDialog(1, "failurewindow", failureLook())
{
    StringTable* strings = StringTable::getInstance();
    setTitle(strings->getText("failurewindowtitle"));
    placeCentred(560, 300);

    m_messageBox = std::make_unique<PZUI::TextBox>(PZUI::TextBox::kAlignCentre, PZUI::TextBox::kAlignCentre);
    m_messageBox->setLineSpacing(8);
    m_messageBox->setBackgroundColour(1.0f, 1.0f, 1.0f, 0.0f);
    placeWidget(*m_messageBox, 0, 60, 500, 124, kAnchorCentre, kAnchorTop);
    addChild(m_messageBox.get());

    m_retryButton = makeTextButton(0, "retry", 30, 30, 242, kAnchorRight, kAnchorBottom);
    m_retryButton->setTooltip(true, strings->getText("retrytip"));
    m_retryButton->setAlwaysOnTop(true);
    m_levelSelectButton = makeTextButton(0, "retrylevelselect", 30, 30, 242, kAnchorLeft, kAnchorBottom);
    m_levelSelectButton->setTooltip(true, strings->getText("retrylevelselecttip"));
}

FailureWindow::~FailureWindow()
{
    m_retryButton.reset();
    m_levelSelectButton.reset();
    m_messageBox.reset();
}

void FailureWindow::setReason(int kind)
{
    // The kind is the position in this table, so kind 1 gives "failuretimeout". The range check
    // below has to change together with the number of keys.
    static const char* const kKeys[] = {"failureeaten", "failuretimeout", "failurenothingsmaller"};
    if (kind < 0 || kind > 2)
        return;
    setReasonText(kKeys[kind]);
}

void FailureWindow::setReasonText(const std::string& key)
{
    m_reasonKey = key;
    m_messageBox->setText(StringTable::getInstance()->getText(key));
}

std::string FailureWindow::getMessage() const { return m_messageBox->getText(); }

void FailureWindow::update()
{
    FramedDialog::update();
    // A press counts only once the dialog has come to rest. As retry() starts a transition, a
    // press that lasts several frames does not call it again while the dialog is leaving.
    if (isVisible() && !getTransition() && PZUI::Input::getInstance()->findJoystickWithAPressed())
        retry();
}

void FailureWindow::buttonClicked(PZUI::Window* sender)
{
    if (sender == m_retryButton.get())
        retry();
    else if (sender == m_levelSelectButton.get())
        goToLevelSelect();
}

void FailureWindow::retry()
{
    // The cast gives null when the window is missing or of another type; the dialog then stays as
    // it is.
    auto* game = dynamic_cast<GameWindow*>(findScreen("gamewindow"));
    if (!game)
        return;
    const bool deadly = game->isDeadly();
    const int players = game->getPlayerCount();
    // Kept as a copy, because startLevel() is later called with it on the very window it came
    // from.
    const std::string name = game->getMultiLevelName();
    Manager* manager = Manager::getInstance();

    if (GameWindow::getNumSubLevels(name) > 1) {
        auto* loading = dynamic_cast<LevelLoadingWindow*>(findScreen("levelloadingwindow"));
        // Tested before anything is altered, so a missing loading window leaves this dialog open
        // with its focus lock.
        if (!loading)
            return;
        loading->setMode(LevelLoadingWindow::kRetryFromFailure);
        loading->setLevel(name, players, deadly);
        loading->setFocusLock(true);
        manager->queueBringToFront(loading);
        // Hiding this dialog and fading in the loading window both take 0.25, so the two changes
        // run side by side.
        setTransition(makeTransition(PZUI::Transition::kHidePlain, PZUI::Transition::kNone, 0.0, 0.25));
        setFocusLock(false);
        loading->setTransition(makeTransition(PZUI::Transition::kFadeIn, PZUI::Transition::kNone, 0.0, 0.25));
        return;
    }

    setTransition(makeTransition(PZUI::Transition::kSlideOut, PZUI::Transition::kNone, 90.0, 0.5));
    setFocusLock(false);
    IntroLoop::getInstance()->fadeOut(0.3);
    MusicSystem* music = MusicSystem::getInstance();
    music->setChangeSongOnEnd(true);
    music->setAutoPlay(true);
    game->setTransition(makeTransition(PZUI::Transition::kOverlayOut, PZUI::Transition::kNone, 0.0, 0.5));
    game->setFocusLock(true);
    game->startLevel(name, players, deadly);
    // The suspension is lifted only after startLevel(), so the game does not resume on the level
    // that was lost.
    game->setSuspended(false);
}

void FailureWindow::goToLevelSelect()
{
    Manager* manager = Manager::getInstance();
    manager->bringWindowToFront("levelselect");
    PZUI::Window* levelSelect = findScreen("levelselect");
    // Only refresh() needs the concrete type; the focus lock below works on any window, hence the
    // separate tests.
    if (auto* select = dynamic_cast<LevelSelect*>(levelSelect))
        select->refresh();
    if (levelSelect)
        levelSelect->setFocusLock(true);
    PZUI::Transition* out = makeTransition(PZUI::Transition::kSlideOut, PZUI::Transition::kOverlayIn, 90.0, 0.3);
    PZUI::Transition* in = makeTransition(PZUI::Transition::kOverlayOut, PZUI::Transition::kNone, 0.0, 0.3);
    chainTransitions(*this, out, in, levelSelect);
    setFocusLock(false);
}
