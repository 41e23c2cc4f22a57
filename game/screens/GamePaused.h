#pragma once

#include <memory>

#include "game/play/PauseMenu.h"
#include "game/screens/FramedDialog.h"

namespace PZUI {
class TextButton;
} // namespace PZUI

// The pause menu of a running level. Named "gamepaused"; start-up creates it hidden and adds it to
// the root window. The game window opens it; it resumes the level, restarts it, opens the options
// menu or leaves for the level select or the main menu. While shown it takes every press.
class GamePaused : public FramedDialog, public PauseMenu {
public:
    static constexpr int kKeyEscape = 24;
    static constexpr int kKeyP = 40;

    GamePaused();
    ~GamePaused() override;

    // Places the menu and its buttons again and shows the level-select button.
    void layoutForPause() override;
    // The running level's difficulty; nothing in the menu depends on it.
    void setMode(int mode) override { m_mode = mode; }
    int getMode() const { return m_mode; }
    virtual void resume();
    virtual void restart();

    PZUI::TextButton* getResumeButton() const { return m_resumeButton.get(); }
    PZUI::TextButton* getRestartButton() const { return m_restartButton.get(); }
    PZUI::TextButton* getOptionsButton() const { return m_optionsButton.get(); }
    PZUI::TextButton* getLevelSelectButton() const { return m_pauseLevelSelectButton.get(); }
    PZUI::TextButton* getMainMenuButton() const { return m_mainMenuButton.get(); }

    void update() override;
    void draw() override;
    void handleEvent(const GuiEvent& event) override;
    void buttonClicked(PZUI::Window* sender) override;

private:
    void openOptions();
    // Slides away while the game fades to black and the target fades in; the menu music returns.
    void leaveFor(const std::string& target);

    std::unique_ptr<PZUI::TextButton> m_resumeButton;
    std::unique_ptr<PZUI::TextButton> m_restartButton;
    std::unique_ptr<PZUI::TextButton> m_optionsButton;
    std::unique_ptr<PZUI::TextButton> m_pauseLevelSelectButton;
    std::unique_ptr<PZUI::TextButton> m_mainMenuButton;
    int m_mode = 0;
};
