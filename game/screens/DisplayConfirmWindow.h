#pragma once

#include "game/screens/FramedDialog.h"

#include <memory>

namespace PZUI {
class TextBox;
class TextButton;
} // namespace PZUI

// A notice that display changes need a restart; its OK closes it together with the options menu.
// Nothing opens it here (the display dialog shows notices of its own). Named
// "displayconfirmwindow"; start-up creates it hidden and adds it to the root window.
class DisplayConfirmWindow : public FramedDialog {
public:
    DisplayConfirmWindow();
    ~DisplayConfirmWindow() override;

    PZUI::TextButton* getOkButton() const { return m_okButton.get(); }

    void draw() override;
    void buttonClicked(PZUI::Window* sender) override;

private:
    std::unique_ptr<PZUI::TextButton> m_okButton;
    std::unique_ptr<PZUI::TextBox> m_messageBox;
    bool m_dimBackground = true;
};
