/*
 * Turns the two answers into transitions. No slides the dialog off and gives the focus lock back
 * to the main menu. Yes fades the menu out and leaves the actual quit to transitionFinished, with
 * m_quitAfterClose carrying the decision across the fade.
 */
#include "game/screens/ConfirmExitWindow.h"

#include "game/screens/ScreenFramework.h"
#include "pzui/Manager.h"
#include "pzui/TextBox.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"

namespace {

const double kCloseSeconds = 0.3;
const double kQuitSeconds = 0.5;
const double kUpwards = 90.0;

FramedDialog::Look dimmedModal()
{
    FramedDialog::Look look;
    look.backdrop = FramedDialog::Backdrop::Dimmed;
    return look;
}

} // namespace

ConfirmExitWindow::ConfirmExitWindow()
    : FramedDialog(PZUI::FancyWindow::kBorderFrame, "confirmexitwindow", dimmedModal())
{
    placeCentred(420, 220);
    m_message = makeMessage("confirmexit", 0, 16, 370, 96, kAnchorTop);
    m_yesButton = makeTextButton(PZUI::TextButton::kLarge, "yes", 26, 26, 180, kAnchorLeft, kAnchorBottom);
    m_noButton = makeTextButton(PZUI::TextButton::kLarge, "no", 26, 26, 180, kAnchorRight, kAnchorBottom);
    m_quitAfterClose = false;
}

ConfirmExitWindow::~ConfirmExitWindow() = default;

void ConfirmExitWindow::buttonClicked(PZUI::Window* sender)
{
    if (!sender)
        return;
    if (sender == m_yesButton.get())
        quit();
    else if (sender == m_noButton.get())
        returnToMenu();
}

void ConfirmExitWindow::returnToMenu()
{
    setTransition(makeTransition(PZUI::Transition::kFadeOut, PZUI::Transition::kSlideOut, kUpwards, kCloseSeconds));
    setFocusLock(false);
    if (PZUI::Window* menu = findScreen("mainmenu"))
        menu->setFocusLock(true);
}

void ConfirmExitWindow::quit()
{
    if (PZUI::Window* menu = findScreen("mainmenu")) {
        menu->setTransition(makeTransition(PZUI::Transition::kFadeOut, 0, 0.0, kQuitSeconds));
        menu->setFocusLock(false);
    }
    // Set before the transition is started, so the flag is in place whenever the end of it is
    // reported.
    m_quitAfterClose = true;
    setTransition(makeTransition(PZUI::Transition::kOverlayIn, 0, 0.0, kQuitSeconds));
    setFocusLock(false);
}

void ConfirmExitWindow::transitionFinished(bool endsVisible)
{
    FramedDialog::transitionFinished(endsVisible);
    // Both conditions are needed. Opening the dialog ends visible, and closing it with No ends
    // hidden but with the flag still false; only the fade started by quit meets both.
    if (!endsVisible && m_quitAfterClose)
        Manager::getInstance()->quit();
}
