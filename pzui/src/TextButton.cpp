/*
 * Draws a button with a three-part background and a centred caption, in a large or a small style.
 * The constructor picks the cells and a colour for four states; draw() chooses by the current
 * state, tiles the fill between the two end pieces and puts the caption on top. Large buttons
 * share one set of cells among the states, so their pressed look comes from the colour alone,
 * while small ones switch cells.
 */
#include "pzui/TextButton.h"

#include <initializer_list>

#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"

namespace PZUI {

namespace {

constexpr int kLargeHeight = 84;
constexpr int kSmallHeight = 36;

// The map's clip rectangle applies as it stands.
void drawTinted(const ImageMapCellRef* cell, int x, int y, const double colour[4], double alpha)
{
    ImageMap* map = ImageMapCellRef::selectCell(cell);
    if (!map) {
        return;
    }
    // The map colour is set opaque; transparency goes to the draw call as colour alpha times
    // window alpha.
    map->setColour(static_cast<float>(colour[0]), static_cast<float>(colour[1]),
                   static_cast<float>(colour[2]), 1.0f);
    map->drawCellClippedFx(x, y, 0.0f, 1.0f, static_cast<float>(colour[3] * alpha), false, false);
    map->resetColour();
}

void setColour(double target[4], double r, double g, double b, double a)
{
    target[0] = r;
    target[1] = g;
    target[2] = b;
    target[3] = a;
}

} // namespace

TextButton::TextButton(int style)
    : m_style(style)
{
    static const char* const kLargeCells[3] = {"gui_button_left", "gui_button_fill",
                                               "gui_button_right"};
    static const char* const kSmallCells[3][3] = {
        {"gui_small_button_up_left", "gui_small_button_up_fill", "gui_small_button_up_right"},
        {"gui_small_button_down_left", "gui_small_button_down_fill", "gui_small_button_down_right"},
        {"gui_small_button_over_left", "gui_small_button_over_fill", "gui_small_button_over_right"},
    };
    // Disabled looks like up.
    static const int kSmallCellRow[4] = {0, 1, 2, 0};

    for (int state = 0; state < 4; ++state) {
        setColour(m_colours[state], 1.0, 1.0, 1.0, 1.0);
    }
    setColour(m_colours[kDisabled], 1.0, 1.0, 1.0, 0.7);

    ImageMaps* imageMaps = ImageMaps::getInstance();
    if (style == kLarge) {
        for (int state = 0; state < 4; ++state) {
            for (int part = 0; part < 3; ++part) {
                m_cells[state][part] = imageMaps->findCell(kLargeCells[part]);
            }
        }
        setColour(m_colours[kDown], 0.8, 0.8, 0.8, 1.0);
        setFont(Fonts::getInstance()->getFont(9));
    } else if (style == kSmall) {
        for (int state = 0; state < 4; ++state) {
            for (int part = 0; part < 3; ++part) {
                m_cells[state][part] = imageMaps->findCell(kSmallCells[kSmallCellRow[state]][part]);
            }
        }
        setFont(Fonts::getInstance()->getFont(8));
    }
    // The argument is ignored; the call applies the fixed height of the style set in the
    // initialiser.
    setHeight(0);
}

TextButton::~TextButton() = default;

void TextButton::setText(const std::string& text) { m_caption = text; }

void TextButton::setCaptionColours(double r, double g, double b, double a)
{
    // Goes to the pressed state, where draw() uses it for the background pieces as well as the
    // caption.
    setColour(m_colours[kDown], r, g, b, a);
}

// Points into this object, so it is valid as long as the button. A state outside 0 to 3 yields the
// up colour.
const double* TextButton::getStateColour(int state) const
{
    if (state < 0 || state > 3) {
        return m_colours[kUp];
    }
    return m_colours[state];
}

// The height follows the style, 84 or 36, whatever is asked for; another style keeps the height it
// has.
void TextButton::setHeight(int)
{
    if (m_style == kLarge) {
        Window::setHeight(kLargeHeight);
    } else if (m_style == kSmall) {
        Window::setHeight(kSmallHeight);
    }
}

void TextButton::draw()
{
    const int left = getScreenLeft();
    const int top = getScreenTop();
    const int right = getScreenRight();
    const int bottom = getScreenBottom();
    const int width = getWidth();
    const int height = getHeight();
    const double alpha = getEffectiveAlpha();
    const int state = (m_state >= 0 && m_state <= 3) ? m_state : kUp;
    const double* colour = m_colours[state];
    ImageMapCellRef* const* skin = m_cells[state];

    const int leftWidth = ImageMapCellRef::cellWidth(skin[0]);
    const int rightWidth = ImageMapCellRef::cellWidth(skin[2]);
    const int fillWidth = ImageMapCellRef::cellWidth(skin[1]);
    // A centre cell without width would tile forever.
    if (ImageMap* map = ImageMapCellRef::selectCell(skin[1]); map && fillWidth > 0) {
        // One tile more than fits, to cover the remainder: 160 pixels with tiles of 50 need 160 /
        // 50 + 1 = 4, and the clip cuts what runs over.
        const int count = (width - leftWidth - rightWidth) / fillWidth + 1;
        map->setClip(true, left + leftWidth, top - 100, right - rightWidth, bottom + 100);
        for (int i = 0; i < count; ++i) {
            drawTinted(skin[1], left + leftWidth + i * fillWidth, top, colour, alpha);
        }
        map->setClip(false, 0, 0, 0, 0);
    }
    // The end pieces may lie on another map than the fill, and drawTinted() keeps the clip it
    // finds.
    for (ImageMapCellRef* cap : {skin[0], skin[2]}) {
        if (ImageMap* map = ImageMapCellRef::selectCell(cap)) {
            map->setClip(false, 0, 0, 0, 0);
        }
    }
    drawTinted(skin[0], left, top, colour, alpha);
    drawTinted(skin[2], right - rightWidth, top, colour, alpha);

    Font* font = getFont();
    if (font) {
        const bool down = m_state == kDown;
        int dx = 0;
        int dy = 0;
        // A small caption sits 1 pixel low and, when pressed, moves a further pixel right and
        // down.
        if (m_style == kSmall) {
            dx = down ? 1 : 0;
            dy = down ? 2 : 1;
        }
        const int lineHeight = font->getLineHeight();
        const int x = left + (width - font->getTextWidth(m_caption)) / 2 + dx;
        const int y = top + (height - lineHeight) / 2 - 1 + dy;
        static const double kWhite[4] = {1.0, 1.0, 1.0, 1.0};
        // The state colour applies to a pressed caption; the others are white, and a disabled one
        // is dimmed by half instead.
        const double* m = down ? m_colours[kDown] : kWhite;
        const double disabledFactor = m_state == kDisabled ? 0.5 : 1.0;
        if (m_style != kLarge) {
            // Drawn first, one pixel up and left, so the caption lies over it and a dark edge
            // remains.
            font->setColour(0.0, 0.0, 0.0, 0.8 * alpha * m[3] * disabledFactor);
            font->drawLeft(m_caption, x - 1, y - 1);
        }
        font->setColour(m[0], m[1], m[2], alpha * m[3] * disabledFactor);
        font->drawLeft(m_caption, x, y);
    }
    Window::draw();
}

} // namespace PZUI
