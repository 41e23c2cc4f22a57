#pragma once

#include "game/screens/FramedDialog.h"

#include <memory>

namespace PZUI {
class CheckBox;
class GraphicGroupBox;
class Label;
class Slider;
class TextButton;
} // namespace PZUI

// The options dialog that switches blood effects on or off and sets how much blood is shown. The
// options menu fades to black into it; OK stores both values and brings the menu back. Named
// "bloodwindow"; start-up creates it hidden and adds it to the root window.
class BloodWindow : public FramedDialog {
public:
    BloodWindow();
    ~BloodWindow() override;

    // Blood flag from the check box, amount from the slider.
    virtual void storeSettings();

    PZUI::TextButton* getOkButton() const { return m_okButton.get(); }
    PZUI::CheckBox* getBloodCheckBox() const { return m_bloodCheckBox.get(); }
    PZUI::Slider* getAmountSlider() const { return m_amountSlider.get(); }
    PZUI::Label* getSliderLabel() const { return m_sliderLabel.get(); }

    void onShow() override;
    void update() override;
    void buttonClicked(PZUI::Window* sender) override;

private:
    std::unique_ptr<PZUI::TextButton> m_okButton;
    std::unique_ptr<PZUI::CheckBox> m_bloodCheckBox;
    std::unique_ptr<PZUI::GraphicGroupBox> m_groupBox;
    std::unique_ptr<PZUI::Slider> m_amountSlider;
    std::unique_ptr<PZUI::Label> m_sliderLabel;
};
