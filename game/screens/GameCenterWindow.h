#pragma once

#include "game/screens/FramedDialog.h"

#include <memory>

namespace PZUI {
class TextButton;
} // namespace PZUI

// An options dialog with achievements and leaderboards buttons that lead nowhere on this platform,
// and a back button to the options menu. Nothing opens it here. Named "gamecenterwindow"; start-up
// creates it hidden and adds it to the root window.
class GameCenterWindow : public FramedDialog {
public:
    GameCenterWindow();
    ~GameCenterWindow() override;

    PZUI::TextButton* getBackButton() const { return m_backButton.get(); }
    PZUI::TextButton* getAchievementsButton() const { return m_achievementsButton.get(); }
    PZUI::TextButton* getLeaderboardsButton() const { return m_leaderboardsButton.get(); }

    void buttonClicked(PZUI::Window* sender) override;

private:
    std::unique_ptr<PZUI::TextButton> m_backButton;
    std::unique_ptr<PZUI::TextButton> m_achievementsButton;
    std::unique_ptr<PZUI::TextButton> m_leaderboardsButton;
};
