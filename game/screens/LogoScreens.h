#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pzui/Listener.h"
#include "pzui/Window.h"

class LogoSlide;

// The logo slides shown when the game starts: the maker's logo (which starts the menu music), then
// up to three distributor logos present among the data files, each skippable by a click, a released
// key or a controller's A button; then the main menu. Named "logoscreens"; start-up creates it
// hidden, adds it to the root window and shows it first.
class LogoScreens : public PZUI::Window, public PZUI::Listener {
public:
    // The pictures are read under the graphics folder given (empty: the game's graphics folder).
    explicit LogoScreens(const std::string& graphicsFolder = std::string());
    ~LogoScreens() override;

    void onShow() override;
    void onHide() override;
    void draw() override;
    void mouseUp(int x, int y, int button) override;
    void handleEvent(const GuiEvent& event) override;
    void update() override;

    int getCurrentIndex() const { return m_currentIndex; }
    const LogoSlide* getCurrentSlide() const;

private:
    LogoSlide* currentSlide() const;
    bool hasNextSlide() const;
    void moveToNextSlide();
    // Hands over to the main menu.
    void finish();

    std::vector<std::unique_ptr<LogoSlide>> m_slides;
    bool m_skipRequested = false;
    int m_currentIndex = 0;
};
