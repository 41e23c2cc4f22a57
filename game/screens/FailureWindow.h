#pragma once

#include "game/play/FailureNotice.h"
#include "game/screens/FramedDialog.h"

#include <memory>
#include <string>

namespace PZUI {
class TextBox;
class TextButton;
} // namespace PZUI

// The dialog that closes a lost level: why it was lost, and Retry or back to the level select. It
// saves nothing. Named "failurewindow"; start-up creates it hidden and adds it to the root window.
class FailureWindow : public FramedDialog, public FailureNotice {
public:
    FailureWindow();
    ~FailureWindow() override;

    // 0 "failureeaten", 1 "failuretimeout", 2 "failurenothingsmaller"; any other kind leaves the
    // message as it is.
    void setReason(int kind) override;
    // The message from any string-table key.
    void setReasonText(const std::string& key) override;
    // The key of the message shown; empty before the first failure.
    const std::string& getReasonKey() const { return m_reasonKey; }
    std::string getMessage() const;

    // The same level again: through the loading screen for several sub-levels, else in place.
    virtual void retry();
    virtual void goToLevelSelect();

    PZUI::TextButton* getRetryButton() const { return m_retryButton.get(); }
    PZUI::TextButton* getLevelSelectButton() const { return m_levelSelectButton.get(); }

    void update() override;
    void buttonClicked(PZUI::Window* sender) override;

private:
    std::unique_ptr<PZUI::TextButton> m_retryButton;
    std::unique_ptr<PZUI::TextButton> m_levelSelectButton;
    std::unique_ptr<PZUI::TextBox> m_messageBox;
    std::string m_reasonKey;
};
