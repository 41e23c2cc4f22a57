#pragma once

#include <array>
#include <memory>
#include <string>

#include "game/screens/FramedDialog.h"

class LevelSelect;

namespace PZUI {
class Label;
class TextButton;
} // namespace PZUI

// The dialog the level select shows over its page for a chosen level: its title, the medal won,
// the best time, the medal times and play (or continue and restart). A child of the level select,
// rebuilt with its page; a press outside it reaches the level select, which closes it.
class PlayLevelWindow : public FramedDialog {
public:
    static constexpr int kWidth = 440;
    // The medal table's width, unless a time needs more.
    static constexpr int kTableWidth = 114;

    PlayLevelWindow();
    ~PlayLevelWindow() override;

    void setLevelSelect(LevelSelect* levelSelect) { m_levelSelect = levelSelect; }
    // Fills and lays the dialog out for the level; before every showing.
    void setLevel(const std::string& levelName, int players, bool deadly);
    void refreshTimes();
    // Starts the chosen level: through the loading screen for the first start of a run and for a
    // level of several sub-levels, else straight from the level select.
    virtual void startChosenLevel();
    virtual void close();

    // Whether a level has been started from a play dialog in this run (every page makes a new one).
    static bool hasStartedLevel() { return s_startedLevel; }
    static void resetStartedLevel() { s_startedLevel = false; }

    int getMedal() const { return m_medal; }
    const std::string& getLevelName() const { return m_levelName; }
    PZUI::TextButton* getPlayButton() const { return m_playButton.get(); }
    PZUI::TextButton* getRestartButton() const { return m_restartButton.get(); }
    PZUI::TextButton* getContinueButton() const { return m_continueButton.get(); }
    PZUI::Label* getBestTimeLabel() const { return m_bestTimeLabel.get(); }
    // Gold, silver, bronze.
    PZUI::Label* getTimeLabel(int medal) const { return m_timeLabels[static_cast<size_t>(medal)].get(); }
    const std::array<int, 3>& getTableColumns() const { return m_tableColumns; }
    const std::array<int, 4>& getTableRows() const { return m_tableRows; }

    void update() override;
    void drawAfterChildren() override;
    void buttonClicked(PZUI::Window* sender) override;

private:
    // Columns and time labels of the medal table, once the times are known.
    void placeTable();
    void startThroughLoadingScreen();

    std::unique_ptr<PZUI::TextButton> m_playButton;
    std::unique_ptr<PZUI::TextButton> m_restartButton;
    std::unique_ptr<PZUI::TextButton> m_continueButton;
    int m_medal = 3;
    std::unique_ptr<PZUI::Label> m_bestTimeLabel;
    std::array<std::unique_ptr<PZUI::Label>, 3> m_timeLabels;
    std::array<int, 3> m_tableColumns{};
    std::array<int, 4> m_tableRows{};
    LevelSelect* m_levelSelect = nullptr;
    std::string m_levelName;
    int m_players = 1;
    bool m_deadly = false;

    static bool s_startedLevel;
};
