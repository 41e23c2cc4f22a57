#pragma once

#include <array>
#include <memory>
#include <string>

#include "pzui/Listener.h"
#include "pzui/Window.h"

class ChunkedImage;

namespace PZUI {
class FancyWindow;
class GraphicButton;
class Label;
class TextButton;
} // namespace PZUI

// The title screen with the main menu. Named "mainmenu"; start-up creates it hidden and adds it to
// the root window. Laid out in the 1024 x 768 design frame of the menus (see placeWidget), on a
// menu area of Options::getMenuLayoutWidth x Options::getLayoutHeight centred on the screen.
class MainMenu : public PZUI::Window, public PZUI::Listener {
public:
    static constexpr int kDeveloperButtonCount = 5;

    // The background is read from the graphics folder given (empty: the game's graphics folder).
    explicit MainMenu(const std::string& graphicsFolder = std::string());
    ~MainMenu() override;

    // Design position (x, y) to margins: scaled by 800 / 1024 on a small screen (and the widget's
    // size with it), else shifted into the middle of the 1366-pixel-wide background.
    static void placeWidget(PZUI::Window& widget, int x, int y);
    // The same mapping for a design rectangle, in place.
    static void scaleLayoutRect(int& x, int& y, int& width, int& height);
    static std::string buildVersionText();

    // Hands over to the level select for one player, or two when the button is the two-player one.
    void startLevelSelect(PZUI::Window* button);

    void buttonClicked(PZUI::Window* sender) override;
    void update() override;
    void draw() override;
    void drawAfterChildren() override;
    void drawAfterDimming() override;
    void onShow() override;
    void onHide() override;

    PZUI::GraphicButton* getPlayButton() const { return m_playButton.get(); }
    PZUI::GraphicButton* getTwoPlayerButton() const { return m_twoPlayerButton.get(); }
    PZUI::GraphicButton* getOptionsButton() const { return m_optionsButton.get(); }
    PZUI::GraphicButton* getExitButton() const { return m_exitButton.get(); }
    PZUI::GraphicButton* getMoreGamesButton() const { return m_moreGamesButton.get(); }
    PZUI::GraphicButton* getChangePlayerButton() const { return m_changePlayerButton.get(); }
    PZUI::Label* getWelcomeLabel() const { return m_welcomeLabel.get(); }
    PZUI::Window* getWelcomeBox() const { return m_welcomeBox.get(); }
    PZUI::FancyWindow* getFrameWindow() const { return m_frameWindow.get(); }

private:
    std::unique_ptr<PZUI::GraphicButton> makeImageButton(const std::string& cell, const std::string& captionKey,
                                                         const std::string& tooltipKey, int verticalAnchor,
                                                         int designX, int designY);
    // Fade to black, then the target fades in from black while sliding in. Returns the target,
    // which the caller prepares; null (nothing happens) when it does not exist.
    PZUI::Window* handOverTo(const std::string& name);
    void openOptions();
    void openExitConfirmation();
    void openChangePlayer();
    void openDeveloperWindow(int index);
    void handOverToAdvertisement();
    void updateWelcome();

    std::unique_ptr<PZUI::GraphicButton> m_playButton;
    std::unique_ptr<PZUI::GraphicButton> m_twoPlayerButton;
    std::unique_ptr<PZUI::GraphicButton> m_optionsButton;
    std::unique_ptr<PZUI::GraphicButton> m_exitButton;
    std::unique_ptr<PZUI::GraphicButton> m_moreGamesButton;
    std::unique_ptr<PZUI::GraphicButton> m_changePlayerButton;
    std::unique_ptr<PZUI::Label> m_welcomeLabel;
    std::unique_ptr<PZUI::Window> m_welcomeBox;
    std::array<std::unique_ptr<PZUI::TextButton>, kDeveloperButtonCount> m_developerButtons;
    std::unique_ptr<PZUI::Label> m_versionLabel;
    std::unique_ptr<PZUI::Label> m_noticeLabel;
    std::unique_ptr<ChunkedImage> m_background;
    std::unique_ptr<PZUI::FancyWindow> m_frameWindow;
};
