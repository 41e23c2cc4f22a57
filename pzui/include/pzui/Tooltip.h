#pragma once

#include <string>

class Font;

namespace PZUI {

// The single hint box of the GUI. The manager owns it, hides it at the start of every update and
// draws it after the window tree; a window whose hint is due shows it during the update.
class Tooltip {
public:
    Tooltip();
    virtual ~Tooltip();

    virtual void show(int x, int y, const std::string& text);
    // Sizes the box to the text and keeps it 5 pixels inside the screen, below the pointer when
    // it fits, else above it.
    virtual void place(int x, int y);
    virtual void hide();
    virtual void draw();

    bool isVisible() const { return m_visible; }
    int getLeft() const { return m_left; }
    int getTop() const { return m_top; }
    int getBoxWidth() const { return m_boxWidth; }
    int getBoxHeight() const { return m_boxHeight; }
    const std::string& getText() const { return m_text; }

private:
    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;

    bool m_visible = false;
    int m_left = 0;
    int m_top = 0;
    std::string m_text = "None";
    int m_insetX = 3;
    int m_insetY = 1;
    int m_boxWidth = 0;
    int m_boxHeight = 0;
    Font* m_font = nullptr;
};

} // namespace PZUI
