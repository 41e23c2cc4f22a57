/*
 * Shows a single message and an OK button over an opaque backdrop, then passes the screen on to
 * the victory window. OK builds a half-second transition out and another in, and chains them to
 * that window.
 */
#include "game/screens/UnlockedBonusWindow.h"

#include "game/screens/ScreenFramework.h"
#include "pzui/TextBox.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"

namespace {

const double kHandOverSeconds = 0.5;
const double kUpwards = 90.0;

FramedDialog::Look opaqueModal()
{
    FramedDialog::Look look;
    look.backdrop = FramedDialog::Backdrop::Opaque;
    return look;
}

} // namespace

UnlockedBonusWindow::UnlockedBonusWindow()
    : FramedDialog(PZUI::FancyWindow::kBorderFrame, "unlockedbonuswindow", opaqueModal())
{
    placeCentred(420, 220);
    m_message = makeMessage("bonuslevelsunlocked", 0, 16, 370, 96, kAnchorTop);
    m_okButton = makeTextButton(PZUI::TextButton::kLarge, "ok", 26, 26, 180, kAnchorCentre, kAnchorBottom);
}

UnlockedBonusWindow::~UnlockedBonusWindow() = default;

void UnlockedBonusWindow::buttonClicked(PZUI::Window* sender)
{
    if (!sender || sender != m_okButton.get())
        return;
    PZUI::Transition* out = makeTransition(PZUI::Transition::kOverlayIn, 0, 0.0, kHandOverSeconds);
    PZUI::Transition* in =
        makeTransition(PZUI::Transition::kFadeIn, PZUI::Transition::kSlideIn, kUpwards, kHandOverSeconds);
    // The victory window, if found, takes the focus lock before this dialog drops its own. The
    // chain is started even when the lookup returns null.
    PZUI::Window* victory = findScreen("victorywindow");
    if (victory)
        victory->setFocusLock(true);
    chainTransitions(*this, out, in, victory);
    setFocusLock(false);
}
