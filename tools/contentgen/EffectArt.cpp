/*
 * Draws the frames of four small animations and writes the XML that describes them. Both jobs walk
 * the same table and build cell names with the same helper, so a new entry there gets its pictures
 * and its definition together.
 */
#include "tools/contentgen/Creatures.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Palette.h"

#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include <string>

// Small flip-book pictures the levels place as decorations: rising bubbles, a glint on treasure,
// shimmering light from the surface and a cloud of blood.
namespace contentgen {

namespace {

// The drawing functions are tuned to four frames: the blood's fade drops by 0.22 a frame and would
// go below zero from a sixth frame on.
constexpr int kFrames = 4;

struct FlipBook {
    const char* name;
    double seconds;
    bool looping;
    void (*draw)(Sketch& s, int frame);
    Box box;
};

void drawBubbles(Sketch& s, int frame)
{
    // Reseeding on each call gives every frame the same seven bubbles, so only the frame number
    // moves them.
    Lcg random(601);
    for (int i = 0; i < 7; ++i) {
        const double x = random.range(-14, 14), y0 = random.range(-40, 40), r = random.range(2.0, 5.0);
        // Each bubble rises a quarter of the column per frame and comes round again at the bottom.
        double y = y0 - frame * 20.0;
        // A bubble starting at -30 reaches -50 in the second frame and is put back at 38.
        if (y < -44)
            y += 88;
        // A quarter turn per frame brings the sway back to its start after four frames, and i sets
        // neighbouring bubbles out of step.
        const double wobble = sinTurns((frame + i) * 0.25) * 2.0;
        Material glass = material(withAlpha(palette::kFoam, 0.35), r * 0.8, 0.9);
        glass.ink = 0.8;
        s.lit(disc(x + wobble, y, r), glass);
    }
}

void drawSparkle(Sketch& s, int frame)
{
    // The sizes run 6, 14, 22, 14, so the loop returns smoothly to 6 and the largest star still
    // fits its box of 24 either way.
    const double size = frame < 2 ? 6.0 + frame * 8.0 : 22.0 - (frame - 2) * 8.0;
    const Form star = poly({{0, -size},
                            {size * 0.18, -size * 0.18},
                            {size, 0},
                            {size * 0.18, size * 0.18},
                            {0, size},
                            {-size * 0.18, size * 0.18},
                            {-size, 0},
                            {-size * 0.18, -size * 0.18}});
    s.fill(disc(0, 0, size * 0.5), withAlpha(hexColour(0xFFF6C0), 0.5));
    s.fill(star, hexColour(0xFFFBE8));
}

void drawLightRays(Sketch& s, int frame)
{
    for (int i = 0; i < 4; ++i) {
        // The sway also completes one turn in kFrames, with 1.7 keeping the rays from moving
        // together.
        const double x = -60 + i * 40 + sinTurns((frame + i * 1.7) / kFrames) * 6.0;
        const Form ray = poly({{x - 8, -100}, {x + 8, -100}, {x + 26, 100}, {x - 2, 100}});
        // Opacity falls from 0.22 at the top to nothing at y 100, so the rays have no hard lower
        // end.
        s.fill(ray, [](double, double y) { return withAlpha(palette::kFoam, 0.22 * (1.0 - (y + 100) / 200.0)); });
    }
}

void drawBloodPuff(Sketch& s, int frame)
{
    Lcg random(607);
    // The fixed seed repeats the same directions and relative distances, so the cloud spreads
    // instead of reshuffling. In the last frame a puff lies at most 29 out with a radius of at
    // most 13, which stays inside the box's 44.
    const double spread = 8.0 + frame * 7.0;
    const double fade = 1.0 - frame * 0.22;
    for (int i = 0; i < 9; ++i) {
        const double a = random.unit(), d = random.range(0.2, 1.0) * spread;
        s.fill(disc(cosTurns(a) * d, sinTurns(a) * d, 4.0 + frame * 2.5 * random.range(0.6, 1.2)), hexColour(0x8E0F14),
               0.55 * fade);
    }
}

const FlipBook kFlipBooks[] = {
    {"bubbles", 1.2, true, drawBubbles, Box{-24, -50, 24, 50}},
    {"sparkle", 0.6, true, drawSparkle, Box{-24, -24, 24, 24}},
    {"lightrays", 2.0, true, drawLightRays, Box{-80, -100, 80, 100}},
    {"bloodpuff", 0.5, false, drawBloodPuff, Box{-44, -44, 44, 44}},
};

std::string frameCell(const char* name, int frame)
{
    // Frames count from 0 in code but from 1 in names: the first bubble frame is fx_bubbles_1.
    return std::string("fx_") + name + "_" + std::to_string(frame + 1);
}

} // namespace

void drawEffectCells(std::vector<SheetCell>& cells)
{
    for (const FlipBook& book : kFlipBooks) {
        for (int frame = 0; frame < kFrames; ++frame) {
            Sketch s(book.box, 2.0);
            book.draw(s, frame);
            cells.push_back({frameCell(book.name, frame), s.canvas()});
        }
    }
}

std::string animationDefsText()
{
    XmlElement root("animationdefs");
    for (const FlipBook& book : kFlipBooks) {
        XmlElement def("animationdef");
        def.setString("name", book.name);
        def.setBool("looping", book.looping);
        def.setDouble("time", book.seconds);
        // Only the bubbles and light rays are interpolated. The sparkle loops too, so it has to be
        // excluded by name, and the blood puff drops out because it does not loop.
        for (int frame = 0; frame < kFrames; ++frame) {
            XmlElement element("frame");
            element.setString("cellname", frameCell(book.name, frame));
            // The light and the bubbles drift smoothly from frame to frame.
            if (book.looping && std::string(book.name) != "sparkle")
                element.setBool("interpolate", true);
            def.addChild(element);
        }
        root.addChild(def);
    }
    XmlDocument document;
    document.setRootElement(root);
    return document.toText();
}

} // namespace contentgen
