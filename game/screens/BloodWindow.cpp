/*
 * Copies the blood options into two controls when the dialog is shown and writes them back when OK
 * is clicked. In between, the player's edits live in the widgets alone. The slider and its caption
 * follow the check box by polling: update reads the box on every call instead of reacting to its
 * clicks.
 */
#include "game/screens/BloodWindow.h"

#include "game/app/player/Options.h"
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

} // namespace

BloodWindow::BloodWindow() : FramedDialog(1, "bloodwindow", settingsLook())
{
    StringTable* strings = StringTable::getInstance();
    setTitle(strings->getText("bloodwindow"));
    placeCentred(400, 430);

    m_okButton = makeTextButton(0, "ok", 30, 30, 200, kAnchorCentre, kAnchorBottom);
    m_okButton->setTooltip(true, strings->getText("returntooptions"));

    m_bloodCheckBox = std::make_unique<PZUI::CheckBox>(0);
    m_bloodCheckBox->setText(strings->getText("bloodcheckbox"));
    m_bloodCheckBox->setTooltip(true, strings->getText("bloodcheckboxtip"));
    placeWidget(*m_bloodCheckBox, 30, 70, -1, -1, kAnchorLeft, kAnchorTop);
    addChild(m_bloodCheckBox.get());
    m_bloodCheckBox->setListener(this);

    m_groupBox = makeSliderFrame(*this, 170);
    m_amountSlider = makeFramedSlider(*this, 170, "bloodlow", "bloodhigh");
    m_sliderLabel = makeSliderCaption(*this, 170, "bloodslider");
    setSuppressSizeVariants(true);
}

BloodWindow::~BloodWindow()
{
    // These resets run in declaration order, the reverse of what implicit member destruction would
    // give. Either way the widgets are gone before the FramedDialog base is destroyed.
    m_okButton.reset();
    m_bloodCheckBox.reset();
    m_groupBox.reset();
    m_amountSlider.reset();
    m_sliderLabel.reset();
}

void BloodWindow::onShow()
{
    Options* options = Options::getInstance();
    // Both controls are reloaded on each show, so a change that was not stored the last time is
    // dropped.
    m_bloodCheckBox->setToggled(options->getBlood());
    m_amountSlider->setValue(options->getBloodAmount());
    FramedDialog::onShow();
}

void BloodWindow::storeSettings()
{
    Options* options = Options::getInstance();
    options->setBlood(m_bloodCheckBox->isToggled());
    // The amount is stored even when blood is off, so the chosen level is still there when blood
    // is switched on again.
    options->setBloodAmount(m_amountSlider->getValue());
}

void BloodWindow::buttonClicked(PZUI::Window* sender)
{
    // The check box has this window as its listener too; its clicks need no action here because
    // update reads its state.
    if (sender != m_okButton.get())
        return;
    storeSettings();
    closeDialogTo(*this, "optionswindow");
}

void BloodWindow::update()
{
    FramedDialog::update();
    if (m_bloodCheckBox->isToggled()) {
        m_amountSlider->enable();
        m_sliderLabel->setColour(0.39, 0.345, 0.0, 1.0);
    } else {
        m_amountSlider->disable();
        m_sliderLabel->setColour(0.0, 0.0, 0.0, 0.35);
    }
}
