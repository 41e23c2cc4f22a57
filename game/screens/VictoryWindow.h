#pragma once

#include "pzui/FancyWindow.h"

#include <string>

class EatenIconList;

// The dialog shown when a level is won. Named "victorywindow"; start-up creates it hidden and adds
// it to the root window.
class VictoryWindow : public PZUI::FancyWindow {
public:
    VictoryWindow();
    ~VictoryWindow() override;

    // The kinds eaten in the level; not owned, kept by the game window.
    void setEatenIcons(EatenIconList* icons) { m_eatenIcons = icons; }
    EatenIconList* getEatenIcons() const { return m_eatenIcons; }
    void setup(int milliseconds, const std::string& multiLevelName, int playerCount, bool deadly);
    void setNewRecord(bool newRecord) { m_newRecord = newRecord; }
    bool isNewRecord() const { return m_newRecord; }
    int getMilliseconds() const { return m_milliseconds; }
    const std::string& getMultiLevelName() const { return m_multiLevelName; }
    int getPlayerCount() const { return m_playerCount; }
    bool isDeadly() const { return m_deadly; }

private:
    EatenIconList* m_eatenIcons = nullptr;
    int m_milliseconds = 0;
    std::string m_multiLevelName;
    int m_playerCount = 1;
    bool m_deadly = false;
    bool m_newRecord = false;
};
