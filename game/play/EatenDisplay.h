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
// hidden, draws nothing while two views share the screen, and slides away while the player's
// creature swims where it stands.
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

    // Each frame once the cameras have framed the creatures: slides away while a player's creature
    // swims where the strip stands, and brings back a meal held back once it has gone.
    void makeRoom();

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
    // Room kept between the strip and a creature that swims up to it, in pixels.
    static constexpr int kCreatureRoom = 24;
    // The strip stands left of the clock by this much more than the screen's margin.
    static constexpr int kRightOfClock = 92;

    void place();
    int rightMargin() const;
    void drawFrame();
    // A player's creature swims where the strip stands, or close.
    bool isSpotTaken() const;
    void slideIn();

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
    // A meal waits to be shown until the strip's spot is free.
    bool m_heldBack = false;
};
