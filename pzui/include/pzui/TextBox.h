#pragma once

#include <string>

#include "pzui/Scrollable.h"

namespace PZUI {

// One word-wrapped text in a colour, aligned horizontally (0 left, 1 right, 4 centred; other
// values draw as left) and vertically (4 centred, anything else top). The content height follows
// the wrapped text, so the container's bars and scrolling apply; the text itself is laid out over
// the whole window width.
class TextBox : public Scrollable {
public:
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignRight = 1;
    static constexpr int kAlignCentre = 4;

    explicit TextBox(int horizontalAlignment = kAlignLeft, int verticalAlignment = 0);
    ~TextBox() override;

    void setText(const std::string& text);
    std::string getText() const;
    void setAlignment(int horizontal, int vertical);
    void setColour(float r, float g, float b, float a);
    // Extra pixels between lines.
    void setLineSpacing(int pixels);
    void setKerning(float kerning);
    // Content height = the wrapped text's height between the window's screen left and right.
    void measureText();

    bool isRelayoutPending() const { return m_relayoutPending; }

    void update() override;
    void draw() override;

private:
    // The font's alignment kind: 0 left, 1 right, 2 centre.
    int fontAlignment() const;
    int lineAdvance() const;
    // Wrapping a long text is costly: it is measured again only when the text or anything the
    // wrap depends on has changed since the last measurement.
    bool needsMeasuring() const;
    void rememberMeasurement();

    std::string m_text;
    bool m_relayoutPending = true;
    int m_horizontalAlignment = kAlignLeft;
    int m_verticalAlignment = 0;
    int m_lineSpacing = 0;
    float m_kerning = 0.0f;
    float m_red = 0.39f;
    float m_green = 0.345f;
    float m_blue = 0.0f;
    float m_alpha = 1.0f;

    // What the last measurement was made with, and what it gave.
    const Font* m_measuredFont = nullptr;
    const void* m_measuredFace = nullptr;
    int m_measuredLeft = 0;
    int m_measuredRight = 0;
    int m_measuredAdvance = 0;
    int m_measuredHeight = 0;
};

} // namespace PZUI
