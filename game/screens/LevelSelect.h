#pragma once

#include "pzui/Window.h"

// The level select, in pages of regular and bonus levels. Named "levelselect"; start-up creates it
// hidden and adds it to the root window.
class LevelSelect : public PZUI::Window {
public:
    LevelSelect();
    ~LevelSelect() override;

    // Rebuilds the level buttons from the progress, the difficulty and the cheats.
    void refresh();
    // The player count (1 or 2) of the levels shown from the next refresh on.
    void setPlayers(int players) { m_players = players; }
    int getPlayers() const { return m_players; }
    // 0 the regular levels, 1 the bonus levels.
    void setPage(int page) { m_page = page; }
    int getPage() const { return m_page; }
    // Marks the level a controller's A button would start.
    void updateHighlight();

private:
    int m_players = 1;
    int m_page = 0;
};
