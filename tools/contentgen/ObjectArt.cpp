/*
 * Builds the game's object and plant pictures from code: shapes are combined, painted into a
 * sketch and stored as named sheet cells in one shared vector. A group function hands a name, a
 * box and a drawing lambda to a helper, which runs the lambda and appends the finished canvas.
 * Within a lambda the order of calls is the order of layers, so what is painted later covers what
 * came before. The y axis points down, and things that stand on the ground stand at y = 0. The
 * step that derives pale distant pictures reads cells already in the vector, so it must run after
 * the pictures it is asked for are drawn.
 */
#include "tools/contentgen/Creatures.h"

#include "tools/contentgen/CreatureKit.h"
#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/DistantLook.h"
#include "tools/contentgen/FloorSand.h"
#include "tools/contentgen/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>

// The catalogue's single-picture things: ships and aircraft, sunken treasure, floating junk, rocks,
// corals and the planet's layers; and the plants that the game sways.
namespace contentgen {

namespace {

using Draw = std::function<void(Sketch&)>;

// Runs the drawing over its box and appends the resulting canvas under the given name. The box is
// in the drawing's own coordinates, with the origin wherever the lambda finds it handy: a ship's
// deck line, a coin's centre or a house's ground.
void add(std::vector<SheetCell>& cells, const std::string& name, const Box& box, const Draw& draw)
{
    // Names should stay unique: addDistantPictures takes the first cell whose name matches, so a
    // second picture under the same name would go unnoticed there.
    cells.push_back({name, sketchedWhole(box, draw).canvas()});
}

// A plant stands on its lower edge, where the game holds it while it bends the rest and where it
// goes into the ground: its foot is cut there on purpose.
void addStanding(std::vector<SheetCell>& cells, const std::string& name, const Box& box, const Draw& draw)
{
    // The extra `true` is the one difference from add(). A plant sent through add() instead would
    // lose the treatment of its foot that is described above.
    cells.push_back({name, sketchedWhole(box, draw, true).canvas()});
}

// How far the distant twin of a picture is softened: the radius of its blur.
constexpr int kDistantSoftness = 2;

// A picture twice: as it is, and as it shows further back through the water (its name ending in
// "_far"), drawn pale by `draw(s, true)` and softened. Both take one area that holds the softened
// edge as well, so that either stands in for the other at the same width.
void addWithDistantTwin(std::vector<SheetCell>& cells, const std::string& name, const Box& box,
                        const std::function<void(Sketch&, bool)>& draw)
{
    // Both wrappers run the caller's drawing, and the blur belongs to the distant one, so that
    // whatever runs it, the measuring below included, gets the softened edge and not just the
    // sharp shape.
    const Draw near = [&](Sketch& s) { draw(s, false); };
    const Draw distant = [&](Sketch& s) {
        draw(s, true);
        s.canvas().blur(kDistantSoftness);
    };
    // The first attempt uses the box as given. `draw` runs at least twice, and more often if the
    // area has to grow, so a drawing must give the same result on each run: one that needs random
    // numbers makes its generator inside itself from a fixed seed, as the sea fans do.
    Sketch nearSketch(box);
    near(nearSketch);
    Sketch distantSketch(box);
    distant(distantSketch);
    // If either picture touches a side, both are drawn again on the union of the two areas.
    // Enlarging just the one that ran out of room would leave the pair with different sizes and
    // origins, and one could no longer replace the other in place.
    if (reachesSide(nearSketch) || reachesSide(distantSketch)) {
        const Box area = areaHolding(box, near).united(areaHolding(box, distant));
        nearSketch = Sketch(area);
        near(nearSketch);
        distantSketch = Sketch(area);
        distant(distantSketch);
    }
    // The solid picture goes in first and its twin right after it. As the twin's name is then
    // present, addDistantPictures skips this picture if it is listed there too.
    cells.push_back({name, nearSketch.canvas()});
    cells.push_back({distantPicture(name), distantSketch.canvas()});
}

// The grey that what lies further back pales toward through the water.
const Rgba kPale = hexColour(0xE4E8EA);

// A picture as it shows further back through the water is soft edged, as the water blurs it. Its
// softened edge spreads past the solid picture's, so it is given that much room on every side; the
// layout draws it wider by as much, so that it shows as large as the solid one.
void addDistant(std::vector<SheetCell>& cells, const std::string& name, const Canvas& picture)
{
    // Twice the blur radius, so 4 pixels on each side: a picture of 100 by 60 becomes 108 by 68,
    // with the solid one starting at (4, 4).
    constexpr int kSpread = 2 * kDistantSoftness;
    Canvas roomy(picture.width() + 2 * kSpread, picture.height() + 2 * kSpread);
    roomy.paste(picture, kSpread, kSpread);
    // The blur has to come after the paste. Blurred at its old size, the picture would have no
    // empty border to spread into and its soft edge would be cut off straight.
    roomy.blur(kDistantSoftness);
    cells.push_back({distantPicture(name), std::move(roomy)});
}

// Brightness by the Rec. 709 weights. They add up to 1, so a grey gives back its own level: on a
// scale of 0 to 255, kPale comes to about 231.
double luminance(const Rgba& colour) { return 0.2126 * colour.r + 0.7152 * colour.g + 0.0722 * colour.b; }

// The usual shaded paint, lighter above and darker below. The shading band is `size` high and
// centred on y = 0 of the picture, not on the form being painted: size 80 shades from -40 to 40.
// Moving a form up or down therefore changes which part of the band it shows. `size` and `gloss`
// go on to skin() as well.
Material lit(const Rgba& colour, double size, double gloss = 0.35)
{
    return skin(
        countershade(Box{0, -size * 0.5, 0, size * 0.5}, scaleColour(colour, 1.1), scaleColour(colour, 0.85), 0.5, 0.8),
        size, gloss);
}

// The counterpart of lit() without the change from top to bottom, for small parts such as handles,
// caps and wheels where a gradient would hardly show.
Material flat(const Rgba& colour, double size, double gloss = 0.3) { return skin(solid(colour), size, gloss); }

const Rgba kWindow = hexColour(0x2A5A7A);
const Rgba kSteel = hexColour(0x8A96A2);
// A mid grey in spite of its name; it paints the hulls and deckhouses of the warships.
const Rgba kNavy = hexColour(0x6E7A86);
const Rgba kWood = hexColour(0x9A6A3A);
const Rgba kDarkWood = hexColour(0x6A4424);
const Rgba kRust = hexColour(0xA0522D);

// Sets discs from x0 in steps of `gap` for as long as the centre is not past x1, so x1 itself can
// get one. From -320 to 300 with a gap of 26 that makes 24 discs, the last at 278. `gap` must be
// above zero or the loop would not end. The breastplate uses it for rivets: from -36 to 36 with a
// gap of 72 gives exactly two.
void portholes(Sketch& s, double x0, double x1, double y, double r, double gap, const Rgba& colour = kWindow)
{
    for (double x = x0; x <= x1; x += gap)
        s.fill(disc(x, y, r), colour);
}

// Sets panes whose left edges lie `gap` apart, so the space between two is gap - w. A pane that
// would stick out past x1 is left out: from 68 to 134, with panes 8 wide and a gap of 14, five
// fit, the last from 124 to 132. As with portholes(), `gap` must be above zero.
void windows(Sketch& s, double x0, double x1, double y0, double y1, double w, double gap)
{
    for (double x = x0; x + w <= x1; x += gap)
        s.fill(rect(x, y0, x + w, y1, 1.0), kWindow);
}

// A ship's hull, bow to the right; the deck at y = 0 and the keel at `depth`.
Form hullForm(double length, double depth, double bowRake = 0.15)
{
    const double h = length * 0.5;
    // The keel is shorter than the deck at both ends, more so at the bow. With length 780, depth
    // 66 and the default rake, the deck runs from -390 to 390 while the keel runs from about -359
    // to 273. The last point pushes the stern out by 2, at 0.4 of the depth.
    return poly({{-h, -2}, {h, -6}, {h - length * bowRake, depth}, {-h + length * 0.04, depth}, {-h - 2, depth * 0.4}});
}

// Paints the hull common to the larger ships. Callers draw their deckhouses and masts first and
// call this afterwards, so that the hull covers the lower edge of what stands on it; portholes and
// markings on the hull's side have to follow the call.
void ship(Sketch& s, double length, double depth, const Rgba& hull, const Rgba& stripe)
{
    const Form form = hullForm(length, depth);
    s.lit(form, lit(hull, length * 0.3, 0.3));
    // The stripe is the hull's own rim cut off below y = 5, so it follows the slightly sloping
    // deck line and does not run down the bow or along the keel.
    s.fill(rim(form, 3.0) & region(Box{-length, -10, length, 5}), stripe, 0.9);
    // The lowest 30 percent of the hull is painted dark red: for a depth of 66, from 46.2 down.
    // The band reaches beyond the hull on all other sides, and the intersection with the form
    // gives it the hull's outline.
    s.fill(region(Box{-length, depth * 0.7, length, depth + 4}) & form, hexColour(0x8A2A22), 0.8);
}

// Ships point their bow to the right, as hullForm() lays them out. A drawing goes from back to
// front, with superstructure, hull, then details on the hull.
void drawShips(std::vector<SheetCell>& cells)
{
    add(cells, "aircraftcarrier", Box{-420, -150, 420, 70}, [](Sketch& s) {
        s.lit(rect(60, -120, 140, -10, 3) | rect(90, -150, 104, -120), lit(kNavy, 100), 0.0);
        s.lit(rect(60, -120, 140, -10, 3) | rect(90, -150, 104, -120), lit(kNavy, 100));
        // With these numbers the row holds five panes, from 68 to 132, inside the tower's walls at
        // 60 and 140.
        windows(s, 68, 134, -104, -96, 8, 14);
        s.lit(rect(-420, -16, 420, 0, 2), lit(hexColour(0x5A6068), 40));
        ship(s, 780, 66, kNavy, hexColour(0x4A525A));
        // Three small shapes stand on the flight deck's top edge at y = -16, starting at x = -320,
        // -200 and -80, well clear of the tower, which begins at 60.
        for (int i = 0; i < 3; ++i) {
            const double x = -320 + i * 120;
            s.fill(poly({{x, -22}, {x + 36, -22}, {x + 30, -16}, {x + 6, -16}}), hexColour(0x3A424A));
        }
        s.fill(stick(-400, -8, 400, -8, 1.0), palette::kWhite, 0.8);
        // At y = 18 the row lies below the stripe, which ends at 5, and above the red paint, which
        // begins at 46.2.
        portholes(s, -320, 300, 18, 3, 26);
    });
    add(cells, "destroyer", Box{-300, -130, 300, 60}, [](Sketch& s) {
        s.lit(rect(-90, -60, 70, -2, 3) | rect(-40, -92, 40, -60, 3), lit(kNavy, 80));
        s.lit(rect(-6, -130, 4, -92) | stick(-30, -112, 30, -112, 1.5), flat(hexColour(0x50585E), 20));
        // The two gun turrets mirror each other: this one's barrel points to the bow and the next
        // one's to the stern, both away from the deckhouse between them.
        s.lit(rect(90, -20, 130, -2, 4) | stick(110, -14, 170, -22, 3.5), lit(hexColour(0x5A626A), 30));
        s.lit(rect(-160, -20, -120, -2, 4) | stick(-140, -14, -200, -22, 3.5), lit(hexColour(0x5A626A), 30));
        windows(s, -34, 34, -82, -72, 8, 14);
        ship(s, 560, 50, kNavy, hexColour(0x4A525A));
        s.fill(rect(210, 6, 226, 22), palette::kWhite);
    });
    add(cells, "nuclearsubmarine", Box{-330, -90, 330, 60}, [](Sketch& s) {
        // Body and tower are melted into one form, so that a single material and edge runs over
        // both with a rounded joint. Drawn one after the other they would show a line where they
        // meet.
        const Form hull = melt(oval(0, 0, 310, 44), rect(30, -86, 110, -20, 10), 12.0);
        s.lit(hull, lit(hexColour(0x2E3440), 80, 0.4));
        s.lit(blob({{-300, 0}, {-330, -40}, {-318, 0}, {-330, 40}}, 4), lit(hexColour(0x2E3440), 40));
        s.fill(stick(-260, 10, 260, 10, 1.2) & hull, hexColour(0x5A6070), 0.6);
        s.fill(rect(60, -70, 90, -60, 2), hexColour(0xE0D060), 0.7);
    });
    add(cells, "personalsubmarine", Box{-110, -80, 110, 60}, [](Sketch& s) {
        s.lit(melt(oval(0, 0, 90, 42), rect(-20, -64, 30, -20, 10), 10.0), lit(hexColour(0xF2C020), 60, 0.55));
        s.fill(disc(40, -6, 22), withAlpha(hexColour(0x8FD8F0), 0.9));
        s.fill(rim(disc(40, -6, 22), 3.0), hexColour(0x707070));
        // Three small portholes at x = -50, -25 and 0. The last reaches to x = 8, short of the big
        // window, which begins at 18.
        portholes(s, -50, 0, 2, 8, 25, hexColour(0x3A7A9A));
        s.lit(blob({{-88, 0}, {-110, -30}, {-104, 0}, {-110, 30}}, 4), flat(hexColour(0x404040), 40));
        s.fill(stick(-10, -70, -10, -64, 2.0), hexColour(0x404040));
    });
    add(cells, "underwatercar", Box{-120, -60, 120, 50}, [](Sketch& s) {
        // The outline runs along the roof from the rear on the left to the front on the right,
        // then back along the flat floor at y = 26. The wheels are painted after it, and the hubs
        // after the tyres, as they overlap.
        const Form body = blob(
            {{-110, 10}, {-90, -20}, {-40, -30}, {10, -56}, {60, -50}, {100, -20}, {116, 12}, {100, 26}, {-100, 26}},
            6);
        s.lit(body, lit(hexColour(0xC82A3A), 80, 0.6));
        s.fill(blob({{0, -30}, {18, -50}, {56, -44}, {80, -24}}, 4), withAlpha(hexColour(0x9FD8F0), 0.9));
        s.lit(disc(-60, 28, 20) | disc(70, 28, 20), flat(hexColour(0x202020), 30));
        s.fill(disc(-60, 28, 8) | disc(70, 28, 8), hexColour(0xB0B0B0));
        s.lit(taper(-110, 0, 10, -140, -6, 4) & beforeX(-100), flat(hexColour(0x606060), 20));
    });
    add(cells, "cruise", Box{-380, -170, 380, 60}, [](Sketch& s) {
        // Each of the four decks is 30 high and set in from the one below by 40 at the stern and
        // 30 at the bow: the lowest spans -280 to 240, the topmost -160 to 150. The windows keep
        // 10 from either end of their own deck.
        for (int deck = 0; deck < 4; ++deck) {
            const double y0 = -40 - deck * 30, x0 = -280 + deck * 40, x1 = 240 - deck * 30;
            s.lit(rect(x0, y0 - 30, x1, y0, 3), lit(palette::kWhite, 60, 0.2));
            windows(s, x0 + 10, x1 - 10, y0 - 22, y0 - 10, 10, 16);
        }
        s.lit(rect(-40, -170, 10, -160) | rect(-44, -160, 14, -150, 3), lit(hexColour(0x2A6AB0), 20));
        ship(s, 720, 56, palette::kWhite, hexColour(0x2A6AB0));
        portholes(s, -300, 280, 14, 4, 22);
    });
    add(cells, "ferry", Box{-260, -110, 260, 50}, [](Sketch& s) {
        s.lit(rect(-200, -70, 180, -4, 3) | rect(-100, -100, 100, -70, 3), lit(palette::kWhite, 60, 0.2));
        windows(s, -190, 170, -56, -40, 14, 22);
        windows(s, -90, 90, -92, -80, 12, 18);
        s.lit(rect(-20, -110, 10, -100, 2), lit(hexColour(0xE0A020), 20));
        ship(s, 480, 46, hexColour(0x2A8A5A), palette::kWhite);
    });
    add(cells, "oiltanker", Box{-380, -110, 380, 60}, [](Sketch& s) {
        s.lit(rect(-330, -90, -230, -4, 3), lit(palette::kWhite, 60, 0.2));
        windows(s, -322, -240, -80, -70, 10, 16);
        s.lit(rect(-300, -110, -270, -90), lit(hexColour(0x2A2A2A), 20));
        // One union for the pipe along the deck and its two risers, painted in a single call, so
        // that the joints show no overlap.
        s.fill(stick(-220, -8, 320, -8, 2.0) | stick(-200, -8, -200, -20, 1.5) | stick(0, -8, 0, -20, 1.5), kSteel);
        ship(s, 740, 58, hexColour(0x8A2A2A), hexColour(0x2A2A2A));
    });
    add(cells, "oilplatform", Box{-210, -260, 210, 300}, [](Sketch& s) {
        // One material for the four legs. Its shading band is fixed to the picture and not to a
        // leg, so the legs match at equal heights.
        const Material steel = lit(hexColour(0xB8A048), 40);
        for (double x : {-160.0, -60.0, 60.0, 160.0})
            s.lit(rect(x - 9, -20, x + 9, 300), steel);
        // Crossed braces in four bays beginning at y = 40, 104, 168 and 232. Each is 60 high in a
        // pitch of 64, so the last ends at 292, just above the feet of the legs at 300.
        for (int i = 0; i < 4; ++i) {
            const double y = 40 + i * 64;
            s.fill(stick(-160, y, 160, y + 60, 3) | stick(160, y, -160, y + 60, 3), hexColour(0x8A7830));
        }
        s.lit(rect(-200, -60, 200, -20, 3), lit(hexColour(0x7A7A7A), 40));
        s.lit(rect(-180, -130, 0, -60, 3), lit(palette::kWhite, 60, 0.2));
        windows(s, -170, -10, -116, -100, 12, 20);
        s.lit(rect(40, -240, 60, -60) | stick(50, -240, 180, -200, 4), lit(hexColour(0xE04030), 30));
        s.fill(oval(-80, -146, 40, 10), hexColour(0xE0A020), 0.9);
        s.fill(stick(-80, -148, -80, -136, 16), hexColour(0xE0A020));
    });
    add(cells, "tallship", Box{-260, -330, 280, 60}, [](Sketch& s) {
        // Masts from left to right, each with its three sails. A sail reaches up to 80 to either
        // side while the masts stand 110 to 120 apart, so the sails of a later mast overlap those
        // of the one before.
        for (double x : {-120.0, 0.0, 110.0}) {
            s.fill(rect(x - 4, -320, x + 4, 0), kDarkWood);
            for (int i = 0; i < 3; ++i) {
                // The sails start at -300, -210 and -120 and are 80 high, which leaves 10 of bare
                // mast between them. The top edge gets 6 narrower on either side with each sail
                // further down.
                const double y = -300 + i * 90;
                s.lit(blob({{x - 70 + i * 6, y},
                            {x + 70 - i * 6, y},
                            {x + 80, y + 40},
                            {x + 74, y + 80},
                            {x - 74, y + 80},
                            {x - 80, y + 40}},
                           5),
                      lit(hexColour(0xF4EEDC), 80, 0.15));
            }
        }
        s.lit(poly({{200, -20}, {280, -60}, {282, -54}, {210, -6}}), flat(kDarkWood, 20));
        const Form hull = poly({{-250, -40}, {-200, -20}, {200, -20}, {230, -40}, {190, 56}, {-220, 56}});
        // The hull comes after the masts and hides their feet, which end at y = 0, below its deck
        // line.
        s.lit(hull, lit(kWood, 120, 0.2));
        s.fill(stick(-230, 10, 210, 10, 4) & hull, hexColour(0x2A2A2A));
        portholes(s, -180, 170, 10, 4, 30, hexColour(0xE0C060));
    });
    add(cells, "sunkenpiratesship", Box{-260, -220, 270, 70}, [](Sketch& s) {
        // The generator lives inside the drawing and starts from a fixed number, so a second run
        // of the lambda repeats the same weed and does not carry on with new positions.
        Lcg random(211);
        s.fill(rect(-125, -200, -117, 0), kDarkWood);
        s.fill(turned(rect(4, -150, 12, 0), 8, 0, 24), kDarkWood);
        s.lit(blob({{-190, -190}, {-60, -180}, {-70, -140}, {-120, -120}, {-180, -150}}, 5),
              lit(hexColour(0xB8AE94), 80, 0.1), 0.85);
        // The tears in the sail are patches of dark paint over the cloth, not openings: the
        // picture stays solid there. The holes in the hull below are done the same way.
        s.fill(rect(-170, -176, -160, -150) | rect(-100, -170, -86, -150), hexColour(0x3A4A50), 0.8);
        const Form hull =
            turned(poly({{-250, -40}, {-200, -20}, {200, -20}, {230, -40}, {190, 56}, {-220, 56}}), 0, 0, -6);
        s.lit(hull, lit(hexColour(0x5E5040), 120, 0.1));
        s.fill(disc(40, 14, 30) | disc(-110, 20, 22), hexColour(0x1A1A16));
        s.fill(stick(-230, 14, 210, -10, 4) & hull, hexColour(0x2A2A2A), 0.7);
        // Thirty spots of growth at half strength. They are scattered over a rectangle larger than
        // the hull, and the intersection cuts off what falls outside it.
        for (int i = 0; i < 30; ++i)
            s.fill(disc(random.range(-220, 200), random.range(-20, 50), random.range(3, 8)) & hull, hexColour(0x4A7A4A),
                   0.5);
    });
    add(cells, "yacht", Box{-170, -90, 180, 40}, [](Sketch& s) {
        s.lit(blob({{-90, -4}, {-60, -40}, {80, -40}, {120, -4}}, 5), lit(palette::kWhite, 60, 0.3));
        s.fill(blob({{-40, -34}, {60, -34}, {90, -12}, {-50, -12}}, 4), hexColour(0x1E2A3A));
        s.lit(blob({{-20, -40}, {0, -70}, {50, -70}, {70, -40}}, 4), lit(palette::kWhite, 40));
        s.fill(stick(20, -90, 20, -70, 1.5), hexColour(0x808080));
        const Form hull = poly({{-160, -10}, {170, -6}, {120, 30}, {-150, 30}});
        // The hull is painted after the cabin, covering the cabin's straight lower edge, and the
        // blue line last, held inside the hull by the intersection.
        s.lit(hull, lit(palette::kWhite, 80, 0.5));
        s.fill(stick(-150, 14, 140, 10, 3) & hull, hexColour(0x2A4A8A));
    });
    add(cells, "sailboat", Box{-130, -260, 140, 40}, [](Sketch& s) {
        // The mast is 8 wide, and the sails begin 2 away from it on either side, at x = -6 and x =
        // 6, so a thin strip of background separates them.
        s.fill(rect(-4, -250, 4, -4), hexColour(0x9A9A9A));
        s.lit(poly({{-6, -246}, {-6, -16}, {-110, -16}}), lit(palette::kWhite, 80, 0.15));
        s.lit(poly({{6, -230}, {6, -30}, {110, -30}}), lit(hexColour(0xE04A3A), 80, 0.15));
        const Form hull = poly({{-120, -12}, {130, -14}, {90, 30}, {-100, 30}});
        s.lit(hull, lit(hexColour(0x2A5A9A), 80, 0.5));
        s.fill(stick(-110, -6, 120, -8, 2.5) & hull, palette::kWhite);
    });
    add(cells, "aluminumfishingboat", Box{-120, -60, 130, 40}, [](Sketch& s) {
        s.lit(rect(-110, -26, -90, -6, 3) | rect(-104, -44, -96, -26), lit(hexColour(0x303030), 30));
        const Form hull = poly({{-110, -8}, {124, -20}, {96, 30}, {-100, 30}});
        s.lit(hull, lit(hexColour(0xB8C0C8), 60, 0.6));
        // Six ribs, 36 apart from x = -90 to 90. They are drawn longer than the side is high in
        // places, and the hull form trims them.
        for (int i = 0; i < 6; ++i)
            s.fill(stick(-90 + i * 36, -10, -90 + i * 36, 28, 1.0) & hull, hexColour(0x7A828A), 0.7);
        s.fill(stick(20, -20, 60, -60, 1.2), hexColour(0x5A4A3A));
    });
    add(cells, "hovercraft", Box{-150, -110, 150, 40}, [](Sketch& s) {
        s.lit(rect(-140, -110, -90, -40, 8), lit(hexColour(0x505860), 40));
        s.fill(rim(disc(-115, -76, 24), 3.0), hexColour(0x303840));
        s.lit(blob({{-90, -10}, {-60, -50}, {80, -50}, {120, -10}}, 5), lit(hexColour(0xE8E4DA), 60, 0.3));
        windows(s, -50, 90, -40, -24, 16, 24);
        // The skirt comes last on purpose: its top at y = -12 covers the bottom edge of the cabin,
        // which ends at -10.
        s.lit(rect(-140, -12, 140, 34, 22), lit(hexColour(0x2A2A2E), 60, 0.2));
    });
    add(cells, "jetski", Box{-80, -50, 90, 30}, [](Sketch& s) {
        s.lit(blob({{-76, 0}, {-40, -24}, {40, -30}, {86, -6}, {60, 20}, {-70, 20}}, 5),
              lit(hexColour(0xF0C020), 40, 0.6));
        s.lit(blob({{-40, -22}, {0, -30}, {10, -24}, {-40, -16}}, 4), lit(hexColour(0x2A2A2A), 20));
        s.fill(stick(20, -30, 30, -48, 3.0) | stick(22, -48, 40, -48, 2.5), hexColour(0x2A2A2A));
        s.fill(stick(-60, 6, 60, 0, 3.0), hexColour(0x2A60C0));
    });
    add(cells, "raft", Box{-100, -40, 100, 30}, [](Sketch& s) {
        // Seven logs, 6.5 apart from y = -20 to 19, each one unit shorter at either end than the
        // one above. The lashings are drawn afterwards, so they lie over the logs.
        for (int i = 0; i < 7; ++i)
            s.lit(stick(-90 + i * 1.0, -20 + i * 6.5, 90 - i * 1.0, -20 + i * 6.5, 4.5), lit(kWood, 20, 0.15));
        s.fill(stick(-60, -26, -60, 26, 2.5) | stick(60, -26, 60, 26, 2.5), hexColour(0xC8B080));
    });
    add(cells, "windsurfer", Box{-100, -230, 110, 30}, [](Sketch& s) {
        s.lit(poly({{-6, -220}, {90, -40}, {-10, -20}}), lit(hexColour(0x20B0C0), 80, 0.2));
        // A second panel laid over the upper part of the sail, beginning at the same tip. The mast
        // is drawn after both and covers their edges along it.
        s.fill(poly({{-6, -220}, {40, -130}, {-10, -120}}), hexColour(0xF0D020), 0.85);
        s.fill(stick(-6, -222, -8, -6, 2.2), hexColour(0x303030));
        s.lit(blob({{-96, 4}, {0, -2}, {104, 0}, {90, 12}, {-90, 14}}, 4), lit(palette::kWhite, 30, 0.5));
    });
    add(cells, "iceburg", Box{-200, -160, 200, 180}, [](Sketch& s) {
        const Form ice = blob({{-180, 20},
                               {-120, -60},
                               {-60, -150},
                               {20, -110},
                               {80, -140},
                               {170, -30},
                               {190, 80},
                               {120, 170},
                               {-40, 176},
                               {-170, 110}},
                              5);
        // The gradient's ends, -150 and 176, are the heights of the outline's highest and lowest
        // points, so the ice uses the whole range from near white to blue. If the outline is made
        // taller, these two numbers have to follow it.
        s.lit(ice, skin(verticalGradient(-150, hexColour(0xF8FCFF), 176, hexColour(0x7AB8D8)), 160, 0.6));
        s.fill(strand({{-100, -40}, {-40, -60}, {30, -30}}, 2.5, 1.0) & ice, hexColour(0xB8DCF0), 0.8);
        s.fill(strand({{40, 40}, {110, 70}, {140, 130}}, 2.5, 1.0) & ice, hexColour(0x9ACAE4), 0.8);
    });
    // A pier: a round timber pile driven into the seabed and standing up out of the water, and a bay of
    // its deck, planks on a heavy beam, braced crosswise under it from pile to pile. A pile is one long
    // picture, so that nothing of it shows a joint where a player looks for the water line.
    add(cells, "pier_post2", Box{-18, -6, 18, 606}, [](Sketch& s) {
        // Lit from the upper left, a round pile is lighter on its left.
        const Paint round = [](double x, double) {
            // Maps the pile's width to a mix of the two browns: x = -15 gives the light one, x = 0
            // the middle and x = 15 the dark one. The clamp keeps points just outside the pile
            // from running past either colour.
            return mixColour(hexColour(0x9A6E42), hexColour(0x4E3220), std::clamp((x + 15.0) / 30.0, 0.0, 1.0));
        };
        const Form pile = rect(-15, -2, 15, 602, 6);
        s.lit(pile, material(round, 6, 0.1));
        // Three thin lines of grain, each leaning by 1.5 over the whole length so that they do not
        // look ruled. They stop short of both ends of the pile.
        for (const double x : {-8.0, -1.0, 7.0})
            s.fill(stick(x, 8, x + 1.5, 594, 0.7) & pile, hexColour(0x3A2414), 0.45);
    });
    add(cells, "pier_boardwalk1", Box{-150, -14, 150, 58}, [](Sketch& s) {
        // Braces first, beam over their upper ends, planks on top: the order hides where the
        // braces meet the deck.
        const Form braces = stick(-128, 6, 128, 50, 3.5) | stick(128, 6, -128, 50, 3.5) | stick(-132, 50, 132, 50, 3);
        s.lit(braces, lit(kDarkWood, 10, 0.1));
        s.lit(rect(-150, -3, 150, 9, 2.5), lit(kDarkWood, 12, 0.1));
        const Form planks = rect(-150, -12, 150, -3, 2);
        s.lit(planks, lit(kWood, 10, 0.15));
        // Seams between planks every 30, from x = -120 to 120. The count starts at 1 and stops at
        // 9, so none falls on the two ends at -150 and 150, where the next bay joins on.
        for (int i = 1; i < 10; ++i)
            s.fill(stick(-150 + i * 30, -11, -150 + i * 30, -4, 0.8) & planks, hexColour(0x4A2E16), 0.7);
    });
}

// Aircraft point their nose to the right. A wing is laid down before the fuselage, which then
// covers its root.
void drawAircraft(std::vector<SheetCell>& cells)
{
    add(cells, "fighterjet", Box{-150, -50, 160, 40}, [](Sketch& s) {
        const Rgba grey = hexColour(0x8A98A8);
        s.lit(poly({{-40, 4}, {30, 4}, {-30, 36}, {-60, 36}}), lit(scaleColour(grey, 0.85), 40));
        s.lit(blob({{-140, 0}, {-100, -14}, {60, -12}, {150, 0}, {60, 10}, {-130, 10}}, 5), lit(grey, 50, 0.5));
        s.lit(poly({{-140, -4}, {-110, -4}, {-130, -46}, {-146, -46}}), lit(grey, 40));
        s.fill(blob({{40, -10}, {70, -18}, {100, -8}}, 4), withAlpha(hexColour(0x3A5A7A), 0.95));
        // A second, darker and smaller wing shape goes over the fuselage, so that the wing appears
        // to come out of the side towards the viewer.
        s.fill(poly({{-20, 0}, {40, 0}, {-30, 22}, {-50, 22}}), scaleColour(grey, 0.7), 0.7);
        s.fill(disc(-60, -2, 6), hexColour(0x2A4A8A));
    });
    add(cells, "jumbojet", Box{-260, -90, 270, 60}, [](Sketch& s) {
        const Rgba white = hexColour(0xF2F2F4);
        // The wing's colour is scaled to 0.8 of the body's, which keeps it apart from the white
        // fuselage where the two overlap.
        s.lit(poly({{-60, 4}, {20, 4}, {-90, 56}, {-120, 56}}), lit(scaleColour(white, 0.8), 40));
        s.lit(blob({{-250, -6}, {-180, -22}, {180, -24}, {240, -12}, {266, 6}, {230, 24}, {-200, 22}}, 5),
              lit(white, 80, 0.4));
        s.lit(poly({{-250, -10}, {-200, -10}, {-232, -88}, {-256, -88}}), lit(hexColour(0x2A5AB0), 40));
        s.fill(stick(-180, 2, 200, 2, 3), hexColour(0x2A5AB0), 0.9);
        windows(s, -170, 200, -12, -6, 5, 12);
        s.fill(blob({{220, -16}, {244, -10}, {246, -4}, {224, -6}}, 3), hexColour(0x2A3A4A));
        // The engine comes last, because it hangs across both the wing and the lower edge of the
        // fuselage.
        s.lit(rect(-70, 20, -20, 38, 8), lit(hexColour(0xA0A4AA), 20));
    });
    add(cells, "floatplane", Box{-130, -70, 140, 60}, [](Sketch& s) {
        const Rgba red = hexColour(0xD84A2A);
        // The struts run from y = 10 to 40. They are painted first so that the float hides their
        // lower ends and the fuselage their upper ends.
        s.fill(stick(-30, 10, -40, 40, 2.0) | stick(40, 10, 40, 40, 2.0), hexColour(0x404040));
        s.lit(blob({{-100, 40}, {80, 38}, {110, 46}, {80, 54}, {-100, 52}}, 4), lit(palette::kWhite, 20));
        s.lit(blob({{-120, -4}, {-60, -20}, {80, -20}, {120, -4}, {80, 14}, {-110, 8}}, 5), lit(red, 40, 0.5));
        s.lit(poly({{-120, -4}, {-100, -4}, {-114, -46}, {-126, -46}}), lit(red, 30));
        s.lit(rect(-20, -30, 60, -20, 3), lit(hexColour(0xF0E0C0), 20));
        s.fill(blob({{40, -18}, {70, -18}, {76, -4}, {40, -4}}, 3), kWindow);
        s.fill(rect(120, -36, 126, 26, 2), hexColour(0x404040));
    });
    add(cells, "missile", Box{-80, -14, 80, 14}, [](Sketch& s) {
        s.lit(blob({{-70, -6}, {40, -6}, {76, 0}, {40, 6}, {-70, 6}}, 4), lit(hexColour(0xE8E8E0), 16, 0.5));
        // Both tail fins are one form, mirrored about y = 0, so they share a single call and
        // material.
        s.lit(poly({{-70, -6}, {-56, -6}, {-74, -14}}) | poly({{-70, 6}, {-56, 6}, {-74, 14}}),
              flat(hexColour(0xC83A2A), 10));
        s.fill(rect(30, -6, 36, 6), hexColour(0xC83A2A));
    });
    add(cells, "bullet", Box{-16, -6, 16, 6}, [](Sketch& s) {
        s.lit(blob({{-14, -4}, {6, -4}, {15, 0}, {6, 4}, {-14, 4}}, 4), lit(hexColour(0xD8A040), 8, 0.7));
    });
}

void drawTreasure(std::vector<SheetCell>& cells)
{
    add(cells, "anchor", Box{-60, -80, 60, 80}, [](Sketch& s) {
        // Ring, shank, stock, arms and flukes are joined into one form before painting, so the
        // shading runs across the whole anchor. The curved arms are the rim of a circle about (0,
        // 10) with everything above y = 20 cut away.
        const Form anchor = rim(disc(0, -64, 12), 4.0) | rect(-5, -54, 5, 60, 2) | rect(-30, -40, 30, -32, 3) |
                            (rim(disc(0, 10, 52), 6.0) & region(Box{-60, 20, 60, 70})) |
                            poly({{-58, 22}, {-40, 26}, {-54, 40}}) | poly({{58, 22}, {40, 26}, {54, 40}});
        s.lit(anchor, lit(hexColour(0x5A6068), 80, 0.4));
    });
    add(cells, "cutlass", Box{-80, -20, 80, 20}, [](Sketch& s) {
        s.lit(blob({{-30, -4}, {40, -8}, {76, -14}, {60, 2}, {-30, 4}}, 4), lit(hexColour(0xD0D8E0), 20, 0.8));
        // Guard over the blade's end and grip over the guard: the three overlap, and this order
        // hides the joints.
        s.lit(rim(oval(-40, 2, 10, 14), 2.5) | rect(-36, -10, -32, 10), flat(hexColour(0xE0B040), 10, 0.7));
        s.lit(rect(-70, -4, -36, 4, 3), flat(hexColour(0x5A3A20), 10));
    });
    add(cells, "doubloon", Box{-20, -20, 20, 20}, [](Sketch& s) {
        s.lit(disc(0, 0, 17), lit(hexColour(0xE8C040), 20, 0.8));
        s.fill(rim(disc(0, 0, 12), 1.2) | stick(-5, 0, 5, 0, 1.5) | stick(0, -5, 0, 5, 1.5), hexColour(0xA07818), 0.8);
    });
    add(cells, "goldbar", Box{-50, -20, 50, 20}, [](Sketch& s) {
        s.lit(poly({{-46, 16}, {-36, -14}, {36, -14}, {46, 16}}), lit(hexColour(0xF0C83A), 30, 0.8));
        // The lighter strip along the upper edge shares its top corners with the bar, so the bar
        // looks as if it had an upper face turned to the light.
        s.fill(poly({{-36, -14}, {36, -14}, {32, -6}, {-32, -6}}), hexColour(0xFFE890), 0.7);
    });
    add(cells, "pearl", Box{-16, -16, 16, 16}, [](Sketch& s) {
        // The gradient's centre lies up and to the left of the pearl's middle, which makes the
        // shine sit off centre as on a ball.
        Material m = material(radialGradient(-4, -5, 16, palette::kWhite, hexColour(0xD8D0E0)), 8.0, 0.9);
        // The edge is set by hand, as in other pictures of a few dozen pixels such as the
        // plankton. The mine sets a much stronger one.
        m.ink = 1.0;
        s.lit(disc(0, 0, 13), m);
    });
    add(cells, "tricorn", Box{-60, -36, 60, 30}, [](Sketch& s) {
        s.lit(blob({{-56, 10}, {-30, -20}, {0, -32}, {30, -20}, {56, 10}, {0, 24}}, 5),
              lit(hexColour(0x2A2A30), 50, 0.3));
        // The gold trim repeats the hat's outline point for point and keeps the part of its rim
        // below y = 0. The two lists have to be changed together, or the trim would leave the
        // brim.
        s.fill(rim(blob({{-56, 10}, {-30, -20}, {0, -32}, {30, -20}, {56, 10}, {0, 24}}, 5), 3.0) &
                   region(Box{-60, 0, 60, 30}),
               hexColour(0xE0B040));
        s.fill(disc(0, -6, 8), palette::kWhite);
        s.fill(stick(-5, 4, 5, 10, 1.5) | stick(5, 4, -5, 10, 1.5), palette::kWhite);
    });
    add(cells, "humanskull", Box{-40, -44, 44, 40}, [](Sketch& s) {
        s.lit(melt(disc(0, -8, 34), rect(-16, 10, 24, 36, 6), 6.0), lit(hexColour(0xE8E3CE), 60, 0.3));
        s.fill(oval(-2, -2, 9, 10) | oval(22, -2, 8, 10), hexColour(0x2A2418));
        s.fill(poly({{10, 10}, {6, 20}, {14, 20}}), hexColour(0x2A2418));
        // Five teeth, 5 wide with 2 between them, from x = -10 to 23. They stay inside the jaw,
        // which spans -16 to 24.
        for (int i = 0; i < 5; ++i)
            s.fill(rect(-10 + i * 7, 26, -5 + i * 7, 34, 1), hexColour(0xC8C0A8));
    });
    add(cells, "armour_helmet", Box{-44, -44, 44, 40}, [](Sketch& s) {
        s.lit(melt(disc(0, -4, 36), rect(-34, -4, 34, 36, 4), 4.0), lit(hexColour(0xA8B0B8), 60, 0.7));
        // The slits begin at x = 4 and run to the right edge, so the helmet faces right.
        s.fill(rect(4, -2, 40, 4, 2) | rect(4, 12, 40, 16, 2), hexColour(0x1A1A1A));
        s.fill(stick(0, -40, 0, 36, 2.0), hexColour(0x707880), 0.6);
    });
    add(cells, "armour_breastplate", Box{-50, -56, 50, 56}, [](Sketch& s) {
        s.lit(blob({{-46, -50}, {-14, -40}, {14, -40}, {46, -50}, {40, 20}, {20, 50}, {-20, 50}, {-40, 20}}, 5),
              lit(hexColour(0xA8B0B8), 80, 0.7));
        s.fill(stick(0, -38, 0, 46, 1.5), hexColour(0x707880), 0.7);
        // Two rivets, one at each shoulder: the gap equals the whole distance from x0 to x1, and
        // the loop includes x1.
        portholes(s, -36, 36, -36, 2.2, 72, hexColour(0xE0B040));
    });
    add(cells, "armour_gauntlet", Box{-40, -30, 44, 30}, [](Sketch& s) {
        s.lit(blob({{-36, -16}, {10, -20}, {40, -10}, {40, 12}, {10, 20}, {-36, 16}}, 5),
              lit(hexColour(0xA8B0B8), 40, 0.7));
        for (int i = 0; i < 3; ++i)
            s.fill(stick(14 + i * 9, -16, 14 + i * 9, 16, 1.2), hexColour(0x606870));
    });
    add(cells, "helmet", Box{-46, -40, 46, 24}, [](Sketch& s) {
        // The dome is an oval cut off at y = 8 and melted into a flat brim, so that the curve runs
        // into it without a crease.
        s.lit(melt(oval(0, -4, 40, 32) & region(Box{-50, -50, 50, 8}), rect(-44, 2, 44, 10, 4), 3.0),
              lit(hexColour(0xB7AE5C), 50, 0.5));
        s.fill(rect(-40, 10, 40, 18, 3), hexColour(0xB7CCD5));
    });
}

void drawJunk(std::vector<SheetCell>& cells)
{
    add(cells, "beachball", Box{-40, -40, 40, 40}, [](Sketch& s) {
        const Rgba colours[6] = {hexColour(0xFAFAFA), hexColour(0xF7D63C), hexColour(0xE04A3A),
                                 hexColour(0xFAFAFA), hexColour(0x2A8AE0), hexColour(0x3AB04A)};
        // The colours are captured by value, so the paint carries its own copies and does not
        // depend on the array of the lambda around it.
        Paint segments = [colours](double x, double y) {
            // The angle runs from 0 to a full turn, measured from the left. Narrowing x by 0.6
            // moves the slanting borders from 60 to about 46 degrees above the horizontal, which
            // widens the upper and lower segments.
            const double a = detAtan2(y, x * 0.6) + kPi;
            // Turns the angle into a segment from 0 to 5. Straight to the right is half a turn,
            // which gives 3, a white one; straight down gives 4.5, so 4, the blue one. At exactly
            // a full turn the division gives 6, and the remainder brings that back to 0 in place
            // of an index past the array.
            return colours[static_cast<int>(a / (2 * kPi) * 6.0) % 6];
        };
        s.lit(disc(0, 0, 36), skin(segments, 60, 0.6));
        s.fill(disc(-4, -30, 5), hexColour(0xFAFAFA));
    });
    add(cells, "buoy", Box{-40, -90, 40, 60}, [](Sketch& s) {
        s.fill(stick(0, -88, 0, -40, 2.5), hexColour(0x404040));
        s.lit(disc(0, -86, 6), flat(hexColour(0xF0E040), 10, 0.8));
        s.lit(poly({{-20, -40}, {20, -40}, {34, 20}, {-34, 20}}), lit(hexColour(0xAF2223), 50, 0.4));
        s.fill(rect(-30, -10, 30, 2), palette::kWhite);
        s.lit(oval(0, 30, 38, 18), lit(hexColour(0x8F1C1D), 40));
    });
    add(cells, "bucket", Box{-36, -44, 36, 40}, [](Sketch& s) {
        // The handle is the upper part of an oval's rim; the rest is cut away at y = -28. The body
        // comes next and the dark mouth last, over the body's top edge.
        s.fill(rim(oval(0, -30, 30, 30) & region(Box{-40, -70, 40, -28}), 2.0), hexColour(0x707070));
        s.lit(poly({{-32, -30}, {32, -30}, {24, 36}, {-24, 36}}), lit(hexColour(0x3A8AD0), 50, 0.5));
        s.fill(oval(0, -30, 32, 6), hexColour(0x1E4A70));
    });
    add(cells, "fishfood", Box{-24, -30, 24, 30}, [](Sketch& s) {
        s.lit(rect(-20, -22, 20, 28, 3), lit(hexColour(0xD45F33), 40, 0.4));
        s.lit(rect(-16, -30, 16, -22, 2), flat(hexColour(0xA92F23), 10));
        s.fill(oval(0, 4, 12, 7), hexColour(0xF6E080));
        s.fill(disc(6, 3, 1.5), hexColour(0x1A1A1A));
    });
    add(cells, "mackerel", Box{-60, -20, 64, 20}, [](Sketch& s) {
        const Form fish = blob({{-46, 0}, {-20, -12}, {30, -12}, {60, 0}, {30, 10}, {-20, 10}}, 5) |
                          poly({{-42, 0}, {-60, -16}, {-54, 0}, {-60, 16}});
        s.lit(fish,
              skin(countershade(Box{0, -12, 0, 10}, hexColour(0x4F7F6A), hexColour(0xE8ECEA), 0.5, 0.3), 30, 0.5));
        // Eight curved bars, 9 apart, from the back down to y = -2. They stop there, so the pale
        // belly stays plain, and the intersection trims those that would stand out above the
        // narrower ends.
        for (int i = 0; i < 8; ++i)
            s.fill(strand({{-36.0 + i * 9, -11}, {-32.0 + i * 9, -6}, {-36.0 + i * 9, -2}}, 1.2, 0.8) & fish,
                   hexColour(0x1A3A2A), 0.7);
        s.fill(disc(48, -3, 2.4), hexColour(0x1A1A1A));
    });
    add(cells, "popcan", Box{-18, -32, 18, 32}, [](Sketch& s) {
        s.lit(rect(-15, -28, 15, 28, 4), lit(hexColour(0xC01B1B), 30, 0.7));
        s.fill(rect(-15, -28, 15, -22, 3) | rect(-15, 22, 15, 28, 3), hexColour(0xAEAEAE));
        s.fill(strand({{-10, -4}, {0, -10}, {10, 2}}, 2.0, 2.0), palette::kWhite, 0.9);
    });
    add(cells, "beerbottle", Box{-16, -50, 16, 50}, [](Sketch& s) {
        // Body and neck are melted with a wide blend, which makes the sloping shoulders of the
        // bottle.
        const Form bottle = melt(rect(-13, -10, 13, 46, 5), rect(-5, -46, 5, -14, 2), 8.0);
        Material glass = lit(hexColour(0x956733), 30, 0.9);
        // The glass is laid on slightly see-through, while the label and cap after it are opaque.
        s.lit(bottle, glass, 0.9);
        s.fill(rect(-12, 6, 12, 28, 2), hexColour(0xF0E4C0));
        s.fill(rect(-6, -50, 6, -44, 2), hexColour(0xC8A030));
    });
    add(cells, "bottlecap", Box{-14, -10, 14, 10}, [](Sketch& s) {
        s.lit(rect(-12, -7, 12, 7, 2), lit(hexColour(0x9B9B9B), 10, 0.7));
        for (int i = 0; i < 6; ++i)
            s.fill(stick(-10 + i * 4, -7, -10 + i * 4, 7, 0.6), hexColour(0x5A5A5A));
    });
    add(cells, "coconut", Box{-30, -30, 30, 30}, [](Sketch& s) {
        s.lit(oval(0, 0, 26, 24), skin(mottle(solid(hexColour(0x664924)), 5.0, 0.2, 307u), 40, 0.2));
        s.fill(disc(-6, -6, 3) | disc(4, -8, 3) | disc(-1, 2, 3), hexColour(0x2A1A0A));
    });
    add(cells, "woodenbarrel", Box{-40, -50, 40, 50}, [](Sketch& s) {
        const Form barrel = blob({{-30, -46}, {30, -46}, {38, 0}, {30, 46}, {-30, 46}, {-38, 0}}, 6);
        s.lit(barrel,
              skin(stripes(solid(hexColour(0x88734C)), withAlpha(hexColour(0x5A4A2A), 0.6), 12.0, 0.1), 60, 0.2));
        // The hoops are plain rectangles as wide as the picture; the barrel's own form bends their
        // ends to its sides.
        s.fill((rect(-40, -32, 40, -26) | rect(-40, 26, 40, 32)) & barrel, hexColour(0xB6B5B3));
    });
    add(cells, "woodencrate", Box{-46, -46, 46, 46}, [](Sketch& s) {
        s.lit(rect(-42, -42, 42, 42, 3), lit(hexColour(0xC2A674), 60, 0.2));
        s.fill(rim(rect(-42, -42, 42, 42, 3), 7.0) | stick(-36, -36, 36, 36, 5), hexColour(0x9A7A48));
    });
    add(cells, "rubberducky", Box{-40, -40, 44, 34}, [](Sketch& s) {
        const Material yellow = lit(hexColour(0xE7CD5B), 50, 0.7);
        // Body and head in one melted form. The beak, eye and wing line go on top of it
        // afterwards.
        s.lit(melt(oval(-4, 10, 34, 20), disc(16, -16, 16), 6.0), yellow);
        s.lit(blob({{28, -16}, {42, -12}, {40, -6}, {28, -8}}, 3), flat(hexColour(0xE8702A), 10, 0.6));
        s.fill(disc(18, -20, 3), hexColour(0x1A1A1A));
        s.fill(strand({{-20, 4}, {-6, 0}, {4, 10}}, 2.0, 1.0), hexColour(0xC8A83A), 0.8);
    });
    add(cells, "lifering", Box{-44, -44, 44, 44}, [](Sketch& s) {
        Paint bands = [](double x, double y) {
            const double a = detAtan2(y, x) + kPi;
            // Four quarters in alternating colours, starting at the left. The upper left quarter
            // gives 0 and is white, the upper right gives 1 and is orange. At exactly a full turn
            // the result is 4, which is even and so matches quarter 0 on the other side of that
            // line.
            return static_cast<int>(a / (kPi / 2.0)) % 2 ? hexColour(0xE18B25) : hexColour(0xF6F2EA);
        };
        s.lit(rim(disc(0, 0, 30), 12.0), skin(bands, 50, 0.5));
    });
    add(cells, "lifevest", Box{-40, -50, 40, 46}, [](Sketch& s) {
        s.lit(blob({{-34, -30}, {-14, -44}, {-10, -10}, {10, -10}, {14, -44}, {34, -30}, {34, 40}, {-34, 40}}, 5),
              lit(hexColour(0xE5853E), 60, 0.4));
        s.fill(rect(-34, 4, 34, 10) | rect(-34, 24, 34, 30), hexColour(0x2A2A2A));
        s.fill(rect(-30, -24, -20, -18) | rect(20, -24, 30, -18), hexColour(0xE0E0E0));
    });
    add(cells, "log", Box{-90, -24, 90, 24}, [](Sketch& s) {
        s.lit(rect(-84, -18, 84, 18, 16),
              skin(stripes(solid(hexColour(0x8D6E49)), withAlpha(hexColour(0x5A4024), 0.5), 30, 0.1, 0.4), 40, 0.2));
        // The sawn end is a pale oval laid over the right end of the log, with one ring in it.
        s.lit(oval(82, 0, 8, 17), flat(hexColour(0xD8B884), 20));
        s.fill(rim(oval(82, 0, 5, 10), 1.0), hexColour(0x8D6E49));
    });
    add(cells, "mine", Box{-46, -46, 46, 46}, [](Sketch& s) {
        // Seen before it strikes, on dark water and by pale rock alike: a light steel shell inside a
        // dark edge, its horns capped in red.
        Form shell = disc(0, 0, 30);
        // Starts as the cap at angle 0, since a union needs something to begin with. The loop adds
        // the same disc once more at i = 0, which changes nothing.
        Form caps = disc(39, 0, 4.5);
        for (int i = 0; i < 8; ++i) {
            // Angles here are in turns, so an eighth is 45 degrees. The division by 8.0 has to
            // stay in floating point: i / 8 in whole numbers would put all the horns at angle 0.
            const double a = i / 8.0;
            shell = shell | taper(0, 0, 8, cosTurns(a) * 38, sinTurns(a) * 38, 5);
            caps = caps | disc(cosTurns(a) * 39, sinTurns(a) * 39, 4.5);
        }
        Material steel = flat(hexColour(0xE4E8EB), 40, 0.5);
        steel.ink = 3.0;
        s.lit(shell, steel);
        s.fill(rect(-29, -1.2, 29, 1.2) & disc(0, 0, 28), hexColour(0x8A9096));
        s.fill(disc(-11, -12, 6), palette::kWhite, 0.6);
        Material red = flat(hexColour(0xD8362B), 10, 0.4);
        red.ink = 1.5;
        // The caps are drawn last and all at once. Their centres lie at 39, just past the horns'
        // ends at 38, so they cover the tips; they reach out to 43.5, inside the box's 46.
        s.lit(caps, red);
    });
    add(cells, "jump_hoop", Box{-40, -96, 40, 96}, [](Sketch& s) {
        Paint bands = [](double, double y) {
            // Adding 1000 keeps the value positive for the whole hoop, which runs from -90 to 90,
            // as fmod keeps the sign of its first argument. The bands repeat every 40: y = 0 gives
            // 0 and is red, y = 20 gives 20 and is white, y = -10 gives 30 and is white.
            return std::fmod(y + 1000.0, 40.0) < 20.0 ? hexColour(0xE8402E) : hexColour(0xF6F2E8);
        };
        s.lit(rim(oval(0, 0, 36, 90), 9.0), skin(bands, 60, 0.5));
    });
}

void drawShore(std::vector<SheetCell>& cells)
{
    auto house = [](Sketch& s, const Rgba& wall, const Rgba& roof, double w, double h) {
        // `w` is half the width of the walls and `h` their height, with the ground at y = 0. The
        // roof overhangs by 12 on either side and peaks at h + 0.7 * w, so the box of a new house
        // has to hold both: for w = 84 and h = 100 that is 96 to each side and 158.8 up, within
        // 100 and 170.
        s.lit(rect(-w, -h, w, 0, 2), lit(wall, 80, 0.15));
        s.lit(poly({{-w - 12, -h}, {0, -h - w * 0.7}, {w + 12, -h}}), lit(roof, 60, 0.2));
        s.fill(rect(-w * 0.2, -h * 0.55, w * 0.2, 0), hexColour(0x6A4424));
        // The number of windows follows from the width, since windows() leaves out panes that do
        // not fit. With w = 84 there are two on either side of the door, with w = 74 just one.
        windows(s, -w + 12, -w * 0.25, -h * 0.75, -h * 0.45, 18, 30);
        windows(s, w * 0.3, w - 8, -h * 0.75, -h * 0.45, 18, 30);
    };
    add(cells, "house", Box{-100, -170, 100, 4},
        [&](Sketch& s) { house(s, hexColour(0xF0E0B0), hexColour(0xB83A2E), 84, 100); });
    add(cells, "house2", Box{-90, -150, 90, 4},
        [&](Sketch& s) { house(s, hexColour(0x9AC8E0), hexColour(0x4A5A6A), 74, 90); });
    add(cells, "house3", Box{-120, -180, 120, 4},
        [&](Sketch& s) { house(s, hexColour(0xF0B8B0), hexColour(0x6A4A3A), 104, 100); });
    add(cells, "aquariumbuilding", Box{-220, -200, 220, 4}, [](Sketch& s) {
        s.lit(rect(-210, -120, 210, 0, 4), lit(hexColour(0xEAEAE7), 100, 0.2));
        // The dome is a full oval with everything below the roof line at y = -120 cut away.
        s.lit(oval(0, -120, 110, 70) & region(Box{-120, -200, 120, -120}), lit(hexColour(0x3864B5), 80, 0.5));
        s.fill(rect(-190, -90, 190, -30, 4), withAlpha(hexColour(0x3AA0D0), 0.9));
        s.fill(blob({{-60, -60}, {-40, -70}, {-20, -60}, {-40, -52}}, 4) | poly({{-60, -60}, {-72, -70}, {-72, -50}}),
               hexColour(0xF08030));
        s.fill(rect(-20, -28, 20, 0), hexColour(0x3864B5));
    });
    add(cells, "lifeguardtower", Box{-70, -220, 70, 4}, [](Sketch& s) {
        // The legs and their brace come first, so that the cabin's floor covers the upper ends.
        s.fill(stick(-50, 0, -30, -120, 4) | stick(50, 0, 30, -120, 4) | stick(-44, -40, 44, -80, 2.5),
               hexColour(0xD8D0C0));
        s.lit(rect(-50, -180, 50, -120, 3), lit(hexColour(0xE04030), 60, 0.3));
        s.fill(rect(-36, -170, 36, -140, 2), kWindow);
        s.lit(poly({{-60, -180}, {0, -220}, {60, -180}}), lit(palette::kWhite, 40));
        s.fill(rect(-6, -214, 6, -190), hexColour(0xE04030));
    });
    add(cells, "lighthouse", Box{-60, -300, 60, 4}, [](Sketch& s) {
        const Form tower = poly({{-50, 0}, {-30, -240}, {30, -240}, {50, 0}});
        Paint bands = [](double, double y) {
            // Heights in the tower are negative, so -y counts up from the ground from 0 to 240.
            // That gives three pairs of bands, white from 0 to 40 and red from 40 to 80 in each.
            return std::fmod(-y, 80.0) < 40.0 ? hexColour(0xF4F0E8) : hexColour(0xD8402E);
        };
        s.lit(tower, skin(bands, 80, 0.3));
        s.fill(rect(-26, -270, 26, -240, 2), withAlpha(hexColour(0xFFF2A0), 0.95));
        s.lit(poly({{-32, -270}, {0, -298}, {32, -270}}), lit(hexColour(0x2A2A2A), 20));
        s.fill(rect(-8, -30, 8, 0), hexColour(0x4A3A2A));
    });
    add(cells, "starfish", Box{-40, -40, 40, 40}, [](Sketch& s) {
        Points star;
        for (int i = 0; i < 10; ++i) {
            // Ten corners, a tenth of a turn apart, alternate between an outer radius of 36 and an
            // inner one of 14. Starting at -0.25 turns puts the first arm straight up, because y
            // points down.
            const double a = -0.25 + i / 10.0, r = i % 2 ? 14.0 : 36.0;
            star.push_back({cosTurns(a) * r, sinTurns(a) * r});
        }
        s.lit(grow(poly(star), -2.0),
              skin(spots(solid(hexColour(0xE87A3A)), hexColour(0xF8C080), 7.0, 1.6, 311u), 40, 0.4));
    });
    add(cells, "barnacle_body2", Box{-30, -34, 30, 4}, [](Sketch& s) {
        s.lit(poly({{-26, 0}, {-14, -30}, {14, -30}, {26, 0}}), lit(hexColour(0xC8C0B0), 40, 0.2));
        s.fill(oval(0, -30, 12, 4), hexColour(0x3A3A3A));
    });
    add(cells, "barnacle_body4", Box{-50, -34, 50, 4}, [](Sketch& s) {
        for (int i = 0; i < 3; ++i) {
            // Three cones with feet 36 wide but just 28 apart, so they crowd into each other. The
            // middle one is 30 high, the outer ones 20.
            const double x = -28 + i * 28, h = 20 + (i % 2) * 10;
            s.lit(poly({{x - 18, 0}, {x - 9, -h}, {x + 9, -h}, {x + 18, 0}}), lit(hexColour(0xC0B8A8), 40, 0.2));
            s.fill(oval(x, -h, 8, 3), hexColour(0x3A3A3A));
        }
    });
}

// The sand of the floor a player meets, laid piece by piece along the floor, every piece turned to its
// own step of it: a light rim on its top line and a shade that deepens over the first rows, the same
// all across, so that neighbours join without a seam however they are turned against each other, and
// grains strewn over it, fewer further down, that keep off its sides: off the strip where it overlaps
// its neighbour, and over a crest off the wedge widening downward that the piece in front covers. A
// piece that runs on under its neighbour below a dip is plain there. Each kind of piece comes in a
// few pictures, so that no run of the floor repeats.
void drawFloorSand(std::vector<SheetCell>& cells)
{
    const Rgba light = hexColour(0xDCD4C4);
    // The colour that the pieces settle into below their light top. The deep sand at the end of
    // the function is filled with this same value, so the two match where they meet.
    const Rgba even = mixColour(light, hexColour(0x8C867C), 0.4);
    const double depth = kFloorSandDepth;
    for (int left = 0; left < kSandSides; ++left) {
        for (int right = 0; right < kSandSides; ++right) {
            const auto leftSide = static_cast<SandSide>(left);
            const auto rightSide = static_cast<SandSide>(right);
            const double width = floorSandWidth(leftSide, rightSide);
            // The pictures are centred on x = 0, and their width depends on both sides, so
            // positions along the step have to be worked out from the left edge.
            const double half = 0.5 * width;
            // The step the piece lies along, in the picture's coordinates.
            const double stepLeft = -half + kFloorSandOverhang + (leftSide == SandSide::Dip ? kFloorSandRunOn : 0);
            const double stepRight = stepLeft + kFloorStep;
            // How far a grain of that radius at that depth keeps from the step's ends.
            auto keepOff = [&](SandSide side, double radius, double y) {
                return kFloorSandOverhang + radius + 0.5 +
                       (side == SandSide::Crest ? y * kFloorSandMostTurnTangent : 0.0);
            };
            for (int variant = 0; variant < floorSandVariants(leftSide, rightSide); ++variant) {
                // The sketch is made directly on an exact box instead of through add(), as the
                // sand is meant to run off the sides and the bottom, and the size has to agree
                // with floorSandWidth().
                Sketch s(Box{-half, -static_cast<double>(kFloorSandClearAbove), half, depth}, 0.0);
                // Reaches 8 past the box at the sides and below, so that no edge of the form falls
                // on the picture's border there. The top at y = 0 is the one edge that shows.
                const Form ground = region(Box{-half - 8.0, 0.0, half + 8.0, depth + 8.0});
                // The colour depends on y alone, which is what lets neighbours join: the light
                // tone at the top, halfway at y = 12 and the even tone from 24 down.
                s.fill(ground, [=](double, double y) { return mixColour(light, even, smoothStep(0.0, 24.0, y)); });
                // The rim fades in two steps, half strength for the first 2 rows and a quarter for
                // the next 2. It ends at y = 4, which is the 4.0 that strew() adds to a grain's
                // radius.
                s.fill(ground & region(Box{-half - 8.0, 0.0, half + 8.0, 2.0}), hexColour(0xF0EADC), 0.5);
                s.fill(ground & region(Box{-half - 8.0, 2.0, half + 8.0, 4.0}), hexColour(0xF0EADC), 0.25);
                // The seed is built from both sides and the variant, so the pictures differ yet
                // come out with the same seed on each run. Left 1, right 2 and variant 1 give 503
                // + 505 + 7 = 1015.
                Lcg grains(503u + 101u * static_cast<uint32_t>(3 * left + right) + 7u * static_cast<uint32_t>(variant));
                // A grain of that radius between those depths, where there is room for it; the
                // draws are the same either way.
                auto strew = [&](double radiusLow, double radiusHigh, double shallowest, double deepest,
                                 double opacity) {
                    const double r = grains.range(radiusLow, radiusHigh);
                    // Under the rim.
                    const double y = grains.range(std::max(shallowest, r + 4.0), deepest);
                    const double across = grains.unit();
                    const Rgba colour = grains.below(2) == 0 ? hexColour(0x6E685E) : hexColour(0xE8E0D0);
                    const double from = stepLeft + keepOff(leftSide, r, y);
                    const double to = stepRight - keepOff(rightSide, r, y);
                    // The room between the two ends can shrink to nothing, above all deep down
                    // between two crests. The grain is then dropped; otherwise `across` places it
                    // between the two limits.
                    if (from < to)
                        s.fill(disc(from + (to - from) * across, y, r), colour, opacity);
                };
                // Larger grains near the surface, fewer and fainter ones further down, then fine
                // specks. The counts come from the same generator as the grains, so changing a
                // count or a range here alters everything strewn after it in that picture.
                const int near = 4 + grains.below(2);
                for (int i = 0; i < near; ++i)
                    strew(1.6, 4.4, 6.0, 80.0, 0.45);
                const int deeper = 2 + grains.below(2);
                for (int i = 0; i < deeper; ++i)
                    strew(1.6, 4.0, 80.0, 122.0, 0.35);
                const int specks = 4 + grains.below(3);
                for (int i = 0; i < specks; ++i)
                    strew(0.6, 1.1, 4.0, 100.0, 0.35);
                cells.push_back({floorSandCell(leftSide, rightSide, variant), s.canvas(), true});
            }
        }
    }

    // The names and the widths are parallel arrays, so an entry added to one needs its partner at
    // the same place in the other.
    for (std::size_t i = 0; i < std::size(kDeepSandCells); ++i) {
        const double half = 0.5 * kDeepSandWidths[i];
        Sketch fill(Box{-half, 0.0, half, static_cast<double>(kDeepSandHeight)}, 0.0);
        // The region is far larger than the box, twice as wide and 16 more above and below, so the
        // sketch is filled evenly right up to its borders.
        fill.fill(region(Box{-2.0 * half, -16.0, 2.0 * half, kDeepSandHeight + 16.0}), even);
        cells.push_back({kDeepSandCells[i], fill.canvas(), true});
    }
}

void drawRocksAndCoral(std::vector<SheetCell>& cells)
{
    // Each stone twice: solid, shaded with an ink edge, as the rocks a player meets are drawn; and
    // as it shows further back through the water, pale, flat and soft edged, with no ink, so that a
    // player tells at a glance what it can swim in front of. The level tints the far one with the
    // water's colour.
    auto rock = [&](Sketch& s, bool far, const Points& outline, const Rgba& colour, uint32_t seed) {
        // Draws one stone in either look from the same outline and seed, so that the far one has
        // the shape and the mottling of the solid one. The far look uses fill() and the near one
        // lit(), which is where the shading and the ink come from.
        if (far) {
            const Rgba pale = mixColour(colour, kPale, 0.6);
            // The differences within the stone are cut down along with its colour: shading from
            // 1.04 to 0.92 against 1.15 to 0.75 for the solid one, and mottling of 0.05 against
            // 0.15.
            s.fill(blob(outline, 5),
                   mottle(countershade(Box{0, -60, 0, 60}, scaleColour(pale, 1.04), scaleColour(pale, 0.92), 0.5, 0.9),
                          14.0, 0.05, seed));
            return;
        }
        // The shading band runs from -60 to 60 for all stones, whatever their height, so a tall
        // one such as the spire has much of its length above the band.
        s.lit(blob(outline, 5), skin(mottle(countershade(Box{0, -60, 0, 60}, scaleColour(colour, 1.15),
                                                         scaleColour(colour, 0.75), 0.5, 0.9),
                                            14.0, 0.15, seed),
                                     120, 0.15));
    };
    addWithDistantTwin(cells, "rock_middle1", Box{-130, -90, 130, 60}, [&](Sketch& s, bool far) {
        rock(s, far, {{-124, 50}, {-100, -20}, {-40, -80}, {40, -70}, {110, -10}, {124, 50}}, hexColour(0x6E7A80),
             401u);
    });
    addWithDistantTwin(cells, "rock_middle2", Box{-110, -120, 110, 60}, [&](Sketch& s, bool far) {
        rock(s, far, {{-104, 50}, {-80, -60}, {-20, -110}, {60, -90}, {90, -30}, {104, 50}}, hexColour(0x7A7064), 409u);
    });
    // The seabed's own stones, so that no setting is built of one dome: a rounded boulder, a low
    // slab, a spire, a stepped ledge, a bed of pebbles and a stone gone green with weed.
    addWithDistantTwin(cells, "rock_boulder1", Box{-100, -110, 100, 50}, [&](Sketch& s, bool far) {
        rock(s, far, {{-94, 44}, {-98, -10}, {-70, -78}, {-10, -104}, {56, -90}, {94, -30}, {96, 44}},
             hexColour(0x747470), 439u);
    });
    addWithDistantTwin(cells, "rock_flat1", Box{-170, -60, 170, 40}, [&](Sketch& s, bool far) {
        rock(s, far, {{-164, 34}, {-150, -14}, {-96, -44}, {30, -54}, {120, -40}, {160, -6}, {166, 34}},
             hexColour(0x8A8070), 443u);
    });
    addWithDistantTwin(cells, "rock_spire1", Box{-80, -220, 80, 50}, [&](Sketch& s, bool far) {
        rock(s, far, {{-74, 44}, {-52, -50}, {-30, -150}, {-6, -212}, {20, -170}, {46, -70}, {74, 44}},
             hexColour(0x60666C), 449u);
    });
    addWithDistantTwin(cells, "rock_ledge1", Box{-160, -130, 160, 50}, [&](Sketch& s, bool far) {
        rock(s, far,
             {{-154, 44}, {-140, -30}, {-108, -92}, {-40, -122}, {8, -116}, {34, -72}, {104, -62}, {148, -22}, {156, 44}},
             hexColour(0x6C645A), 457u);
    });
    addWithDistantTwin(cells, "rock_pebbles1", Box{-130, -60, 130, 30}, [&](Sketch& s, bool far) {
        // One row per pebble: centre x and y, radius and colour. The colour sits in a double so
        // that a row can be a plain array; a number of 24 bits fits there exactly, and the cast
        // below gets it back unchanged.
        const double pebbles[][4] = {{-96, -4, 30, 0x7E7A72}, {-52, -16, 38, 0x6A6E72}, {0, -6, 32, 0x8C8476},
                                     {44, -20, 40, 0x706A62}, {92, -6, 30, 0x7A7E7C}, {-20, 4, 24, 0x64605A}};
        for (const auto& pebble : pebbles) {
            const double x = pebble[0], y = pebble[1], r = pebble[2];
            // Five points scaled by the radius make a low dome, flat below. For the first row,
            // with radius 30 at (-96, -4), it runs from x = -126 to -66 and from y = -29.5 to 11.
            // Later rows overlap earlier ones, so the small last pebble lies in front.
            rock(s, far,
                 {{x - r, y + 0.5 * r}, {x - 0.8 * r, y - 0.5 * r}, {x, y - 0.85 * r}, {x + 0.8 * r, y - 0.45 * r},
                  {x + r, y + 0.5 * r}},
                 hexColour(static_cast<uint32_t>(pebble[3])), 461u + static_cast<uint32_t>(r));
        }
    });
    addWithDistantTwin(cells, "rock_mossy1", Box{-130, -110, 130, 60}, [&](Sketch& s, bool far) {
        // Kept in a variable because the weed is cut to the same outline as the stone.
        const Points outline = {{-124, 50}, {-110, -30}, {-60, -92}, {20, -100}, {96, -56}, {124, 50}};
        rock(s, far, outline, hexColour(0x6A6C64), 467u);
        // Weed grows over the top, where the light falls.
        const Rgba weed = hexColour(0x5E8A4A);
        // Shrinking the stone by 4 leaves its edge free of weed, and the two ovals limit it to the
        // top. The weed picks its own far colour, as rock() pales just the stone it draws.
        s.fill(grow(blob(outline, 5), -4.0) & (oval(-20, -100, 120, 54) | oval(70, -70, 60, 34)),
               mottle(solid(far ? mixColour(weed, kPale, 0.6) : weed), 10.0, far ? 0.05 : 0.3, 469u), 0.85);
    });
    // The ground itself, laid along the seabed in overlapping pieces: sand and silt with a softly
    // waving top, darker below, fading out at the sides so that neighbours blend.
    add(cells, "seabed1", Box{-128, -20, 128, 236}, [](Sketch& s) {
        // Seventeen points, 16 apart, make the waving top. Two waves of different length add up to
        // at most 7 either way about y = -6, so the top stays between -13 and 1. The two corners
        // at the bottom then close the shape.
        Points outline;
        for (int i = 0; i <= 16; ++i) {
            const double x = -128.0 + 16.0 * i;
            outline.push_back({x, -6.0 + 4.0 * sinTurns(i * 0.19) + 3.0 * sinTurns(i * 0.47 + 0.3)});
        }
        outline.push_back({128.0, 236.0});
        outline.push_back({-128.0, 236.0});
        const Form ground = poly(outline);
        // The clip weakens everything drawn while it is set: full strength up to 88 from the
        // middle, half at 108 and nothing at 128. It must be set before the ground is painted and
        // covers the grains as well, so nothing stands out hard at a side.
        s.setClip(region(Box{-128, -20, 128, 236}), [](double x, double) { return clamp01((128.0 - std::fabs(x)) / 40.0); });
        s.fill(ground, mottle(countershade(Box{0, -10, 0, 200}, hexColour(0xDCD4C4), hexColour(0x8C867C), 0.3, 0.8), 20.0,
                              0.1, 473u));
        s.fill(rim(ground, 3.0) & region(Box{-128, -20, 128, 4}), hexColour(0xF0EADC), 0.5);
        Lcg grains(479u);
        for (int i = 0; i < 70; ++i) {
            // The three draws stand in statements of their own, which fixes the order in which
            // they take numbers from the generator.
            const double x = grains.range(-124.0, 124.0);
            const double y = grains.range(8.0, 220.0);
            const double r = grains.range(1.2, 3.6);
            s.fill(disc(x, y, r) & ground, grains.below(2) == 0 ? hexColour(0x6E685E) : hexColour(0xE8E0D0), 0.45);
        }
        s.clearClip();
    });
    drawFloorSand(cells);
    // Uses the solid look of rock() and add(), so no distant twin is made here; the glowing patch
    // is painted over the finished stone.
    add(cells, "earthchunk2", Box{-70, -60, 70, 60}, [&](Sketch& s) {
        rock(s, false, {{-60, 20}, {-40, -40}, {20, -54}, {64, -10}, {40, 50}, {-30, 54}}, hexColour(0xD10E0E), 419u);
        s.fill(disc(10, 0, 16), hexColour(0xF0900F), 0.8);
    });
    add(cells, "earthchunk3", Box{-70, -60, 70, 60}, [&](Sketch& s) {
        rock(s, false, {{-64, 0}, {-30, -50}, {30, -44}, {60, 10}, {20, 54}, {-40, 44}}, hexColour(0xF0D03C), 421u);
        s.fill(disc(-8, 6, 14), hexColour(0xDE7D0B), 0.8);
    });
    add(cells, "planet_rockey", Box{-110, -110, 110, 110}, [](Sketch& s) {
        // The gradient is centred up and to the left, so the planet looks lit from there.
        s.lit(disc(0, 0, 100),
              skin(mottle(radialGradient(-30, -30, 140, hexColour(0xC8C6C4), hexColour(0x6A6868)), 20, 0.12, 431u), 200,
                   0.2));
        Lcg random(433);
        for (int i = 0; i < 9; ++i) {
            // A crater's centre can lie as far as 99 from the middle, in the corners of this
            // square. The disc of radius 96 cuts off what would pass the planet's edge and leaves
            // a strip of 4 free.
            const double x = random.range(-70, 70), y = random.range(-70, 70), r = random.range(6, 18);
            s.fill(rim(disc(x, y, r), 2.0) & disc(0, 0, 96), hexColour(0x5A5858), 0.6);
            // The lighter floor is a little smaller than the ring and moved by 1 down and to the
            // right, which makes the ring look thicker on its upper left.
            s.fill(disc(x + 1, y + 1, r * 0.8) & disc(0, 0, 96), hexColour(0x8A8888), 0.5);
        }
    });
    add(cells, "mantle1", Box{-130, -130, 130, 130}, [](Sketch& s) {
        s.lit(disc(0, 0, 120),
              skin(mottle(radialGradient(0, 0, 120, hexColour(0xFFD060), hexColour(0xE05A20)), 18, 0.15, 439u), 200,
                   0.3));
    });
    add(cells, "core", Box{-70, -70, 70, 70}, [](Sketch& s) {
        s.lit(disc(0, 0, 62), skin(radialGradient(-10, -10, 70, hexColour(0xFFFFE0), hexColour(0xF0A020)), 100, 0.6));
    });
    auto coral = [](Sketch& s, const Form& form, const Rgba& colour) {
        // The shading band runs from y = -120 to the ground at 0, since corals stand on y = 0 and
        // rise from there. Parts higher than 120 lie above the band.
        s.lit(form,
              skin(countershade(Box{0, -120, 0, 0}, scaleColour(colour, 1.15), scaleColour(colour, 0.8), 0.5, 0.9), 60,
                   0.3));
    };
    add(cells, "braincoral1", Box{-80, -80, 80, 4}, [&](Sketch& s) {
        // A whole oval about the ground line, cut at y = 0 so that the upper half stands as a
        // dome.
        const Form dome = oval(0, 0, 76, 74) & region(Box{-80, -80, 80, 0});
        coral(s, dome, hexColour(0xD8B070));
        // Eight bent grooves, 18 apart. Cutting them with the dome shrunk by 3 keeps them off its
        // edge, where they would break the outline.
        for (int i = 0; i < 8; ++i)
            s.fill(strand({{-70.0 + i * 18, -4}, {-60.0 + i * 18, -30}, {-72.0 + i * 18, -50}}, 1.6, 1.2) &
                       grow(dome, -3.0),
                   hexColour(0x8A6A30), 0.6);
    });
    add(cells, "braincoral2", Box{-60, -70, 60, 4}, [&](Sketch& s) {
        const Form dome = oval(0, 0, 56, 66) & region(Box{-60, -70, 60, 0});
        coral(s, dome, hexColour(0x9AB86A));
        for (int i = 0; i < 6; ++i)
            s.fill(strand({{-50.0 + i * 18, -4}, {-40.0 + i * 18, -34}, {-50.0 + i * 18, -56}}, 1.6, 1.2) &
                       grow(dome, -3.0),
                   hexColour(0x5A7A3A), 0.6);
    });
    auto branches = [](const Points& tips, double root, double thick) {
        // A knob at the foot where the branches meet. They are all joined to it as one form, so
        // that crossing branches merge and do not each show an edge of their own.
        Form form = disc(0, -4, thick * 1.4);
        // A branch bends through a point at 0.4 of the tip's x and 0.5 of its y, so it starts out
        // steeper than it ends. For a tip at (-80, -90) that point is (-32, -45).
        for (const Point& tip : tips)
            form = form | strand({{0, 0}, {tip.x * 0.4, tip.y * 0.5}, {tip.x, tip.y}}, thick, thick * 0.6);
        (void)root;
        return form;
    };
    add(cells, "staghorncoral1", Box{-90, -140, 90, 4}, [&](Sketch& s) {
        coral(s, branches({{-80, -90}, {-40, -130}, {0, -120}, {40, -136}, {80, -96}, {-60, -40}, {60, -50}}, 0, 8),
              hexColour(0xD8A060));
    });
    add(cells, "staghorncoral2", Box{-70, -110, 70, 4}, [&](Sketch& s) {
        coral(s, branches({{-60, -80}, {-20, -104}, {24, -100}, {60, -70}}, 0, 7), hexColour(0xB89AD0));
    });
    add(cells, "redcoral1", Box{-70, -120, 70, 4}, [&](Sketch& s) {
        coral(s, branches({{-62, -80}, {-30, -112}, {0, -90}, {30, -114}, {60, -84}, {-40, -50}, {44, -40}}, 0, 4.5),
              hexColour(0xD83A3A));
    });
    add(cells, "redcoral2", Box{-50, -90, 50, 4}, [&](Sketch& s) {
        coral(s, branches({{-44, -60}, {-14, -84}, {16, -80}, {44, -56}}, 0, 4.0), hexColour(0xE05A4A));
    });
    add(cells, "pillarcoral1", Box{-60, -170, 60, 4}, [&](Sketch& s) {
        for (int i = 0; i < 4; ++i) {
            // Pillars at x = -40, -14, 12 and 38, in turn 100 and 160 high. They are 20 wide with
            // 6 between them, so they do not touch.
            const double x = -40 + i * 26, h = 100 + (i % 2) * 60;
            coral(s, rect(x - 10, -h, x + 10, 0, 10), hexColour(0xC8B890));
        }
    });
    add(cells, "pillarcoral2", Box{-40, -130, 40, 4}, [&](Sketch& s) {
        for (int i = 0; i < 3; ++i) {
            const double x = -24 + i * 24, h = 80 + (i % 2) * 40;
            coral(s, rect(x - 10, -h, x + 10, 0, 10), hexColour(0xA8C0A0));
        }
    });
    add(cells, "phytoplankton1", Box{-16, -16, 16, 16}, [](Sketch& s) {
        Material m = material(withAlpha(hexColour(0x8FE08A), 0.9), 4.0, 0.6);
        m.ink = 0.8;
        s.lit(oval(0, 0, 13, 8), m);
        s.fill(disc(-4, 0, 2.5) | disc(4, 0, 2.5), hexColour(0x3A8A3A), 0.8);
    });
    add(cells, "phytoplankton2", Box{-16, -16, 16, 16}, [](Sketch& s) {
        Material m = material(withAlpha(hexColour(0xC0E870), 0.9), 4.0, 0.6);
        m.ink = 0.8;
        s.lit(poly({{0, -13}, {12, 7}, {-12, 7}}), m);
        s.fill(disc(0, 1, 3), hexColour(0x5A8A2A), 0.8);
    });
}

// What a setting lays about in place of what acts in some level: no kind is drawn from these, and
// each looks plainly unlike anything a player eats, collects or flees. Reefs grow sea fans and
// sponges where the corals and anemones are food; a drain, a tip or a pond holds a tyre, a boot, a
// mug, a spoon and a toy block where the buckets, cans, bottles and ducks are; rivers hold sunken
// branches where logs hurt; the ice has flat shelves where icebergs are eaten; and far off lies an
// island, not a palm or a house.
void drawScenery(std::vector<SheetCell>& cells)
{
    // A flat fan of fine branches netted together into one lacy sheet, on a short stalk: a broad
    // blade, never a bush of branches as the corals are. Further back its stalk and branches still
    // show, in one flat pale colour, with the water showing through the sheet between them: its lace
    // blurred into one pale blade, a fan peeking over a far rock reads as a cloud.
    auto fan = [](Sketch& s, bool far, double spread, double height, const Rgba& colour, uint32_t seed) {
        // The outline is given in parts of `spread` and `height`, so one shape serves both fans.
        // With 105 and 140 the blade is widest at about 103 to either side, 95 above the ground.
        const Form blade = blob({{0, -24},
                                 {-0.55 * spread, -0.3 * height},
                                 {-0.98 * spread, -0.68 * height},
                                 {-0.62 * spread, -0.97 * height},
                                 {0, -height},
                                 {0.62 * spread, -0.97 * height},
                                 {0.98 * spread, -0.68 * height},
                                 {0.55 * spread, -0.3 * height}},
                                6);
        const Form stalk = taper(0, 0, 7, 0, -30, 4);
        auto veins = [&](double thick, double thin) {
            Form form = stalk;
            // The generator starts anew from the seed on each call, so the branches run the same
            // way however thick they are asked for. That is what makes the far fan's broad
            // branches lie where the near fan's fine ones do.
            Lcg random(seed);
            const int branches = 9;
            for (int i = 0; i < branches; ++i) {
                // Spreads the branches evenly about the middle: t goes from about -0.44 for the
                // first through 0 for the fifth to 0.44 for the last.
                const double t = (i + 0.5) / branches - 0.5;
                // The square of t lowers the outer tips, so they follow the blade's rounded top.
                // For a height of 140 the middle tip is at about -137 and the outermost ones at
                // about -123; at a spread of 105 those lie about 89 to the side, give or take 4.
                const Point tip{t * 1.9 * spread + random.range(-4.0, 4.0), -height * (0.98 - 0.5 * t * t)};
                form = form | strand({{0, -26}, {tip.x * 0.45, -26 + (tip.y + 26) * 0.5}, tip}, thick, thin);
            }
            return form;
        };
        if (far) {
            // Broader branches, as the water's blur would wipe out fine ones, and no ink round the sheet.
            const Rgba pale = mixColour(colour, kPale, 0.75);
            s.fill(blade, pale, 0.6);
            // The branches are cut to the blade but the stalk is not, as its lower end lies
            // beneath the blade, which begins at y = -24. Cut along with them, the fan would float
            // above the ground.
            s.fill((veins(4.5, 3.0) & blade) | grow(stalk, 1.0), pale);
            return;
        }
        // The sheet is pierced all over: the water shows through its meshes.
        s.fill(blade,
               spots(solid(scaleColour(colour, 0.9)), withAlpha(scaleColour(colour, 0.45), 0.6), 7.0, 2.2, seed));
        // The branches may pass the blade's edge by 2, and the rim painted afterwards goes over
        // their ends.
        s.lit((veins(3.0, 1.4) & grow(blade, 2.0)) | stalk, flat(scaleColour(colour, 1.1), 8, 0.25));
        s.fill(rim(blade, 2.5), scaleColour(colour, 0.7), 0.9);
    };
    addWithDistantTwin(cells, "seafan1", Box{-120, -150, 120, 4},
                       [&](Sketch& s, bool far) { fan(s, far, 105, 140, hexColour(0x9A4AC0), 521u); });
    addWithDistantTwin(cells, "seafan2", Box{-90, -170, 90, 4},
                       [&](Sketch& s, bool far) { fan(s, far, 75, 160, hexColour(0xE8A030), 523u); });
    // The bow of a small wreck, broken off across its planking, two of its frames sticking up out of
    // the break: what dresses the wrecks where treasure is collected, plainly wood, no box, bar nor
    // blade.
    add(cells, "wrecktimber", Box{-108, -52, 108, 44}, [](Sketch& s) {
        // The right end rises into the bow. On the left the points jump back and forth between
        // about -90 and -104, which makes the splintered break.
        const Form hull = blob({{-94, -20},
                                {-40, -22},
                                {30, -24},
                                {78, -32},
                                {98, -44},
                                {100, -14},
                                {86, 14},
                                {50, 32},
                                {0, 38},
                                {-60, 38},
                                {-96, 36},
                                {-90, 26},
                                {-102, 16},
                                {-92, 6},
                                {-104, -4},
                                {-94, -10}},
                               4);
        s.lit(hull, skin(mottle(solid(hexColour(0x6E5238)), 9.0, 0.25, 547u), 50, 0.2));
        // The seams of its planking, sweeping up into the bow.
        for (int i = 0; i < 4; ++i) {
            // The four seams begin 12 apart at the break. The upper ones climb more towards the
            // bow, the first by 34 and the last by 4. They start at x = -110, beyond the break,
            // and the hull's form trims them to it.
            const double drop = -10.0 + 12.0 * i;
            s.fill(strand({{-110, drop}, {0, drop - 2 + i}, {60, drop - 10 + 4 * i}, {104, drop - 34 + 10 * i}}, 1.2,
                          1.2) &
                       hull,
                   hexColour(0x2E2216), 0.8);
        }
        // Its frames, snapped off at the break above the gunwale.
        const Form frames = poly({{-86, 34}, {-76, 34}, {-74, -44}, {-80, -38}, {-86, -48}}) |
                            poly({{-52, 36}, {-43, 36}, {-42, -34}, {-47, -30}, {-52, -38}});
        // The frames are drawn over the hull and its seams, so they appear to stand on the near
        // side, with their jagged tops above the edge.
        s.lit(frames, lit(hexColour(0x5A4228), 30, 0.2));
        Lcg weed(553u);
        for (int i = 0; i < 18; ++i)
            s.fill(disc(weed.range(-100.0, 90.0), weed.range(-20.0, 36.0), weed.range(2.0, 5.0)) & hull,
                   hexColour(0x4A7A4A), 0.5);
    });
    // A sponge's pores, dark pits over its skin.
    auto pores = [](const Rgba& colour, uint32_t seed) {
        // The pits get the seed that follows the mottling's, so that the two patterns do not run
        // alike.
        return spots(mottle(solid(colour), 12.0, 0.15, seed), scaleColour(colour, 0.55), 9.0, 1.8, seed + 1u);
    };
    add(cells, "spongevase", Box{-64, -130, 64, 4}, [&](Sketch& s) {
        const Form vase = blob({{-18, 0}, {-34, -50}, {-56, -118}, {0, -110}, {56, -118}, {34, -50}, {18, 0}}, 6);
        s.lit(vase, skin(pores(hexColour(0xC8783A), 527u), 60, 0.2));
        // The dark opening is laid over the vase's upper edge and then ringed in a lighter tone,
        // so that the vase looks hollow.
        s.fill(oval(0, -114, 46, 9), hexColour(0x4A2410));
        s.fill(rim(oval(0, -114, 46, 9), 2.0), hexColour(0xE0A060), 0.8);
    });
    add(cells, "spongetubes", Box{-76, -160, 76, 4}, [&](Sketch& s) {
        // One row per tube: x of its top, height of its top and radius.
        const double tubes[][3] = {{-40, -100, 14}, {-4, -150, 17}, {36, -120, 15}, {60, -64, 11}};
        for (const auto& tube : tubes) {
            const double x = tube[0], top = tube[1], r = tube[2];
            // The foot stands at 0.4 of the top's x, so the tubes grow from a common base and lean
            // outwards: the one with its top at 60 starts at 24. The flat oval melted on at the
            // top, 1.35 times the radius, makes the flaring lip.
            const Form body = melt(taper(x * 0.4, 0, r * 0.7, x, top + r, r), oval(x, top + 2, r * 1.35, r * 0.5), 6.0);
            s.lit(body, skin(pores(hexColour(0x6A5ACD), 529u + static_cast<uint32_t>(r)), 40, 0.25));
            s.fill(oval(x, top + 2, r * 1.05, r * 0.32), hexColour(0x1E1240));
        }
    });
    add(cells, "tyre", Box{-46, -46, 46, 46}, [](Sketch& s) {
        const Form ring = rim(disc(0, 0, 42), 17.0);
        s.lit(ring, lit(hexColour(0x303236), 60, 0.35));
        // The tread round its outside, and the hub's dull rim inside.
        for (int i = 0; i < 24; ++i) {
            // Twenty-four marks, 15 degrees apart, running outwards from radius 36 to 42.
            const double a = i / 24.0;
            s.fill(stick(cosTurns(a) * 36, sinTurns(a) * 36, cosTurns(a) * 42, sinTurns(a) * 42, 1.6) & ring,
                   hexColour(0x151617), 0.9);
        }
        s.fill(rim(disc(0, 0, 25), 3.0), hexColour(0x5A5C60), 0.9);
    });
    add(cells, "oldboot", Box{-44, -52, 56, 40}, [](Sketch& s) {
        const Form boot = blob({{-34, -48}, {-2, -48}, {0, 6}, {30, 10}, {52, 22}, {50, 34}, {-36, 34}}, 5);
        s.lit(boot, lit(hexColour(0x6A4A2A), 70, 0.2));
        // The sole is a bar cut to the boot's outline grown by 1, so it follows the rounded toe
        // and heel and stands out just slightly.
        s.fill(rect(-38, 28, 54, 36, 3) & grow(boot, 1.0), hexColour(0x2A1E14));
        for (int i = 0; i < 4; ++i)
            s.fill(stick(-4, -36 + i * 10, 6, -32 + i * 10, 1.4), hexColour(0xE8D8B0), 0.9);
        s.fill(rim(rect(-34, -50, -2, -42, 2), 2.0), hexColour(0x3A2818), 0.8);
    });
    add(cells, "mug", Box{-32, -32, 46, 34}, [](Sketch& s) {
        // The handle is a full ring about the cup's right side. The cup is painted over it and
        // hides the inner half.
        s.lit(rim(oval(28, 2, 14, 14), 5.0), lit(hexColour(0x2E7FC0), 20, 0.5));
        s.lit(rect(-28, -26, 28, 30, 5), lit(hexColour(0x2E7FC0), 50, 0.5));
        s.fill(rect(-28, -8, 28, 4), hexColour(0xF4F0E4), 0.95);
        s.fill(oval(0, -26, 28, 5), hexColour(0x123A5C));
    });
    add(cells, "spoon", Box{-52, -14, 52, 14}, [](Sketch& s) {
        s.lit(oval(-30, 0, 20, 11) | taper(-12, 0, 3.5, 48, -2, 5), lit(hexColour(0xB8BEC4), 20, 0.9));
        s.fill(oval(-31, 1, 13, 6), hexColour(0x8A9096), 0.8);
    });
    add(cells, "toyblock", Box{-36, -36, 36, 36}, [](Sketch& s) {
        s.lit(rect(-32, -32, 32, 32, 4), lit(hexColour(0x3A6AD8), 50, 0.3));
        s.fill(rim(rect(-32, -32, 32, 32, 4), 6.0), hexColour(0xE8402E));
        // Two legs meeting at the top and a bar across them form a capital A.
        s.fill(stick(-13, 18, 0, -18, 4) | stick(13, 18, 0, -18, 4) | stick(-7, 5, 7, 5, 3.5), hexColour(0xF6D63C));
    });
    add(cells, "branch", Box{-136, -56, 136, 30}, [](Sketch& s) {
        Form wood = strand({{-126, 14}, {-60, 4}, {-10, 12}, {50, -2}, {128, -12}}, 11, 4, 6);
        // The twigs begin on or close to the main branch and are joined to it before painting, so
        // no edge shows at the forks.
        wood = wood | strand({{-70, 6}, {-86, -20}, {-80, -46}}, 5, 1.8) |
               strand({{-20, 10}, {-4, -14}, {20, -30}}, 5, 1.8) | strand({{40, 0}, {58, -24}, {52, -50}}, 4.5, 1.6) |
               strand({{86, -6}, {104, 8}, {122, 22}}, 4, 1.5);
        s.lit(wood, skin(mottle(solid(hexColour(0x4E3A26)), 9.0, 0.25, 541u), 30, 0.25));
        s.fill(strand({{-110, 10}, {-60, 2}, {0, 8}, {60, -6}, {110, -12}}, 1.2, 1.0), hexColour(0x2E2216), 0.6);
    });
    // Ice that stands flat-topped and sheer-sided, where an iceberg is a heap of rounded peaks. Far
    // off, only what rises over the sea's band shows: both stand tall.
    add(cells, "iceshelf", Box{-212, -184, 212, 172}, [](Sketch& s) {
        const Form slab = poly({{-202, -144},
                                {-150, -168},
                                {-40, -162},
                                {70, -174},
                                {198, -152},
                                {208, 60},
                                {160, 160},
                                {-120, 166},
                                {-206, 90}});
        // As with the iceberg, the gradient's ends are the outline's top and bottom, -174 and 166,
        // and have to be kept in step with it.
        s.lit(slab, skin(verticalGradient(-174, hexColour(0xF6FBFF), 166, hexColour(0x86C0DE)), 200, 0.4));
        // The snow is the slab itself, shrunk by 1 and cut off below y = -136, so it follows the
        // uneven top but ends in a level line.
        s.fill(grow(slab, -1.0) & region(Box{-212, -184, 212, -136}), hexColour(0xFFFFFF), 0.9);
        // Nine cracks, 44 apart from x = -176 to 176. Their lower ends repeat at 120, 80 and 40,
        // which keeps them from lining up.
        for (int i = 0; i < 9; ++i) {
            const double x = -176 + i * 44;
            s.fill(stick(x, -126, x + 8, 120 - (i % 3) * 40, 2.0) & slab, hexColour(0x9ACAE4), 0.7);
        }
    });
    // A wooded island far off, its crown rising steeply over the sea.
    add(cells, "farisland", Box{-156, -306, 156, 10}, [](Sketch& s) {
        s.lit(oval(0, 0, 148, 10), flat(hexColour(0xE8D49A), 10, 0.2));
        // The hill is cut level at y = -2, so it sits on the strip of beach painted before it,
        // which shows at its foot.
        const Form hill = blob({{-144, 2}, {-100, -70}, {-56, -190}, {-6, -272}, {48, -214}, {100, -90}, {146, 2}}, 6) &
                          region(Box{-156, -306, 156, -2});
        s.lit(hill, lit(hexColour(0x6A8A4A), 100, 0.2));
        const Form trees = disc(-76, -124, 22) | disc(-52, -182, 24) | disc(-24, -236, 25) | disc(10, -262, 24) |
                           disc(42, -214, 22) | disc(72, -150, 22) | disc(96, -96, 20);
        s.lit(trees & region(Box{-156, -306, 156, -40}), lit(hexColour(0x3A7A34), 40, 0.25));
    });
}

} // namespace

// Appends the groups one after another, so their order here is the order of the cells. The plants
// are not among them; they have a function of their own.
void drawObjectCells(std::vector<SheetCell>& cells)
{
    drawShips(cells);
    drawAircraft(cells);
    drawTreasure(cells);
    drawJunk(cells);
    drawShore(cells);
    drawRocksAndCoral(cells);
    drawScenery(cells);
}

// Makes a pale, soft twin for each named picture from the finished cells, without drawing it anew.
// It gives false at the first name that is not there or whose picture is empty, and the twins
// appended before that stay in `cells`. A name listed twice does no harm, since the second time
// its twin is found and skipped.
bool addDistantPictures(std::vector<SheetCell>& cells, const std::vector<std::string>& names)
{
    // How much of its colours' spread about their mean a picture keeps further back: enough to tell
    // its parts apart, too little to show its shading or its ink edge.
    constexpr double kDetail = 0.5;
    for (const std::string& name : names) {
        // One drawn with its own distant twin keeps it.
        const std::string twin = distantPicture(name);
        if (std::any_of(cells.begin(), cells.end(), [&](const SheetCell& cell) { return cell.name == twin; }))
            continue;
        const auto found =
            std::find_if(cells.begin(), cells.end(), [&](const SheetCell& cell) { return cell.name == name; });
        if (found == cells.end()) {
            std::fprintf(stderr, "contentgen: no picture '%s' to show further back\n", name.c_str());
            return false;
        }
        // A reference into the vector, good until the next cell is appended. It has to be done
        // with before addDistant() is called below.
        const Canvas& solid = found->art;
        double sum[3] = {0.0, 0.0, 0.0};
        double seen = 0.0;
        for (int y = 0; y < solid.height(); ++y) {
            for (int x = 0; x < solid.width(); ++x) {
                const Rgba pixel = solid.pixel(x, y);
                // Colours are weighted by their opacity, so empty pixels do not count and soft
                // edges count in part. An opaque pixel of level 1 and a half transparent one of
                // level 0 average to 1 / 1.5, about 0.67.
                sum[0] += pixel.r * pixel.a;
                sum[1] += pixel.g * pixel.a;
                sum[2] += pixel.b * pixel.a;
                seen += pixel.a;
            }
        }
        // A picture without a visible pixel is refused here, before the division below would be by
        // zero.
        if (seen <= 0.0) {
            std::fprintf(stderr, "contentgen: the picture '%s' shows nothing to show further back\n", name.c_str());
            return false;
        }
        const Rgba mean{static_cast<float>(sum[0] / seen), static_cast<float>(sum[1] / seen),
                        static_cast<float>(sum[2] / seen), 1.0f};
        // Paled as the far stones are, and more where the picture is dark, so that every distant
        // picture is about as bright and a tint brings it to the water's colour.
        const double paler = luminance(kPale) - luminance(mean);
        // Solves for the share of pale grey that lifts the mean to the wanted brightness: with a
        // mean of 0.3, a pale grey of 0.9 and a wanted 0.7, it is 0.4 / 0.6, about 0.67. The
        // limits keep it at the far stones' 0.6 or more and leave at least a tenth of the
        // picture's own colour. A mean as bright as the grey or brighter takes 0.6, which avoids
        // dividing by zero or a negative number.
        const double toPale =
            paler > 0.0 ? std::clamp((kDistantPictureBrightness - luminance(mean)) / paler, 0.6, 0.9) : 0.6;
        Canvas far(solid.width(), solid.height());
        for (int y = 0; y < solid.height(); ++y) {
            for (int x = 0; x < solid.width(); ++x) {
                const Rgba pixel = solid.pixel(x, y);
                if (pixel.a <= 0.0f)
                    continue;
                // Moves the pixel halfway to the mean, which halves the contrast but leaves the
                // mean where it is, so the share worked out above still holds.
                const Rgba flat = mixColour(mean, pixel, kDetail);
                // The pixel keeps its own opacity, so the outline is that of the solid picture
                // until addDistant() softens it.
                far.blendPixel(x, y, withAlpha(mixColour(flat, kPale, toPale), pixel.a), 1.0);
            }
        }
        // Appending may move the vector's storage, which would leave `found` and `solid` pointing
        // at nothing. That is why this is the last step and works on a separate canvas; the next
        // name starts with a fresh search.
        addDistant(cells, name, std::move(far));
    }
    return true;
}

// The plants are painted like the objects but stand with their foot on y = 0, and their boxes end
// at y = 2, just below it.
void drawPlantCells(std::vector<SheetCell>& cells)
{
    // The game bends these on a grid from the bottom up: each stands on its lower edge.
    addStanding(cells, "seaweed1", Box{-50, -260, 50, 2}, [](Sketch& s) {
        // Lighter at the tip, darker at the foot. The gradient spans the plant's height, so the
        // leaves take on the tone of the stem where they grow.
        const Material green = skin(verticalGradient(-260, hexColour(0x7AC05A), 0, hexColour(0x2E6A3A)), 40, 0.3);
        s.lit(strand({{0, 0}, {-16, -80}, {14, -170}, {-6, -256}}, 10, 4, 6), green);
        for (int i = 0; i < 6; ++i) {
            // Six leaves, 36 apart from y = -40 up to -220, taking turns on the left and the
            // right, with the first on the left.
            const double y = -40 - i * 36, side = i % 2 ? 1.0 : -1.0;
            s.lit(blob({{0, y}, {side * 30, y - 20}, {side * 40, y - 40}, {side * 10, y - 16}}, 4), green);
        }
    });
    addStanding(cells, "seaweed2", Box{-40, -200, 40, 2}, [](Sketch& s) {
        const Material brown = skin(verticalGradient(-200, hexColour(0xC8A040), 0, hexColour(0x6A5020)), 40, 0.3);
        for (int i = 0; i < 3; ++i) {
            const double x = -14 + i * 14;
            // Three blades side by side, their tips at -190, -170 and -150, so that they do not
            // end on one line.
            s.lit(strand({{x, 0}, {x - 10, -70}, {x + 8, -140}, {x - 4, -190.0 + i * 20}}, 6, 3, 6), brown);
        }
    });
    addStanding(cells, "anemone", Box{-70, -100, 70, 2}, [](Sketch& s) {
        // A soft column widening at its foot and its crown, the colour of the tentacles' roots.
        const Material stalk = skin(verticalGradient(-50, hexColour(0xD0609A), 0, hexColour(0xE8A890)), 60, 0.3);
        // The stalk comes before the tentacles, whose roots at y = -40 then cover its crown, which
        // reaches up to -46.
        s.lit(poly({{-34, 0}, {-18, -14}, {-16, -34}, {-26, -46}, {26, -46}, {16, -34}, {18, -14}, {34, 0}}), stalk);
        const Material tip = skin(verticalGradient(-100, hexColour(0xF0B0E0), -40, hexColour(0xC05A9A)), 30, 0.4);
        for (int i = 0; i < 11; ++i) {
            // Eleven tentacles fan out over the upper half circle, from 0.5 to 1 turn: the first
            // ends at the left at (-60, -40), the sixth straight up at (0, -96) and the last at
            // the right at (60, -40).
            const double a = 0.5 + i / 20.0;
            s.lit(strand({{cosTurns(a) * 20, -40},
                          {cosTurns(a) * 40, -40 + sinTurns(a) * 40},
                          {cosTurns(a) * 60, -40 + sinTurns(a) * 56}},
                         5, 3, 4),
                  tip);
        }
    });
    addStanding(cells, "palmtree", Box{-140, -330, 140, 2}, [](Sketch& s) {
        const Material trunk =
            skin(stripes(solid(hexColour(0x9A7444)), withAlpha(hexColour(0x6A4A24), 0.7), 18, 0.2), 40, 0.2);
        s.lit(strand({{-10, 0}, {0, -120}, {20, -240}, {26, -290}}, 14, 9, 6), trunk);
        const Material leaf = skin(verticalGradient(-330, hexColour(0x6AC04A), -200, hexColour(0x2E7A2E)), 40, 0.3);
        // The tips of the six leaves, which share one root at the trunk's top at (26, -290).
        const Points tips = {{-130, -230}, {-90, -320}, {40, -330}, {130, -250}, {110, -200}, {-120, -190}};
        for (const Point& t : tips)
            s.lit(strand({{26, -290}, {(26 + t.x) * 0.5, -320 + (t.y + 290) * 0.2}, {t.x, t.y}}, 12, 2, 5), leaf);
        // The coconuts come last, covering the spot where the leaves and the trunk meet.
        s.lit(disc(18, -280, 10) | disc(34, -276, 9), skin(solid(hexColour(0x664924)), 20, 0.3));
    });
}

} // namespace contentgen
