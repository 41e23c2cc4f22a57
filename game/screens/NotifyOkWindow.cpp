/*
 * Lays a single ok button and a centred text box into a dialog that starts hidden. A click merely
 * raises m_okPressed, which the next onShow clears again, so an owner has to read it while that
 * showing lasts.
 */
#include "game/screens/NotifyOkWindow.h"

#include "game/screens/WidgetPlacement.h"
#include "pzui/TextBox.h"
#include "pzui/TextButton.h"

namespace {

FramedDialog::Look noticeLook()
{
    FramedDialog::Look look;
    look.modal = false;
    look.backdrop = FramedDialog::Backdrop::Dimmed;
    return look;
}

} // namespace

NotifyOkWindow::NotifyOkWindow(int width, int height) : FramedDialog(1, "notifyokwindow", noticeLook())
{
    placeCentred(width, height);
    setAlwaysOnTop(true);
    setVisible(false);
    setModal(true);

    m_okButton = makeTextButton(0, "ok", 20, 20, 200, kAnchorRight, kAnchorBottom);
    m_okButton->setAlwaysOnTop(true);

    m_textBox = std::make_unique<PZUI::TextBox>(PZUI::TextBox::kAlignCentre, PZUI::TextBox::kAlignCentre);
    m_textBox->setBackgroundColour(1.0f, 1.0f, 1.0f, 0.0f);
    m_textBox->setText("no text");
    // At the default 440 by 240 the box is 400 by 120: 20 pixels stay free above it and 100 below,
    // where the button sits.
    placeWidget(*m_textBox, 0, 20, width - 40, height - 120, kAnchorCentre, kAnchorTop);
    addChild(m_textBox.get());
}

NotifyOkWindow::~NotifyOkWindow() = default;

void NotifyOkWindow::setText(const std::string& text) { m_textBox->setText(text); }

std::string NotifyOkWindow::getText() const { return m_textBox->getText(); }

void NotifyOkWindow::onShow()
{
    m_okPressed = false;
    FramedDialog::onShow();
}

void NotifyOkWindow::buttonClicked(PZUI::Window* sender)
{
    if (sender == m_okButton.get())
        m_okPressed = true;
}
