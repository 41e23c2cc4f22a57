#pragma once

#include "game/scores/OnlineNameDialog.h"

#include <string>

// The dialog that creates the online profile under which the active player's times appear on the
// score server. The connect flow opens it when the player has no online name yet or the server no
// longer knows it, and gets it back at the score upload once the server has made the profile.
// Named "highscoreprofilewindow"; start-up creates it hidden and adds it to the root window.
class HighScoreProfileWindow : public OnlineNameDialog {
public:
    HighScoreProfileWindow();
    ~HighScoreProfileWindow() override;

    // Before the connect flow shows it: the name (cut to twelve characters) in the field.
    void open(const std::string& name);

protected:
    const char* requestPage() const override;
    std::string requestDocument() const override;
    void handleAnswer(const std::string& answer) override;
    // Slides away while the screen darkens, then the options menu comes up out of the black.
    void cancel() override;
};
