#pragma once

#include "game/screens/FramedDialog.h"

#include <memory>
#include <vector>

namespace PZUI {
class GroupBox;
class ListBox;
class TextButton;
} // namespace PZUI

// The list from which the player picks the online score table to show: every table at the current
// difficulty, by title. It changes nothing itself; the score table window, which owns it as a
// child, polls its flags. Named "highscorechangelevelwindow".
class HighScoreChangeLevelWindow : public FramedDialog {
public:
    HighScoreChangeLevelWindow();
    ~HighScoreChangeLevelWindow() override;

    // Lists the tables of the current difficulty, clears both flags and selects the current table
    // (the first row when it is not listed).
    void setup(int currentTableIndex);
    bool wasOkPressed() const { return m_okPressed; }
    bool wasCancelPressed() const { return m_cancelPressed; }
    // The table of the selected row; 0 when no row is selected.
    int getSelectedTableIndex() const;

    PZUI::TextButton* getOkButton() const { return m_okButton.get(); }
    PZUI::ListBox* getList() const { return m_list.get(); }
    const std::vector<int>& getTableIndexes() const { return m_tableIndexes; }

    void buttonClicked(PZUI::Window* sender) override;
    void update() override;
    void onFocus() override {}

private:
    std::unique_ptr<PZUI::TextButton> m_okButton;
    std::unique_ptr<PZUI::TextButton> m_cancelButton;
    std::unique_ptr<PZUI::GroupBox> m_groupBox;
    std::unique_ptr<PZUI::ListBox> m_list;
    std::vector<int> m_tableIndexes;
    bool m_okPressed = false;
    bool m_cancelPressed = false;
};
