#pragma once

#include "game/screens/DisplayModes.h"
#include "game/screens/FramedDialog.h"

#include <memory>
#include <vector>

class NotifyOkWindow;

namespace PZUI {
class CheckBox;
class GroupBox;
class ListBox;
class TextButton;
} // namespace PZUI

// The options dialog for the display: resolution and colour depth, detail, the custom cursor, full
// screen, vertical sync and split screen. High detail and the cursor act at once, full screen when
// the size in use stays the same; the rest is stored for the next start of the game or of a level,
// and a notice says which restart is needed. Named "displaywindow"; start-up creates it hidden and
// adds it to the root window.
class DisplayWindow : public FramedDialog {
public:
    DisplayWindow();
    ~DisplayWindow() override;

    // Lists the windowed or the full-screen modes and selects the stored size, or the nearest one.
    void refreshModeList(bool windowed);
    // The 32-bit box follows the depths the selected mode exists at.
    void updateDepthBox();
    // Everything the boxes and the list hold into the stored settings, then options.xml.
    void storeSettings();

    bool isRestartNeeded() const { return m_restartNeeded; }
    bool isLevelRestartNeeded() const { return m_levelRestartNeeded; }
    const std::vector<DisplayMode>& getListedModes() const { return m_listedModes; }

    PZUI::TextButton* getOkButton() const { return m_okButton.get(); }
    PZUI::ListBox* getResolutionList() const { return m_resolutionList.get(); }
    PZUI::CheckBox* getColour32CheckBox() const { return m_colour32CheckBox.get(); }
    PZUI::CheckBox* getHighDetailCheckBox() const { return m_highDetailCheckBox.get(); }
    PZUI::CheckBox* getCustomCursorCheckBox() const { return m_customCursorCheckBox.get(); }
    PZUI::CheckBox* getFullscreenCheckBox() const { return m_fullscreenCheckBox.get(); }
    PZUI::CheckBox* getVsyncCheckBox() const { return m_vsyncCheckBox.get(); }
    PZUI::CheckBox* getSplitScreenCheckBox() const { return m_splitScreenCheckBox.get(); }
    PZUI::CheckBox* getHorizontalSplitCheckBox() const { return m_horizontalSplitCheckBox.get(); }
    NotifyOkWindow* getNotice() const { return m_notice.get(); }

    void onShow() override;
    void update() override;
    void buttonClicked(PZUI::Window* sender) override;
    void selectionChanged(PZUI::Window* sender, int index) override;

private:
    std::unique_ptr<PZUI::CheckBox> makeCheckBox(const std::string& text, const std::string& tooltip, int marginY);
    // The selected row's mode, or null.
    const DisplayMode* selectedMode() const;
    void switchFullscreen();
    void close();

    std::unique_ptr<PZUI::TextButton> m_okButton;
    std::unique_ptr<PZUI::GroupBox> m_groupBox;
    std::unique_ptr<PZUI::ListBox> m_resolutionList;
    std::unique_ptr<PZUI::CheckBox> m_colour32CheckBox;
    std::unique_ptr<PZUI::CheckBox> m_highDetailCheckBox;
    std::unique_ptr<PZUI::CheckBox> m_customCursorCheckBox;
    std::unique_ptr<PZUI::CheckBox> m_fullscreenCheckBox;
    std::unique_ptr<PZUI::CheckBox> m_vsyncCheckBox;
    std::unique_ptr<PZUI::CheckBox> m_splitScreenCheckBox;
    std::unique_ptr<PZUI::CheckBox> m_horizontalSplitCheckBox;
    std::unique_ptr<NotifyOkWindow> m_notice;
    std::vector<DisplayMode> m_listedModes;
    bool m_restartNeeded = false;
    bool m_levelRestartNeeded = false;
};
