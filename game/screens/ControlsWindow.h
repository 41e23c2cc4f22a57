#pragma once

#include "game/screens/FramedDialog.h"

#include <memory>

class NotTabletConfirmWindow;

namespace PZUI {
class CheckBox;
class GraphicGroupBox;
class Label;
class Slider;
class TextButton;
} // namespace PZUI

// The options dialog for the mouse: click-to-go, the mouse sensitivity and whether the player's
// creature is drawn towards edible things. Switching click-to-go off on what looks like a tablet
// asks first whether a mouse is really used; "I use a mouse" undoes the guess at once, as in a
// level. Named "controlswindow"; start-up creates it hidden and adds it to the root window.
class ControlsWindow : public FramedDialog {
public:
    static constexpr int kMouseKeyboard = 0;
    static constexpr int kClickToGo = 2;

    ControlsWindow();
    ~ControlsWindow() override;

    PZUI::TextButton* getOkButton() const { return m_okButton.get(); }
    PZUI::CheckBox* getClickToGoCheckBox() const { return m_clickToGoCheckBox.get(); }
    PZUI::Slider* getSensitivitySlider() const { return m_sensitivitySlider.get(); }
    PZUI::Label* getSensitivityLabel() const { return m_sensitivityLabel.get(); }
    PZUI::CheckBox* getAutoAttractCheckBox() const { return m_autoAttractCheckBox.get(); }
    NotTabletConfirmWindow* getTabletConfirmation() const { return m_tabletConfirmation.get(); }

    void onShow() override;
    void update() override;
    void buttonClicked(PZUI::Window* sender) override;

private:
    std::unique_ptr<PZUI::TextButton> m_okButton;
    std::unique_ptr<PZUI::CheckBox> m_clickToGoCheckBox;
    std::unique_ptr<PZUI::GraphicGroupBox> m_groupBox;
    std::unique_ptr<PZUI::Slider> m_sensitivitySlider;
    std::unique_ptr<PZUI::Label> m_sensitivityLabel;
    std::unique_ptr<PZUI::CheckBox> m_autoAttractCheckBox;
    std::unique_ptr<NotTabletConfirmWindow> m_tabletConfirmation;
};
