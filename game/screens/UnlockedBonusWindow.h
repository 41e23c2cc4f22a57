#pragma once

#include <memory>

#include "game/screens/FramedDialog.h"

// The notice, shown once per installation after the first credits, that the bonus levels are open;
// OK leads on to the victory window. Named "unlockedbonuswindow"; start-up creates it hidden and
// adds it to the root window. It hides everything behind it and records nothing itself.
class UnlockedBonusWindow : public FramedDialog {
public:
    UnlockedBonusWindow();
    ~UnlockedBonusWindow() override;

    void buttonClicked(PZUI::Window* sender) override;

    PZUI::TextButton* getOkButton() const { return m_okButton.get(); }

private:
    std::unique_ptr<PZUI::TextButton> m_okButton;
    std::unique_ptr<PZUI::TextBox> m_message;
};
