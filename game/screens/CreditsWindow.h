#pragma once

#include <memory>
#include <string>

#include "pzui/Listener.h"
#include "pzui/Window.h"

namespace PZUI {
class TextButton;
} // namespace PZUI

// The credits rolled after the final level: the lines credits1 to credits54 rise over a black
// screen by half a pixel per update; the end of the roll or the skip button leads to the victory
// window, the first time through the bonus-levels notice. Named "creditswindow"; start-up creates it
// hidden and adds it to the root window; the comic window hands over to it with the focus lock.
class CreditsWindow : public PZUI::Window, public PZUI::Listener {
public:
    static constexpr int kCreditLines = 54;
    static constexpr int kColumnWidth = 800;

    CreditsWindow();
    ~CreditsWindow() override;

    void buttonClicked(PZUI::Window* sender) override;
    // Receiving the focus lock starts the roll again from just below the screen.
    void onFocus() override;
    void update() override;
    void draw() override;

    // The height of the laid-out text in pixels (measured once, with the screen's font).
    int getTextHeight();
    double getScrollY() const { return m_scrollY; }
    bool isLeaving() const { return m_leaving; }
    const std::string& getCreditsText() const { return m_creditsText; }
    PZUI::TextButton* getSkipButton() const { return m_skipButton.get(); }

private:
    void finish();

    std::unique_ptr<PZUI::TextButton> m_skipButton;
    bool m_leaving = false;
    std::string m_creditsText;
    int m_textHeight = -1;
    double m_scrollY = 0.0;
};
