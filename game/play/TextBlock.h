#pragma once

#include <string>

class Font;

// Text laid out in a box: word-wrapped to the box's width and placed vertically inside its height.
// It measures itself lazily, on the first draw after the text, font or an alignment changed.
class TextBlock {
public:
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignCentre = 1;
    static constexpr int kAlignRight = 2;
    static constexpr int kAlignJustified = 3;
    static constexpr int kAlignTop = 0;
    static constexpr int kAlignMiddle = 1;
    static constexpr int kAlignBottom = 2;

    TextBlock() = default;

    void setText(const std::string& text);
    // Not owned; a block without a font draws nothing.
    void setFont(Font* font);
    void setAlignment(int alignment);
    void setVerticalAlignment(int alignment);
    void setColour(float r, float g, float b, float a);
    void setAlpha(float alpha) { m_alpha = alpha; }
    void setWidth(int width) { m_width = width; }
    void setHeight(int height) { m_height = height; }
    // Pixels added to the font's line height.
    void setLineSpacing(int extra) { m_extraLineSpacing = extra; }

    // The box's top-left corner at (x, y), in screen pixels.
    void draw(int x, int y);

    const std::string& getText() const { return m_text; }
    Font* getFont() const { return m_font; }
    int getAlignment() const { return m_alignment; }
    int getVerticalAlignment() const { return m_verticalAlignment; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getLineSpacing() const { return m_extraLineSpacing; }
    float getAlpha() const { return m_alpha; }
    // From the last layout.
    int getYOffset() const { return m_yOffset; }
    int getMeasuredHeight() const { return m_measuredHeight; }
    bool isLayoutDirty() const { return m_layoutDirty; }

    // The font's alignment kind for a text-block alignment (the font numbers right 1, centre 2).
    static int fontAlignment(int alignment);

private:
    void layout();
    float lineSpacing() const;

    int m_yOffset = 0;
    std::string m_text;
    Font* m_font = nullptr;
    int m_alignment = kAlignLeft;
    int m_verticalAlignment = kAlignTop;
    float m_red = 0.0f;
    float m_green = 0.0f;
    float m_blue = 0.0f;
    float m_colourAlpha = 1.0f;
    float m_alpha = 1.0f;
    int m_width = -1;
    int m_height = -1;
    int m_measuredHeight = 0;
    bool m_layoutDirty = true;
    int m_extraLineSpacing = 0;
};
