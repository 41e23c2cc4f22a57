#pragma once

#include "game/screens/NotifyOkWindow.h"

#include <string>

// Tells the player that the game's files could not be saved: the first failed save of a session
// names the folder and the reason in the player's words, later ones show nothing more; a profile
// that could not be renamed, deleted or left is told every time. Start-up adds it to the root
// window, hidden and in front of every screen; OK hides it again. Named "savefailurenotice".
class SaveFailureNotice : public NotifyOkWindow {
public:
    static constexpr const char* kName = "savefailurenotice";

    SaveFailureNotice();

    // `path` is the file that was not saved (a bare name when there is no per-user folder), `error`
    // the system's error number.
    void reportSaveFailure(const std::string& path, int error);
    bool hasReportedSaveFailure() const { return m_saveFailureReported; }
    // Shows the text, under what the notice already shows while it is open.
    void tell(const std::string& text);
    // tell on the notice among the screens; nothing without one.
    static void tellPlayer(const std::string& text);

    void update() override;

private:
    void tellWhyThereIsNoFolder();

    bool m_saveFailureReported = false;
};
