#pragma once

#include "game/screens/FramedDialog.h"

#include <memory>
#include <string>

namespace PZUI {
class TextButton;
class ToggleButtonGroup;
} // namespace PZUI

// The list of player profiles: pick the one to play with, make a new one, rename or delete one.
// OK makes the chosen profile active, with the loading text on screen while its files are read,
// and returns to the main menu; when the profile being left cannot be saved, it stays active, the
// list selects it again and the player is told. Named "changeplayerwindow"; start-up creates it
// hidden and adds it to the root window.
class ChangePlayerWindow : public FramedDialog {
public:
    ChangePlayerWindow();
    ~ChangePlayerWindow() override;

    // Rebuilds the entries from the profile list, keeping the selected place where it can, and
    // shows the buttons the number of profiles allows.
    void refreshList();
    // The entry of the active profile, when there is one.
    void selectActiveProfile();
    void selectLast();
    void addProfileButton(const std::string& name);
    // The selected entry's name; empty when nothing is selected.
    std::string getSelectedName() const;
    bool isLeaving() const { return m_leaving; }

    PZUI::TextButton* getRenameButton() const { return m_renameButton.get(); }
    PZUI::TextButton* getDeleteButton() const { return m_deleteButton.get(); }
    PZUI::TextButton* getNewPlayerButton() const { return m_newPlayerButton.get(); }
    PZUI::TextButton* getOkButton() const { return m_okButton.get(); }
    PZUI::ToggleButtonGroup* getProfileList() const { return m_profileList.get(); }

    void draw() override;
    void update() override;
    void buttonClicked(PZUI::Window* sender) override;

private:
    std::unique_ptr<PZUI::TextButton> makeCornerButton(const char* key, const char* tooltipKey, int marginY,
                                                        int horizontalAnchor);
    // Slides a sub-dialog in over this one and hands it the focus lock.
    void openSubDialog(PZUI::Window& dialog);
    void switchProfile();

    std::unique_ptr<PZUI::TextButton> m_renameButton;
    std::unique_ptr<PZUI::TextButton> m_deleteButton;
    std::unique_ptr<PZUI::TextButton> m_newPlayerButton;
    std::unique_ptr<PZUI::TextButton> m_okButton;
    bool m_leaving = false;
    bool m_loadingDrawn = false;
    std::unique_ptr<PZUI::ToggleButtonGroup> m_profileList;
};
