#pragma once

#include <string>

// What the game window asks of its tip panel, the window that level scripts fill and show during
// play ("tipwindow", made by the front end and handed to the game window at start-up).
class TipPanel {
public:
    // Empties the title, the text and the image.
    virtual void clear() = 0;
    // Stored for the next relayout.
    virtual void setTitle(const std::string& title) = 0;
    virtual void setText(const std::string& text) = 0;
    virtual void setImage(const std::string& image) = 0;
    // Applies the text and the picture and places the panel again.
    virtual void relayout() = 0;

protected:
    TipPanel() = default;
    TipPanel(const TipPanel&) = default;
    TipPanel& operator=(const TipPanel&) = default;
    virtual ~TipPanel() = default;
};
