#pragma once

#include <string>

#include "pzui/Button.h"

namespace PZUI {

// A flat button: a filled rectangle with a two-pixel outline and a line of text, each coloured by
// the state. With auto-size on it sizes itself to its text.
class MenuButton : public Button {
public:
    MenuButton();
    ~MenuButton() override;

    // Replaces the text; with auto-size on, width = width of text + marker + 20, height = one line.
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void setAutoSize(bool autoSize);
    void setLeftAligned(bool leftAligned);

    void setUpFillColour(float r, float g, float b, float a);
    void setUpOutlineColour(float r, float g, float b, float a);
    void setUpTextColour(float r, float g, float b, float a);
    void setDownFillColour(float r, float g, float b, float a);
    void setDownOutlineColour(float r, float g, float b, float a);
    void setDownTextColour(float r, float g, float b, float a);
    void setOverFillColour(float r, float g, float b, float a);
    void setOverOutlineColour(float r, float g, float b, float a);
    void setOverTextColour(float r, float g, float b, float a);

    // Colour of a state (0 up, 1 down, 2 over, 3 disabled) and part (0 fill, 1 outline, 2 text);
    // out-of-range states give the up colours.
    const float* getColour(int state, int part) const;

    void draw() override;

private:
    void setColour(int state, int part, float r, float g, float b, float a);

    std::string m_text;
    // Counted in the auto-size width but never drawn.
    std::string m_marker = "-";
    bool m_autoSize = true;
    bool m_leftAligned = true;
    // [state][fill, outline, text][r, g, b, a]
    float m_colours[4][3][4] = {};
};

} // namespace PZUI
