/*
 * Lays out a 400 by 400 options dialog with three text buttons and handles the one press that has
 * an effect, the back button's, by closing to the options menu.
 */
#include "game/screens/GameCenterWindow.h"

#include "game/screens/ScreenFramework.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"

namespace {

FramedDialog::Look settingsLook()
{
    // The fields not set here keep their defaults, so the dialog is modal and does not clear to
    // black.
    FramedDialog::Look look;
    look.backdrop = FramedDialog::Backdrop::Opaque;
    look.coversOptions = true;
    return look;
}

} // namespace

GameCenterWindow::GameCenterWindow() : FramedDialog(1, "gamecenterwindow", settingsLook())
{
    setTitle(StringTable::getInstance()->getText("gamecenterwindowtitle"));
    placeCentred(400, 400);
    m_backButton = makeTextButton(0, "backoptions", 30, 30, 200, kAnchorCentre, kAnchorBottom);
    m_achievementsButton = makeTextButton(0, "gcachievementsbutton", 0, 76, 360, kAnchorCentre, kAnchorTop);
    m_leaderboardsButton = makeTextButton(0, "gcleaderboardsbutton", 0, 162, 360, kAnchorCentre, kAnchorTop);
}

GameCenterWindow::~GameCenterWindow() = default;

// Presses of the other two buttons arrive here as well and match nothing.
void GameCenterWindow::buttonClicked(PZUI::Window* sender)
{
    if (sender == m_backButton.get())
        closeDialogTo(*this, "optionswindow");
}
