/*
 * Draws a framed window in one of two looks, chosen by the style, and measures and paints its
 * title. The constructor looks up the picture cells once, and draw paints the frame before it
 * hands over to Window::draw. The height of the title band is a stored measurement that depends on
 * the width, so setWidth, setRelativeWidth and layout all run the same check, which measures again
 * when the width has changed. The file-local helpers accept a missing cell, so a frame loses only
 * the pieces whose pictures are absent.
 */
#include "pzui/FancyWindow.h"

#include "pzui/Colour.h"
#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/GuiSettings.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Shapes.h"
#include "pzui/Utilities.h"

namespace PZUI {

namespace {

const int kTitleBandPadding = 24;
const int kDefaultBandTop = 60;
const int kScreenSlack = 32;
const int kCornerOutset = 6;
const int kEdgeOutset = 4;
const int kCentredAlignment = 2;

struct CellSize {
    int width = 0;
    int height = 0;
};

// Selects the cell and reads its size; a missing cell measures 0 x 0.
CellSize cellSize(const ImageMapCellRef* cell)
{
    CellSize size;
    if (!cell || !cell->getImageMap()) {
        return size;
    }
    // The map's size getters take no cell and answer for the one currently selected, so the
    // selection has to come before the two reads.
    cell->select();
    size.width = cell->getImageMap()->getCellWidth();
    size.height = cell->getImageMap()->getCellHeight();
    return size;
}

// Selects the cell on each call, because another cell of the same map may have been selected since
// the last one. A missing cell or map draws nothing, so callers need no check of their own. The
// flips let one picture serve opposite corners and edges.
void drawCell(const ImageMapCellRef* cell, int x, int y, float alpha, bool flipX, bool flipY)
{
    if (!cell || !cell->getImageMap()) {
        return;
    }
    cell->select();
    cell->getImageMap()->drawCellClippedFx(x, y, 0.0f, 1.0f, alpha, flipX, flipY);
}

// The clip is held by the image map, not by the cell, so it stays in force for whatever is drawn
// from that map next. Each caller here therefore switches it off again after its tiles.
void setClip(const ImageMapCellRef* cell, bool enabled, int left, int top, int right, int bottom)
{
    if (cell && cell->getImageMap()) {
        cell->getImageMap()->setClip(enabled, left, top, right, bottom);
    }
}

ImageMapCellRef* findCell(const char* name) { return ImageMaps::getInstance()->findCell(name); }

// Rivets along one edge: the count rounds span / spacing, and a span too short for two rivets
// still gets the first one.
struct RivetRow {
    // The drawing loops run while i <= count, so -1 draws nothing, whereas 0 would still draw one
    // rivet.
    int count = -1;
    int step = 0;
};

// Turns a span into gaps between rivets; count gaps need count + 1 rivets. A span of 100 at
// spacing 30 gives 3.33 + 0.5, cut to 3 gaps, with a step of 33 and rivets at 0, 33, 66 and 99.
// The whole-number step can leave the last rivet a few pixels short of the end. The spacing must
// be positive.
RivetRow rivetRow(int span, int spacing)
{
    RivetRow row;
    if (span < 0) {
        return row;
    }
    const int gaps = static_cast<int>(static_cast<double>(span) / spacing + 0.5);
    row.count = gaps;
    // A span of 10 at spacing 30 rounds to no gaps; the test avoids dividing by zero and leaves a
    // single rivet at the start.
    row.step = gaps > 0 ? span / gaps : 0;
    return row;
}

} // namespace

// Looks up only the cells that the chosen style draws with. The title is stored as passed, while
// setTitle converts its text to upper case.
FancyWindow::FancyWindow(int style, bool titled, const std::string& title)
    : m_style(style)
    , m_titled(titled)
    , m_title(title)
{
    if (m_style == kSkinnedFrame) {
        m_corner = findCell("gui_small_window_bigtopleft");
        m_topEdge = findCell("gui_small_window_edge_top");
        m_leftEdge = findCell("gui_small_window_edge_left");
        m_fillCell = findCell("gui_small_window_fill");
    } else if (m_style == kBorderFrame) {
        m_corner = findCell("blue_border_corner");
        m_rivet = findCell("rivet_blue");
    }
}

// Deletes the widgets that were handed over through addOwnedWidget.
FancyWindow::~FancyWindow()
{
    for (Window* widget : m_ownedWidgets) {
        delete widget;
    }
    m_ownedWidgets.clear();
}

// Takes ownership: the destructor deletes the widget, so it must come from new, must not be
// deleted by the caller and must be added only once, since duplicates are not filtered out. Null
// is ignored.
void FancyWindow::addOwnedWidget(Window* widget)
{
    if (widget) {
        m_ownedWidgets.push_back(widget);
    }
}

// Indexes into the table that Fonts builds: 2 is a TrueType font, 6 is the bitmap font made by
// Font::createTitleFont.
int FancyWindow::titleFontIndex() const { return m_style == kSkinnedFrame ? 2 : 6; }

int FancyWindow::measureTitleHeight() const
{
    Font* font = Fonts::getInstance()->getFont(titleFontIndex());
    if (!font) {
        return 0;
    }
    // Edges, alignment, kerning and line height match the drawMultiline call in drawBorderFrame.
    // If the two drifted apart, the text could wrap into a different number of lines than was
    // measured.
    return font->getMultilineHeight(m_title, getScreenLeft() + m_titleLeftInset,
                                    getScreenRight() - m_titleRightInset, getScreenTop(), kCentredAlignment,
                                    font->getKerning(), -1.0f);
}

// An empty text turns the title off, and the old band height then simply stays stored, as the
// drawing code returns before it uses it.
void FancyWindow::setTitle(const std::string& text)
{
    m_title = toUpperCase(text);
    m_titled = !text.empty();
    if (m_titled) {
        measureTitleBand();
    }
}

// Adds the padding to the wrapped height, so a title 40 pixels high gives a band of 64. The width
// is remembered to let the resize check tell whether the wrapping may have changed; -1 matches no
// ordinary width, so the next check measures again.
void FancyWindow::measureTitleBand()
{
    const bool hasFont = Fonts::getInstance()->getFont(titleFontIndex()) != nullptr;
    m_titleBandHeight = measureTitleHeight() + kTitleBandPadding;
    // Without its font the title is measured again once the font is there.
    m_titleMeasuredWidth = hasFont ? getWidth() : -1;
}

// Does nothing for an untitled window, for a height set by hand, or while the width is still the
// measured one, so it can be called after every size change at little cost.
void FancyWindow::remeasureTitleBandIfResized()
{
    // Dialogs set their title before their size: the wrap width it was measured at is gone.
    if (m_titled && !m_titleBandHeightExplicit && getWidth() != m_titleMeasuredWidth) {
        measureTitleBand();
    }
}

void FancyWindow::setWidth(int width)
{
    // The base class has to store the width first, because the check compares getWidth() with the
    // measured one.
    Window::setWidth(width);
    remeasureTitleBandIfResized();
}

void FancyWindow::setRelativeWidth(double relativeWidth)
{
    Window::setRelativeWidth(relativeWidth);
    remeasureTitleBandIfResized();
}

// Catches a width that changed during the layout itself, without passing through the setters of
// this class.
void FancyWindow::layout()
{
    Window::layout();
    remeasureTitleBandIfResized();
}

// Marks the height as explicit, which keeps later resizes from replacing it. It also changes how
// drawBorderFrame places the text: the title then ends at kDefaultBandTop, while the separator
// follows the height given here.
void FancyWindow::setTitleBandHeight(int height)
{
    m_titleBandHeight = height;
    m_titleBandHeightExplicit = true;
}

void FancyWindow::draw()
{
    // As for the children: a window shown during this update is drawn from the next one on.
    if (!m_visible || !m_visibleAtFrameStart) {
        return;
    }
    // The frame goes first so that whatever Window::draw paints lies on top of it.
    drawFrame();
    Window::draw();
}

void FancyWindow::mouseDown(int x, int y, int button) { Window::mouseDown(x, y, button); }

void FancyWindow::drawFrame()
{
    if (m_style == kSkinnedFrame) {
        drawSkinnedFrame();
    } else if (m_style == kBorderFrame) {
        drawBorderFrame();
    }
}

// Paints from back to front: fill, border, rivets, title text and finally the separator line. Each
// of the later steps may overlap the earlier ones.
void FancyWindow::drawBorderFrame()
{
    const int left = getScreenLeft();
    const int top = getScreenTop();
    const int right = getScreenRight();
    const int bottom = getScreenBottom();
    const double alpha = getEffectiveAlpha();

    int width = getWidth();
    int height = getHeight();
    // With the slack, a window must exceed the screen by 32 pixels before it counts as covering
    // it. On a screen 600 high, a height of 620 is compared as 588 and keeps the normal border.
    if (m_screenSizeSlack) {
        width -= kScreenSlack;
        height -= kScreenSlack;
    }
    const GuiSettings& settings = GuiSettings::current();
    // Tall takes precedence: a window that covers the screen both ways counts as tall only, so at
    // most one of the two flags is set.
    bool tall = height >= settings.screenHeight;
    bool wide = !tall && width >= settings.screenWidth;
    if (m_suppressSizeVariants) {
        tall = false;
        wide = false;
    }

    const Colour border = Colour("65768b");
    const Colour fill = Colour("dbc400");
    const double borderAlpha = border.a * alpha;
    const CellSize corner = cellSize(m_corner);
    Shapes* shapes = Shapes::getInstance();
    const int band = kBorderWidth;

    // The fill stops at the inner side of the border bands, so that it does not show through them
    // when the window is partly transparent.
    if (m_fill) {
        shapes->fillRect(nullptr, left + band, top + band, right - band, bottom - band, fill.r, fill.g,
                         fill.b, fill.a * alpha);
    }

    // A window at least as wide as the screen gets only a top and a bottom band, which run over
    // the full width without corner pictures. The tall case does the same with the left and right
    // bands.
    if (wide) {
        shapes->fillRect(nullptr, left, top, right, top + band, border.r, border.g, border.b, borderAlpha);
        shapes->fillRect(nullptr, left, bottom - band, right, bottom, border.r, border.g, border.b,
                         borderAlpha);
    } else if (tall) {
        shapes->fillRect(nullptr, left, top, left + band, bottom, border.r, border.g, border.b, borderAlpha);
        shapes->fillRect(nullptr, right - band, top, right, bottom, border.r, border.g, border.b,
                         borderAlpha);
    } else {
        // The four bands stop where the corner pictures begin. If the corner cell is missing, its
        // size is 0 and the bands run the full length instead.
        shapes->fillRect(nullptr, left + corner.width, top, right - corner.width, top + band, border.r,
                         border.g, border.b, borderAlpha);
        shapes->fillRect(nullptr, left + corner.width, bottom - band, right - corner.width, bottom,
                         border.r, border.g, border.b, borderAlpha);
        shapes->fillRect(nullptr, left, top + corner.height, left + band, bottom - corner.height,
                         border.r, border.g, border.b, borderAlpha);
        shapes->fillRect(nullptr, right - band, top + corner.height, right, bottom - corner.height,
                         border.r, border.g, border.b, borderAlpha);
        const float cellAlpha = static_cast<float>(alpha);
        // One picture serves all four corners: it is drawn as it is at the top left and mirrored
        // across, down or both ways for the others.
        drawCell(m_corner, left, top, cellAlpha, false, false);
        drawCell(m_corner, right - corner.width, top, cellAlpha, true, false);
        drawCell(m_corner, right - corner.width, bottom - corner.height, cellAlpha, true, true);
        drawCell(m_corner, left, bottom - corner.height, cellAlpha, false, true);
    }

    drawRivets(left, top, right, bottom, corner.width, tall, wide);

    if (!m_titled) {
        return;
    }
    if (Font* font = Fonts::getInstance()->getFont(titleFontIndex())) {
        font->setColour(1.0, 1.0, 1.0, alpha);
        const int x1 = left + m_titleLeftInset;
        const int x2 = right - m_titleRightInset;
        const int titleHeight =
            font->getMultilineHeight(m_title, x1, x2, top, kCentredAlignment, font->getKerning(), -1.0f);
        const int bandBottom = m_titleBandHeightExplicit ? kDefaultBandTop : m_titleBandHeight;
        // The text is aligned to the bottom of the band, so the padding ends up above it. A title
        // 40 high in its measured band of 64 starts 24 below the top; with an explicit height it
        // starts at 60 - 40 = 20.
        font->drawMultiline(m_title, x1, x2, top + bandBottom - titleHeight, kCentredAlignment,
                            font->getKerning(), -1.0f);
    }
    // Drawn for any titled window, even when the title font is not available, and placed directly
    // below the band.
    const Colour separator = Colour("bca800");
    shapes->fillRect(nullptr, left + band, top + m_titleBandHeight, right - band, top + m_titleBandHeight + 2,
                     separator.r, separator.g, separator.b, separator.a * alpha);
}

// Draws two rows and two columns of rivets, leaving out those whose border bands drawBorderFrame
// left out: no rows for a tall window, no columns for a wide one.
void FancyWindow::drawRivets(int left, int top, int right, int bottom, int cornerWidth, bool tall, bool wide)
{
    if (!m_rivet || !m_rivet->getImageMap()) {
        return;
    }
    ImageMap* map = m_rivet->getImageMap();
    const CellSize rivet = cellSize(m_rivet);
    const float alpha = static_cast<float>(getEffectiveAlpha());
    // drawCellClipped takes no alpha, so the fading has to go through the map's colour, which is
    // reset once the rivets are drawn.
    map->setColour(1.0f, 1.0f, 1.0f, alpha);

    if (!tall) {
        // For left 0, right 400 and a corner 20 wide, the span runs from 24 to 376, which is 352
        // pixels. The first rivet is centred on x = 25, so half of its width is taken off.
        const RivetRow row = rivetRow((right - cornerWidth - 4) - (left + cornerWidth + 4), kRivetSpacing);
        const int firstX = left + cornerWidth + 5 - rivet.width / 2;
        // The offsets 3 and 13 are symmetrical for a rivet 10 pixels high, which then keeps 3
        // pixels from either edge.
        for (const int y : {top + 3, bottom - 13}) {
            for (int i = 0; i <= row.count; ++i) {
                m_rivet->select();
                map->drawCellClipped(firstX + i * row.step, y, false, false);
            }
        }
    }
    if (!wide) {
        // The vertical span is measured with the corner's width, as the horizontal one.
        const RivetRow column = rivetRow((bottom - cornerWidth - 4) - (top + cornerWidth + 4), kRivetSpacing);
        const int firstY = top + cornerWidth + 5 - rivet.height / 2;
        for (const int x : {left + 3, right - 13}) {
            for (int i = 0; i <= column.count; ++i) {
                m_rivet->select();
                map->drawCellClipped(x, firstY + i * column.step, false, false);
            }
        }
    }
    map->resetColour();
}

// Builds the frame from a tiled fill, one corner picture and two edge pictures, mirrored for the
// opposite sides. Corners reach 6 pixels and edges 4 pixels beyond the window's rectangle, so the
// frame is larger than the window itself.
void FancyWindow::drawSkinnedFrame()
{
    const int left = getScreenLeft();
    const int top = getScreenTop();
    const int right = getScreenRight();
    const int bottom = getScreenBottom();
    const float alpha = static_cast<float>(getEffectiveAlpha());
    const CellSize corner = cellSize(m_corner);
    const CellSize topEdge = cellSize(m_topEdge);
    const CellSize leftEdge = cellSize(m_leftEdge);

    if (m_fill) {
        const CellSize fill = cellSize(m_fillCell);
        // A missing fill cell measures 0 x 0, and this test keeps it out of the divisions below.
        if (fill.width > 0 && fill.height > 0) {
            // The extra tile covers the remainder: 100 pixels with tiles of 30 need 3 + 1. For an
            // exact multiple, the additional tile falls outside the clip and does not show.
            const int columns = getWidth() / fill.width + 1;
            const int rows = getHeight() / fill.height + 1;
            setClip(m_fillCell, true, left, top, right, bottom);
            for (int column = 0; column < columns; ++column) {
                for (int row = 0; row < rows; ++row) {
                    // Untinted: the fill keeps its own colours and opacity while the frame fades.
                    drawCell(m_fillCell, left + column * fill.width, top + row * fill.height, 1.0f, false,
                             false);
                }
            }
            setClip(m_fillCell, false, 0, 0, 0, 0);
        }
    }

    const int cornerLeft = left - kCornerOutset;
    const int cornerTop = top - kCornerOutset;
    const int cornerRight = right + kCornerOutset - corner.width;
    const int cornerBottom = bottom + kCornerOutset - corner.height;
    drawCell(m_corner, cornerLeft, cornerTop, alpha, false, false);
    drawCell(m_corner, cornerRight, cornerTop, alpha, true, false);

    // Edges run exactly between the corners. With left at 100 and a corner 30 wide, the corner
    // covers 94 to 124 and the edge starts at 124.
    const int edgeStartX = left - kCornerOutset + corner.width;
    const int edgeEndX = right + kCornerOutset - corner.width;
    const int horizontalTiles = topEdge.width > 0 ? (edgeEndX - edgeStartX) / topEdge.width + 1 : 0;
    // The clip cuts the last tile where the right corner begins; without it the tile would run
    // over the corner picture.
    setClip(m_topEdge, true, edgeStartX, top - kEdgeOutset, edgeEndX, bottom);
    for (int i = 0; i < horizontalTiles; ++i) {
        drawCell(m_topEdge, edgeStartX + i * topEdge.width, top - kEdgeOutset, alpha, false, false);
    }
    setClip(m_topEdge, false, 0, 0, 0, 0);

    drawCell(m_corner, cornerLeft, cornerBottom, alpha, false, true);
    drawCell(m_corner, cornerRight, cornerBottom, alpha, true, true);

    const int edgeStartY = top - kCornerOutset + corner.height;
    const int edgeEndY = bottom + kCornerOutset - corner.height;
    const int verticalTiles = leftEdge.height > 0 ? (edgeEndY - edgeStartY) / leftEdge.height + 1 : 0;
    setClip(m_leftEdge, true, left, edgeStartY, right + kEdgeOutset, edgeEndY);
    for (int i = 0; i < verticalTiles; ++i) {
        // The right side reuses the left picture, mirrored, and shifted by its own width so that
        // its outer side lies 4 pixels beyond the window.
        drawCell(m_leftEdge, right + kEdgeOutset - leftEdge.width, edgeStartY + i * leftEdge.height, alpha,
                 true, false);
    }
    setClip(m_leftEdge, false, 0, 0, 0, 0);

    setClip(m_topEdge, true, edgeStartX, top, edgeEndX, bottom + kEdgeOutset);
    for (int i = 0; i < horizontalTiles; ++i) {
        // The bottom side is the top picture turned upside down, with its lower side 4 pixels
        // below the window.
        drawCell(m_topEdge, edgeStartX + i * topEdge.width, bottom + kEdgeOutset - topEdge.height, alpha,
                 false, true);
    }
    setClip(m_topEdge, false, 0, 0, 0, 0);

    setClip(m_leftEdge, true, left - kEdgeOutset, edgeStartY, right, edgeEndY);
    for (int i = 0; i < verticalTiles; ++i) {
        drawCell(m_leftEdge, left - kEdgeOutset, edgeStartY + i * leftEdge.height, alpha, false, false);
    }
    setClip(m_leftEdge, false, 0, 0, 0, 0);

    if (!m_titled) {
        return;
    }
    if (Font* font = Fonts::getInstance()->getFont(titleFontIndex())) {
        // A dark copy one pixel up and to the left goes beneath the lighter text to give it depth.
        // The title is a single centred line placed by m_titleOffset; the measured band height
        // plays no part in this style.
        font->setColour(0.0, 0.0, 0.0, 0.6 * alpha);
        font->drawCentred(m_title, left - 1, right - 1, top + m_titleOffset - 1);
        font->setColour(0.7, 0.7, 0.7, 0.7 * alpha);
        font->drawCentred(m_title, left, right, top + m_titleOffset);
    }
}

} // namespace PZUI
