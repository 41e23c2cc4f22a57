#pragma once

#include "game/screens/FramedDialog.h"

#include <memory>

namespace PZUI {
class GraphicGroupBox;
class Label;
class Slider;
class TextButton;
} // namespace PZUI

// The options dialog with the effect and music volumes. The music volume applies while its slider
// is dragged, so the player hears it at once; the effect volume is taken on OK. There is no cancel.
// Named "soundwindow"; start-up creates it hidden and adds it to the root window.
class SoundWindow : public FramedDialog {
public:
    SoundWindow();
    ~SoundWindow() override;

    PZUI::TextButton* getOkButton() const { return m_okButton.get(); }
    PZUI::Slider* getEffectSlider() const { return m_effectSlider.get(); }
    PZUI::Slider* getMusicSlider() const { return m_musicSlider.get(); }

    void onShow() override;
    void buttonClicked(PZUI::Window* sender) override;
    void valueChanged(PZUI::Window* sender) override;

private:
    std::unique_ptr<PZUI::TextButton> m_okButton;
    std::unique_ptr<PZUI::GraphicGroupBox> m_effectGroupBox;
    std::unique_ptr<PZUI::GraphicGroupBox> m_musicGroupBox;
    std::unique_ptr<PZUI::Slider> m_effectSlider;
    std::unique_ptr<PZUI::Slider> m_musicSlider;
    std::unique_ptr<PZUI::Label> m_effectLabel;
    std::unique_ptr<PZUI::Label> m_musicLabel;
};
