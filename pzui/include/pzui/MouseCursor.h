#pragma once

#include "pzui/CursorImage.h"

#include <array>

// The pointer the GUI draws itself (the system pointer is hidden while the custom-cursor option is
// on). The GUI manager owns it, resets it to the arrow at full alpha at the start of every update
// and moves it to the pointer; widgets under the pointer pick the hand or the caret.
class MouseCursor {
public:
    static constexpr int kArrow = 0;
    static constexpr int kHand = 1;
    static constexpr int kCaret = 2;

    MouseCursor();
    ~MouseCursor();

    // Kinds outside 0..2 are ignored.
    void setCursor(int kind);
    void setAlpha(float alpha) { m_alpha = alpha; }
    void setPosition(int x, int y);
    void show() { m_visible = true; }
    void hide() { m_visible = false; }
    // The current kind's picture with its hot spot on the position, while visible.
    void draw();

    int getCursor() const { return m_kind; }
    float getAlpha() const { return m_alpha; }
    bool isVisible() const { return m_visible; }
    int getX() const { return m_x; }
    int getY() const { return m_y; }

    MouseCursor(const MouseCursor&) = delete;
    MouseCursor& operator=(const MouseCursor&) = delete;

private:
    std::array<CursorImage, 3> m_images;
    int m_kind = kArrow;
    bool m_visible = true;
    float m_alpha = 1.0f;
    int m_x = 0;
    int m_y = 0;
};
