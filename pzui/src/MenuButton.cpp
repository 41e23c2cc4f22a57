/*
 * Draws a text button whose fill, outline and text colours depend on its state, and can size the
 * button to its text. The colours sit in one table indexed by state and part: the constructor
 * fills it, the setters overwrite single entries, and draw looks up the row for m_state on each
 * call, so a change shows in the next frame.
 */
#include "pzui/MenuButton.h"

#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/Shapes.h"

namespace PZUI {

namespace {

// Second index into m_colours; the constructor's loop relies on the parts being 0 to 2.
constexpr int kFill = 0;
constexpr int kOutline = 1;
constexpr int kText = 2;

} // namespace

MenuButton::MenuButton()
{
    // Gives all three parts of a state the same colour. The text colours must be set after this
    // loop, which would otherwise overwrite them and leave the text invisible on its fill.
    for (int part = 0; part < 3; ++part) {
        setColour(kUp, part, 1.0f, 1.0f, 1.0f, 1.0f);
        setColour(kDown, part, 0.0f, 0.0f, 0.3f, 1.0f);
        setColour(kOver, part, 0.0f, 0.0f, 0.3f, 1.0f);
        setColour(kDisabled, part, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    setColour(kUp, kText, 0.0f, 0.0f, 0.0f, 1.0f);
    setColour(kDown, kText, 1.0f, 1.0f, 1.0f, 1.0f);
    setColour(kOver, kText, 1.0f, 1.0f, 1.0f, 1.0f);
    setColour(kDisabled, kText, 0.5f, 0.5f, 0.5f, 1.0f);
    setFont(Fonts::getInstance()->getFont(1));
}

MenuButton::~MenuButton() = default;

// Does not check its indices, unlike getColour, so state must be 0..3 and part 0..2.
void MenuButton::setColour(int state, int part, float r, float g, float b, float a)
{
    float* colour = m_colours[state][part];
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = a;
}

// An unknown state reads as up and an unknown part as fill. The returned pointer leads into the
// table, so it sees later colour changes and must not outlive the button.
const float* MenuButton::getColour(int state, int part) const
{
    if (state < 0 || state > 3) {
        state = kUp;
    }
    if (part < 0 || part > 2) {
        part = kFill;
    }
    return m_colours[state][part];
}

// The text is stored even when automatic sizing is off or there is no font; only the resize is
// skipped.
void MenuButton::setText(const std::string& text)
{
    m_text = text;
    if (!m_autoSize) {
        return;
    }
    Font* font = getFont();
    if (!font) {
        return;
    }
    // Room for the marker is included, plus 20 units, which matches the 10-unit indent of
    // left-aligned text on both sides: 80 units of text and marker give a width of 100.
    setWidth(font->getTextWidth(m_text + m_marker) + 20);
    setHeight(font->getLineHeight());
}

// Does not resize by itself; the next setText does.
void MenuButton::setAutoSize(bool autoSize) { m_autoSize = autoSize; }
void MenuButton::setLeftAligned(bool leftAligned) { m_leftAligned = leftAligned; }

void MenuButton::setUpFillColour(float r, float g, float b, float a) { setColour(kUp, kFill, r, g, b, a); }
void MenuButton::setUpOutlineColour(float r, float g, float b, float a) { setColour(kUp, kOutline, r, g, b, a); }
void MenuButton::setUpTextColour(float r, float g, float b, float a) { setColour(kUp, kText, r, g, b, a); }
void MenuButton::setDownFillColour(float r, float g, float b, float a) { setColour(kDown, kFill, r, g, b, a); }
void MenuButton::setDownOutlineColour(float r, float g, float b, float a) { setColour(kDown, kOutline, r, g, b, a); }
void MenuButton::setDownTextColour(float r, float g, float b, float a) { setColour(kDown, kText, r, g, b, a); }
void MenuButton::setOverFillColour(float r, float g, float b, float a) { setColour(kOver, kFill, r, g, b, a); }
void MenuButton::setOverOutlineColour(float r, float g, float b, float a) { setColour(kOver, kOutline, r, g, b, a); }
void MenuButton::setOverTextColour(float r, float g, float b, float a) { setColour(kOver, kText, r, g, b, a); }

void MenuButton::draw()
{
    const int left = getScreenLeft();
    const int top = getScreenTop();
    const int right = getScreenRight();
    const int bottom = getScreenBottom();
    const double alpha = getEffectiveAlpha();
    const float* fill = getColour(m_state, kFill);
    const float* outline = getColour(m_state, kOutline);
    const float* text = getColour(m_state, kText);

    Font* font = getFont();
    if (font) {
        // The colour is kept in the font object, so it is set anew on each draw, before drawLeft
        // uses it.
        font->setColour(text[0], text[1], text[2], text[3] * alpha);
    }
    Shapes* shapes = Shapes::getInstance();
    shapes->fillRect(nullptr, left, top, right, bottom, fill[0], fill[1], fill[2], fill[3] * alpha);
    // Two nested rectangles make an outline two units thick. They follow the fill, which would
    // cover them.
    shapes->drawRect(nullptr, left, top, right, bottom, outline[0], outline[1], outline[2],
                     outline[3] * alpha);
    shapes->drawRect(nullptr, left + 1, top + 1, right - 1, bottom - 1, outline[0], outline[1],
                     outline[2], outline[3] * alpha);
    if (font) {
        // Centres by line height: a height of 30 and a line of 20 put the text 5 units below the
        // top.
        const int y = top + (getHeight() - font->getLineHeight()) / 2;
        const int x = m_leftAligned ? left + 10 : left + (getWidth() - font->getTextWidth(m_text)) / 2;
        font->drawLeft(m_text, x, y);
    }
    // Runs last, so whatever the base class draws lies over the button's face.
    Window::draw();
}

} // namespace PZUI
