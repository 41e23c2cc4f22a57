#pragma once

#include "game/scores/OnlineNameDialog.h"

#include <string>

// The dialog that gives the active player's online profile a new name. The score table opens it
// with its rename button and gets it back, asking for the rank anew, once the server has renamed
// the profile. Named "highscorechangeprofilewindow"; start-up creates it hidden and adds it to the
// root window.
class HighScoreChangeProfileWindow : public OnlineNameDialog {
public:
    HighScoreChangeProfileWindow();
    ~HighScoreChangeProfileWindow() override;

    // Right after the score table shows it: the current online name in the field.
    void open();

protected:
    const char* requestPage() const override;
    std::string requestDocument() const override;
    void handleAnswer(const std::string& answer) override;
    // Back to the score table as it was left, without a new request.
    void cancel() override;
};
