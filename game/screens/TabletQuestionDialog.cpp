/*
 * Asks a two-button question and keeps the answer as two flags, at most one of them set.
 * buttonClicked sets a flag, the owner polls both, and onShow clears them for the next showing.
 */
#include "game/screens/TabletQuestionDialog.h"

#include "pzui/TextBox.h"
#include "pzui/TextButton.h"

namespace {

FramedDialog::Look dimmedModal()
{
    FramedDialog::Look look;
    look.backdrop = FramedDialog::Backdrop::Dimmed;
    return look;
}

} // namespace

TabletQuestionDialog::TabletQuestionDialog(const std::string& name, const std::string& messageKey)
    : FramedDialog(PZUI::FancyWindow::kBorderFrame, name, dimmedModal())
{
    setAlwaysOnTop(true);
    placeCentred(480, 400);
    // Starts hidden; the owner decides when to show it.
    setVisible(false);
    setModal(true);
    m_tabletButton =
        makeTextButton(PZUI::TextButton::kLarge, "nottablettablet", 20, 120, 420, kAnchorCentre, kAnchorBottom);
    m_mouseButton = makeTextButton(PZUI::TextButton::kLarge, "nottabletmouse", 20, 26, 420, kAnchorCentre, kAnchorBottom);
    m_message = makeMessage(messageKey, 0, 16, 440, 180, kAnchorTop);
    m_message->setLineSpacing(2);
    m_choseTablet = false;
    m_choseMouse = false;
}

TabletQuestionDialog::~TabletQuestionDialog() = default;

void TabletQuestionDialog::buttonClicked(PZUI::Window* sender)
{
    // A press that comes too early is dropped, not remembered, so the player has to press again.
    if (!sender || !acceptsAnswers())
        return;
    if (sender == m_tabletButton.get()) {
        // The first answer stands: after "mouse", a press on "tablet" changes nothing, and the
        // other way round.
        if (!m_choseMouse)
            m_choseTablet = true;
    } else if (sender == m_mouseButton.get()) {
        if (!m_choseTablet)
            m_choseMouse = true;
    }
}

void TabletQuestionDialog::onShow()
{
    m_choseTablet = false;
    m_choseMouse = false;
}
