/*
 * Builds a dimmed dialog with one message and an OK button, and hides it at once without a
 * transition. The dialog gives up its focus lock first and then passes it to the level select, if
 * that window is found.
 */
#include "game/screens/FlashingLevelReminder.h"

#include "game/screens/ScreenFramework.h"
#include "pzui/Manager.h"
#include "pzui/TextBox.h"
#include "pzui/TextButton.h"

namespace {

FramedDialog::Look reminderLook()
{
    FramedDialog::Look look;
    look.backdrop = FramedDialog::Backdrop::Dimmed;
    return look;
}

} // namespace

FlashingLevelReminder::FlashingLevelReminder()
    : FramedDialog(PZUI::FancyWindow::kBorderFrame, "flashinglevelreminderwindow", reminderLook())
{
    placeCentred(430, 250);
    m_textBox = makeMessage("flashingreminder", 0, 16, 380, 126, kAnchorTop);
    m_okButton = makeTextButton(0, "ok", 0, 26, 180, kAnchorCentre, kAnchorBottom);
}

FlashingLevelReminder::~FlashingLevelReminder() = default;

void FlashingLevelReminder::buttonClicked(PZUI::Window* sender)
{
    // Null is refused separately, since it would equal an unset button pointer.
    if (!sender || sender != m_okButton.get())
        return;
    setFocusLock(false);
    setVisible(false);
    if (PZUI::Window* levelSelect = findScreen("levelselect"))
        levelSelect->setFocusLock(true);
}
