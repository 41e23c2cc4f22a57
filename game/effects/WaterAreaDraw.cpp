/*
 * Draws one body of water in several passes, from the backdrop and the water body through the back
 * surface and particles to the front surface. The build functions turn the visible wave points and
 * the surface offset of the view into pairs of top and bottom vertices, which submit copies into a
 * reused vertex list and draws. Bands are built in screen coordinates, foam and overlay in world
 * coordinates, so the matrix handed to submit has to match. The back and front surface passes
 * split the near face between them and need the same uprights to do so. The scratch vectors are
 * shared by the passes, so what they hold lasts only until the next build.
 */
#include "game/effects/WaterArea.h"

#include "KEngine.h"
#include "KGraphic.h"
#include "KVertexList.h"
#include "game/app/player/Options.h"
#include "game/effects/AirBloodEngine.h"
#include "game/effects/AirBubbleEngine.h"
#include "game/effects/DriftParticleEngine.h"
#include "game/effects/FoamEngine.h"
#include "game/effects/LightRaySet.h"
#include "game/effects/MoteLayer.h"
#include "game/effects/WaterTextures.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/LevelPlay.h"
#include "pzui/Colour.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Shapes.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Seconds into a sub-level before a delayed backdrop shows.
constexpr double kBackdropDelay = 3.0;
// How far the ends of a strip that shows no ends are pushed out of sight during a transition.
constexpr double kEndShift = 2000.0;
// Used for two counts: visibleRange wants this many wave points, submit this many vertices, the
// fewest that make a triangle.
constexpr int kMinimumPoints = 3;
// The foam picture repeats every this many segments.
constexpr int kFoamSegmentsPerPicture = 10;

// Colours packed with red in the highest byte and alpha in the lowest. drawBackdrop runs through
// the first three from the top of the view down to the horizon, drawWaterBody through the next
// three from the surface down, and shallow also colours the underside. The overlay is plain red,
// green and blue, because buildSurfaceOverlay sets its alpha itself.
struct ClimateColours {
    uint32_t backdropTop;
    uint32_t backdropMiddle;
    uint32_t backdropHorizon;
    uint32_t shallow;
    uint32_t middle;
    uint32_t deep;
    float overlay[3];
};

// Indexed by climate, so the order here must match the cell names in perspectiveCellName and the
// tile numbers passed to pictureOf.
constexpr std::array<ClimateColours, 3> kClimates = {{
    {0x005083ff, 0x006cadff, 0xb5d5e8ff, 0x6abdd5ff, 0x0070baff, 0x043465ff, {0.0f, 0.1f, 0.9f}},
    {0x04509fff, 0x549ae2ff, 0xdde2e6ff, 0x6d86c9ff, 0x35579aff, 0x052b5fff, {0.0f, 0.3f, 0.7f}},
    {0x00315aff, 0x016ec9ff, 0xa4c1d1ff, 0x75c1f1ff, 0x068bdfff, 0x0440b8ff, {0.0f, 0.0f, 1.0f}},
}};
// What an area of an unknown climate is drawn with.
constexpr ClimateColours kUnknownClimate = {0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff,
                                            0xffffffff, 0xffffffff, {0.0f, 0.0f, 1.0f}};

// Takes any climate number, so passes that only need colours can run without asking
// hasKnownClimate first. The reference is to a constant and stays valid.
const ClimateColours& coloursOf(int climate)
{
    return climate >= 0 && climate < 3 ? kClimates[static_cast<std::size_t>(climate)] : kUnknownClimate;
}

// The pass alpha scales the packed alpha and leaves the colour alone: an alpha byte of 0x80 with a
// pass alpha of 0.5 gives 128 / 255 x 0.5, about 0.25.
Colour packed(uint32_t rgba, double alpha)
{
    return Colour(static_cast<float>((rgba >> 24) & 0xff) / 255.0f, static_cast<float>((rgba >> 16) & 0xff) / 255.0f,
                  static_cast<float>((rgba >> 8) & 0xff) / 255.0f,
                  static_cast<float>(static_cast<double>(rgba & 0xff) / 255.0 * alpha));
}

// Blends alpha along with the colour. t is not clamped here; fillBand only passes values from 0 to
// 1, as its cut rows lie between y1 and y2.
Colour mix(const Colour& a, const Colour& b, double t)
{
    const float f = static_cast<float>(t);
    return Colour(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f);
}

// Screen-wide band from y1 (colour top) to y2 (colour bottom), cut to the rows 0..height of the
// view: the software renderer pays for every row of a triangle's bounds, on screen or not.
void fillBand(double width, double height, double y1, double y2, const Colour& top, const Colour& bottom)
{
    const double span = y2 - y1;
    // An empty band has nothing to show and would divide by zero when the cut colours are worked
    // out below.
    if (span == 0.0)
        return;
    // y1 may lie below y2; the rows are put in order here, while the blend further down still
    // measures from y1. A band that lies wholly off the view clamps to the same row twice and is
    // dropped.
    const double from = std::clamp(std::min(y1, y2), 0.0, height);
    const double to = std::clamp(std::max(y1, y2), 0.0, height);
    if (from >= to)
        return;
    if (top.r == bottom.r && top.g == bottom.g && top.b == bottom.b && top.a == bottom.a) {
        // One colour: a plain rectangle, far cheaper than an interpolated quad in software.
        Shapes::getInstance()->fillRect(nullptr, 0.0, from, width, to, top.r, top.g, top.b, top.a);
        return;
    }
    // The colours at the cut rows are taken from the uncut band, so cutting does not squeeze the
    // gradient. With y1 = -100, y2 = 300 and a height of 200, the drawn rows 0 to 200 get the
    // blends 0.25 and 0.75.
    const Colour a = mix(top, bottom, (from - y1) / span);
    const Colour b = mix(top, bottom, (to - y1) / span);
    Shapes::getInstance()->fillQuadColours(nullptr, Vector2(0.0, from), Vector2(width, from), Vector2(width, to),
                                           Vector2(0.0, to), a, a, b, b);
}

// The world point under the middle of the view, found by running the screen centre backwards
// through the view transform.
Vector2 viewCentreOf(const Matrix2x3& transform)
{
    const Options* options = Options::getInstance();
    return transform.inverse().transform(Vector2(options->getViewWidth() / 2.0, options->getViewHeight() / 2.0));
}

// Takes doubles so that the builders can work out positions in full precision and narrow them to
// float once, here.
WaterVertex vertex(double x, double y, double u, double v, float r, float g, float b, double a)
{
    WaterVertex out;
    out.x = static_cast<float>(x);
    out.y = static_cast<float>(y);
    out.u = static_cast<float>(u);
    out.v = static_cast<float>(v);
    out.r = r;
    out.g = g;
    out.b = b;
    out.a = static_cast<float>(a);
    return out;
}

// Strip vertices (top and bottom of each column) moved into view pixels, the columns and the bottoms
// (and with wholeTops the tops) on whole pixels, so that pieces cut from strips meet along pixel
// edges.
void toWholePixels(const Matrix2x3& transform, bool wholeTops, std::vector<WaterVertex>& strip)
{
    // Even entries are tops and odd ones bottoms. The strip is in screen pixels afterwards and
    // must be submitted without the view transform, or it would be applied twice.
    for (std::size_t i = 0; i < strip.size(); ++i) {
        WaterVertex& vertex = strip[i];
        const Vector2 at = transform.transform(Vector2(vertex.x, vertex.y));
        vertex.x = static_cast<float>(std::round(at.x));
        // Without wholeTops the wave line keeps its fractions and only the straight edges snap to
        // pixels.
        vertex.y = static_cast<float>(wholeTops || i % 2 == 1 ? std::round(at.y) : at.y);
    }
}

// The top and bottom vertices of a strip at screen x between its columns i and i + 1.
void appendBetween(const std::vector<WaterVertex>& strip, std::size_t i, float x, std::vector<WaterVertex>& out)
{
    // Column i + 1 must exist. Columns that rounding has put on the same pixel have no width, so t
    // falls back to 0 instead of dividing by zero. Between columns at 100 and 120, x = 105 gives t
    // = 0.25, and position, texture and colour all follow it.
    const float from = strip[2 * i].x;
    const float to = strip[2 * i + 2].x;
    const float t = to > from ? (x - from) / (to - from) : 0.0f;
    for (std::size_t row = 0; row < 2; ++row) {
        const WaterVertex& a = strip[2 * i + row];
        const WaterVertex& b = strip[2 * i + 2 + row];
        WaterVertex vertex;
        vertex.x = x;
        vertex.y = a.y + (b.y - a.y) * t;
        vertex.u = a.u + (b.u - a.u) * t;
        vertex.v = a.v + (b.v - a.v) * t;
        vertex.r = a.r + (b.r - a.r) * t;
        vertex.g = a.g + (b.g - a.g) * t;
        vertex.b = a.b + (b.b - a.b) * t;
        vertex.a = a.a + (b.a - a.a) * t;
        out.push_back(vertex);
    }
}

// The piece of a strip whose columns (a top and a bottom vertex at one screen x, left to right)
// lie between screen x from and to; empty where none does.
void stripBetween(const std::vector<WaterVertex>& strip, float from, float to, std::vector<WaterVertex>& out)
{
    // Columns at 0, 20, 40 and 60 cut from 10 to 50 give columns at 10, 20, 40 and 50: the two cut
    // edges are interpolated, those between are copied as they are.
    out.clear();
    const std::size_t columns = strip.size() / 2;
    for (std::size_t i = 0; i + 1 < columns; ++i) {
        const float left = strip[2 * i].x;
        const float right = strip[2 * i + 2].x;
        // Segments that merely touch the range are left out, so neighbouring pieces share an edge
        // without sharing any area.
        if (right <= from || left >= to)
            continue;
        // Only the first segment inside the range opens the piece; later ones add just their right
        // column, since their left one is already there.
        if (out.empty())
            appendBetween(strip, i, std::max(left, from), out);
        if (right < to) {
            out.push_back(strip[2 * i + 2]);
            out.push_back(strip[2 * i + 3]);
        } else {
            // The segment reaches the right limit, so the piece closes exactly there, and the
            // segments after it fail the range test above.
            appendBetween(strip, i, to, out);
        }
    }
}

// One column of a strip from row top to row bottom, in the colour of the given vertex.
void appendColumn(const WaterVertex& colour, float top, float bottom, std::vector<WaterVertex>& out)
{
    // Copies the texture coordinates and x as well as the colour; only y is replaced.
    WaterVertex vertex = colour;
    vertex.y = top;
    out.push_back(vertex);
    vertex.y = bottom;
    out.push_back(vertex);
}

// The plain white picture, asked for beside the climates' tiles 0 to 2.
const int kWhitePicture = -1;

// Climates 0 to 2 give their tile, kWhitePicture the plain white picture.
KGraphic* pictureOf(int index)
{
    // Because -1 asks for the white picture, the surface passes check hasKnownClimate before they
    // draw with the tile of m_climate.
    WaterTextures* textures = WaterTextures::getInstance();
    ImageMap* map = index == kWhitePicture ? textures->getWhiteImage() : textures->getTileImage(index);
    return map ? map->getPicture() : nullptr;
}

// The climate indexes the table unchecked and must be 0 to 2; drawPerspectiveStrips makes sure of
// that before calling.
const std::string& perspectiveCellName(int climate, bool far)
{
    static const std::string kNames[2][3] = {
        {"watersurfacebacktrop", "watersurfacebacktemp", "watersurfacebackarct"},
        {"watersurfacefarbacktrop", "watersurfacefarbacktemp", "watersurfacefarbackarct"}};
    return kNames[far ? 1 : 0][climate];
}

} // namespace

// After this call the given pictures are used even when null, with no return to those of
// WaterTextures. Without a tile the surface bands are not drawn; without a white picture the
// overlay and the underside are not.
void WaterArea::setTextures(KGraphic* tile, KGraphic* white)
{
    m_tile = tile;
    m_white = white;
    m_texturesSet = true;
}

// first is included and last is not, so last may equal the point count. The result is false when
// the view lies beside the strip, as both ends then clamp to the same point.
bool WaterArea::visibleRange(const LayerView& view, int& first, int& last) const
{
    const int n = getPointCount();
    // The margin keeps the cut ends of the strip out of view. With the strip starting at 1000 and
    // a view from 1130 to 1430, the segments are 6 and 21, so first is 3 and last 24, and the
    // drawn points run from 1060 to 1460.
    first = floorToInt((view.getWorldLeft() - m_stripLeftX) / kSegment) - 3;
    last = floorToInt((view.getWorldRight() - m_stripLeftX) / kSegment) + 3;
    clampInt(first, 0, n);
    clampInt(last, 0, n);
    return last - first >= kMinimumPoints;
}

double WaterArea::pointX(int k, const LayerDrawState& transition) const
{
    double x = m_stripLeftX + kSegment * k;
    // Only the sub-level that is not the current one is stretched, and only at the two ends of the
    // ring; the points between keep their 20 unit spacing.
    if (transition.inTransition && !transition.isCurrentSubLevel && !m_visibleEnds) {
        if (k == 0)
            x -= kEndShift;
        else if (k == getPointCount() - 1)
            x += kEndShift;
    }
    return x;
}

// The bands join edge to edge: the bottom of each kind from -1 to 2 is the top of the next, in
// position and in v. Waves flatten with distance, the height counting 1, 0.75, 0.3 and then 0
// times. With rest 500, height 10 and offset -15, kind 0 runs from 510 to 492.5, kind 1 on to 473
// and kind 2 on to 455. Change an edge in both of its kinds or a gap opens.
void WaterArea::buildSurfaceBand(const LayerView& view, int kind, double alpha, const LayerDrawState& transition,
                                 std::vector<WaterVertex>& out) const
{
    out.clear();
    int first = 0;
    int last = 0;
    if (kind < -1 || kind > 3 || !visibleRange(view, first, last))
        return;
    bool below = false;
    const double offset = computeSurfaceOffset(view.getTransform(), transition, below);
    const double r = m_restSurfaceY;
    KGraphic* tile = m_texturesSet ? m_tile : pictureOf(m_climate);
    // Without a tile every v stays at m_scrollB, and the positions are still built.
    const double tileHeight = tile ? tile->getHeight() : 0.0;
    const double s = m_scrollB;
    const Matrix2x3& transform = view.getTransform();
    const int n = getPointCount();
    for (int k = first; k < last; ++k) {
        const double h = getPoint(k).height;
        const double x = pointX(k, transition);
        double top = 0.0;
        double bottom = 0.0;
        double topV = 0.0;
        double bottomV = 0.0;
        double topAlpha = alpha;
        double bottomAlpha = alpha;
        switch (kind) {
        case -1:
            // A negative offset puts this top edge lower on the screen than the bottom one, so top
            // and bottom only name the two sides of the strip. The overlay and the wave foam start
            // from this same edge.
            top = r + h - offset;
            bottom = r + h;
            topV = s - 0.05 * tileHeight;
            bottomV = s;
            topAlpha = 0.6 * alpha;
            bottomAlpha = 0.75 * alpha;
            // Transparent end points make the face fade out over the first and last 20 units of
            // the area's strip.
            if (m_visibleEnds && (k == 0 || k == n - 1))
                topAlpha = bottomAlpha = 0.0;
            break;
        case 0:
            top = r + h;
            bottom = r + 0.75 * h + offset;
            topV = s;
            bottomV = s + 0.125 * tileHeight;
            // Matches the 0.75 at which the near face ends on this edge, so the two meet without a
            // step in alpha.
            topAlpha = 0.75 * alpha;
            break;
        case 1:
            top = r + 0.75 * h + offset;
            bottom = r + 0.3 * h + 2.0 * offset;
            topV = s + 0.125 * tileHeight;
            bottomV = s + 0.25 * tileHeight;
            break;
        case 2:
            top = r + 0.3 * h + 2.0 * offset;
            bottom = r + 3.0 * offset;
            topV = s + 0.25 * tileHeight;
            bottomV = s + 0.6 * tileHeight;
            break;
        default:
            top = r + 3.0 * offset;
            bottom = r + 5.0 * offset;
            topV = s + 0.6 * tileHeight;
            bottomV = s + 1.5 * tileHeight;
            // The farthest band fades out at the drawn surface line, which lies at 5 times the
            // offset.
            bottomAlpha = 0.0;
            break;
        }
        // Tying u to the world position keeps the pattern in place on the water while the camera
        // moves; m_scrollA then lets it drift. The values run past the picture, so drawing needs
        // texture wrap.
        const double u = x + m_scrollA;
        const Vector2 topAt = transform.transform(Vector2(x, top));
        const Vector2 bottomAt = transform.transform(Vector2(x, bottom));
        out.push_back(vertex(topAt.x, topAt.y, u, topV, 1.0f, 1.0f, 1.0f, topAlpha));
        out.push_back(vertex(bottomAt.x, bottomAt.y, u, bottomV, 1.0f, 1.0f, 1.0f, bottomAlpha));
    }
}

// The top edge is that of the near face, so the layer begins where the face does. Both outputs are
// emptied first and stay empty when too few points are visible.
void WaterArea::buildSurfaceOverlay(const LayerView& view, double alpha, const LayerDrawState& transition,
                                    std::vector<WaterVertex>& out, std::vector<WaterVertex>& closing) const
{
    out.clear();
    closing.clear();
    int first = 0;
    int last = 0;
    if (!visibleRange(view, first, last))
        return;
    bool below = false;
    const double offset = computeSurfaceOffset(view.getTransform(), transition, below);
    const float* colour = coloursOf(m_climate).overlay;
    const double layerAlpha = 0.1 * alpha;
    const double bottom = m_visibleEnds ? m_bottomRight.y - kSegment : m_bottomRight.y;
    // A bottom far below the view is drawn at the view's edge: the layer looks the same and the
    // software renderer does not walk the rows out of sight.
    const double shownBottom = std::min(bottom, view.getWorldBottom() + kSegment);
    const int n = getPointCount();
    for (int k = first; k < last; ++k) {
        const double x = pointX(k, transition);
        // The colour stays the same in the end columns and only alpha drops to 0;
        // drawSurfaceOverlay relies on one colour throughout and on equal alphas in the inner
        // columns.
        const double a = m_visibleEnds && (k == 0 || k == n - 1) ? 0.0 : layerAlpha;
        out.push_back(vertex(x, m_restSurfaceY + getPoint(k).height - offset, 0.5, 0.5, colour[0], colour[1],
                             colour[2], a));
        out.push_back(vertex(x, shownBottom, 0.5, 0.5, colour[0], colour[1], colour[2], a));
    }
    // No closing strip when the area shows no ends, or when the real bottom is below the drawn one
    // and so out of sight.
    if (!m_visibleEnds || bottom > shownBottom)
        return;
    // Spans the whole ring and not just the visible run. visibleRange has succeeded, so there are
    // at least 3 points and n - 2 is a valid point. pointX is not needed, as it never shifts an
    // area with visible ends.
    const double columns[] = {m_stripLeftX, m_stripLeftX + kSegment, m_stripLeftX + kSegment * (n - 2),
                              m_stripLeftX + kSegment * (n - 1)};
    for (int column = 0; column < 4; ++column) {
        const bool inner = column == 1 || column == 2;
        // Full alpha only at the top of the two inner columns, so the strip fades towards both
        // sides and downwards. With the area's bottom at 1000, it runs from 960 to 980.
        closing.push_back(vertex(columns[column], bottom - kSegment, 0.5, 0.5, colour[0], colour[1], colour[2],
                                 inner ? layerAlpha : 0.0));
        closing.push_back(vertex(columns[column], bottom, 0.5, 0.5, colour[0], colour[1], colour[2], 0.0));
    }
}

void WaterArea::buildFoamLine(const LayerView& view, double alpha, bool flat, const LayerDrawState& transition,
                              std::vector<WaterVertex>& out) const
{
    out.clear();
    int first = 0;
    int last = 0;
    if (!visibleRange(view, first, last))
        return;
    static const std::string kFoamCell = "waterfoam";
    const ImageMapCellRef* ref = ImageMaps::hasInstance() ? ImageMaps::getInstance()->findCell(kFoamCell) : nullptr;
    double left = 0.0;
    double width = 0.0;
    double topRow = 0.0;
    double bottomRow = 0.0;
    // Without the cell the texture coordinates are all 0, while the positions are still built.
    if (ref && ref->getImageMap()) {
        const ImageMapCell& cell = ref->getImageMap()->getCell(ref->getCellIndex());
        left = cell.x1;
        width = cell.x2 - cell.x1;
        topRow = cell.y1;
        bottomRow = cell.y2;
    }
    bool below = false;
    const double offset = computeSurfaceOffset(view.getTransform(), transition, below);
    const double thickness = flat ? 2.0 : 4.0;
    const double lineAlpha = (flat ? 0.4 : 0.75) * alpha;
    const int n = getPointCount();
    for (int k = first; k < last; ++k) {
        const int run = k - first;
        const double x = pointX(k, transition);
        // The flat line lies on the far edge of band 2, at 3 times the offset, from 1.5 above it
        // to 2.5 below. The wave line is centred on the outer edge of the near face, 4 to either
        // side.
        const double top = flat ? m_restSurfaceY + 3.0 * offset - 0.75 * thickness
                                : m_restSurfaceY + getPoint(k).height - offset - thickness;
        const double a = m_visibleEnds && (k == 0 || k == n - 1) ? 0.0 : lineAlpha;
        // The cell is only part of a picture, so it can't repeat by texture wrap. Two pairs at the
        // same x let u jump back without a visible smear: with a cell 200 wide starting at 50,
        // point 9 has u = 230 and point 10 gets 250 and then 50.
        if (run > 0 && run % kFoamSegmentsPerPicture == 0) {
            // Close the picture at its right edge; the pair after it starts it again.
            out.push_back(vertex(x, top, left + width, topRow, 1.0f, 1.0f, 1.0f, a));
            out.push_back(vertex(x, top + 2.0 * thickness, left + width, bottomRow, 1.0f, 1.0f, 1.0f, a));
        }
        const double u = left + width / kFoamSegmentsPerPicture * (run % kFoamSegmentsPerPicture);
        out.push_back(vertex(x, top, u, topRow, 1.0f, 1.0f, 1.0f, a));
        out.push_back(vertex(x, top + 2.0 * thickness, u, bottomRow, 1.0f, 1.0f, 1.0f, a));
    }
}

// The list is made on first use and stored through the reference, so each member list is created
// once and refilled from then on. The vertices are read as a strip of top and bottom pairs;
// transform takes them to the screen.
void WaterArea::submit(const std::vector<WaterVertex>& vertices, KVertexList*& list, KGraphic* picture,
                       const Matrix2x3& transform)
{
    // Quietly drops empty builds and single columns, which lets callers submit a piece without
    // checking whether anything is in it.
    if (vertices.size() < static_cast<std::size_t>(kMinimumPoints) || !picture)
        return;
    if (!list)
        list = KEngine::createKVertexList();
    if (!list)
        return;
    const int count = static_cast<int>(vertices.size());
    // The count is set for each draw, as the same list serves strips of different lengths.
    list->setVertexCount(count);
    for (int i = 0; i < count; ++i) {
        const WaterVertex& v = vertices[static_cast<std::size_t>(i)];
        list->setVertexPosition(i, v.x, v.y);
        list->setVertexColor(i, v.r, v.g, v.b, v.a);
        list->setVertexTexCoord(i, picture, v.u, v.v);
    }
    picture->drawVertexList(list, static_cast<float>(transform.m00), static_cast<float>(transform.m01),
                            static_cast<float>(transform.m02), static_cast<float>(transform.m10),
                            static_cast<float>(transform.m11), static_cast<float>(transform.m12));
}

void WaterArea::drawSurfaceBand(const LayerView& view, int kind, double alpha, const LayerDrawState& transition)
{
    KGraphic* tile = m_texturesSet ? m_tile : pictureOf(m_climate);
    if (!tile)
        return;
    buildSurfaceBand(view, kind, alpha, transition, m_scratch);
    // The tile repeats along the whole strip and down the bands.
    tile->setTextureWrap(1);
    // The band is already in screen coordinates, so it goes out with a default matrix instead of
    // the view's.
    submit(m_scratch, m_bandList, tile, Matrix2x3());
    // Wrap is put back so that later draws of the same picture do not repeat it.
    tile->setTextureWrap(0);
}

// The back pass calls this with inTheirColumns set, the front pass without. Given the same view,
// transition and uprights, the two calls cover the face once between them, with no column missing
// or blended twice.
void WaterArea::drawNearFace(const LayerView& view, double alpha, const LayerDrawState& transition,
                             const std::vector<ScreenRect>& uprights, bool inTheirColumns)
{
    KGraphic* tile = m_texturesSet ? m_tile : pictureOf(m_climate);
    if (!tile)
        return;
    buildSurfaceBand(view, -1, alpha, transition, m_scratch);
    // The build leaves nothing when too few points are visible, and the first vertex is read next.
    if (m_scratch.size() < 2)
        return;
    // The face's rows, whichever way the surface offset turns it.
    float top = m_scratch[0].y;
    float bottom = m_scratch[0].y;
    for (const WaterVertex& vertex : m_scratch) {
        top = std::min(top, vertex.y);
        bottom = std::max(bottom, vertex.y);
    }
    // The columns, left to right, of what reaches from above the face to below it.
    m_uprightColumns.clear();
    // An upright counts only if it spans the full height of the face, waves included. With the
    // face between rows 300 and 318, a picture from 250 to 400 counts and one from 305 to 400 does
    // not, so the face stays in front of it.
    for (const ScreenRect& upright : uprights) {
        if (upright.top <= top && upright.bottom >= bottom && upright.right > upright.left)
            m_uprightColumns.emplace_back(upright.left, upright.right);
    }
    // Sorted by left edge, so overlapping columns follow each other and one pass can merge them.
    std::sort(m_uprightColumns.begin(), m_uprightColumns.end());
    std::size_t merged = 0;
    // Merges in place: (10, 40), (30, 60) and (80, 90) become (10, 60) and (80, 90). The write
    // position never passes the one being read. Left unmerged, overlapping uprights would have the
    // translucent face drawn twice where they overlap.
    for (const std::pair<float, float>& column : m_uprightColumns) {
        if (merged > 0 && column.first <= m_uprightColumns[merged - 1].second)
            m_uprightColumns[merged - 1].second = std::max(m_uprightColumns[merged - 1].second, column.second);
        else
            m_uprightColumns[merged++] = column;
    }
    m_uprightColumns.resize(merged);
    // The tile repeats along the whole strip and down the bands.
    tile->setTextureWrap(1);
    if (inTheirColumns) {
        for (const auto& [left, right] : m_uprightColumns) {
            stripBetween(m_scratch, left, right, m_scratchPiece);
            submit(m_scratchPiece, m_bandList, tile, Matrix2x3());
        }
    } else if (m_uprightColumns.empty()) {
        submit(m_scratch, m_bandList, tile, Matrix2x3());
    } else {
        // Draws the gaps between the columns. For (10, 60) and (80, 90) those are everything up to
        // 10, then 60 to 80, then everything from 90 on.
        float from = std::numeric_limits<float>::lowest();
        for (const auto& [left, right] : m_uprightColumns) {
            stripBetween(m_scratch, from, left, m_scratchPiece);
            submit(m_scratchPiece, m_bandList, tile, Matrix2x3());
            from = right;
        }
        stripBetween(m_scratch, from, std::numeric_limits<float>::max(), m_scratchPiece);
        submit(m_scratchPiece, m_bandList, tile, Matrix2x3());
    }
    tile->setTextureWrap(0);
}

void WaterArea::drawFoamLine(const LayerView& view, double alpha, bool flat, const LayerDrawState& transition)
{
    static const std::string kFoamCell = "waterfoam";
    const ImageMapCellRef* ref = ImageMaps::hasInstance() ? ImageMaps::getInstance()->findCell(kFoamCell) : nullptr;
    // Picks the picture that holds the cell. buildFoamLine looks the same cell up again for its
    // texture coordinates, so both must use the same cell name.
    ImageMap* map = ImageMapCellRef::selectCell(ref);
    if (!map || !map->getPicture())
        return;
    buildFoamLine(view, alpha, flat, transition, m_scratch);
    submit(m_scratch, m_foamList, map->getPicture(), view.getTransform());
}

void WaterArea::drawSurfaceOverlay(const LayerView& view, double alpha, const LayerDrawState& transition)
{
    KGraphic* white = m_texturesSet ? m_white : pictureOf(kWhitePicture);
    if (!white)
        return;
    buildSurfaceOverlay(view, alpha, transition, m_scratch, m_scratchClosing);
    // Only bottoms and columns are rounded here. The rectangle and the end pieces below depend on
    // it, as their shared edges have to fall on the same pixels.
    toWholePixels(view.getTransform(), false, m_scratch);
    // The closing strip starts where the layer's bottom is.
    toWholePixels(view.getTransform(), true, m_scratchClosing);
    // Below the lowest wave the layer lies over whole rows in one colour, mostly the whole view:
    // that part goes as one rectangle, which renderers fill far faster than triangles. The strip
    // keeps the waves above it and the fading ends beside it. Pixel edges shared by the pieces
    // leave no row or column drawn twice or missed.
    const std::size_t columns = m_scratch.size() / 2;
    if (columns >= 2) {
        float lowestWave = m_scratch[0].y;
        // y grows downwards, so the lowest wave is the largest top value. Rounding it up puts the
        // cut on a whole row below every crest and trough.
        for (std::size_t i = 0; i < columns; ++i)
            lowestWave = std::max(lowestWave, m_scratch[2 * i].y);
        const float cut = std::ceil(lowestWave);
        const float bottom = m_scratch[1].y;
        // When the waves reach the layer's bottom there is no plain part, and the strip is drawn
        // whole.
        if (cut < bottom) {
            std::size_t first = 0;
            std::size_t last = columns - 1;
            // The middle column is never an end of the ring, because at least 3 columns were
            // built, so its alpha is that of the unfaded layer.
            const float full = m_scratch[2 * (columns / 2)].a;
            // Exact comparison works because the inner columns all carry the same computed alpha.
            // With both ends in view, first becomes 1 and last the last but one; with none in view
            // they stay at the outermost columns.
            while (first < last && m_scratch[2 * first].a != full)
                ++first;
            while (last > first && m_scratch[2 * last].a != full)
                --last;
            m_scratchEnds.clear();
            // With no fading end in view this is a single column of two vertices, which submit
            // drops; with one it is the quad between the transparent column and the first full
            // one.
            for (std::size_t i = 0; i <= first; ++i)
                appendColumn(m_scratch[2 * i], cut, bottom, m_scratchEnds);
            submit(m_scratchEnds, m_overlayEndList, white, Matrix2x3());
            m_scratchEnds.clear();
            for (std::size_t i = last; i < columns; ++i)
                appendColumn(m_scratch[2 * i], cut, bottom, m_scratchEnds);
            submit(m_scratchEnds, m_overlayEndList, white, Matrix2x3());
            const WaterVertex& colour = m_scratch[0];
            if (last > first && full > 0.0f)
                Shapes::getInstance()->fillRect(nullptr, m_scratch[2 * first].x, cut, m_scratch[2 * last].x, bottom,
                                                colour.r, colour.g, colour.b, full);
            // The strip now stops at the cut. Left at full depth, it would darken the rows that
            // the rectangle and the end pieces have just covered.
            for (std::size_t i = 0; i < columns; ++i)
                m_scratch[2 * i + 1].y = cut;
        }
    }
    submit(m_scratch, m_overlayList, white, Matrix2x3());
    submit(m_scratchClosing, m_closingList, white, Matrix2x3());
}

// Continues the surface beyond band 2 up to the drawn surface line with two rows of repeated
// pictures. The caller draws it only for a negative offset, where the tops named here are the
// upper edges on screen.
void WaterArea::drawPerspectiveStrips(const LayerView& view, double alpha, double offset)
{
    if (!hasKnownClimate() || !ImageMaps::hasInstance())
        return;
    const Matrix2x3& transform = view.getTransform();
    const double left = view.getWorldLeft();
    const double right = view.getWorldRight();
    struct Strip {
        bool far;
        double top;
        double bottom;
        double origin;
    };
    // The two rows overlap a little around 4 times the offset, so no seam shows. With an offset of
    // -15 the near one spans 60.9 to 45 above the resting surface and the far one 75 to 59.1. The
    // far one also drifts at half the speed, which adds depth.
    const Strip strips[] = {
        {false, m_restSurfaceY + 4.06 * offset, m_restSurfaceY + 3.0 * offset, 1.25 * offset - 0.1 * m_scrollA},
        {true, m_restSurfaceY + 5.0 * offset, m_restSurfaceY + 3.94 * offset, 2.5 * offset - 0.05 * m_scrollA},
    };
    for (const Strip& strip : strips) {
        const ImageMapCellRef* ref = ImageMaps::getInstance()->findCell(perspectiveCellName(m_climate, strip.far));
        ImageMap* map = ImageMapCellRef::selectCell(ref);
        KGraphic* picture = map ? map->getPicture() : nullptr;
        if (!picture)
            continue;
        const ImageMapCell& cell = map->getCell(ref->getCellIndex());
        const double width = cell.x2 - cell.x1;
        if (width <= 0.0)
            continue;
        // Steps back to the last picture edge at or before the view's left side. With origin 5,
        // width 100 and left 230 that is 205; a view reaching to 630 then takes 6 pictures, up to
        // 805.
        const double start = strip.origin + std::floor((left - strip.origin) / width) * width;
        const int tiles = floorToInt((right - left) / width + 2.0);
        picture->setBlitColor(1.0f, 1.0f, 1.0f, static_cast<float>(alpha));
        auto f = [](double value) { return static_cast<float>(value); };
        for (int i = 0; i < tiles; ++i) {
            const double x = start + width * i;
            const Vector2 a = transform.transform(Vector2(x, strip.top));
            const Vector2 b = transform.transform(Vector2(x + width, strip.top));
            const Vector2 c = transform.transform(Vector2(x + width, strip.bottom));
            const Vector2 d = transform.transform(Vector2(x, strip.bottom));
            // Through the window's world transform, which places this view in a split screen; the
            // blit colour carries the pass alpha.
            picture->blitMatrixQuad(f(cell.x1), f(cell.y1), f(cell.x2), f(cell.y2), 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                                    f(a.x), f(a.y), f(b.x), f(b.y), f(c.x), f(c.y), f(d.x), f(d.y), 0.0f, 0.0f, 0.0f,
                                    1.0f);
        }
        // The blit colour belongs to the shared picture, so it is reset for whoever draws with it
        // next.
        picture->resetBlitColor();
    }
}

void WaterArea::drawBackdrop(LayerView& view, double alpha, const LayerDrawState& transition)
{
    if (!m_backdrop)
        return;
    // An area without an owner has no clock to ask and shows its backdrop at once.
    if (m_backdropDelayed && m_owner && m_owner->getElapsedSubLevelTime() < kBackdropDelay)
        return;
    const Matrix2x3& transform = view.getTransform();
    bool below = false;
    const double offset = computeSurfaceOffset(transform, transition, below);
    const Vector2 centre = viewCentreOf(transform);
    // The screen row of the drawn surface line, which everything in the backdrop is measured from.
    const double y0 = transform.transform(Vector2(0.6 * centre.x, offsetToSurfaceY(offset))).y;
    const double s = transform.getScale();
    const double width = Options::getInstance()->getViewWidth();
    const double height = Options::getInstance()->getViewHeight();
    // From the top of the view down the order is mid, low, top. With scale 1, the surface line at
    // row 400, no backdrop offset and a height of 500, they are -100, 300 and 400: the plain sky
    // is then off the view and the first gradient is cut at row 0.
    const double top = s * m_backdropOffset + y0;
    const double mid = top - s * m_backdropHeight;
    const double low = top - 0.2 * s * m_backdropHeight;
    const ClimateColours& colours = coloursOf(m_climate);
    const Colour sky = packed(colours.backdropTop, alpha);
    const Colour middle = packed(colours.backdropMiddle, alpha);
    fillBand(width, height, 0.0, mid, sky, sky);
    fillBand(width, height, mid, low, sky, middle);
    // Runs two rows past the horizon so that no gap opens between it and what is drawn below.
    fillBand(width, height, low, top + 2.0, middle, packed(colours.backdropHorizon, alpha));
}

void WaterArea::middleColour(int climate, float colour[3])
{
    const Colour middle = packed(coloursOf(climate).middle, 1.0);
    colour[0] = middle.r;
    colour[1] = middle.g;
    colour[2] = middle.b;
}

void WaterArea::drawWaterBody(LayerView& view, double alpha, const LayerDrawState& transition)
{
    const Matrix2x3& transform = view.getTransform();
    // Must start false: an area without a perspective surface leaves the flag alone, and the
    // underside is then not drawn.
    bool below = false;
    const double offset = computeSurfaceOffset(transform, transition, below);
    const ClimateColours& colours = coloursOf(m_climate);
    if (m_depthGradient) {
        const Vector2 centre = viewCentreOf(transform);
        const double y0 = transform.transform(Vector2(0.6 * centre.x, offsetToSurfaceY(offset))).y;
        const double g = transform.getScale() * m_depthGradientHeight;
        // Shifts the gradient by at most one pixel, against the sign of the offset: an offset of
        // -15 gives 1, an offset of 0.4 gives -0.4.
        double m = -offset;
        if (offset > 0.0)
            clampDouble(m, -1.0, 0.0);
        else
            clampDouble(m, 0.0, 1.0);
        const Options* options = Options::getInstance();
        const double width = options->getViewWidth();
        const double height = options->getViewHeight();
        const Colour deep = packed(colours.deep, alpha);
        // Shallow to middle over the upper half of the depth and middle to deep over the lower,
        // then plain deep. With scale 1, the line at row 200, a depth of 400 and a shift of 1, the
        // edges are 201, 401 and 601. If the last edge is already below the view, fillBand cuts
        // the deep band to nothing.
        fillBand(width, height, y0 + m, y0 + g / 2.0 + m, packed(colours.shallow, alpha),
                 packed(colours.middle, alpha));
        fillBand(width, height, y0 + g / 2.0 + m, y0 + g + m, packed(colours.middle, alpha), deep);
        fillBand(width, height, y0 + g + m, height, deep, deep);
    }
    drawEffects(0, transform, alpha);
    KGraphic* white = m_texturesSet ? m_white : pictureOf(kWhitePicture);
    if (!below || !white)
        return;
    // Seen from below, the underside of the surface.
    const Colour shallow = packed(colours.shallow, alpha);
    // The margins carry the side edges of the quad beyond the view.
    const double left = view.getWorldLeft() - 60.0;
    const double right = view.getWorldRight() + 80.0;
    const double top = m_restSurfaceY + 3.0 * offset;
    const double bottom = m_restSurfaceY + 5.0 * offset;
    m_scratch.clear();
    // Strip order: both left corners, then both right ones. They are world coordinates, so this
    // submit gets the view transform.
    m_scratch.push_back(vertex(left, top, 0.0, 0.0, shallow.r, shallow.g, shallow.b, shallow.a));
    m_scratch.push_back(vertex(left, bottom, 0.0, 1.0, shallow.r, shallow.g, shallow.b, shallow.a));
    m_scratch.push_back(vertex(right, top, 1.0, 0.0, shallow.r, shallow.g, shallow.b, shallow.a));
    m_scratch.push_back(vertex(right, bottom, 1.0, 1.0, shallow.r, shallow.g, shallow.b, shallow.a));
    submit(m_scratch, m_quadList, white, transform);
}

// Works from far to near so that each nearer band lies over the farther one: perspective strips,
// band 2, the flat foam line on its far edge for areas without perspective, then bands 1 and 0.
// The near face behind the uprights comes last. The perspective strips do not depend on m_surface.
void WaterArea::drawSurfaceBack(LayerView& view, double alpha, const LayerDrawState& transition,
                                const std::vector<ScreenRect>& uprights)
{
    bool below = false;
    const double offset = computeSurfaceOffset(view.getTransform(), transition, below);
    if (m_surfacePerspective && offset < 0.0)
        drawPerspectiveStrips(view, alpha, offset);
    if (!m_surface || !hasKnownClimate())
        return;
    drawSurfaceBand(view, 2, alpha, transition);
    if (!m_surfacePerspective)
        drawFoamLine(view, alpha, true, transition);
    drawSurfaceBand(view, 1, alpha, transition);
    drawSurfaceBand(view, 0, alpha, transition);
    drawEffects(1, view.getTransform(), alpha);
    if (hasKnownClimate() && !uprights.empty())
        drawNearFace(view, alpha, transition, uprights, true);
}

// A slot may hold motes, rays, both or neither. slot indexes both arrays unchecked and must be 0
// to 2.
void WaterArea::drawEffects(int slot, const Matrix2x3& viewTransform, double alpha) const
{
    if (const MoteLayer* motes = m_moteLayers[slot].get())
        motes->draw(viewTransform, alpha);
    if (const LightRaySet* rays = m_lightRaySets[slot].get())
        rays->draw(viewTransform, alpha);
}

void WaterArea::drawParticles(LayerView& view, double alpha)
{
    // The engine pointers are used unchecked below; they are only there between acquireEngines and
    // releaseEngines.
    if (!m_enginesAcquired)
        return;
    const Matrix2x3& transform = view.getTransform();
    m_bloodEngine->draw(transform, alpha);
    // The level can turn the air bubbles off; an area without an owner always draws them.
    if (!m_owner || m_owner->getDrawAirParticles())
        m_bubbleEngine->draw(transform, alpha);
    m_foamEngine->draw(transform, alpha);
    m_driftEngine->draw(view, alpha);
}

// Lays the near face down first, then the effects in front, the overlay and last the foam, so the
// foam line stays clear on the overlay's edge. An area of unknown climate gets only the effects
// and the overlay.
void WaterArea::drawSurfaceFront(LayerView& view, double alpha, const LayerDrawState& transition,
                                 const std::vector<ScreenRect>& uprights)
{
    if (!m_surface)
        return;
    if (hasKnownClimate())
        drawNearFace(view, alpha, transition, uprights, false);
    drawEffects(2, view.getTransform(), alpha);
    drawSurfaceOverlay(view, alpha, transition);
    if (hasKnownClimate())
        drawFoamLine(view, alpha, false, transition);
}
