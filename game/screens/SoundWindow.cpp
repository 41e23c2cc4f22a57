/*
 * Shows two volume sliders filled from Options and writes their values back. Moving the music
 * slider stores and applies its value at once through valueChanged, while the effect slider is
 * read when OK is clicked. onShow reloads both sliders from Options, so an effect value that was
 * moved but not confirmed is gone at the next showing. OK stores both values, has the sound
 * systems apply them and then returns to the options menu.
 */
#include "game/screens/SoundWindow.h"

#include "game/app/player/Options.h"
#include "game/app/sound/IntroLoop.h"
#include "game/app/sound/MusicSystem.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/WidgetPlacement.h"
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

// Takes no value, so both callers store the new factor in Options first. Two systems play music,
// and each has to be told.
void applyMusicVolume()
{
    MusicSystem::getInstance()->applyMusicVolume();
    IntroLoop::getInstance()->applyMusicVolume();
}

} // namespace

SoundWindow::SoundWindow() : FramedDialog(1, "soundwindow", settingsLook())
{
    StringTable* strings = StringTable::getInstance();
    setTitle(strings->getText("soundwindowtitle"));
    placeCentred(400, 470);

    m_okButton = makeTextButton(0, "ok", 30, 30, 200, kAnchorCentre, kAnchorBottom);
    m_okButton->setTooltip(true, strings->getText("returntooptions"));

    m_effectGroupBox = makeSliderFrame(*this, 100);
    m_musicGroupBox = makeSliderFrame(*this, 240);
    Options* options = Options::getInstance();
    m_effectSlider = makeFramedSlider(*this, 100, "quietlabel", "loudlabel");
    m_effectSlider->setValue(options->getEffectVolumeFactor());
    m_musicSlider = makeFramedSlider(*this, 240, "quietlabel", "loudlabel");
    m_musicSlider->setValue(options->getMusicVolumeFactor());
    // Attached after the first setValue, so filling the slider here cannot reach valueChanged. The
    // effect slider gets no listener.
    m_musicSlider->setListener(this);
    m_effectLabel = makeSliderCaption(*this, 100, "soundeffectvolume");
    m_musicLabel = makeSliderCaption(*this, 240, "musicvolume");
    setSuppressSizeVariants(true);
}

// The children go before the base class destructor runs, in this order: button, sliders, labels,
// and the group boxes last.
SoundWindow::~SoundWindow()
{
    m_okButton.reset();
    m_effectSlider.reset();
    m_musicSlider.reset();
    m_effectLabel.reset();
    m_musicLabel.reset();
    m_effectGroupBox.reset();
    m_musicGroupBox.reset();
}

void SoundWindow::onShow()
{
    Options* options = Options::getInstance();
    m_effectSlider->setValue(options->getEffectVolumeFactor());
    m_musicSlider->setValue(options->getMusicVolumeFactor());
    FramedDialog::onShow();
}

void SoundWindow::valueChanged(PZUI::Window* sender)
{
    if (sender != m_musicSlider.get())
        return;
    Options::getInstance()->setMusicVolumeFactor(m_musicSlider->getValue());
    applyMusicVolume();
}

void SoundWindow::buttonClicked(PZUI::Window* sender)
{
    if (sender != m_okButton.get())
        return;
    Options* options = Options::getInstance();
    options->setEffectVolumeFactor(m_effectSlider->getValue());
    options->setMusicVolumeFactor(m_musicSlider->getValue());
    applyMusicVolume();
    SoundEffectSystem::getInstance()->applyEffectVolume();
    closeDialogTo(*this, "optionswindow");
}
