#pragma once

#include "game/screens/FramedDialog.h"

#include <memory>

namespace PZUI {
class CheckBox;
class Label;
class TextButton;
} // namespace PZUI

// The options menu: the hub of the difficulty, display, sound, controls and blood dialogs and the
// creature gallery, with the current difficulty's name and a build label. Its OK returns to the
// main menu or the paused game it was opened from and writes the settings. Named "optionswindow";
// start-up creates it hidden and adds it to the root window.
class OptionsWindow : public FramedDialog {
public:
    static constexpr int kOpenedFromGame = 0;
    static constexpr int kOpenedFromMainMenu = 1;

    OptionsWindow();
    ~OptionsWindow() override;

    // While a sub-dialog covers it, the menu draws nothing at all (neither frame nor children).
    void setCoveredByDialog(bool covered) { m_coveredByDialog = covered; }
    bool isCoveredByDialog() const { return m_coveredByDialog; }
    // Where the menu returns to when closed: kOpenedFromMainMenu or kOpenedFromGame.
    void setOpenedFrom(int openedFrom) { m_openedFrom = openedFrom; }
    int getOpenedFrom() const { return m_openedFrom; }

    // Fades back to the main menu or the paused game; any other opener leaves the menu open.
    void closeToOpener();

    PZUI::TextButton* getOkButton() const { return m_okButton.get(); }
    PZUI::TextButton* getDifficultyButton() const { return m_difficultyButton.get(); }
    PZUI::TextButton* getDisplayButton() const { return m_displayButton.get(); }
    PZUI::TextButton* getSoundButton() const { return m_soundButton.get(); }
    PZUI::TextButton* getControlsButton() const { return m_controlsButton.get(); }
    PZUI::TextButton* getBloodButton() const { return m_bloodButton.get(); }
    PZUI::TextButton* getGalleryButton() const { return m_galleryButton.get(); }
    PZUI::TextButton* getHighScoresButton() const { return m_highScoresButton.get(); }
    PZUI::CheckBox* getGamepadCheckBox() const { return m_gamepadCheckBox.get(); }
    PZUI::Label* getBuildLabel() const { return m_buildLabel.get(); }

    void draw() override;
    void drawAfterChildren() override;
    void onShow() override;
    void onFocus() override {}
    void onUnfocus() override {}
    void onHide() override {}
    void buttonClicked(PZUI::Window* sender) override;

private:
    std::unique_ptr<PZUI::TextButton> makeMenuButton(const char* key, const char* tooltipKey, int horizontalAnchor,
                                                     int marginY);
    void prepareGallery();

    std::unique_ptr<PZUI::TextButton> m_okButton;
    std::unique_ptr<PZUI::TextButton> m_difficultyButton;
    std::unique_ptr<PZUI::TextButton> m_displayButton;
    std::unique_ptr<PZUI::TextButton> m_soundButton;
    std::unique_ptr<PZUI::TextButton> m_highScoresButton;
    std::unique_ptr<PZUI::TextButton> m_gameCentreButton;
    std::unique_ptr<PZUI::TextButton> m_moreGamesButton;
    std::unique_ptr<PZUI::TextButton> m_controlsButton;
    std::unique_ptr<PZUI::TextButton> m_bloodButton;
    std::unique_ptr<PZUI::TextButton> m_galleryButton;
    std::unique_ptr<PZUI::CheckBox> m_gamepadCheckBox;
    std::unique_ptr<PZUI::Label> m_buildLabel;
    bool m_coveredByDialog = false;
    int m_openedFrom = kOpenedFromMainMenu;
};
