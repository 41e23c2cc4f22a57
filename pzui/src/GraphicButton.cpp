/*
 * Draws a button with one picture and one tint for each of its four states, plus an optional
 * caption. The current state selects the cell, which gives the button its size while m_autoSize is
 * set and is drawn by draw. Cells can share an image map, so the selection and tint are set just
 * before use and the tint is reset afterwards.
 */
#include "pzui/GraphicButton.h"

#include "pzui/Font.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Languages.h"
#include "pzui/Shapes.h"

namespace PZUI {

namespace {

void setColour(double target[4], double r, double g, double b, double a)
{
    target[0] = r;
    target[1] = g;
    target[2] = b;
    target[3] = a;
}

} // namespace

GraphicButton::GraphicButton() = default;

GraphicButton::~GraphicButton() = default;

// Looks the names up once and takes the size right away, so the button has its measurements before
// the first update.
void GraphicButton::setImages(const std::string& up, const std::string& down,
                              const std::string& over, const std::string& disabled)
{
    ImageMaps* imageMaps = ImageMaps::getInstance();
    m_cells[kUp] = imageMaps->findCell(up);
    m_cells[kDown] = imageMaps->findCell(down);
    m_cells[kOver] = imageMaps->findCell(over);
    m_cells[kDisabled] = imageMaps->findCell(disabled);
    takeNaturalSize();
}

ImageMapCellRef* GraphicButton::getStateCell(int state) const
{
    if (state < 0 || state > 3) {
        return nullptr;
    }
    return m_cells[state];
}

const double* GraphicButton::getStateColour(int state) const
{
    if (state < 0 || state > 3) {
        return nullptr;
    }
    return m_colours[state];
}

void GraphicButton::takeNaturalSize()
{
    // The up picture must be present even if another state is being shown; without it the size is
    // left alone.
    if (!m_autoSize || !m_cells[kUp]) {
        return;
    }
    // Measures the picture of the current state, so a button whose pictures differ in size changes
    // its size along with its state.
    ImageMapCellRef* cell = getStateCell(m_state);
    if (!cell || !cell->getImageMap()) {
        return;
    }
    cell->select();
    setWidth(cell->getImageMap()->getCellWidth());
    setHeight(cell->getImageMap()->getCellHeight());
    // Taking the picture's size is not an explicit size: the button keeps following its pictures.
    m_autoSize = true;
}

// Returns the map with the state's cell selected and its tint applied, or null if there is no
// picture. The result must be drawn before anything else selects a cell on that map.
ImageMap* GraphicButton::getStateImage()
{
    ImageMapCellRef* cell = getStateCell(m_state);
    if (!cell || !cell->getImageMap()) {
        return nullptr;
    }
    cell->select();
    ImageMap* map = cell->getImageMap();
    // The index is in range here, because getStateCell has already returned null for a state
    // outside 0 to 3.
    const double* colour = m_colours[m_state];
    map->setColour(static_cast<float>(colour[0]), static_cast<float>(colour[1]),
                   static_cast<float>(colour[2]), static_cast<float>(colour[3]));
    return map;
}

void GraphicButton::setDownColour(double r, double g, double b, double a)
{
    setColour(m_colours[kDown], r, g, b, a);
}

void GraphicButton::setDisabledColour(double r, double g, double b, double a)
{
    setColour(m_colours[kDisabled], r, g, b, a);
}

void GraphicButton::setCaption(const std::string& caption) { m_caption = caption; }

// The offset moves only the picture, and only in the down state; the caption stays where it is.
void GraphicButton::setPressedOffset(int x, int y)
{
    m_pressedOffsetX = x;
    m_pressedOffsetY = y;
}

void GraphicButton::update()
{
    Button::update();
    takeNaturalSize();
}

void GraphicButton::draw()
{
    const int left = getScreenLeft();
    const int top = getScreenTop();
    const int right = getScreenRight();
    const int bottom = getScreenBottom();
    const double alpha = getEffectiveAlpha();

    // A state without a picture draws none, but its caption and children still show.
    if (ImageMap* map = getStateImage()) {
        const bool down = m_state == kDown;
        const int dx = down ? m_pressedOffsetX : 0;
        const int dy = down ? m_pressedOffsetY : 0;
        if (m_autoSize) {
            map->setClip(false, 0, 0, 0, 0);
            map->drawCellClippedFx(left + dx, top + dy, 0.0f, 1.0f, static_cast<float>(alpha), false,
                                   false);
        } else {
            map->drawCellStretched(static_cast<float>(left + dx), static_cast<float>(top + dy),
                                   static_cast<float>(right + dx), static_cast<float>(bottom + dy),
                                   static_cast<float>(alpha), false, false);
        }
        // Takes the state's tint off again so that it does not colour other cells drawn from the
        // same map.
        map->resetColour();
    }

    Font* font = getFont();
    // A caption appears only if the language is not English, and it needs a font and some text.
    if (font && !m_caption.empty() && Languages::getInstance()->isNotEnglish()) {
        const int width = font->getTextWidth(m_caption);
        const int lineHeight = font->getLineHeight();
        const int x = (left + right) / 2 - width / 2;
        // The caption's bottom sits at three quarters of the height.
        const int y = ((top + bottom) / 2 + bottom) / 2 - lineHeight;
        // A half-transparent black box, one pixel larger than the text on each side, goes beneath
        // the white caption to keep it readable over the picture.
        Shapes::getInstance()->fillRect(nullptr, x - 1, y - 1, x + width + 1, y + lineHeight + 1, 0.0,
                                        0.0, 0.0, 0.5 * alpha);
        font->setColour(1.0, 1.0, 1.0, alpha);
        font->drawCentred(m_caption, x, x + width, y);
    }
    Window::draw();
}

} // namespace PZUI
