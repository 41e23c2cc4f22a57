#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/ContentGenerator.h"
#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Palette.h"
#include "tools/contentgen/Sheets.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace contentgen {

namespace {

using namespace palette;

using CellList = std::vector<SheetCell>;

void add(CellList& cells, const std::string& name, const Canvas& art) { cells.push_back({name, art}); }

// Three colour stops over a vertical span.
Paint threeStops(double y0, const Rgba& top, double y1, const Rgba& middle, double y2, const Rgba& bottom)
{
    return [=](double, double y) {
        return y < y1 ? mixColour(top, middle, (y - y0) / (y1 - y0)) : mixColour(middle, bottom, (y - y1) / (y2 - y1));
    };
}

// A picture with a soft shadow of itself below it.
Canvas withShadow(const Canvas& art, int dx, int dy, int blurRadius, double opacity)
{
    Canvas result(art.width(), art.height());
    result.draw(art.silhouette(kAbyss, blurRadius), dx, dy, opacity);
    result.draw(art, 0, 0);
    return result;
}

// Cuts a picture drawn as one strip into left cap, tiled middle and right cap.
void addStrip(CellList& cells, const std::string& left, const std::string& middle, const std::string& right,
              const Canvas& strip, int leftWidth, int middleWidth)
{
    const int rightWidth = strip.width() - leftWidth - middleWidth;
    add(cells, left, strip.crop(0, 0, leftWidth, strip.height()));
    add(cells, middle, strip.crop(leftWidth, 0, middleWidth, strip.height()));
    add(cells, right, strip.crop(leftWidth + middleWidth, 0, rightWidth, strip.height()));
}

// A white pointer with a dark rim reads on every background, light or deep.
Canvas drawPointer(const Shape& shape, int size)
{
    Canvas art(size, size);
    art.fill(inflate(shape, 1.4), kAbyss);
    art.fill(shape, verticalGradient(2, kWhite, size - 4, kFoam));
    return withShadow(art, 1, 2, 1, 0.45);
}

void drawCursors(CellList& cells)
{
    // The arrow's tip and the hand's fingertip sit on the hot spots the game uses, (2, 2) and (15, 3).
    const Shape arrow = polygon({2.2, 2.2, 2.2, 24.5, 7.6, 19.6, 11.4, 28.4, 15.2, 26.8, 11.6, 18.4, 18.8, 18.4});
    add(cells, "gui_arrow_cursor", drawPointer(arrow, 32));

    // A gloved hand: each part gets its own dark rim, back to front, so the fingers stay apart.
    const Shape palm = roundRect(10.5, 15.5, 29.0, 29.5, 5.0);
    const Shape parts[] = {
        palm,
        capsule(27.6, 17.0, 27.6, 20.5, 1.9),
        capsule(24.3, 14.6, 24.3, 19.5, 2.2),
        capsule(20.4, 12.6, 20.4, 18.5, 2.4),
        capsule(15.5, 5.6, 15.5, 18.0, 2.6),
        capsule(11.0, 23.5, 6.8, 17.6, 2.4),
    };
    Canvas glove(32, 32);
    for (const Shape& part : parts) {
        glove.fill(inflate(part, 1.3), kAbyss);
        glove.fill(part, verticalGradient(2, kWhite, 28, kFoam));
    }
    // The fingers' rims cross the palm; paint the palm over their lower ends again.
    glove.fill(roundRect(12.2, 20.5, 27.4, 28.0, 3.5), verticalGradient(2, kWhite, 28, kFoam));
    const Canvas handArt = withShadow(glove, 1, 2, 1, 0.45);
    add(cells, "gui_hand_cursor", handArt);

    // An I-beam centred on its hot spot (7, 6).
    Shape beam = capsule(7.5, 2.0, 7.5, 11.0, 0.8);
    beam = unite(beam, capsule(4.8, 1.4, 10.2, 1.4, 0.8));
    beam = unite(beam, capsule(4.8, 11.6, 10.2, 11.6, 0.8));
    Canvas caret(15, 14);
    caret.fill(inflate(beam, 1.2), kWhite, 0.9);
    caret.fill(beam, kDeep);
    add(cells, "gui_carret_cursor", caret);
}

// A round bolt lit from the middle, so it looks the same when the frame mirrors it.
void drawBolt(Canvas& art, double cx, double cy, double radius, const Rgba& base)
{
    art.fill(circle(cx, cy + 0.6, radius + 0.6), scaleColour(base, 0.45), 0.7);
    art.fill(circle(cx, cy, radius), radialGradient(cx, cy - radius * 0.3, radius * 1.2, scaleColour(base, 1.75),
                                                    scaleColour(base, 0.7)));
    art.fill(outline(circle(cx, cy, radius - 0.4), 0.8), scaleColour(base, 0.5), 0.8);
    art.fill(circle(cx - radius * 0.3, cy - radius * 0.35, radius * 0.28), kWhite, 0.55);
}

void drawDialogFrame(CellList& cells)
{
    // The game paints the 16-pixel bands itself in the border colour; the corner has to meet them
    // exactly, so the band part stays flat and only the bolt carries shading.
    const Shape outer = roundRect(0, 0, 80, 80, 12);
    const Shape inner = roundRect(16, 16, 96, 96, 6);
    Canvas corner(32, 32);
    corner.fill(subtract(outer, inner), kDialogBorder);
    drawBolt(corner, 9.0, 9.0, 4.6, kDialogBorder);
    add(cells, "blue_border_corner", corner);

    Canvas rivet(10, 10);
    rivet.fill(circle(5.0, 5.4, 4.4), kAbyss, 0.35);
    rivet.fill(circle(5.0, 5.0, 4.0), radialGradient(3.8, 3.6, 5.6, hexColour(0xC3CEDC), hexColour(0x3C475A)));
    rivet.fill(outline(circle(5.0, 5.0, 3.8), 0.7), hexColour(0x2E3848), 0.7);
    rivet.fill(circle(3.7, 3.5, 1.1), kWhite, 0.7);
    add(cells, "rivet_blue", rivet);
}

// Colour of the skinned frame at a distance (pixels) in from its outer edge; rows past the metal
// band darken the panel softly.
Rgba skinnedFrameProfile(double depth)
{
    if (depth < 1.2)
        return kAbyss;
    if (depth < 3.5)
        return mixColour(kFoam, kAqua, (depth - 1.2) / 2.3);
    if (depth < 10.0)
        return mixColour(kTeal, kSea, (depth - 3.5) / 6.5);
    if (depth < 12.0)
        return kDeep;
    return withAlpha(kAbyss, 0.35 * (1.0 - clamp01((depth - 12.0) / 4.0)));
}

// Paints the frame profile inside a shape, measured from the shape's edge.
void fillProfile(Canvas& art, const Shape& shape)
{
    art.fill(shape, [&shape](double x, double y) { return skinnedFrameProfile(-shape(x, y)); });
}

void drawSkinnedWindow(CellList& cells)
{
    // The corner is drawn 6 pixels outside the window and the edges 4, so the band starts 2 pixels
    // into the corner cell.
    Canvas top(32, 16);
    fillProfile(top, [](double, double y) { return -y; });
    add(cells, "gui_small_window_edge_top", top);
    add(cells, "gui_small_window_edge_left", top.rotatedClockwise().flippedX());

    Canvas framed(40, 40);
    fillProfile(framed, roundRect(2, 2, 120, 120, 10));
    Canvas porthole(40, 40);
    porthole.fill(circle(13, 13, 11.5), kAbyss);
    porthole.fill(circle(13, 13, 10.5), radialGradient(13, 11, 11, kSandLight, kSandDark));
    porthole.fill(circle(13, 13, 7.0), kDeep);
    porthole.fill(circle(13, 13, 6.2), radialGradient(13, 12, 7.5, kAqua, kOcean));
    porthole.fill(capsule(10.0, 12.5, 13.0, 9.5, 1.1), kWhite, 0.6);
    for (int i = 0; i < 4; ++i) {
        const double angle = 0.125 + 0.25 * i;
        drawBolt(porthole, 13 + 8.8 * cosTurns(angle), 13 + 8.8 * sinTurns(angle), 1.2, kSand);
    }
    framed.draw(porthole.silhouette(kAbyss, 1), 1, 2, 0.5);
    framed.draw(porthole, 0, 0);
    add(cells, "gui_small_window_bigtopleft", framed);

    Canvas fill(64, 64);
    fill.fill(roundRect(-10, -10, 74, 74, 0), [](double x, double y) {
        const double n = tiledNoise(x / 16.0, y / 16.0, 4, 0x5EA);
        const double glint = 1.0 - std::fabs(2.0 * n - 1.0);
        return mixColour(withAlpha(kDeep, 0.94), withAlpha(kOcean, 0.94), glint * glint * 0.45);
    });
    add(cells, "gui_small_window_fill", fill);
}

void drawCheckBox(CellList& cells, const std::string& name, double size, bool highlighted)
{
    const int cellSize = static_cast<int>(size);
    const double radius = size * 0.22;
    const Shape box = roundRect(1.5, 1.5, size - 1.5, size - 1.5, radius);
    Canvas art(cellSize, cellSize);
    if (highlighted)
        art.fill(inflate(box, 1.5), kAqua, 0.7);
    art.fill(inflate(box, 1.0), highlighted ? kTeal : kOcean);
    art.fill(box, verticalGradient(1.5, highlighted ? kWhite : kPearl, size - 1.5, highlighted ? kFoam : kSandLight));
    // A little inner shadow along the top makes the box read as a hollow to tick.
    art.fill(intersect(box, roundRect(0, 0, size, 1.5 + size * 0.18, 0)), kAbyss, 0.12);
    add(cells, name, withShadow(art, 0, 1, 1, 0.3));
}

void drawTick(CellList& cells, const std::string& name, double boxSize)
{
    // The tick is drawn 2 pixels right of and above the box and runs past its top-right corner.
    const double s = boxSize / 20.0;
    const int cellSize = static_cast<int>(boxSize) + 2;
    const Shape tick = unite(capsule(4.5 * s, 11.0 * s, 8.6 * s, 15.8 * s, 1.9 * s),
                             capsule(8.6 * s, 15.8 * s, 18.6 * s, 3.6 * s, 1.9 * s));
    Canvas art(cellSize, cellSize);
    art.fill(inflate(tick, 1.2 * s), kWhite, 0.85);
    art.fill(inflate(tick, 0.6 * s), kDeep);
    art.fill(tick, verticalGradient(2 * s, kAqua, 17 * s, hexColour(0x0F7C6E)));
    add(cells, name, withShadow(art, 0, 1, 1, 0.35));
}

void drawCheckBoxes(CellList& cells)
{
    drawCheckBox(cells, "gui_checkbox_up", 20, false);
    drawCheckBox(cells, "gui_checkbox_over", 20, true);
    drawTick(cells, "gui_checkbox_selected", 20);
    drawCheckBox(cells, "gui_checkbox_up_big", 32, false);
    drawTick(cells, "gui_checkbox_selected_big", 32);
}

void drawLargeButton(CellList& cells)
{
    // One pill 84 pixels high; every state uses it (pressed is the same skin darkened by the game).
    // The straight part spans the tiled middle, so the strip tiles without a seam.
    const Shape body = roundRect(4, 14, 92, 70, 28);
    Canvas art(96, 84);
    art.fill(inflate(body, 2.0), kDeep);
    art.fill(body, threeStops(14, hexColour(0x35BDB6), 46, kSea, 70, kOcean));
    art.fill(roundRect(12, 17, 84, 40, 11), verticalGradient(17, withAlpha(kWhite, 0.5), 40, withAlpha(kWhite, 0.06)));
    art.fill(outline(intersect(body, roundRect(0, 58, 96, 84, 0)), 1.4), kAqua, 0.35);
    // Two bubbles rise on the left cap.
    art.fill(outline(circle(17.0, 47.0, 3.4), 1.1), kFoam, 0.75);
    art.fill(outline(circle(23.5, 56.0, 2.2), 1.0), kFoam, 0.6);
    art.fill(circle(16.0, 45.8, 0.9), kWhite, 0.8);
    addStrip(cells, "gui_button_left", "gui_button_fill", "gui_button_right", withShadow(art, 0, 4, 3, 0.55), 40, 16);
}

enum class SmallButtonState { Up, Down, Over };

void drawSmallButton(CellList& cells, SmallButtonState state, const std::string& prefix)
{
    // Up stands on a dark lip; down drops onto it (the game shifts the caption to match); over glows.
    Canvas art(32, 36);
    const bool down = state == SmallButtonState::Down;
    const bool over = state == SmallButtonState::Over;
    const double top = down ? 4.0 : 2.0;
    const Shape body = roundRect(1.5, top, 30.5, top + 29.0, 9);
    if (!down)
        art.fill(inflate(roundRect(1.5, 4.5, 30.5, 33.5, 9), 1.0), kAbyss);
    if (over)
        art.fill(inflate(body, 1.8), kFoam, 0.8);
    art.fill(inflate(body, 1.0), kDeep);
    const Rgba upper = over ? hexColour(0x4FD0C6) : (down ? kSea : hexColour(0x2BAAA6));
    const Rgba lower = over ? kSea : (down ? kDeep : kOcean);
    art.fill(body, verticalGradient(top, upper, top + 29.0, lower));
    if (down) {
        art.fill(intersect(body, roundRect(0, 0, 32, top + 5.0, 0)), kAbyss, 0.35);
    } else {
        art.fill(roundRect(5, top + 2.0, 27, top + 12.0, 5),
                 verticalGradient(top + 2.0, withAlpha(kWhite, over ? 0.5 : 0.4), top + 12.0, withAlpha(kWhite, 0.05)));
    }
    addStrip(cells, prefix + "_left", prefix + "_fill", prefix + "_right", art, 12, 8);
}

void drawButtons(CellList& cells)
{
    drawLargeButton(cells);
    drawSmallButton(cells, SmallButtonState::Up, "gui_small_button_up");
    drawSmallButton(cells, SmallButtonState::Down, "gui_small_button_down");
    drawSmallButton(cells, SmallButtonState::Over, "gui_small_button_over");
}

// Cuts a framed box drawn at three times its corner size into its four corners and four edges.
void addFrameCells(CellList& cells, const std::string& prefix, const Canvas& box, int corner)
{
    const int far = 2 * corner;
    add(cells, prefix + "topleft", box.crop(0, 0, corner, corner));
    add(cells, prefix + "topright", box.crop(far, 0, corner, corner));
    add(cells, prefix + "bottomright", box.crop(far, far, corner, corner));
    add(cells, prefix + "bottomleft", box.crop(0, far, corner, corner));
    add(cells, prefix + "top", box.crop(corner, 0, corner, corner));
    add(cells, prefix + "right", box.crop(far, corner, corner, corner));
    add(cells, prefix + "bottom", box.crop(corner, far, corner, corner));
    add(cells, prefix + "left", box.crop(0, corner, corner, corner));
}

void drawGroupBoxes(CellList& cells)
{
    // Plain style: the game fills the inside in (188, 168, 0) from 14 pixels in, so the frame
    // carries that exact colour up to its own inner edge.
    {
        const Shape outer = roundRect(1, 1, 47, 47, 8);
        Canvas box(48, 48);
        box.fill(outer, kDialogBorder);
        box.fill(inflate(outer, -2.0), kGroupFill);
        box.fill(outline(inflate(outer, -2.6), 1.0), hexColour(0xE2CF4A), 0.6);
        addFrameCells(cells, "groupbox_", box, 16);
    }
    // Panel style: a translucent deep-blue panel; the tiled fill starts 10 pixels in, so the frame
    // paints the panel only up to there and never doubles it.
    {
        const Rgba panel = withAlpha(kDeep, 0.86);
        const Shape outer = roundRect(1, 1, 35, 35, 8);
        Canvas box(36, 36);
        const Shape border = subtract(outer, inflate(outer, -2.0));
        box.fill(intersect(inflate(outer, -1.0), [](double x, double y) {
                     // Outside the middle square, which the tiled fill covers.
                     const double dx = std::max(10.0 - x, x - 26.0);
                     const double dy = std::max(10.0 - y, y - 26.0);
                     return dx >= 0.0 || dy >= 0.0 ? -1.0 : 1.0;
                 }),
                 panel);
        box.fill(border, kTeal);
        box.fill(outline(inflate(outer, -2.5), 0.9), kAqua, 0.5);
        addFrameCells(cells, "gui_groupbox_", box, 12);
        Canvas fill(32, 32);
        fill.fill(roundRect(-4, -4, 36, 36, 0), [panel](double x, double y) {
            const double n = tiledNoise(x / 8.0, y / 8.0, 4, 0xF111);
            return mixColour(panel, withAlpha(kOcean, 0.86), n * 0.18);
        });
        add(cells, "gui_groupbox_fill", fill);
    }
}

// One scroll arrow button; the arrow points up for turns 0, right for 0.25 and so on.
Canvas drawArrowButton(double turns, bool pressed)
{
    Canvas art(20, 20);
    const Shape body = roundRect(1.5, 1.5, 18.5, 18.5, 5);
    art.fill(inflate(body, 1.0), kDeep);
    art.fill(body, verticalGradient(1.5, pressed ? kSea : hexColour(0x2BAAA6), 18.5, pressed ? kDeep : kOcean));
    if (pressed)
        art.fill(intersect(body, roundRect(0, 0, 20, 5, 0)), kAbyss, 0.35);
    else
        art.fill(roundRect(4, 3, 16, 8, 3), withAlpha(kWhite, 0.3));
    const double c = cosTurns(turns);
    const double s = sinTurns(turns);
    const double shift = pressed ? 1.0 : 0.0;
    const double upArrow[3][2] = {{0.0, -4.2}, {4.8, 2.8}, {-4.8, 2.8}};
    std::vector<double> points;
    for (const auto& p : upArrow) {
        points.push_back(10.0 + p[0] * c - p[1] * s + shift * 0.5);
        points.push_back(10.0 + p[0] * s + p[1] * c + shift);
    }
    const Shape arrow = inflate(polygon(points), 0.6);
    art.fill(inflate(arrow, 0.8), kAbyss, 0.5);
    art.fill(arrow, pressed ? kSandLight : kPearl);
    return art;
}

void drawScrollArrows(CellList& cells)
{
    const struct {
        const char* direction;
        double turns;
    } arrows[] = {{"up", 0.0}, {"down", 0.5}, {"left", 0.75}, {"right", 0.25}};
    for (const auto& arrow : arrows) {
        const std::string prefix = std::string("gui_") + arrow.direction + "_scroll_";
        add(cells, prefix + "up", drawArrowButton(arrow.turns, false));
        add(cells, prefix + "down", drawArrowButton(arrow.turns, true));
    }
}

Canvas drawSliderTrack(int width, int height, double inset, double grooveHeight)
{
    Canvas art(width, height);
    const double top = (height - grooveHeight) * 0.5;
    const Shape groove = roundRect(inset, top, width - inset, top + grooveHeight, grooveHeight * 0.5);
    art.fill(inflate(groove, 1.0), kSandDark);
    art.fill(groove, verticalGradient(top, kAbyss, top + grooveHeight, kOcean));
    art.fill(intersect(groove, roundRect(0, top + grooveHeight - 1.6, width, height, 0)), kFoam, 0.35);
    return art;
}

enum class ThumbState { Up, Down, Over };

Canvas drawSliderThumb(int width, int height, ThumbState state)
{
    Canvas art(width, height);
    const double drop = state == ThumbState::Down ? 1.0 : 0.0;
    const double radius = width * 0.35;
    const Shape knob = roundRect(2.5, 1.5 + drop, width - 2.5, height - 3.5 + drop, radius);
    if (state == ThumbState::Over)
        art.fill(inflate(knob, 1.8), kAqua, 0.8);
    art.fill(inflate(knob, 1.0), hexColour(0x6B4E1A));
    const Rgba light = state == ThumbState::Down ? kSand : kSandLight;
    art.fill(knob, threeStops(1.5, state == ThumbState::Over ? kWhite : kPearl, height * 0.45, light, height - 3.5,
                              kSandDark));
    // Grip grooves across the middle.
    const double middle = height * 0.5 - 1.0 + drop;
    const int grooves = height >= 30 ? 3 : 2;
    for (int i = 0; i < grooves; ++i) {
        const double y = middle + (i - (grooves - 1) * 0.5) * (height >= 30 ? 5.0 : 3.5);
        art.fill(capsule(width * 0.3, y, width * 0.7, y, 0.7), hexColour(0x8A6A2A), 0.9);
        art.fill(capsule(width * 0.3, y + 1.2, width * 0.7, y + 1.2, 0.5), kWhite, 0.5);
    }
    return withShadow(art, 0, 2, 1, state == ThumbState::Down ? 0.3 : 0.5);
}

void drawSliders(CellList& cells)
{
    addStrip(cells, "gui_slider_left", "gui_slider_middle", "gui_slider_right", drawSliderTrack(44, 20, 2.5, 11.0), 14,
             16);
    add(cells, "gui_slider_button_up", drawSliderThumb(28, 44, ThumbState::Up));
    addStrip(cells, "gui_small_slider_left", "gui_small_slider_middle", "gui_small_slider_right",
             drawSliderTrack(24, 10, 1.5, 6.0), 8, 8);
    add(cells, "gui_small_slider_button_up", drawSliderThumb(14, 20, ThumbState::Up));
    add(cells, "gui_small_slider_button_down", drawSliderThumb(14, 20, ThumbState::Down));
    add(cells, "gui_small_slider_button_over", drawSliderThumb(14, 20, ThumbState::Over));
}

void drawProgressBars(CellList& cells)
{
    // The growth bar of the level display: a 209 x 53 panel whose bar runs 183 pixels from (13, 27).
    Canvas back(209, 53);
    const Shape panel = roundRect(1.5, 1.5, 207.5, 51.5, 12);
    // Pale like the other heads-up panels, so the display's dark text reads on it.
    back.fill(inflate(panel, 1.0), withAlpha(kOcean, 0.9));
    back.fill(panel, verticalGradient(1.5, withAlpha(kPearl, 0.92), 51.5, withAlpha(kFoam, 0.86)));
    back.fill(roundRect(6, 4, 203, 16, 6), verticalGradient(4, withAlpha(kWhite, 0.18), 16, withAlpha(kWhite, 0.0)));
    const Shape groove = roundRect(12, 26, 197, 42, 7.5);
    back.fill(inflate(groove, 1.0), kSandDark);
    back.fill(groove, verticalGradient(26, kAbyss, 42, withAlpha(kDeep, 0.95)));
    add(cells, "growthbar_back", back);

    // The bar itself is nearly white: the game tints it with the display's text colour.
    Canvas bar(22, 14);
    const Shape body = roundRect(0.5, 0.5, 21.5, 13.5, 6.5);
    bar.fill(body, verticalGradient(0.5, kWhite, 13.5, hexColour(0xB4C4C8)));
    bar.fill(roundRect(3, 2, 19, 6.5, 2.2), withAlpha(kWhite, 0.8));
    addStrip(cells, "growthbar_progress_bar_left", "growthbar_progress_bar_middle", "growthbar_progress_bar_right",
             bar, 7, 8);
}

// Every picture of the "gui" sheet, kind by kind.
const struct {
    const char* kind;
    void (*draw)(CellList& cells);
} kGuiArt[] = {
    {"cursors", drawCursors},
    {"dialog frame", drawDialogFrame},
    {"skinned window", drawSkinnedWindow},
    {"check boxes", drawCheckBoxes},
    {"buttons", drawButtons},
    {"group boxes", drawGroupBoxes},
    {"scroll arrows", drawScrollArrows},
    {"sliders", drawSliders},
    {"progress bars", drawProgressBars},
};

} // namespace

void drawGuiCells(std::vector<SheetCell>& cells)
{
    for (const auto& art : kGuiArt)
        art.draw(cells);
}

} // namespace contentgen
