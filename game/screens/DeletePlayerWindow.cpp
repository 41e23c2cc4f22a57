/*
 * Asks for a yes or no before a player profile is erased, and spreads the erasing over frames so
 * that the loading display is painted first. A yes only sets a flag; the next visible draw paints
 * the loading display, and the update after it deletes the profile and refreshes the selection
 * list. Either answer closes the dialog and passes the focus lock back to the selection window.
 */
#include "game/screens/DeletePlayerWindow.h"

#include "game/app/player/Profiles.h"
#include "game/screens/ChangePlayerWindow.h"
#include "game/screens/LoadingDisplay.h"
#include "game/screens/SaveFailureNotice.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/WidgetPlacement.h"
#include "pzui/StringTable.h"
#include "pzui/TextBox.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"

namespace {

FramedDialog::Look deleteLook()
{
    FramedDialog::Look look;
    look.backdrop = FramedDialog::Backdrop::Dimmed;
    return look;
}

} // namespace

DeletePlayerWindow::DeletePlayerWindow() : FramedDialog(1, "deleteplayerwindow", deleteLook())
{
    StringTable* strings = StringTable::getInstance();
    setTitle(strings->getText("deleteplayer"));
    placeCentred(680, 260);
    m_yesButton = makeTextButton(0, "yes", 96, 26, 240, kAnchorLeft, kAnchorBottom);
    m_noButton = makeTextButton(0, "no", 96, 26, 240, kAnchorRight, kAnchorBottom);
    m_noButton->setTooltip(true, strings->getText("deleteplayernotip"));

    m_question = std::make_unique<PZUI::TextBox>(PZUI::TextBox::kAlignCentre, PZUI::TextBox::kAlignCentre);
    m_question->setBackgroundColour(1.0f, 1.0f, 1.0f, 0.0f);
    m_question->setMouseTransparent(true);
    placeWidget(*m_question, 30, 60, 640, 100, kAnchorCentre, kAnchorTop);
    addChild(m_question.get());
}

DeletePlayerWindow::~DeletePlayerWindow() = default;

// Has to run before the dialog is shown: the constructor leaves the question without text, and the
// name kept here is the one update deletes.
void DeletePlayerWindow::setPlayerName(const std::string& name)
{
    m_playerName = name;
    StringTable* strings = StringTable::getInstance();
    m_question->setText(strings->getText("deleteplayerlabel", name));
    m_yesButton->setTooltip(true, strings->getText("deleteplayeryestip", name));
}

std::string DeletePlayerWindow::getQuestion() const { return m_question->getText(); }

void DeletePlayerWindow::draw()
{
    if (!m_visible || !m_visibleAtFrameStart)
        return;
    FramedDialog::draw();
    if (m_deleting) {
        LoadingDisplay::getInstance()->draw();
        // Tells update that a frame with the loading display has been painted, so the deletion may
        // start.
        m_loadingDrawn = true;
    }
}

void DeletePlayerWindow::close()
{
    setTransition(makeTransition(PZUI::Transition::kFadeOut, PZUI::Transition::kSlideOut, 90.0, 0.3));
    setFocusLock(false);
}

void DeletePlayerWindow::update()
{
    if (m_deleting && m_loadingDrawn) {
        // Gives up this dialog's focus lock before the selection window takes it below.
        close();
        if (!Profiles::getInstance()->deleteProfile(m_playerName))
            SaveFailureNotice::tellPlayer(screenText("profilenotdeleted", m_playerName));
        if (auto* selection = dynamic_cast<ChangePlayerWindow*>(findScreen("changeplayerwindow"))) {
            selection->refreshList();
            selection->setFocusLock(true);
        }
        // Both flags are cleared together, so that the next yes waits for a loading frame of its
        // own.
        m_deleting = false;
        m_loadingDrawn = false;
    }
    FramedDialog::update();
}

void DeletePlayerWindow::buttonClicked(PZUI::Window* sender)
{
    // After a yes, further clicks are dropped until update has finished, so a no cannot close the
    // dialog in between.
    if (m_deleting)
        return;
    if (sender == m_yesButton.get()) {
        m_deleting = true;
    } else if (sender == m_noButton.get()) {
        close();
        if (PZUI::Window* selection = findScreen("changeplayerwindow"))
            selection->setFocusLock(true);
    }
}
