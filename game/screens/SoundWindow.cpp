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

    m_effectGroupBox = std::make_unique<PZUI::GraphicGroupBox>(0);
    placeWidget(*m_effectGroupBox, 30, 100, 340, 100, kAnchorCentre, kAnchorTop);
    addChild(m_effectGroupBox.get());
    m_musicGroupBox = std::make_unique<PZUI::GraphicGroupBox>(0);
    placeWidget(*m_musicGroupBox, 30, 240, 340, 100, kAnchorCentre, kAnchorTop);
    addChild(m_musicGroupBox.get());

    Options* options = Options::getInstance();
    m_effectSlider = std::make_unique<PZUI::Slider>(1);
    m_effectSlider->setLabels(strings->getText("quietlabel"), strings->getText("loudlabel"));
    placeWidget(*m_effectSlider, 36, 104, 328, -1, kAnchorLeft, kAnchorTop);
    m_effectSlider->setValue(options->getEffectVolumeFactor());
    addChild(m_effectSlider.get());
    m_musicSlider = std::make_unique<PZUI::Slider>(1);
    m_musicSlider->setLabels(strings->getText("quietlabel"), strings->getText("loudlabel"));
    placeWidget(*m_musicSlider, 36, 244, 328, -1, kAnchorLeft, kAnchorTop);
    m_musicSlider->setValue(options->getMusicVolumeFactor());
    addChild(m_musicSlider.get());
    m_musicSlider->setListener(this);

    m_effectLabel = std::make_unique<PZUI::Label>();
    m_effectLabel->setText(strings->getText("soundeffectvolume"));
    placeWidget(*m_effectLabel, 30, 80, -1, -1, kAnchorCentre, kAnchorTop);
    addChild(m_effectLabel.get());
    m_musicLabel = std::make_unique<PZUI::Label>();
    m_musicLabel->setText(strings->getText("musicvolume"));
    placeWidget(*m_musicLabel, 30, 220, -1, -1, kAnchorCentre, kAnchorTop);
    addChild(m_musicLabel.get());
    setSuppressSizeVariants(true);
}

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
