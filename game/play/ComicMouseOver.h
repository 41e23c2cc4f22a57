#pragma once

#include <string>

namespace PZUI {
class Window;
}

// The caption box of a comic's mouse-over areas: a small filled box standing centred over its
// anchor point, held on the screen. The box is drawn as its fill alone; the key it is given is
// kept but not drawn.
class ComicMouseOver {
public:
    explicit ComicMouseOver(PZUI::Window* owner);

    // The anchor point in screen pixels.
    void setPosition(double x, double y);
    void setText(const std::string& text) { m_text = text; }
    void setAlphaFactor(float factor) { m_alphaFactor = factor; }
    void setVisible(bool visible) { m_visible = visible; }
    // Nothing while not visible.
    void draw(float alpha);

    struct Rect {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    // The fill rectangle as draw places it: over the anchor, then moved onto the screen.
    Rect fillRect() const;

    PZUI::Window* getOwner() const { return m_owner; }
    double getX() const { return m_x; }
    double getY() const { return m_y; }
    const std::string& getText() const { return m_text; }
    bool isVisible() const { return m_visible; }
    float getAlphaFactor() const { return m_alphaFactor; }

private:
    Rect fillAt(double x, double y) const;

    PZUI::Window* m_owner;
    double m_x = 0.0;
    double m_y = 0.0;
    bool m_visible = false;
    std::string m_text;
    int m_boxWidth = 50;
    int m_boxHeight = 20;
    float m_alphaFactor = 0.8f;
    int m_insetLeft = 7;
    int m_insetRight = 5;
    int m_insetTop = 6;
    int m_insetBottom = 5;
    int m_frameLeft = 3;
    int m_frameRight = 4;
    int m_frameTop = 1;
    int m_frameBottom = 1;
    float m_fill[4] = {0.912f, 0.882f, 0.769f, 1.0f};
    float m_tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
