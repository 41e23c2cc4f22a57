#pragma once

#include <memory>

#include "game/screens/FramedDialog.h"

// The dialog that confirms leaving the game, over the dimmed main menu. Named "confirmexitwindow";
// start-up creates it hidden and adds it to the root window; the main menu's exit button opens it.
// Yes fades the screen to black and quits; No slides it away and gives the main menu back.
class ConfirmExitWindow : public FramedDialog {
public:
    ConfirmExitWindow();
    ~ConfirmExitWindow() override;

    void buttonClicked(PZUI::Window* sender) override;
    void transitionFinished(bool endsVisible) override;

    PZUI::TextButton* getYesButton() const { return m_yesButton.get(); }
    PZUI::TextButton* getNoButton() const { return m_noButton.get(); }
    bool isQuitAfterClose() const { return m_quitAfterClose; }

private:
    void quit();
    void returnToMenu();

    std::unique_ptr<PZUI::TextButton> m_yesButton;
    std::unique_ptr<PZUI::TextButton> m_noButton;
    std::unique_ptr<PZUI::TextBox> m_message;
    bool m_quitAfterClose = false;
};
