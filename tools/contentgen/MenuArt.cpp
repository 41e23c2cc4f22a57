/*
 * Draws the menu art from code: sheet cells for buttons, icons, medals and stars, and three large
 * pages with their chunk lists. A picture is built from the back forward, so the order of the fill
 * and draw calls decides what covers what. A Shape gives a number for a point, negative inside the
 * figure, and a Paint gives the colour there; both use the pixel coordinates of their canvas, with
 * y growing downwards. Words pass through a FreeType coverage mask and are then laid on as
 * pictures of their own. Noise and bubbles use fixed seeds.
 */
#include "tools/contentgen/MenuArt.h"

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Palette.h"
#include "pzui/Path.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace contentgen {

namespace {

// The one font for all lettering here, opened by its full path, so it must be installed there on
// the machine that runs the tool.
const char* const kLetteringFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The wide menu pictures: the 1024-pixel layout frame sits in their middle.
const int kPageWidth = 1366;
const int kPageHeight = 768;
// 171 pixels: add it to a layout x to get the page x. Layout y needs no shift.
const int kLayoutInset = (1366 - 1024) / 2;
// The software renderer cannot draw one textured quad much larger than this.
const int kChunkSide = 512;

// The value is negative at every point and far from zero, so the whole canvas counts as deep
// inside and no edge appears at its border. Used to lay a paint over a full picture.
Shape everywhere()
{
    return [](double, double) { return -1.0e6; };
}

// Coverage of a line of text, in DejaVu Sans Bold at the given pixel size, with room around it.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<double> coverage;
    // Reads outside the mask count as empty, which lets grown and the shifted shadow in lettering
    // look past the border without checks of their own.
    double at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0.0;
        return coverage[static_cast<size_t>(y) * width + x];
    }
};

// Works in two passes with the same load flags: the first adds up the advances to size the mask,
// the second renders each glyph at the pen. If FreeType or the font does not open, the mask keeps
// width 0, which lettering tests for. An empty text still gives a mask of twice the pad in width.
TextMask rasteriseText(const std::string& text, int pixelSize, int pad)
{
    TextMask mask;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return mask;
    FT_Face face = nullptr;
    if (FT_New_Face(library, kLetteringFont, 0, &face) != 0) {
        std::fprintf(stderr, "contentgen: cannot read '%s' (install fonts-dejavu-core)\n", kLetteringFont);
        FT_Done_FreeType(library);
        return mask;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    // FreeType counts in 64ths of a pixel, so the shift by 6 gives whole pixels. The descender is
    // negative, and shifting before the sign change rounds the descent up: -672 is -10.5 pixels,
    // becomes -11 and gives 11 rows.
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    int advance = 0;
    for (const char c : text) {
        // The cast through unsigned char keeps bytes above 127 from turning into huge character
        // codes. Each byte is looked up as one character, so multi-byte UTF-8 text would not come
        // out as its letters.
        if (FT_Load_Char(face, static_cast<FT_ULong>(static_cast<unsigned char>(c)), FT_LOAD_NO_HINTING) == 0)
            advance += static_cast<int>(face->glyph->advance.x >> 6);
    }
    mask.width = advance + 2 * pad;
    mask.height = ascent + descent + 2 * pad;
    mask.coverage.assign(static_cast<size_t>(mask.width) * mask.height, 0.0);
    int penX = pad;
    for (const char c : text) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(static_cast<unsigned char>(c)),
                         FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = penX + glyph->bitmap_left + static_cast<int>(column);
                // bitmap_top counts upwards from the baseline to the glyph's first row, while mask
                // rows count downwards, hence the subtraction. With pad 7, ascent 38 and
                // bitmap_top 30, the glyph starts in row 15.
                const int y = pad + ascent - glyph->bitmap_top + static_cast<int>(row);
                // A glyph may reach left of its pen or beyond its advance. The pad normally takes
                // that up, and this check drops what still falls outside the mask.
                if (x < 0 || y < 0 || x >= mask.width || y >= mask.height)
                    continue;
                double& cell = mask.coverage[static_cast<size_t>(y) * mask.width + x];
                // Neighbouring glyphs can touch the same pixel, so coverage is added up and capped
                // at 1 instead of overwritten. Pitch, not width, leads from one bitmap row to the
                // next, as rows may carry padding bytes.
                cell = std::min(1.0, cell + bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column] / 255.0);
            }
        }
        penX += static_cast<int>(glyph->advance.x >> 6);
    }
    // The face belongs to the library, so it is released first.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return mask;
}

// The mask grown by a disc of that radius, for an outline around the letters.
TextMask grown(const TextMask& mask, double radius)
{
    TextMask result = mask;
    // A larger reach would add nothing, because the weight is already 0 at radius + 0.5. The work
    // per pixel grows with the square of the reach: the title's radius of 6 means 13 by 13
    // lookups.
    const int reach = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            double best = 0.0;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy));
                    // Full weight up to radius - 0.5, then a fall to 0 over one pixel, which gives
                    // the outline a soft edge. For radius 2.5, a letter pixel at distance 2 counts
                    // fully and one at distance 3 not at all.
                    const double weight = clamp01(radius + 0.5 - distance);
                    // Takes the strongest neighbour, not a sum, so inside a letter the value stays
                    // the letter's own coverage or more and never passes 1.
                    best = std::max(best, mask.at(x + dx, y + dy) * weight);
                }
            }
            result.coverage[static_cast<size_t>(y) * mask.width + x] = best;
        }
    }
    return result;
}

// Words with an outline and a soft drop shadow; the fill paint sees coordinates of the text picture.
Canvas lettering(const std::string& text, int pixelSize, const Paint& fill, const Rgba& edge, double edgeWidth)
{
    // Room for the outline plus 4 pixels for the shadow, which is shifted by up to 2 and then
    // blurred. An edge of 2.5 gives a pad of 7. The finished picture is larger than the words by
    // this pad on every side.
    const int pad = static_cast<int>(std::ceil(edgeWidth)) + 4;
    const TextMask mask = rasteriseText(text, pixelSize, pad);
    // Without a mask the caller gets an untouched canvas of 1 by 1 pixel, which can be placed like
    // any other picture, so the callers need no special case.
    Canvas canvas(std::max(1, mask.width), std::max(1, mask.height));
    if (mask.width == 0)
        return canvas;
    const TextMask outer = edgeWidth > 0.0 ? grown(mask, edgeWidth) : mask;
    Canvas shadow(mask.width, mask.height);
    // The shadow is cast by the outlined letters, one pixel to the right and two down: pixel (x,
    // y) looks back at (x - 1, y - 2).
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            shadow.blendPixel(x, y, withAlpha(palette::kAbyss, 0.55), outer.at(x - 1, y - 2));
    shadow.blur(2);
    canvas.draw(shadow, 0, 0);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            // The outline goes down across the whole grown mask, also beneath the letter, and the
            // fill then covers it. The half-transparent rim of a letter therefore blends into the
            // edge colour, not into the shadow.
            if (edgeWidth > 0.0)
                canvas.blendPixel(x, y, edge, outer.at(x, y));
            canvas.blendPixel(x, y, fill(x + 0.5, y + 0.5), mask.at(x, y));
        }
    }
    return canvas;
}

// Draws the picture centred on (cx, cy).
void drawCentred(Canvas& target, const Canvas& picture, double cx, double cy, double opacity = 1.0)
{
    // Rounds the top left corner to a whole pixel so that the picture is copied without
    // resampling. An odd size ends up half a pixel off centre: 101 wide around 100 would start at
    // 49.5 and starts at 50.
    target.draw(picture, static_cast<int>(std::lround(cx - picture.width() * 0.5)),
                static_cast<int>(std::lround(cy - picture.height() * 0.5)), opacity);
}

// A five-pointed star around (cx, cy).
Shape star(double cx, double cy, double outer, double inner)
{
    std::vector<double> points;
    for (int i = 0; i < 10; ++i) {
        // A quarter turn back puts the first point straight up, since y grows downwards. Even
        // steps lie on the outer radius and odd ones on the inner, and the list holds x and y in
        // turn, as polygon takes them.
        const double turns = i / 10.0 - 0.25;
        const double r = i % 2 == 0 ? outer : inner;
        points.push_back(cx + cosTurns(turns) * r);
        points.push_back(cy + sinTurns(turns) * r);
    }
    return polygon(points);
}

// A rounded, glossy button face: the colour's gradient, a light rim and a shine on the top half.
void buttonFace(Canvas& canvas, const Shape& face, double top, double bottom, const Rgba& light, const Rgba& dark)
{
    // The dark base reaches 3 pixels past the face, so callers must leave at least that much
    // margin around it.
    canvas.fill(inflate(face, 3.0), withAlpha(palette::kAbyss, 0.5));
    canvas.fill(face, verticalGradient(top, light, bottom, dark));
    canvas.fill(outline(inflate(face, -1.5), 2.5), withAlpha(palette::kFoam, 0.9));
    // The shine ends a little above the middle. For a face from 4 to 90 that is 4 + 86 * 0.48 =
    // 45.28; the half-plane below it is negative above that line, and intersect keeps only that
    // part of the face.
    const double middle = top + (bottom - top) * 0.48;
    canvas.fill(intersect(inflate(face, -5.0), [middle](double, double y) { return y - middle; }),
                verticalGradient(top, withAlpha(palette::kWhite, 0.45), middle, withAlpha(palette::kWhite, 0.08)));
}

// Runs from pearl at a quarter of the height to sand at four fifths. The height is that of the
// text picture with its pad, not of the letters, so callers pass about 1.2 times the pixel size
// plus 8.
Paint sandLetters(double height)
{
    return verticalGradient(height * 0.25, palette::kPearl, height * 0.8, palette::kSand);
}

// A main-menu button: a pill in sea colours with its words painted in.
Canvas menuButton(const std::string& words, int width, int height, int pixelSize, const Rgba& light, const Rgba& dark)
{
    Canvas canvas(width, height);
    // The radius is half the height of the face, which makes the ends full half circles: at height
    // 96 the face runs from 4 to 90, 86 high, with radius 43. The two extra pixels below leave the
    // dark base more room there.
    const Shape face = roundRect(4, 4, width - 4, height - 6, (height - 10) * 0.5);
    buttonFace(canvas, face, 4, height - 6, light, dark);
    const Canvas text = lettering(words, pixelSize, sandLetters(pixelSize * 1.2 + 8), palette::kDeep, 2.5);
    // (height - 2) / 2 is the middle of the face, not of the canvas: 47 for a face from 4 to 90.
    drawCentred(canvas, text, width * 0.5, (height - 2) * 0.5);
    return canvas;
}

// The round level button: a pearl in a shell-coloured ring.
Canvas levelButton(int size, bool open)
{
    Canvas canvas(size, size);
    const double c = size * 0.5;
    // Leaves room for the shadow, which is one pixel larger and 1.5 lower: at size 50 the radius
    // is 22 and the shadow ends at 25 + 1.5 + 23 = 49.5, just inside the cell.
    const double r = size * 0.44;
    const Rgba rim = open ? palette::kSandDark : hexColour(0x5A6B7A);
    const Rgba light = open ? palette::kSandLight : hexColour(0xC9D4DC);
    const Rgba dark = open ? palette::kSand : hexColour(0x8294A3);
    canvas.fill(circle(c, c + 1.5, r + 1.0), withAlpha(palette::kAbyss, 0.45));
    canvas.fill(circle(c, c, r), rim);
    // The ring is what this smaller disc leaves uncovered of the rim colour, a fifth of the
    // radius. The gradient's centre sits up and to the left, on the same side as the highlight
    // that follows.
    canvas.fill(circle(c, c, r * 0.8), radialGradient(c - r * 0.3, c - r * 0.3, r * 1.1, light, dark));
    canvas.fill(circle(c - r * 0.28, c - r * 0.3, r * 0.22), withAlpha(palette::kWhite, 0.55));
    canvas.fill(outline(circle(c, c, r), 1.2), withAlpha(palette::kAbyss, 0.6));
    return canvas;
}

// One drawing for all three medals, which differ only in their colours. The radii are fixed for
// the 30-pixel cell: the shadow ends at 15 + 1 + 13 = 29. The edge colour serves both the rim and
// the star.
Canvas medal(const Rgba& light, const Rgba& dark, const Rgba& edge)
{
    const int size = 30;
    Canvas canvas(size, size);
    const double c = size * 0.5;
    canvas.fill(circle(c, c + 1.0, 13.0), withAlpha(palette::kAbyss, 0.45));
    canvas.fill(circle(c, c, 12.5), edge);
    canvas.fill(circle(c, c, 10.5), radialGradient(c - 4, c - 4, 14, light, dark));
    canvas.fill(star(c, c + 0.5, 7.0, 3.0), withAlpha(edge, 0.85));
    canvas.fill(circle(c - 4, c - 5, 3.0), withAlpha(palette::kWhite, 0.5));
    return canvas;
}

// A round glow whose strength depends only on the distance from the centre, measured in half cell
// widths.
Canvas glowHalo(int size)
{
    Canvas canvas(size, size);
    const double c = size * 0.5;
    canvas.fill(everywhere(), [c](double x, double y) {
        const double r = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / c;
        // Full strength up to a quarter of the way out and 0 from the edge on. The corners lie
        // beyond 1 and stay empty as well, so no square border shows. Squaring makes the outer
        // part fade faster: 0.5 becomes 0.25.
        const double fall = 1.0 - smoothStep(0.25, 1.0, r);
        return withAlpha(hexColour(0xFFF6C8), fall * fall);
    });
    return canvas;
}

// A light, seamless water tile for the bonus page: every noise period divides its size.
Canvas bonusWaterTile(int size)
{
    Canvas canvas(size, size);
    canvas.fill(everywhere(), [size](double x, double y) {
        // The third argument is the number of noise cells across the tile: 4 and 8 at size 128.
        // Size must be a multiple of 32, or the division drops a remainder and opposite edges no
        // longer meet.
        const double broad = tiledNoise(x / 32.0, y / 32.0, size / 32, 1301);
        const double fine = tiledNoise(x / 16.0, y / 16.0, size / 16, 1302);
        const double difference = broad - fine;
        // Bright lines appear where the two noises are nearly equal. A difference of 0 gives 1,
        // one of 0.1 gives about 0.45 and one of 0.2 only about 0.04, which keeps the lines thin.
        const double caustic = detExp(-difference * difference * 80.0);
        Rgba water = mixColour(hexColour(0xBFE9EE), hexColour(0x8FD3DE), 0.3 + 0.5 * broad);
        return mixColour(water, palette::kWhite, 0.35 * caustic);
    });
    return canvas;
}

// Star above, word below, on one round face. The star's centre is 9 above the middle and its upper
// tip is at 42 - 9 - 17 = 16, which is where its gradient starts.
Canvas bonusButton()
{
    const int size = 84;
    Canvas canvas(size, size);
    const double c = size * 0.5;
    const Shape face = circle(c, c, 38.0);
    buttonFace(canvas, face, c - 38, c + 38, palette::kAqua, palette::kSea);
    canvas.fill(star(c, c - 9, 17.0, 7.5), verticalGradient(c - 26, palette::kPearl, c + 4, palette::kSand));
    canvas.fill(outline(star(c, c - 9, 17.0, 7.5), 1.5), palette::kSandDark);
    const Canvas words = lettering("BONUS", 15, sandLetters(26), palette::kDeep, 2.0);
    drawCentred(canvas, words, c, c + 18);
    return canvas;
}

// A round arrow button; the arrow points to the given quarter turn (0 right, 0.25 down).
Canvas arrowButton(double turns, bool toEnd)
{
    const int size = 48;
    Canvas canvas(size, size);
    const double c = size * 0.5;
    buttonFace(canvas, circle(c, c, 21.0), c - 21, c + 21, palette::kAqua, palette::kSea);
    // Turns arrow coordinates into canvas pixels: along runs in the pointing direction, across at
    // right angles to it. At a quarter turn, (10, 0) becomes (c, c + 10), so the arrow points
    // down. All five buttons share the points below.
    auto at = [&](double along, double across) {
        const double ax = cosTurns(turns), ay = sinTurns(turns);
        return std::pair<double, double>(c + ax * along - ay * across, c + ay * along + ax * across);
    };
    const auto tip = at(10.0, 0.0), left = at(-5.0, -10.0), right = at(-5.0, 10.0);
    Shape arrow = polygon({tip.first, tip.second, left.first, left.second, right.first, right.second});
    // The shaft starts inside the head and runs out behind it, so that unite joins them without a
    // gap.
    const auto tailA = at(-2.0, 0.0), tailB = at(-11.0, 0.0);
    arrow = unite(arrow, capsule(tailA.first, tailA.second, tailB.first, tailB.second, 3.5));
    // The arrow steps back 2 pixels, which puts its tip at 8, to make room for the end bar at 13.
    // The bar's corners lie about 16.4 from the centre, or 18.6 with their thickness, still inside
    // the face of radius 21.
    if (toEnd) {
        const auto barA = at(13.0, -10.0), barB = at(13.0, 10.0);
        arrow = unite(translate(arrow, -cosTurns(turns) * 2.0, -sinTurns(turns) * 2.0),
                      capsule(barA.first, barA.second, barB.first, barB.second, 2.2));
    }
    // The dark rim is the same figure grown by 1.5, so it must go down before the light one.
    canvas.fill(inflate(arrow, 1.5), palette::kDeep);
    canvas.fill(arrow, palette::kPearl);
    return canvas;
}

// A full star is solid with a dark rim; an empty one is a faint fill with a light outline, drawn
// to the same points so that the two can swap places.
Canvas starCell(int size, bool full)
{
    Canvas canvas(size, size);
    const double c = size * 0.5;
    // A small star keeps its rim inside the cell.
    const double rim = size < 16 ? 0.8 : 1.5;
    // At size 12 this gives 6 - 0.8 - 0.3 = 4.9, so star and rim fit in the cell. The factor 0.435
    // for the inner radius keeps the proportions of the larger star, 0.2 / 0.46.
    const double outer = size < 16 ? c - rim - 0.3 : size * 0.46;
    const double inner = size < 16 ? outer * 0.435 : size * 0.2;
    // The centre sits slightly low because a star with one point up reaches less far down than up:
    // its lower points end at about 0.81 of the outer radius.
    const Shape shape = star(c, c + size * 0.03, outer, inner);
    if (full) {
        canvas.fill(inflate(shape, rim), palette::kSandDark);
        canvas.fill(shape, verticalGradient(c - outer, palette::kPearl, c + outer, palette::kSand));
    } else {
        canvas.fill(shape, withAlpha(palette::kDeep, 0.45));
        canvas.fill(outline(shape, size * 0.06), withAlpha(palette::kFoam, 0.85));
    }
    return canvas;
}

// A head and shoulders on the same round face as the arrow buttons, in a smaller size.
Canvas changePlayerIcon()
{
    const int size = 40;
    Canvas canvas(size, size);
    const double c = size * 0.5;
    buttonFace(canvas, circle(c, c, 17.0), c - 17, c + 17, palette::kAqua, palette::kSea);
    const Shape head = circle(c, c - 5.0, 5.0);
    // The shoulders are the top of a circle, cut off level at c + 11: with c = 20, the circle
    // starts at y 22 and the cut is at 31. The head ends at 20, so a narrow gap stays between
    // them.
    const Shape body = intersect(circle(c, c + 12.0, 10.0), [c](double, double y) { return y - (c + 11.0); });
    canvas.fill(inflate(unite(head, body), 1.2), palette::kDeep);
    canvas.fill(unite(head, body), palette::kPearl);
    return canvas;
}

// Light, so the colour the gallery tints it with shows clean; the dark rim keeps it readable.
Canvas questionMark()
{
    const Canvas mark = lettering("?", 52, verticalGradient(10, palette::kWhite, 60, hexColour(0xD8E4E8)),
                                  hexColour(0x2E3E48), 3.0);
    Canvas canvas(64, 64);
    drawCentred(canvas, mark, 32, 32);
    return canvas;
}

// Both the fill and the frame are partly transparent, so what lies behind the box shows through.
Canvas entityBackRect()
{
    const int size = 128;
    Canvas canvas(size, size);
    const Shape box = roundRect(3, 3, size - 3, size - 3, 14);
    canvas.fill(box, radialGradient(size * 0.5, size * 0.4, size * 0.75, withAlpha(palette::kSea, 0.55),
                                    withAlpha(palette::kDeep, 0.75)));
    canvas.fill(outline(inflate(box, -1.0), 2.0), withAlpha(palette::kFoam, 0.7));
    return canvas;
}

// The calm deep water behind the menus: a gradient from the lit surface into the dark.
void seaBackdrop(Canvas& canvas)
{
    canvas.fill(everywhere(), verticalGradient(0, hexColour(0x2A8FA8), kPageHeight, palette::kAbyss));
    // Seven slanting shafts of light. Position, width and lean come from remainders of i, which
    // looks irregular yet needs no random numbers: (i * 3) % 4 runs 0, 3, 2, 1, 0, 3, 2, so the
    // spread lies between 40 and 94.
    for (int i = 0; i < 7; ++i) {
        const double x = 180.0 + i * 170.0 + 40.0 * sinTurns(i * 0.37);
        const double spread = 40.0 + 18.0 * ((i * 3) % 4);
        const double lean = 0.28 + 0.06 * ((i * 5) % 3);
        canvas.fill(everywhere(), [x, spread, lean](double px, double py) {
            // The middle of the shaft moves right by lean for every pixel down, and the divisor
            // below widens the shaft on the way.
            const double centre = x + (py - 0.0) * lean;
            const double u = (px - centre) / (spread + py * 0.15);
            // Fades from full at the surface to nothing at 768 * 0.85, about y 653, so the shafts
            // end above the dunes.
            const double along = 1.0 - smoothStep(0.0, kPageHeight * 0.85, py);
            return withAlpha(palette::kFoam, 0.09 * detExp(-u * u * 2.5) * along);
        });
    }
}

// Scatters count bubbles over the given box. The box bounds their centres only, so a rim may reach
// up to about 7 pixels past it.
void bubbles(Canvas& canvas, uint32_t seed, int count, double x0, double x1, double y0, double y1)
{
    Lcg random(seed);
    for (int i = 0; i < count; ++i) {
        // Three draws per bubble in a fixed order: separate declarators are evaluated left to
        // right, unlike the arguments of a call. An extra draw here would move every later bubble
        // of the same seed.
        const double x = random.range(x0, x1), y = random.range(y0, y1), r = random.range(2.0, 7.0);
        canvas.fill(outline(circle(x, y, r), 1.4), withAlpha(palette::kFoam, 0.45));
        canvas.fill(circle(x - r * 0.35, y - r * 0.35, r * 0.3), withAlpha(palette::kWhite, 0.5));
    }
}

// A far-off fish shape, facing left or right.
Shape fishShape(double x, double y, double length, bool right)
{
    const double s = right ? 1.0 : -1.0;
    const Shape body = [x, y, length](double px, double py) {
        const double dx = (px - x) / (length * 0.5), dy = (py - y) / (length * 0.22);
        // The root is a ratio, 1 on the rim of the ellipse. Multiplying by a fifth of the length,
        // close to the half height of 0.22, brings it back to roughly pixels, which the soft edge
        // of a fill relies on.
        return (std::sqrt(dx * dx + dy * dy) - 1.0) * length * 0.2;
    };
    // The tail starts at 0.45 of the length behind the centre while the body reaches 0.5, so they
    // overlap. Its fourth point, at 0.24 instead of 0.3, makes the notch.
    const double tailX = x - s * length * 0.45;
    const Shape tail = polygon({tailX, y, tailX - s * length * 0.3, y - length * 0.2, tailX - s * length * 0.24, y,
                                tailX - s * length * 0.3, y + length * 0.2});
    return unite(body, tail);
}

// The seabed: sand dunes with dark rocks and weed at both sides, clear of the buttons.
void seabed(Canvas& canvas)
{
    // top - y is negative below the crest line, so the sand fills everything down to the page's
    // edge. The two waves move the crest between 673 and 727.
    const Shape dunes = [](double x, double y) {
        const double top = 700.0 + 18.0 * sinTurns(x / 900.0) + 9.0 * sinTurns(x / 310.0 + 0.2);
        return top - y;
    };
    canvas.fill(dunes, verticalGradient(690, hexColour(0x3E6E73), kPageHeight, hexColour(0x14303F)));
    // The second side is the mirror image in position: base moves to the right edge and s turns
    // the offsets inwards.
    for (int side = 0; side < 2; ++side) {
        const double base = side == 0 ? 0.0 : kPageWidth;
        const double s = side == 0 ? 1.0 : -1.0;
        const Shape rocks = unite(unite(circle(base + s * 60, 770, 150), circle(base + s * 210, 790, 95)),
                                  circle(base + s * 20, 600, 90));
        canvas.fill(rocks, verticalGradient(480, hexColour(0x1C4656), kPageHeight, hexColour(0x0A1C2A)));
        for (int i = 0; i < 6; ++i) {
            const double x = base + s * (40.0 + i * 38.0);
            // The heights go 170, 230, 290 and again from the start. With the roots at y 728, the
            // tallest tips reach 438.
            const double height = 170.0 + 60.0 * ((i * 7) % 3);
            std::vector<double> blade;
            // Goes up the left edge and back down the right one, so the points form one closed
            // outline. The width tapers from 10 at the root to 0 at the tip; both loops must use
            // the same sway or the blade would change its width.
            for (int k = 0; k <= 10; ++k) {
                const double t = k / 10.0;
                blade.push_back(x + 16.0 * sinTurns(t * 1.2 + i * 0.3) - 5.0 * (1.0 - t));
                blade.push_back(kPageHeight - 40.0 - t * height);
            }
            for (int k = 10; k >= 0; --k) {
                const double t = k / 10.0;
                blade.push_back(x + 16.0 * sinTurns(t * 1.2 + i * 0.3) + 5.0 * (1.0 - t));
                blade.push_back(kPageHeight - 40.0 - t * height);
            }
            canvas.fill(polygon(blade), withAlpha(hexColour(0x1F6B5A), 0.85));
        }
    }
}

// Builds the page in depth order: water, fish, bubbles, seabed, then title and welcome band, which
// therefore stay clear of any scenery.
Canvas mainPage()
{
    Canvas canvas(kPageWidth, kPageHeight);
    seaBackdrop(canvas);
    const Rgba shadowFish = withAlpha(hexColour(0x0B3550), 0.55);
    canvas.fill(fishShape(250, 330, 90, true), shadowFish);
    canvas.fill(fishShape(1130, 420, 140, false), shadowFish);
    canvas.fill(fishShape(1040, 470, 60, false), shadowFish);
    canvas.fill(fishShape(330, 470, 50, true), shadowFish);
    bubbles(canvas, 1401, 26, 120, 1240, 250, 620);
    seabed(canvas);

    // The title, with a glow behind it.
    const double titleY = 170.0;
    // Blurred on a strip of its own, so that the sea behind stays sharp. The strip is 320 high and
    // drawn 160 above titleY, which puts its middle on the title.
    Canvas glow(kPageWidth, 320);
    glow.fill(roundRect(383, 70, 983, 250, 90), withAlpha(palette::kFoam, 0.35));
    glow.blur(30);
    canvas.draw(glow, 0, static_cast<int>(titleY) - 160);
    const Canvas title = lettering("ZOLVANE", 150, sandLetters(190), palette::kDeep, 6.0);
    drawCentred(canvas, title, kPageWidth * 0.5, titleY);
    const Canvas subtitle = lettering("eat, grow and rule the sea", 30, solid(palette::kFoam), palette::kDeep, 2.5);
    drawCentred(canvas, subtitle, kPageWidth * 0.5, titleY + 110);

    // A calm band behind the white welcome line (the layout's box at x 346..692, y 638..662).
    const double bandLeft = kLayoutInset + 330.0, bandRight = kLayoutInset + 716.0;
    // The strip lands at y 608, so the box from 26 to 72 becomes 634 to 680 on the page, a little
    // larger than the text. The space around it takes up the blur.
    Canvas band(kPageWidth, 120);
    band.fill(roundRect(bandLeft, 26, bandRight, 72, 22), withAlpha(palette::kAbyss, 0.6));
    band.blur(6);
    canvas.draw(band, 0, 608);
    return canvas;
}

// The regular trail of the level select, in page pixels: the same spline, shifted into the
// middle of the wide picture.
std::vector<std::pair<double, double>> regularTrail()
{
    struct Row {
        double x, y, inX, inY, outX, outY;
    };
    // In each row the in and out handles are exact opposites, so the trail passes its point
    // without a corner. Changing one handle means changing the other with it.
    static const Row kRows[] = {
        {123.20, 44.12, 48.82, -9.80, -48.82, 9.80},       {46.54, 196.77, -12.87, -57.82, 12.87, 57.82},
        {189.01, 311.62, -88.30, -1.56, 88.30, 1.56},      {415.22, 192.48, -64.39, 65.74, 64.39, -65.74},
        {678.96, 36.41, -109.17, 13.75, 109.17, -13.75},   {964.79, 126.10, -40.23, -74.68, 40.23, 74.68},
        {946.14, 342.57, 34.23, -32.86, -34.23, 32.86},    {807.34, 393.47, 57.22, -7.07, -57.22, 7.07},
        {628.59, 373.44, 38.24, 10.28, -38.24, -10.28},    {435.21, 336.04, 75.93, -2.77, -75.93, 2.77},
        {139.45, 412.24, 73.43, -50.19, -73.43, 50.19},    {73.84, 632.69, -46.90, -73.75, 46.90, 73.75},
        {337.36, 708.70, -65.70, 1.16, 65.70, -1.16},      {543.67, 645.50, -55.13, 32.47, 55.13, -32.47},
        {822.65, 483.93, -88.96, 10.50, 88.96, -10.50},    {967.97, 535.07, -15.84, -27.89, 15.84, 27.89},
    };
    PZUI::Path path;
    for (const Row& row : kRows) {
        PZUI::SplinePoint point;
        point.pos = Vector2(row.x, row.y);
        point.coefIn = Vector2(row.inX, row.inY);
        point.coefOut = Vector2(row.outX, row.outY);
        path.addPoint(point);
    }
    // Called once all points are in and before the first position is asked for; the sampling below
    // depends on this order.
    path.segmentPath();
    std::vector<std::pair<double, double>> points;
    // 401 samples make 400 straight pieces. Only x is shifted: a point at 123.20 in the layout
    // lies at 294.20 on the page.
    for (int i = 0; i <= 400; ++i) {
        const Vector2 p = path.getPositionAt(i / 400.0);
        points.emplace_back(p.x + kLayoutInset, p.y);
    }
    return points;
}

// Distance from a point to a polyline.
double distanceToLine(const std::vector<std::pair<double, double>>& line, double x, double y)
{
    // Squared distances are compared and the root is taken once at the end. A line with fewer than
    // two points has no piece to measure and comes out as about 31623, far from everything.
    double best = 1.0e9;
    for (size_t i = 1; i < line.size(); ++i) {
        const double ax = line[i - 1].first, ay = line[i - 1].second;
        const double bx = line[i].first, by = line[i].second;
        const double dx = bx - ax, dy = by - ay;
        const double length = dx * dx + dy * dy;
        // t is the nearest place along the piece, held between its two ends. Here length is the
        // squared length; two equal neighbours make it 0, and t = 0 then measures to that point
        // without dividing.
        const double t = length > 0.0 ? clamp01(((x - ax) * dx + (y - ay) * dy) / length) : 0.0;
        const double ex = ax + dx * t - x, ey = ay + dy * t - y;
        best = std::min(best, ex * ex + ey * ey);
    }
    return std::sqrt(best);
}

// A circle with a wavy shore; the seed shifts the waves, so each island gets its own outline.
Shape island(double cx, double cy, double r, uint32_t seed)
{
    return [=](double x, double y) {
        const double turns = detAtan2(y - cy, x - cx) / (2.0 * kPi);
        // The factors 3 and 7 must be whole numbers: the angle jumps from half a turn to minus
        // half a turn on the left side, and only whole waves meet there. The shore stays within 22
        // percent of r, so 46.8 to 73.2 for r = 60.
        const double wobble = 0.14 * sinTurns(turns * 3.0 + seed * 0.13) + 0.08 * sinTurns(turns * 7.0 + seed * 0.29);
        const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        return d - r * (1.0 + wobble);
    };
}

// A compass rose.
void compass(Canvas& canvas, double cx, double cy, double r)
{
    const Rgba ink = hexColour(0x35566B);
    canvas.fill(outline(circle(cx, cy, r), 2.0), withAlpha(ink, 0.7));
    canvas.fill(outline(circle(cx, cy, r * 0.8), 1.0), withAlpha(ink, 0.5));
    // Each of the four points is two triangles, one in ink and one in coral, that meet along the
    // middle line. Their shoulders lie an eighth of a turn to either side, so neighbouring points
    // share a shoulder and leave no gap.
    for (int i = 0; i < 4; ++i) {
        const double t = i * 0.25;
        const double tx = cx + cosTurns(t) * r * 1.05, ty = cy + sinTurns(t) * r * 1.05;
        const double lx = cx + cosTurns(t + 0.125) * r * 0.2, ly = cy + sinTurns(t + 0.125) * r * 0.2;
        const double rx = cx + cosTurns(t - 0.125) * r * 0.2, ry = cy + sinTurns(t - 0.125) * r * 0.2;
        canvas.fill(polygon({tx, ty, lx, ly, cx, cy}), withAlpha(ink, 0.85));
        canvas.fill(polygon({tx, ty, rx, ry, cx, cy}), withAlpha(palette::kCoral, 0.75));
    }
    const Canvas north = lettering("N", 20, solid(ink), palette::kPearl, 1.5);
    drawCentred(canvas, north, cx, cy - r * 1.3);
}

// Lays paper, sea wash, grid, islands, route, compass and title over one another, in this order.
// The trail is sampled once and used both to keep islands off the route and to paint it.
Canvas levelPage()
{
    Canvas canvas(kPageWidth, kPageHeight);
    const std::vector<std::pair<double, double>> trail = regularTrail();
    // Paper with darker, worn edges.
    canvas.fill(everywhere(), [](double x, double y) {
        // u and v run from -1 to 1 across the page. The middle of the right side gives about 0.89,
        // partly worn, and a corner about 1.34, past 1.15 and so at the full 0.7.
        const double u = (x - kPageWidth * 0.5) / (kPageWidth * 0.5), v = (y - kPageHeight * 0.5) / (kPageHeight * 0.5);
        const double edge = smoothStep(0.55, 1.15, std::sqrt(u * u * 0.8 + v * v));
        const double grain = 0.5 * tiledNoise(x / 64.0, y / 64.0, 64, 1501);
        return mixColour(mixColour(hexColour(0xF3E7C6), hexColour(0xE5D3A6), grain), hexColour(0xB38B55), 0.7 * edge);
    });
    // The sea wash, darker away from the islands' shores.
    const Shape sea = [](double, double) { return -1.0e6; };
    canvas.fill(sea, [](double x, double y) {
        const double n = tiledNoise(x / 128.0, y / 128.0, 32, 1502);
        return withAlpha(hexColour(0x7FB9C9), 0.38 + 0.12 * n);
    });
    // Grid lines of the chart.
    const Rgba ink = hexColour(0x35566B);
    for (int i = 1; i < 11; ++i)
        canvas.fill(capsule(i * 124.0, 0, i * 124.0, kPageHeight, 0.6), withAlpha(ink, 0.25));
    for (int i = 1; i < 7; ++i)
        canvas.fill(capsule(0, i * 110.0, kPageWidth, i * 110.0, 0.6), withAlpha(ink, 0.25));
    // Islands where the trail does not pass.
    struct Isle {
        double x, y, r;
    };
    const Isle isles[] = {{420, 70, 46}, {720, 250, 60}, {1290, 130, 70}, {1290, 580, 46}, {470, 520, 46},
                          {930, 610, 30}, {60, 420, 44}, {1010, 260, 34}, {1300, 420, 40}};
    uint32_t seed = 1;
    for (const Isle& isle : isles) {
        // The seed moves on before the test below, so an island that is left out does not change
        // the shape of those after it.
        const Shape land = island(isle.x, isle.y, isle.r, seed++);
        // Keeps land, shallows and route apart. For r = 60 the limit is 118, while the shore
        // reaches at most 73.2, the shallows 10 more and the route's rim 17 from its own side.
        if (distanceToLine(trail, isle.x, isle.y) < isle.r * 1.3 + 40.0)
            continue;
        canvas.fill(inflate(land, 10.0), withAlpha(hexColour(0xA6D8DE), 0.6));
        canvas.fill(land, radialGradient(isle.x - isle.r * 0.2, isle.y - isle.r * 0.2, isle.r * 1.2,
                                         hexColour(0x9CB86A), hexColour(0xD9C08A)));
        canvas.fill(outline(land, 2.0), withAlpha(hexColour(0x6B5A3A), 0.8));
    }
    // The painted route: a light channel with a dashed rim, under the trail the game draws.
    std::vector<float> away(static_cast<size_t>(kPageWidth) * kPageHeight);
    // Measures the distance to the 400 pieces once per pixel, at its centre, and stores it. The
    // channel and the rim both read this table instead of walking the trail again.
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            away[static_cast<size_t>(y) * kPageWidth + x] = static_cast<float>(distanceToLine(trail, x + 0.5, y + 0.5));
    const auto distance = [&away](double x, double y) {
        // Clamped so that a sample on or past the border reads the nearest pixel and stays inside
        // the table.
        const int column = std::clamp(static_cast<int>(x), 0, kPageWidth - 1);
        const int row = std::clamp(static_cast<int>(y), 0, kPageHeight - 1);
        return static_cast<double>(away[static_cast<size_t>(row) * kPageWidth + column]);
    };
    canvas.fill([&distance](double x, double y) { return distance(x, y) - 15.0; },
                withAlpha(hexColour(0xE8F6F4), 0.55));
    // Taking the absolute value around 16 leaves a ring 2 pixels wide, from 15 to 17, along the
    // edge of the channel that ends at 15.
    canvas.fill([&distance](double x, double y) { return std::fabs(distance(x, y) - 16.0) - 1.0; },
                [](double x, double y) {
                    // The dashes follow x + y and repeat every 14 units of it. Below 0.3 the
                    // colour is fully transparent, which makes the gaps.
                    const double dash = 0.5 + 0.5 * sinTurns((x + y) / 14.0);
                    return withAlpha(hexColour(0x8A6A3A), 0.6 * smoothStep(0.3, 0.6, dash));
                });
    compass(canvas, 90, 680, 44);
    // A cartouche low on the right, inside the middle 1024 columns that every screen shows (on a
    // 4:3 screen just above the Back button): along the top the trail leaves no room for it there.
    const Canvas title = lettering("SEA CHART", 34, solid(hexColour(0x35566B)), palette::kPearl, 2.0);
    // Fixes the right edge of the words at 1366 - 171 - 14 = 1181 and works back by half their
    // width, so a longer title grows to the left.
    drawCentred(canvas, title, kPageWidth - kLayoutInset - 14 - title.width() * 0.5, 640);
    return canvas;
}

// An opaque 800 by 600 picture: the emblem is centred at y 240, with the two lines of words below
// it.
Canvas logo()
{
    const int width = 800, height = 600;
    Canvas canvas(width, height);
    canvas.fill(everywhere(), verticalGradient(0, hexColour(0x0F4C66), height, palette::kAbyss));
    const double cx = width * 0.5, cy = 240;
    // The emblem: a round porthole with a fish swimming through it.
    canvas.fill(circle(cx, cy, 130), radialGradient(cx, cy - 40, 160, palette::kTeal, palette::kDeep));
    canvas.fill(outline(circle(cx, cy, 130), 12), palette::kSand);
    canvas.fill(outline(circle(cx, cy, 112), 2), withAlpha(palette::kFoam, 0.6));
    canvas.fill(fishShape(cx + 10, cy + 10, 170, true), palette::kPearl);
    // The eye sits 55 right of the middle, near the nose of the fish, which faces right and ends
    // at cx + 95.
    canvas.fill(circle(cx + 55, cy - 2, 8), palette::kDeep);
    bubbles(canvas, 1601, 8, cx - 100, cx + 100, cy - 110, cy - 40);
    const Canvas name = lettering("ZOLVANE", 84, sandLetters(110), palette::kDeep, 4.0);
    drawCentred(canvas, name, cx, 460);
    const Canvas line = lettering("a free underwater game", 24, solid(palette::kFoam), palette::kDeep, 1.5);
    drawCentred(canvas, line, cx, 530);
    return canvas;
}

// Writes the picture and its chunk list, chunks no larger than kChunkSide a side.
bool writeChunked(Output& output, const std::string& name, const Canvas& picture)
{
    const std::string file = name + ".png";
    std::string list = "<picture width=\"" + std::to_string(picture.width()) + "\" height=\"" +
                       std::to_string(picture.height()) + "\">\n  <file name=\"" + file + "\">\n";
    // The last chunk of a row or column is cut to what is left: 1366 by 768 gives columns of 512,
    // 512 and 342 and rows of 512 and 256, six chunks. Source and target positions are equal, so
    // the chunks join into the same picture.
    for (int y = 0; y < picture.height(); y += kChunkSide) {
        for (int x = 0; x < picture.width(); x += kChunkSide) {
            const int x2 = std::min(picture.width(), x + kChunkSide);
            const int y2 = std::min(picture.height(), y + kChunkSide);
            list += "    <chunk srcX1=\"" + std::to_string(x) + "\" srcY1=\"" + std::to_string(y) + "\" srcX2=\"" +
                    std::to_string(x2) + "\" srcY2=\"" + std::to_string(y2) + "\" dstX=\"" + std::to_string(x) +
                    "\" dstY=\"" + std::to_string(y) + "\"/>\n";
        }
    }
    list += "  </file>\n</picture>\n";
    // The list is written only after the picture itself has been written; a failure of either
    // gives false.
    return output.writeFile(std::string(Output::kGraphics) + file, picture.toPng()) &&
           output.writeFile(std::string(Output::kGraphics) + name + ".xml", list);
}

} // namespace

// Appends to the caller's list and leaves what is already in it. Each cell is drawn at its final
// size: the names ending in _800 are drawn anew at 40 pixels, not scaled down from 50.
void drawMenuCells(std::vector<SheetCell>& cells)
{
    const Rgba light = palette::kAqua, dark = palette::kSea;
    cells.push_back({"playbutton", menuButton("PLAY", 200, 96, 40, light, dark)});
    cells.push_back({"2playerbutton", menuButton("2 PLAYERS", 200, 96, 27, light, dark)});
    cells.push_back({"moregamesbutton", menuButton("MORE GAMES", 200, 96, 24, light, dark)});
    cells.push_back({"optionsbutton", menuButton("OPTIONS", 200, 96, 32, light, dark)});
    cells.push_back({"exitbutton", menuButton("EXIT", 170, 84, 34, hexColour(0xF29A7E), hexColour(0xA8473A))});
    cells.push_back({"changeplayericon", changePlayerIcon()});
    cells.push_back({"levelbutton", levelButton(50, true)});
    cells.push_back({"levelbutton_disabled", levelButton(50, false)});
    cells.push_back({"levelbutton_800", levelButton(40, true)});
    cells.push_back({"levelbutton_disabled_800", levelButton(40, false)});
    cells.push_back({"bonuslevelsbutton", bonusButton()});
    cells.push_back({"medalgold", medal(hexColour(0xFFF0A0), hexColour(0xE0A820), hexColour(0x8A5A10))});
    cells.push_back({"medalsilver", medal(hexColour(0xFFFFFF), hexColour(0xA8B4C0), hexColour(0x56606C))});
    cells.push_back({"medalbronze", medal(hexColour(0xF4C48E), hexColour(0xB06A30), hexColour(0x6A3A16))});
    cells.push_back({"vqguiibuttonglow", glowHalo(128)});
    cells.push_back({"bonus_water_tile", bonusWaterTile(128)});
    cells.push_back({"startiny", starCell(12, true)});
    cells.push_back({"starempty", starCell(40, false)});
    cells.push_back({"starfull", starCell(40, true)});
    cells.push_back({"entitybackrect", entityBackRect()});
    cells.push_back({"questionmark", questionMark()});
    // The number is the direction in turns, clockwise on the screen because y grows downwards: 0.5
    // left, 0.75 up.
    cells.push_back({"arrow_button_left", arrowButton(0.5, false)});
    cells.push_back({"arrow_button_right", arrowButton(0.0, false)});
    cells.push_back({"arrow_button_up", arrowButton(0.75, false)});
    cells.push_back({"arrow_button_down", arrowButton(0.25, false)});
    cells.push_back({"arrow_button_top", arrowButton(0.75, true)});
}

// Draws and writes one page after another and stops at the first failure: later pages are then not
// even drawn, and files already written stay.
bool writeMenuPictures(Output& output)
{
    return writeChunked(output, "main_page_wide", mainPage()) && writeChunked(output, "level_page_wide", levelPage()) &&
           writeChunked(output, "brivologo", logo());
}

} // namespace contentgen
