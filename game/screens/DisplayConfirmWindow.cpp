/*
 * Shows a fixed message over a dimmed screen, and on OK fades itself out, releases the focus lock
 * and has the options window close to whatever opened it.
 */
#include "game/screens/DisplayConfirmWindow.h"

#include "game/screens/OptionsWindow.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/WidgetPlacement.h"
#include "pzui/Manager.h"
#include "pzui/Shapes.h"
#include "pzui/TextBox.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"

DisplayConfirmWindow::DisplayConfirmWindow() : FramedDialog(1, "displayconfirmwindow", FramedDialog::Look())
{
    placeCentred(250, 150);
    m_okButton = makeTextButton(0, "ok", 20, 20, 100, kAnchorRight, kAnchorBottom);
    m_messageBox = std::make_unique<PZUI::TextBox>(PZUI::TextBox::kAlignLeft, 2);
    m_messageBox->setBackgroundColour(1.0f, 1.0f, 1.0f, 0.0f);
    m_messageBox->setText("Display changes will not take effect until you restart the game.");
    placeWidget(*m_messageBox, 20, 20, 200, 60, kAnchorCentre, kAnchorTop);
    addChild(m_messageBox.get());
}

DisplayConfirmWindow::~DisplayConfirmWindow()
{
    m_okButton.reset();
    m_messageBox.reset();
}

void DisplayConfirmWindow::draw()
{
    if (!m_visible || !m_visibleAtFrameStart)
        return;
    // The dimming rectangle covers the whole screen and is painted before the dialog, so that it
    // lies beneath it. Its opacity follows the window's own fade: at an effective alpha of 0.5 it
    // is drawn at 0.25.
    if (m_dimBackground) {
        Manager* manager = Manager::getInstance();
        Shapes::getInstance()->fillRect(nullptr, 0.0, 0.0, manager->getScreenWidth(), manager->getScreenHeight(),
                                        defaultColourRed(), defaultColourGreen(), defaultColourBlue(),
                                        0.5 * getEffectiveAlpha());
    }
    FramedDialog::draw();
}

void DisplayConfirmWindow::buttonClicked(PZUI::Window* sender)
{
    if (sender != m_okButton.get())
        return;
    setTransition(makeTransition(PZUI::Transition::kFadeOut, PZUI::Transition::kSlideOut, 90.0, 0.5));
    // The lock is released before the options window is told to close, so this dialog no longer
    // holds it when the focus moves on.
    setFocusLock(false);
    if (auto* options = dynamic_cast<OptionsWindow*>(findScreen("optionswindow")))
        options->closeToOpener();
}
