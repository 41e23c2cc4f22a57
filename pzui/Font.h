// Minimal for now; completed with the fonts.
#pragma once

#include <string>

// One text face of the GUI's font table. Until the faces are loaded a font has none: it draws
// nothing, measures 1 pixel wide and 1 line high.
class Font {
public:
    Font() = default;

    // Centred between x1 and x2, its top at y (screen pixels).
    void drawCentred(const std::string& text, int x1, int x2, int y);
    int getTextWidth(const std::string& text);
    int getLineHeight();
    void setColour(double r, double g, double b, double a);

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
};
