#pragma once

#include "pzui/Window.h"

#include <memory>

class ElementEntity;
class GameWindow;

// The strip at the top right that shows the kind just eaten. Named "eatendisplay"; a child of the
// game window, which owns it. Starts hidden.
class EatenDisplay : public PZUI::Window {
public:
    explicit EatenDisplay(GameWindow* gameWindow);
    ~EatenDisplay() override;

    // Called for every meal of a player.
    void showEaten(const std::shared_ptr<ElementEntity>& eaten);
    // Moves the strip aside for the touch pause button.
    void setShifted(bool shifted);
    bool isShifted() const { return m_shifted; }
    GameWindow* getGameWindow() const { return m_gameWindow; }

private:
    GameWindow* m_gameWindow = nullptr;
    std::shared_ptr<ElementEntity> m_icon;
    bool m_shifted = false;
};
