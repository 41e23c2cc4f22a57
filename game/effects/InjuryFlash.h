#pragma once

class ImageMapCellRef;

// The short reddish flash over one player's view when that player is hurt. Owned by the view's
// camera; idle until triggered.
class InjuryFlash {
public:
    InjuryFlash() = default;

    // Restarts the flash; a stronger hurt flashes brighter and longer.
    void trigger(double strength);
    // Once per update while play runs.
    void update();
    // The "injureclear" picture stretched over the screen rectangle at the alpha of this moment.
    void draw(int x1, int y1, int x2, int y2);

    // The alpha of this moment, up to 1.5 (drawn as 1); 0 when idle.
    double getAlpha() const;
    double getElapsed() const { return m_elapsed; }
    double getStrength() const { return m_strength; }

private:
    // Long past any flash, so a new one is idle.
    double m_elapsed = 1000.0;
    double m_strength = 0.1;
    const ImageMapCellRef* m_cell = nullptr;
    bool m_cellLooked = false;
};
