#pragma once

#include "game/screens/FramedDialog.h"

#include <memory>

class NotifyOkWindow;

namespace PZUI {
class GraphicGroupBox;
class TextButton;
class ToggleButtonGroup;
} // namespace PZUI

// The options dialog in which the player picks one of the five difficulties for the levels started
// from now on. Opened from a paused level, a choice that differs from the running level's difficulty
// is explained in a notice before the dialog closes. Named "difficultywindow"; start-up creates it
// hidden and adds it to the root window.
class DifficultyWindow : public FramedDialog {
public:
    static constexpr int kDifficultyCount = 5;

    DifficultyWindow();
    ~DifficultyWindow() override;

    // Where the options menu was opened from: 1 main menu, 0 a paused level.
    void setOpenedFrom(int openedFrom) { m_openedFrom = openedFrom; }

    PZUI::TextButton* getOkButton() const { return m_okButton.get(); }
    PZUI::ToggleButtonGroup* getDifficultyGroup() const { return m_difficultyGroup.get(); }
    PZUI::TextButton* getDifficultyButton(int difficulty) const;
    NotifyOkWindow* getNotice() const { return m_notice.get(); }

    void onShow() override;
    void update() override;
    void buttonClicked(PZUI::Window* sender) override;

private:
    void close();

    std::unique_ptr<PZUI::TextButton> m_okButton;
    std::unique_ptr<PZUI::GraphicGroupBox> m_groupBox;
    std::unique_ptr<PZUI::ToggleButtonGroup> m_difficultyGroup;
    // Owned by the group.
    PZUI::TextButton* m_buttons[kDifficultyCount] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<NotifyOkWindow> m_notice;
    int m_openedFrom = 1;
};
