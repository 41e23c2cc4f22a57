#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/Creatures.h"
#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Palette.h"
#include "tools/contentgen/Sheets.h"

#include <cmath>
#include <string>
#include <vector>

namespace contentgen {

namespace {

using namespace palette;

using CellList = std::vector<SheetCell>;

void add(CellList& cells, const std::string& name, const Canvas& art) { cells.push_back({name, art}); }

// The panels behind the labels are pale: the labels are drawn in the dark slate of the HUD text.
Paint panelPaint(double top, double bottom)
{
    return verticalGradient(top, withAlpha(kPearl, 0.92), bottom, withAlpha(kFoam, 0.86));
}

void drawPanel(Canvas& art, const Shape& panel)
{
    art.fill(inflate(panel, 1.6), withAlpha(kOcean, 0.9));
    art.fill(panel, panelPaint(0, art.height()));
}

Canvas withShade(const Canvas& art)
{
    Canvas result(art.width(), art.height());
    result.draw(art.silhouette(kAbyss, 1), 1, 2, 0.35);
    result.draw(art, 0, 0);
    return result;
}

// The strip of the meal shown at the top right: a round bay on the left for the creature's
// picture, a plain middle that repeats under the name, and a rounded right end.
void drawEatenDisplay(CellList& cells)
{
    const int height = 40;
    Canvas strip(72, height);
    drawPanel(strip, roundRect(2.5, 3.5, 69.5, 36.5, 14));
    strip.fill(circle(20, 20, 14), radialGradient(20, 17, 15, withAlpha(kAqua, 0.55), withAlpha(kSea, 0.45)));
    strip.fill(outline(circle(20, 20, 14), 1.2), withAlpha(kOcean, 0.7));
    add(cells, "eatendisplay_left", strip.crop(0, 0, 40, height));
    add(cells, "eatendisplay_middle", strip.crop(40, 0, 8, height));
    add(cells, "eatendisplay_right", strip.crop(56, 0, 16, height));
}

// The clock's panel, also the frame of the count of special creatures eaten.
void drawTimerPanel(CellList& cells)
{
    Canvas art(96, 40);
    drawPanel(art, roundRect(2.5, 2.5, 93.5, 37.5, 12));
    art.fill(roundRect(8, 5, 88, 13, 4), withAlpha(kWhite, 0.35));
    add(cells, "timer", art);
}

// A red triangle with a mark, pinned to the edge of the view toward a creature out of sight.
void drawDeadlyWarning(CellList& cells)
{
    const Rgba red = hexColour(0xD7263D);
    Canvas art(32, 32);
    const Shape sign = polygon({16, 3, 30, 28, 2, 28});
    art.fill(inflate(sign, 1.5), kAbyss, 0.8);
    art.fill(sign, verticalGradient(3, kCoral, 28, red));
    art.fill(capsule(16, 11, 16, 19, 1.8), kWhite);
    art.fill(circle(16, 24, 1.9), kWhite);
    add(cells, "deadlywarning", withShade(art));
}

// One corner of the bracket around the next meal: the game turns it for the other three.
void drawReticle(CellList& cells)
{
    Canvas art(32, 32);
    const Shape corner = unite(capsule(5, 5, 26, 5, 2.6), capsule(5, 5, 5, 26, 2.6));
    art.fill(inflate(corner, 1.2), withAlpha(kAbyss, 0.7));
    art.fill(corner, kWhite);
    add(cells, "reticle", art);
}

// The helper arrow points along +x; the game tints the front one with the target's colour and
// draws the back one faintly under it.
void drawHelperArrows(CellList& cells)
{
    const Shape arrow = polygon({4, 9, 24, 9, 24, 3, 38, 14, 24, 25, 24, 19, 4, 19});
    Canvas front(40, 28);
    front.fill(arrow, verticalGradient(3, kWhite, 25, hexColour(0xD8E4E6)));
    add(cells, "helperarrow", front);
    Canvas back(40, 28);
    back.fill(inflate(arrow, 1.8), kWhite);
    back.blur(1);
    add(cells, "helperarrowback", back);
}

// Stretched over a hurt player's view and tinted red: clear in the middle, strong at the rim.
void drawInjuryFlash(CellList& cells)
{
    const int size = 64;
    Canvas art(size, size);
    art.fill([](double, double) { return -1000.0; },
             [size](double x, double y) {
                 const double dx = std::fabs(x - size / 2.0) / (size / 2.0);
                 const double dy = std::fabs(y - size / 2.0) / (size / 2.0);
                 const double rim = dx > dy ? dx : dy;
                 const double t = clamp01((rim - 0.35) / 0.65);
                 return withAlpha(kWhite, t * t);
             });
    add(cells, "injureclear", art);
}

// The round pause button of the touch controls.
void drawPauseButton(CellList& cells)
{
    Canvas art(38, 38);
    const Shape disc = circle(19, 19, 17);
    art.fill(inflate(disc, 1.5), kOcean);
    art.fill(disc, verticalGradient(2, kAqua, 36, kSea));
    art.fill(roundRect(12, 11, 17, 27, 1.5), kPearl);
    art.fill(roundRect(21, 11, 26, 27, 1.5), kPearl);
    add(cells, "guipause", withShade(art));
}

// The comic window's hint toward the next page, pointing right.
void drawComicArrow(CellList& cells)
{
    Canvas art(48, 40);
    const Shape arrow = polygon({4, 14, 26, 14, 26, 4, 44, 20, 26, 36, 26, 26, 4, 26});
    art.fill(inflate(arrow, 1.6), kOcean);
    art.fill(arrow, verticalGradient(4, kSandLight, 36, kSand));
    add(cells, "tutorial_arrow", withShade(art));
}

} // namespace

void drawHudCells(std::vector<SheetCell>& cells)
{
    drawEatenDisplay(cells);
    drawTimerPanel(cells);
    drawDeadlyWarning(cells);
    drawReticle(cells);
    drawHelperArrows(cells);
    drawInjuryFlash(cells);
    drawPauseButton(cells);
    drawComicArrow(cells);
}

} // namespace contentgen
