#pragma once

#include <string>

#include "pzui/Window.h"

namespace PZUI {

// One line of text drawn at the window's top-left in the window font, optionally over a drop
// shadow. It sizes itself (in pixels, never relative) to its text on every update. The text's
// alpha is the window's own alpha.
class Label : public Window {
public:
    Label();
    ~Label() override;

    // The size follows on the next update.
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    // Alpha goes to the window's own alpha.
    void setColour(double r, double g, double b, double a);
    void setShadow(bool enabled, int offsetX, int offsetY);
    void setShadowColour(double r, double g, double b, double a);

    bool hasShadow() const { return m_shadow; }
    double getColourRed() const { return m_red; }
    double getColourGreen() const { return m_green; }
    double getColourBlue() const { return m_blue; }

    // Ignores its arguments: a label's size is always in pixels.
    void setRelativeSizeFlags(bool relativeWidth, bool relativeHeight) override;
    void update() override;
    void draw() override;

private:
    std::string m_text;
    double m_red = 0.39;
    double m_green = 0.345;
    double m_blue = 0.0;
    bool m_shadow = false;
    int m_shadowOffsetX = 1;
    int m_shadowOffsetY = 1;
    double m_shadowColour[4] = {0.7, 0.7, 0.7, 0.5};
};

} // namespace PZUI
