#pragma once

// A short reddish flash of the "injureclear" picture over one player's view when the player is
// hurt. Owned by that view's camera; idle until triggered.
class InjuryFlash {
public:
    InjuryFlash() = default;

    // Starts the flash; a strength of 0.1 or more flashes hardest and longest.
    void trigger(double strength);
    // Advances the flash by the frame step.
    void update();
    // Over that screen rectangle; nothing once the flash has faded or without the picture.
    void draw(int x1, int y1, int x2, int y2) const;
    // The flash's alpha now (above 1 at its strongest; drawn clamped).
    double getAlpha() const;

private:
    double m_elapsed = 1000.0;
    double m_strength = 0.1;
};
