#pragma once

#include <memory>

#include "game/screens/FramedDialog.h"

namespace PZUI {
class TextBox;
class TextButton;
} // namespace PZUI

// A one-message dialog with OK that the level select owns, hidden; nothing in the game shows it.
// While shown it takes every press; OK hides it at once and hands the focus lock back to the level
// select.
class FlashingLevelReminder : public FramedDialog {
public:
    FlashingLevelReminder();
    ~FlashingLevelReminder() override;

    PZUI::TextButton* getOkButton() const { return m_okButton.get(); }

    void buttonClicked(PZUI::Window* sender) override;

private:
    std::unique_ptr<PZUI::TextButton> m_okButton;
    std::unique_ptr<PZUI::TextBox> m_textBox;
};
