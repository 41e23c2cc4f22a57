#pragma once

#include "game/app/player/Wobble.h"
#include "pzui/Colour.h"
#include "pzui/Listener.h"
#include "pzui/Window.h"

#include <memory>
#include <string>

class ElementEntity;
class GameWindow;
class ImageMapCellRef;

namespace PZUI {
class Label;
}

// The strip at the top right that slides in after every meal and shows, for four seconds, a small
// rocking picture of the kind just eaten with its name. A child of the game window; it starts
// hidden and draws nothing while two views share the screen.
class EatenDisplay : public PZUI::Window, public PZUI::Listener {
public:
    static constexpr int kWidth = 200;
    static constexpr double kShowSeconds = 4.0;
    static constexpr int kShiftPixels = 38;

    // The owner is not owned and must outlive the display.
    explicit EatenDisplay(GameWindow* gameWindow);
    ~EatenDisplay() override;

    // Every meal: keeps the display up for another four seconds; a kind other than the one shown
    // replaces picture, name and width.
    void showEaten(const std::shared_ptr<ElementEntity>& eaten);
    // Moves the display left to make room for the touch pause button.
    void setShifted(bool shifted);
    bool isShifted() const { return m_shifted; }

    void update() override;
    void draw() override;

    double getShowTime() const { return m_showTime; }
    const Wobble& getWobble() const { return m_wobble; }
    // The copy of the kind's definition shown; empty before the first meal or for a kind without one.
    const std::shared_ptr<ElementEntity>& getIcon() const { return m_icon; }
    const Colour& getIconColour() const { return m_iconColour; }
    const std::string& getNameText() const;
    PZUI::Window* getNamePanel() const { return m_namePanel.get(); }

private:
    void place();
    void drawFrame();

    GameWindow* m_gameWindow;
    const ImageMapCellRef* m_frameLeft;
    const ImageMapCellRef* m_frameMiddle;
    const ImageMapCellRef* m_frameRight;
    std::unique_ptr<PZUI::Window> m_namePanel;
    // Drawn by hand after the icon, so the name lies over it.
    std::unique_ptr<PZUI::Label> m_nameLabel;
    std::shared_ptr<ElementEntity> m_icon;
    // The definition name of the kind shown; empty before the first meal.
    std::string m_shownName;
    bool m_hasShown = false;
    Colour m_iconColour;
    double m_showTime = 0.0;
    Wobble m_wobble;
    bool m_shifted = false;
};
