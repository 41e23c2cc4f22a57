#pragma once

#include "game/screens/FramedDialog.h"

#include <memory>
#include <string>

namespace PZUI {
class TextBox;
class TextButton;
} // namespace PZUI

// A short notice with one ok button over the dialog that owns it. It never closes itself: the owner
// sets the text, shows it, and polls whether the button was pressed. Named "notifyokwindow".
class NotifyOkWindow : public FramedDialog {
public:
    // The size in pixels; the text fills the width above the button.
    explicit NotifyOkWindow(int width = 440, int height = 240);
    ~NotifyOkWindow() override;

    void setText(const std::string& text);
    std::string getText() const;
    bool wasOkPressed() const { return m_okPressed; }
    PZUI::TextButton* getOkButton() const { return m_okButton.get(); }

    // Every showing starts unpressed.
    void onShow() override;
    void buttonClicked(PZUI::Window* sender) override;

private:
    std::unique_ptr<PZUI::TextButton> m_okButton;
    std::unique_ptr<PZUI::TextBox> m_textBox;
    bool m_okPressed = false;
};
