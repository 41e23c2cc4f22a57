/*
 * Loads three options into its controls when shown and stores them when OK is clicked. Switching
 * click-to-go off may bring up a question in a child dialog: buttonClicked only makes it visible,
 * and update polls it for the answer and hides it again. The same update keeps the sensitivity
 * slider usable only while click-to-go is off.
 */
#include "game/screens/ControlsWindow.h"

#include "game/app/player/Options.h"
#include "game/screens/NotTabletConfirmWindow.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/WidgetPlacement.h"
#include "pzui/CheckBox.h"
#include "pzui/GraphicGroupBox.h"
#include "pzui/Label.h"
#include "pzui/Slider.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"

namespace {

FramedDialog::Look settingsLook()
{
    FramedDialog::Look look;
    look.backdrop = FramedDialog::Backdrop::Opaque;
    look.coversOptions = true;
    return look;
}

// Builds and places a box but does not attach it, since a free function has no window to add it
// to. The constructor must add it as a child and set the listener, while the returned pointer
// keeps ownership.
std::unique_ptr<PZUI::CheckBox> makeCheckBox(const char* key, const char* tooltipKey, int marginY)
{
    StringTable* strings = StringTable::getInstance();
    auto box = std::make_unique<PZUI::CheckBox>(0);
    box->setText(strings->getText(key));
    box->setTooltip(true, strings->getText(tooltipKey));
    placeWidget(*box, 30, marginY, -1, -1, PZUI::Window::kAnchorLeft, PZUI::Window::kAnchorTop);
    return box;
}

} // namespace

ControlsWindow::ControlsWindow() : FramedDialog(1, "controlswindow", settingsLook())
{
    StringTable* strings = StringTable::getInstance();
    setTitle(strings->getText("controlswindowtitle"));
    placeCentred(400, 450);

    m_okButton = makeTextButton(0, "ok", 30, 30, 200, kAnchorCentre, kAnchorBottom);
    m_okButton->setTooltip(true, strings->getText("returntooptions"));

    m_clickToGoCheckBox = makeCheckBox("clicktogocheckbox", "clicktogocheckboxtip", 200);
    addChild(m_clickToGoCheckBox.get());
    m_clickToGoCheckBox->setListener(this);

    m_groupBox = makeSliderFrame(*this, 90);
    m_sensitivitySlider = makeFramedSlider(*this, 90, "sensitivitylow", "sensitivityhigh");
    m_sensitivityLabel = makeSliderCaption(*this, 90, "mousesensitivity");

    m_autoAttractCheckBox = makeCheckBox("autoattractcheckbox", "autoattractcheckboxtip", 260);
    addChild(m_autoAttractCheckBox.get());
    m_autoAttractCheckBox->setListener(this);

    setSuppressSizeVariants(true);
    m_tabletConfirmation = std::make_unique<NotTabletConfirmWindow>();
    m_tabletConfirmation->setVisible(false);
    addChild(m_tabletConfirmation.get());
}

ControlsWindow::~ControlsWindow()
{
    m_okButton.reset();
    m_clickToGoCheckBox.reset();
    m_groupBox.reset();
    m_sensitivitySlider.reset();
    m_sensitivityLabel.reset();
    m_autoAttractCheckBox.reset();
    m_tabletConfirmation.reset();
}

void ControlsWindow::onShow()
{
    const Options* options = Options::getInstance();
    // Only the value 2 ticks the box. Any other control method shows it clear, and OK then stores
    // 0, the mouse and keyboard method.
    m_clickToGoCheckBox->setToggled(options->getControlMethodType() == kClickToGo);
    m_sensitivitySlider->setValue(options->getSensitivity());
    m_autoAttractCheckBox->setToggled(options->getAllowAttractToEdible());
    FramedDialog::onShow();
}

void ControlsWindow::buttonClicked(PZUI::Window* sender)
{
    Options* options = Options::getInstance();
    if (sender == m_okButton.get()) {
        options->setControlMethodType(m_clickToGoCheckBox->isToggled() ? kClickToGo : kMouseKeyboard);
        // Stored even while click-to-go has the slider disabled, so the sensitivity is kept for a
        // later return to the mouse.
        options->setSensitivity(m_sensitivitySlider->getValue());
        options->setAllowAttractToEdible(m_autoAttractCheckBox->isToggled());
        closeDialogTo(*this, "optionswindow");
    } else if (sender == m_clickToGoCheckBox.get()) {
        // The box already holds its new state here, so this catches switching off, not on. The
        // control method itself is not stored until OK.
        if (options->getProbablyTablet() && !m_clickToGoCheckBox->isToggled())
            m_tabletConfirmation->setVisible(true);
    }
}

void ControlsWindow::update()
{
    FramedDialog::update();
    if (m_tabletConfirmation->isVisible()) {
        if (m_tabletConfirmation->choseTablet()) {
            // Answering that it is a tablet takes back the click that raised the question.
            m_clickToGoCheckBox->setToggled(true);
            m_tabletConfirmation->setVisible(false);
        } else if (m_tabletConfirmation->choseMouse()) {
            // The same answer as in a level, and the same undoing of the switch; it is written
            // with the rest of the options when their menu closes.
            Options::getInstance()->undoTouchSwitch();
            // The box stays off, as the player set it. Hiding the question also ends the polling,
            // so an answer is handled once.
            m_tabletConfirmation->setVisible(false);
        }
    }
    // Runs after the answer has been handled, so a tick put back above disables the slider in the
    // same update.
    if (m_clickToGoCheckBox->isToggled()) {
        m_sensitivitySlider->disable();
        m_sensitivityLabel->setColour(0.0, 0.0, 0.0, 0.35);
    } else {
        m_sensitivitySlider->enable();
        m_sensitivityLabel->setColour(0.39, 0.345, 0.0, 1.0);
    }
}
