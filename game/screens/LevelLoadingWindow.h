#pragma once

#include <string>

#include "pzui/Window.h"

// The black screen with the loading text that covers the change from a menu to a level. Named
// "levelloadingwindow"; start-up creates it hidden and adds it to the root window. A caller sets
// the mode and the level, gives it the focus lock and fades it in; once it has been drawn fully
// opaque it starts the level, once per setLevel, and fades over to the game.
class LevelLoadingWindow : public PZUI::Window {
public:
    static constexpr int kFromPlayDialog = 0;
    static constexpr int kRestartFromPause = 1;
    static constexpr int kRetryFromFailure = 2;

    LevelLoadingWindow();
    ~LevelLoadingWindow() override;

    void setMode(int mode) { m_mode = mode; }
    int getMode() const { return m_mode; }
    // Stores the level and re-arms the start.
    void setLevel(const std::string& levelName, int players, bool deadly);
    bool isStarted() const { return m_started; }
    bool isFullyShown() const { return m_fullyShown; }

    bool hitTest(int x, int y) const override;
    bool hitTestRelative(double fractionX, double fractionY) const override;
    void draw() override;
    void update() override;

private:
    void restartInGameWindow();

    std::string m_levelName;
    int m_players = 1;
    bool m_deadly = false;
    bool m_started = false;
    bool m_fullyShown = false;
    int m_mode = kFromPlayDialog;
};
