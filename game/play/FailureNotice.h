#pragma once

#include <string>

// What the game window tells the screen that closes a lost level ("failurewindow", found by its
// name through the GUI manager): why the level was lost.
class FailureNotice {
public:
    // 0 "failureeaten", 1 "failuretimeout", 2 "failurenothingsmaller".
    virtual void setReason(int kind) = 0;
    // The message from any string-table key.
    virtual void setReasonText(const std::string& key) = 0;

protected:
    FailureNotice() = default;
    FailureNotice(const FailureNotice&) = default;
    FailureNotice& operator=(const FailureNotice&) = default;
    virtual ~FailureNotice() = default;
};
