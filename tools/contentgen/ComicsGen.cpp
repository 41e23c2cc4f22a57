/*
 * Makes the comics' page pictures, the Lua script that shows them, their caption texts and the
 * level attributes that name their functions. All of it is read from the one table in
 * comicPlans(), so a picture name, string key or function name changed there changes in all the
 * outputs together. generateComics() paints each page through drawPage() and the drawing helpers,
 * then writes comics.lua; addComicTexts() and comicAttributes() only read the table and can be
 * called before or after it. The pictures hold empty caption boxes, while the words reach the game
 * through string keys.
 */
#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/ContentGenerator.h"
#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Palette.h"

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace contentgen {

namespace {

using namespace palette;

// Panels and captions are placed in these pixels with fixed numbers, so a new page size means
// moving every box in the table too.
constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 768;

// Two opposite corners, not a corner and a size; y grows downwards, so y2 is the lower edge.
struct Box {
    int x1;
    int y1;
    int x2;
    int y2;
};

// One caption of a page: its string key, its English text and where it stands on the page.
struct Caption {
    // Written into the script as the argument of getString() and used as the key in
    // addComicTexts(), so it must be unique across all the comics.
    const char* key;
    const char* text;
    Box box;
};

// A scene drawn into a panel of the page, given the panel's rectangle.
using Scene = std::function<void(Canvas& page, const Box& panel)>;

// The scene gets this same box, so moving a panel also moves what its scene places relative to the
// box, but not what it places by fixed page coordinates.
struct Panel {
    Box box;
    Scene scene;
};

struct Page {
    const char* picture;
    std::vector<Panel> panels;
    std::vector<Caption> captions;
};

// A comic shown before a level starts or after it is won.
struct ComicPlan {
    // The Lua function defined in comics.lua and named in the level's attribute; the two must
    // match for the comic to be found.
    const char* function;
    const char* level;
    // Chooses between the comicendfunction and comicstartfunction attributes.
    bool atEnd;
    std::vector<Page> pages;
};

// Gives a distance that is negative inside, zero on the edge and positive outside. It is exact
// along the shorter axis and too small along the longer: with radii 100 and 50, a point 110 from
// the centre on the long axis gives 0.1 * 50 = 5, not 10. Both radii must be above zero, as they
// are divided by.
Shape ellipse(double cx, double cy, double rx, double ry)
{
    const double scale = rx < ry ? rx : ry;
    return [=](double x, double y) {
        const double dx = (x - cx) / rx;
        const double dy = (y - cy) / ry;
        return (std::sqrt(dx * dx + dy * dy) - 1.0) * scale;
    };
}

// Water darkening with depth, a sandy floor and shafts of light from the surface.
void drawSea(Canvas& page, const Box& panel, const Rgba& top, const Rgba& bottom, double floorHeight)
{
    const Shape area = roundRect(panel.x1, panel.y1, panel.x2, panel.y2, 10);
    page.fill(area, verticalGradient(panel.y1, top, panel.y2, bottom));
    for (int i = 0; i < 4; ++i) {
        const double x = panel.x1 + (panel.x2 - panel.x1) * (0.15 + 0.22 * i);
        const Shape ray = polygon({x, double(panel.y1), x + 40, double(panel.y1), x + 130, double(panel.y2),
                                   x + 60, double(panel.y2)});
        // The clip is needed because the rays slant: in the left panel the last one starts near x
        // 410 and its foot reaches 540, past the panel's edge at 500.
        page.fill(intersect(ray, area), verticalGradient(panel.y1, withAlpha(kFoam, 0.22), panel.y2,
                                                         withAlpha(kFoam, 0.0)));
    }
    // A height of 0 leaves open water with no sea bed.
    if (floorHeight > 0) {
        const double floorTop = panel.y2 - floorHeight;
        // Negative below the wavy line, so the shape is everything under it. With a height of 70
        // in the top panel the line swings around y 302, and the gradient starts 10 higher, at the
        // crests.
        const Shape floor = [=](double x, double y) {
            const double surface = floorTop + 10.0 * sinTurns((x - panel.x1) / 260.0);
            return surface - y;
        };
        page.fill(intersect(floor, area), verticalGradient(floorTop - 10, kSand, panel.y2, kSandDark));
    }
}

void drawBubbles(Canvas& page, const Box& panel, uint32_t seed, int count)
{
    // The index, a number for each property and the seed decide every bubble, so a page comes out
    // the same on each run while different seeds scatter them differently.
    for (int i = 0; i < count; ++i) {
        const double x = panel.x1 + 20 + hashUnit(i, 1, seed) * (panel.x2 - panel.x1 - 40);
        const double y = panel.y1 + 20 + hashUnit(i, 2, seed) * (panel.y2 - panel.y1 - 40);
        const double r = 3 + 7 * hashUnit(i, 3, seed);
        page.fill(outline(circle(x, y, r), 1.3), withAlpha(kFoam, 0.7));
        page.fill(circle(x - r * 0.35, y - r * 0.35, r * 0.25), withAlpha(kWhite, 0.8));
    }
}

// A round fish facing right (or left), with an eye that tells where it looks.
void drawFish(Canvas& page, double cx, double cy, double length, const Rgba& body, bool facingRight, bool hungry)
{
    // Every sideways offset is multiplied by this and no vertical one is, so one set of
    // proportions draws both directions. A fish of length 60 at x 250 facing right has its eye at
    // 265; facing left, at 235.
    const double dir = facingRight ? 1.0 : -1.0;
    const double half = length / 2;
    const double tailX = cx - dir * half * 0.85;
    const Shape tail = polygon({tailX, cy, tailX - dir * half * 0.6, cy - half * 0.45, tailX - dir * half * 0.6,
                                cy + half * 0.45});
    const Shape bodyShape = ellipse(cx, cy, half, half * 0.58);
    // The dark rim goes down first, around tail and body joined, so no line shows where they meet.
    // The body then covers the root of the tail.
    page.fill(inflate(unite(tail, bodyShape), 2.0), kAbyss, 0.85);
    page.fill(tail, scaleColour(body, 0.8));
    page.fill(bodyShape, verticalGradient(cy - half * 0.6, mixColour(body, kWhite, 0.35), cy + half * 0.6,
                                          scaleColour(body, 0.75)));
    page.fill(polygon({cx - dir * half * 0.1, cy - half * 0.5, cx + dir * half * 0.25, cy - half * 0.85,
                       cx + dir * half * 0.35, cy - half * 0.45}),
              scaleColour(body, 0.85));
    const double eyeX = cx + dir * half * 0.5;
    const double eyeY = cy - half * 0.15;
    page.fill(circle(eyeX, eyeY, half * 0.16), kWhite);
    // The pupil sits off centre towards the snout, which gives the fish its gaze.
    page.fill(circle(eyeX + dir * half * 0.05, eyeY, half * 0.08), kAbyss);
    if (hungry) {
        const double mouthX = cx + dir * half * 0.95;
        page.fill(polygon({mouthX, cy + half * 0.05, mouthX - dir * half * 0.3, cy + half * 0.12, mouthX,
                           cy + half * 0.28}),
                  kAbyss);
    }
}

// A ship lying on its side on the sea bed, its hold open.
void drawWreck(Canvas& page, double cx, double floorY, double length)
{
    // Callers pass a floorY 15 pixels below the mean sand line, and the hull reaches 10 further
    // down, so the ship looks settled into the sea bed.
    const double half = length / 2;
    const Rgba wood = hexColour(0x6B4A2F);
    const Shape hull = polygon({cx - half, floorY - length * 0.32, cx + half, floorY - length * 0.22, cx + half * 0.8,
                                floorY + 10, cx - half * 0.85, floorY + 10});
    page.fill(inflate(hull, 2.0), kAbyss, 0.8);
    page.fill(hull, verticalGradient(floorY - length * 0.32, wood, floorY, scaleColour(wood, 0.6)));
    for (int plank = 1; plank < 4; ++plank) {
        const double y = floorY - length * 0.32 + plank * length * 0.08;
        // Planks run the full length of the ship, but the hull narrows towards its bottom and its
        // top edge slopes, so they are cut to its outline.
        page.fill(intersect(capsule(cx - half, y, cx + half, y + length * 0.02, 1.2), hull),
                  scaleColour(wood, 0.5));
    }
    page.fill(ellipse(cx + half * 0.1, floorY - length * 0.12, length * 0.09, length * 0.06), kAbyss);
    page.fill(capsule(cx - half * 0.2, floorY - length * 0.3, cx - half * 0.55, floorY - length * 0.6, 5),
              scaleColour(wood, 0.7));
}

void drawKelp(Canvas& page, double x, double floorY, double height, uint32_t seed)
{
    const Rgba green = hexColour(0x2E8B57);
    // Six segments from the floor upwards. The radius shrinks from 5 to about 3.3 and the colour
    // moves towards teal with height; the seed varies the sway, so neighbouring stalks differ.
    for (int i = 0; i < 6; ++i) {
        const double t0 = i / 6.0;
        const double t1 = (i + 1) / 6.0;
        const double sway = 14.0 * hashUnit(i, 0, seed);
        page.fill(capsule(x + 12 * sinTurns(t0 * 1.3), floorY - t0 * height, x + sway * sinTurns(t1 * 1.3),
                          floorY - t1 * height, 5 - 2 * t0),
                  mixColour(green, kTeal, t0 * 0.5));
    }
}

// The pale box a caption is read on.
void drawCaptionBox(Canvas& page, const Box& box)
{
    // Only the empty box is painted; the script places the text over it from the same coordinates.
    const Shape shape = roundRect(box.x1, box.y1, box.x2, box.y2, 8);
    page.fill(inflate(shape, 2.0), kOcean, 0.9);
    page.fill(shape, verticalGradient(box.y1, kPearl, box.y2, kSandLight));
}

std::string drawPage(const Page& page)
{
    Canvas art(kPageWidth, kPageHeight);
    art.fill(roundRect(0, 0, kPageWidth, kPageHeight, 0), kAbyss);
    for (const Panel& panel : page.panels) {
        // A solid plate 4 pixels larger on each side, of which only the rim should stay visible.
        // The scene must therefore cover its whole panel, which each one does by starting with
        // drawSea().
        art.fill(roundRect(panel.box.x1 - 4, panel.box.y1 - 4, panel.box.x2 + 4, panel.box.y2 + 4, 13), kPearl);
        // The scene paints on the whole page, and only drawSea() clips to the panel. Fish, plants
        // or bubbles placed too near an edge would spill over the frame.
        panel.scene(art, panel.box);
    }
    // Captions come after all the panels so that no scene can paint over them.
    for (const Caption& caption : page.captions)
        drawCaptionBox(art, caption.box);
    return art.toPng();
}

const Rgba kPlayerOrange = hexColour(0xF4A259);
const Rgba kPredatorGrey = hexColour(0x5C6B7A);
const Rgba kReefPink = hexColour(0xE56B8A);

// Margins and gaps are all 24 pixels: the top panel ends at 372 and the lower ones start at 396,
// and the left one ends at 500 with the right one starting at 524.
const Box kTopPanel = {24, 24, 1000, 372};
const Box kLeftPanel = {24, 396, 500, 744};
const Box kRightPanel = {524, 396, 1000, 744};

// Built on the first call and kept for the rest of the run, so the reference stays valid. Within a
// scene, things are painted back to front, with the sea first because it fills the panel.
const std::vector<ComicPlan>& comicPlans()
{
    static const std::vector<ComicPlan> plans = {
        {"comic_wreck_start",
         "sink1part1",
         false,
         {{"comic_wreck1.png",
           {{kTopPanel,
             [](Canvas& page, const Box& panel) {
                 drawSea(page, panel, kSea, kDeep, 70);
                 drawKelp(page, panel.x1 + 90, panel.y2 - 40, 190, 3);
                 drawKelp(page, panel.x2 - 120, panel.y2 - 40, 150, 5);
                 drawWreck(page, (panel.x1 + panel.x2) / 2.0, panel.y2 - 55, 420);
                 drawBubbles(page, panel, 11, 14);
             }},
            {kLeftPanel,
             [](Canvas& page, const Box& panel) {
                 drawSea(page, panel, kOcean, kAbyss, 0);
                 drawFish(page, 250, 600, 60, kPlayerOrange, true, false);
                 drawBubbles(page, panel, 12, 6);
             }},
            {kRightPanel,
             [](Canvas& page, const Box& panel) {
                 drawSea(page, panel, kSea, kOcean, 50);
                 drawFish(page, 640, 630, 34, kAqua, true, false);
                 drawFish(page, 700, 580, 28, kSand, false, false);
                 // Five times as long as the 34 pixel fish, so the picture itself shows what to
                 // flee.
                 drawFish(page, 870, 560, 170, kPredatorGrey, false, true);
                 drawBubbles(page, panel, 13, 8);
             }}},
           {{"comic_wreck_1", "A storm sent a ship to the sea bed. Deep in its hold, a little fish was born.",
             {60, 40, 640, 110}},
            {"comic_wreck_2", "It is very small. And very hungry.", {50, 410, 474, 470}},
            {"comic_wreck_3", "Eat what is smaller. Flee what is bigger. Grow!", {550, 410, 974, 470}}}}}},
        {"comic_wreck_end",
         "sink1part2",
         true,
         {{"comic_wreck2.png",
           {{kTopPanel,
             [](Canvas& page, const Box& panel) {
                 drawSea(page, panel, kTeal, kSea, 80);
                 drawWreck(page, panel.x1 + 230, panel.y2 - 65, 300);
                 // Length 150 against 60 in the first comic, beside a wreck drawn at 300 instead
                 // of 420: the change of scale shows the growth the caption speaks of.
                 drawFish(page, 700, 200, 150, kPlayerOrange, true, true);
                 drawBubbles(page, panel, 21, 12);
             }},
            {kLeftPanel,
             [](Canvas& page, const Box& panel) {
                 drawSea(page, panel, kAqua, kSea, 60);
                 for (int i = 0; i < 5; ++i)
                     drawKelp(page, panel.x1 + 60 + i * 90, panel.y2 - 45, 120 + 30 * (i % 2), 30 + i);
                 drawFish(page, 260, 560, 90, kPlayerOrange, true, false);
             }},
            {kRightPanel,
             [](Canvas& page, const Box& panel) {
                 drawSea(page, panel, kAqua, kTeal, 70);
                 // Six mounds 75 pixels apart, from x 560 to 935, with half-heights cycling
                 // through 45, 55 and 65. Dividing by 6.0 keeps the colour share a fraction; an
                 // integer division would give 0 for all six.
                 for (int i = 0; i < 6; ++i)
                     page.fill(ellipse(560 + i * 75, panel.y2 - 75, 30, 45 + 10 * (i % 3)),
                               mixColour(kReefPink, kCoral, i / 6.0));
                 drawFish(page, 760, 540, 70, kPlayerOrange, false, false);
                 drawBubbles(page, panel, 23, 6);
             }}},
           {{"comic_wreck_4", "The wreck is too small for it now.", {560, 40, 980, 100}},
            {"comic_wreck_5", "Up and out, past the kelp...", {50, 410, 474, 470}},
            {"comic_wreck_6", "...to a reef full of new things to eat.", {550, 410, 974, 470}}}}}},
        {"comic_finale",
         "plankton1",
         true,
         {{"comic_finale1.png",
           {{{24, 24, 1000, 744},
             [](Canvas& page, const Box& panel) {
                 drawSea(page, panel, kAqua, kDeep, 90);
                 drawKelp(page, 120, panel.y2 - 60, 260, 41);
                 drawKelp(page, 900, panel.y2 - 60, 300, 43);
                 drawFish(page, 520, 400, 420, kPlayerOrange, true, false);
                 // Nine fish in three staggered heights, alternating in colour and direction. At
                 // length 30 they are a fourteenth of the player's 420.
                 for (int i = 0; i < 9; ++i)
                     drawFish(page, 120 + i * 95, 150 + 40 * (i % 3), 30, i % 2 ? kSand : kAqua, i % 2 == 0, false);
                 drawBubbles(page, panel, 51, 20);
             }}},
           {{"comic_finale_1", "From a speck in a sunken hold to the biggest fish in the sea.", {120, 620, 904, 700}},
            {"comic_finale_2", "Nothing out here is bigger now. Well done!", {260, 48, 764, 108}}}}}},
    };
    return plans;
}

// Lua text quoting for a function name or a key: both are plain identifiers.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string comicsScript()
{
    std::ostringstream lua;
    lua << "-- The comics before and after some levels: each function queues its pages with their captions.\n\n";
    for (const ComicPlan& plan : comicPlans()) {
        lua << "function " << plan.function << "()\n";
        for (const Page& page : plan.pages) {
            // Each page declares its own local, and its captions follow at once, so addText()
            // refers to the page just created even in a comic of several pages.
            lua << "    local page = createComicNonChunked(" << quoted(page.picture) << ")\n";
            // The box 60, 40, 640, 110 becomes the text area 70, 44, 630, 106.
            for (const Caption& caption : page.captions) {
                // The box keeps a margin around the text inside the caption frame.
                lua << "    addText(page, getString(" << quoted(caption.key) << "), " << caption.box.x1 + 10 << ", "
                    << caption.box.y1 + 4 << ", " << caption.box.x2 - 10 << ", " << caption.box.y2 - 4
                    << ", false)\n";
            }
        }
        lua << "end\n\n";
    }
    return lua.str();
}

} // namespace

// Adds to the map and leaves other entries alone, but replaces a text already stored under the
// same key.
void addComicTexts(std::map<std::string, std::string>& texts)
{
    for (const ComicPlan& plan : comicPlans()) {
        for (const Page& page : plan.pages) {
            for (const Caption& caption : page.captions)
                texts[caption.key] = caption.text;
        }
    }
}

// Each attribute starts with a space, so the result can follow an element's name or other
// attributes directly: "sink1part1" gives comicstartfunction="comic_wreck_start" after one space.
// A level may have one comic at each end; two plans for the same end would repeat an attribute,
// which XML forbids.
std::string comicAttributes(const std::string& level)
{
    std::string attributes;
    for (const ComicPlan& plan : comicPlans()) {
        if (plan.level == level)
            attributes += std::string(plan.atEnd ? " comicendfunction=\"" : " comicstartfunction=\"") + plan.function +
                          "\"";
    }
    return attributes;
}

bool generateComics(Output& output)
{
    // In the lines below, writeFile() stands before "&& ok", so it runs even after an earlier
    // failure: the remaining pages and the script are still written, and the result is false if
    // any write failed.
    bool ok = true;
    for (const ComicPlan& plan : comicPlans()) {
        for (const Page& page : plan.pages)
            ok = output.writeFile(std::string(Output::kGraphics) + page.picture, drawPage(page)) && ok;
    }
    return output.writeFile(std::string(Output::kScripts) + "comics.lua", comicsScript()) && ok;
}

} // namespace contentgen
