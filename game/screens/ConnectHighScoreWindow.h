#pragma once

#include "game/screens/FramedDialog.h"

#include <memory>
#include <string>

namespace PZUI {
class TextBox;
class TextButton;
} // namespace PZUI

// The small modal dialog every online-score window shows while it waits for the score server, and
// in which it reports a failure. It never acts on its button itself: its owner polls the flag.
class ConnectHighScoreWindow : public FramedDialog {
public:
    static constexpr double kPhaseSeconds = 0.3;

    ConnectHighScoreWindow();
    ~ConnectHighScoreWindow() override;

    // The waiting look: the cycling contacting text, the cancel caption, the flag cleared.
    void reset();
    // A fixed message instead of the animation; the flag is left alone.
    void setMessage(const std::string& text);
    void setButtonText(const std::string& text);
    bool wasButtonPressed() const { return m_buttonPressed; }
    // Shows the dialog with the plain connection error and an ok button.
    void showConnectionError();

    std::string getMessage() const;
    std::string getButtonText() const;
    PZUI::TextButton* getButton() const { return m_button.get(); }

    void buttonClicked(PZUI::Window* sender) override;
    void update() override;
    void onFocus() override {}

private:
    std::unique_ptr<PZUI::TextButton> m_button;
    std::unique_ptr<PZUI::TextBox> m_message;
    bool m_buttonPressed = false;
    bool m_animating = true;
    int m_phase = 0;
    double m_phaseTime = 0.0;
};
