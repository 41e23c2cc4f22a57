#pragma once

#include "pzui/FancyWindow.h"

#include <string>

// The dialog shown when a level is lost. Named "failurewindow"; start-up creates it hidden and adds
// it to the root window.
class FailureWindow : public PZUI::FancyWindow {
public:
    FailureWindow();
    ~FailureWindow() override;

    // 0 "failureeaten", 1 "failuretimeout", 2 "failurenothingsmaller"; any other kind the first.
    void setReason(int kind);
    // The failure text from that string-table key.
    void setReasonText(const std::string& key) { m_reasonKey = key; }
    const std::string& getReasonKey() const { return m_reasonKey; }

private:
    std::string m_reasonKey = "failureeaten";
};
