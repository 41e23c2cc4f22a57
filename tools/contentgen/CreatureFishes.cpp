/*
 * Builds nine fish from FishDesign descriptions and a seahorse by hand. Five species start from
 * plainFish and two from sharkDesign, then replace the fields that differ; the barracuda and the
 * swordfish fill in a design of their own. buildFish turns the finished design into a rig, so each
 * change to the design must come before that call. The blue tang and the whitetip shark are
 * repainted afterwards, directly in the rig's picture cells. addFishes sets the order in which the
 * rigs enter the list.
 */
#include "tools/contentgen/Creatures.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Palette.h"

#include <algorithm>

// The fish of the reef and the open sea, each drawn at a round size and scaled by k.
namespace contentgen {

namespace {

// Shared by the bony fish: a forked tail, one dorsal and one anal fin, a small mouth.
FishDesign plainFish(const std::string& name, double k)
{
    FishDesign d;
    d.name = name;
    // Read in threes from tail to snout: x, upper edge, lower edge. The first section is at x -34
    // between y -5 and 5, the last at x 51 between -1 and 2. The sections must stay in order of x.
    d.body = scaledList({-34, -5, 5, -24, -12, 11, -5, -22, 19, 15, -24, 20, 33, -17, 14, 45, -8, 7, 51, -1, 2}, k);
    d.tailCut = -20.0 * k;
    // The root lies just inside the body's end at -34 and the fin's outline begins at -30, so the
    // fin overlaps the body and no gap opens when it swings.
    d.tailFinRoot = {-33.0 * k, 0.0};
    d.tailFin = scaledPoints({{-30, -4}, {-45, -18}, {-53, -21}, {-46, 0}, {-53, 21}, {-45, 18}, {-30, 4}}, k);
    // The first outline stands on the back, the second hangs below the belly. A species that
    // assigns backFins replaces both.
    d.backFins = {scaledPoints({{12, -21}, {2, -33}, {-12, -31}, {-17, -18}}, k),
                  scaledPoints({{-6, 17}, {-14, 27}, {-21, 22}, {-19, 12}}, k)};
    d.pectoral = scaledPoints({{24, 5}, {14, 13}, {7, 15}, {13, 6}}, k);
    d.pectoralRoot = {20.0 * k, 5.0 * k};
    d.jaws = true;
    // The hinge is the corner of the mouth and the lip its front end, just past the last body
    // section at 51. A species with another snout has to move both.
    d.hinge = {42.0 * k, 3.0 * k};
    d.lip = {52.0 * k, 1.0 * k};
    d.upperShare = 0.35;
    d.eye = {36.0 * k, -6.0 * k};
    d.eyeRadius = 4.6 * k;
    return d;
}

void addFish(RigList& rigs)
{
    const double k = 1.5;
    FishDesign d = plainFish("fish", k);
    const Rgba back = hexColour(0x5E84A6), belly = hexColour(0xE8EDF1);
    // The box spans the body's highest and lowest points, -24 and 20, so the shading uses its full
    // range. The other countershaded designs set their box to their own body in the same way.
    d.skinColour = countershade(Box{0, -24 * k, 0, 20 * k}, back, belly, 0.5, 0.25);
    d.finColour = hexColour(0xA9BCCB);
    d.iris = hexColour(0x9A7B2E);
    // k is captured by value, so the function stays valid when it is called from buildFish or kept
    // in the design. Clipping to body keeps the line inside the outline.
    d.decorate = [k](Sketch& s, const Form& body) {
        s.fill(strand({{-30 * k, 0}, {0, -4 * k}, {30 * k, -3 * k}}, 0.6 * k, 0.4 * k) & body, hexColour(0x3D5C78), 0.5);
    };
    rigs.push_back(buildFish(d).rig);
}

void addClownfish(RigList& rigs)
{
    const double k = 1.35;
    FishDesign d = plainFish("clownfish", k);
    // Only the outlines change here. The cut of the tail, the mouth and the eye stay as plainFish
    // set them, so this body must keep close to that one.
    d.body = scaledList({-32, -6, 6, -22, -14, 13, -2, -23, 20, 18, -24, 20, 36, -16, 14, 46, -7, 7, 50, -1, 2}, k);
    d.tailFin = scaledPoints({{-29, -5}, {-42, -16}, {-48, -10}, {-46, 0}, {-48, 10}, {-42, 16}, {-29, 5}}, k);
    d.backFins = {scaledPoints({{16, -22}, {8, -33}, {-4, -29}, {-10, -33}, {-22, -26}, {-20, -14}}, k),
                  scaledPoints({{-4, 18}, {-12, 28}, {-20, 22}, {-18, 12}}, k)};
    const Rgba orange = hexColour(0xE9842F), white = hexColour(0xFAF9F8), black = hexColour(0x1A1512);
    d.skinColour = countershade(Box{0, -24 * k, 0, 20 * k}, orange, hexColour(0xF2A055), 0.6, 0.3);
    d.finColour = hexColour(0xE98A38);
    d.iris = hexColour(0xC06010);
    d.decorate = [k, white, black](Sketch& s, const Form& body) {
        // Three white bands edged in black: behind the eye, mid-body and at the tail.
        const double bands[3][2] = {{30, 6}, {2, 7}, {-25, 4}};
        // Each pair is a band's centre and half width. The stripe narrows to 0.6 of that half
        // width at y 0: {30, 6} spans 24 to 36 at its ends but 26.4 to 33.6 in the middle. It
        // reaches 30 units up and down, past the body, and is then clipped.
        for (const auto& band : bands) {
            const Form stripe = blob({{(band[0] + band[1]) * k, -30 * k},
                                      {(band[0] + band[1] * 0.6) * k, 0},
                                      {(band[0] + band[1]) * k, 30 * k},
                                      {(band[0] - band[1]) * k, 30 * k},
                                      {(band[0] - band[1] * 0.6) * k, 0},
                                      {(band[0] - band[1]) * k, -30 * k}},
                                     4);
            // The black shape is the stripe grown by 1.6 and has to be painted first; the white on
            // top leaves only a thin black edge showing.
            s.fill(grow(stripe, 1.6) & grow(body, -0.5), black, 0.85);
            s.fill(stripe & grow(body, -1.0), white);
        }
    };
    rigs.push_back(buildFish(d).rig);
}

void addDory(RigList& rigs)
{
    const double k = 1.5;
    FishDesign d = plainFish("dory", k);
    d.body = scaledList({-30, -6, 6, -20, -17, 15, 0, -27, 24, 20, -26, 23, 38, -16, 14, 48, -5, 5}, k);
    // The body is shorter than plainFish's, so the cut, the fin root, the mouth and the eye all
    // move with it.
    d.tailCut = -18.0 * k;
    d.tailFinRoot = {-30.0 * k, 0.0};
    d.tailFin = scaledPoints({{-27, -5}, {-40, -19}, {-46, -18}, {-41, 0}, {-46, 18}, {-40, 19}, {-27, 5}}, k);
    d.backFins = {scaledPoints({{30, -20}, {10, -31}, {-14, -30}, {-24, -14}}, k),
                  scaledPoints({{20, 21}, {0, 31}, {-14, 29}, {-22, 12}}, k)};
    d.hinge = {40.0 * k, 2.0 * k};
    d.lip = {49.0 * k, 1.0 * k};
    d.eye = {33.0 * k, -6.0 * k};
    d.eyeRadius = 5.0 * k;
    const Rgba blue = hexColour(0x3556C2), dark = hexColour(0x141A3A), yellow = hexColour(0xE6DA5A);
    d.skinColour = countershade(Box{0, -27 * k, 0, 24 * k}, hexColour(0x2E4BB0), blue, 0.5, 0.4);
    d.finColour = hexColour(0x2A3C9A);
    d.iris = hexColour(0x151515);
    d.decorate = [k, dark](Sketch& s, const Form& body) {
        // The dark swoosh from the eye over the back to the tail.
        s.fill(blob({{26 * k, -14 * k}, {8 * k, -22 * k}, {-12 * k, -18 * k}, {-22 * k, -6 * k}, {-10 * k, -8 * k},
                     {-2 * k, -2 * k}, {12 * k, -10 * k}},
                    5) &
                   grow(body, -1.0),
               dark, 0.9);
    };
    // Kept in a variable, not pushed at once, because a cell still has to be repainted.
    FishRig fish = buildFish(d);
    // The yellow tail of the blue tang is painted over its tail fin.
    for (SheetCell& cell : fish.rig->cells()) {
        // The cell's name is the rig's name followed by the part's, so renaming the design without
        // changing this text would leave the tail blue.
        if (cell.name == "dory_tailfin") {
            Canvas& art = cell.art;
            for (int y = 0; y < art.height(); ++y)
                for (int x = 0; x < art.width(); ++x) {
                    // Only pixels the fin already covers are painted, and the paint is weighted by
                    // their alpha, so the outline and its soft edge stay as they were. The mix
                    // keeps 35 percent of the old colour, which lets the fin's shading show
                    // through the yellow.
                    const Rgba p = art.pixel(x, y);
                    if (p.a > 0.0f)
                        art.blendPixel(x, y, mixColour(yellow, p, 0.35), 0.85 * p.a);
                }
        }
    }
    rigs.push_back(std::move(fish.rig));
}

void addYellow(RigList& rigs)
{
    const double k = 1.45;
    FishDesign d = plainFish("yellow", k);
    // A tall disc with a pointed snout.
    d.body = scaledList({-28, -8, 8, -18, -24, 22, 0, -34, 32, 18, -30, 28, 34, -14, 12, 44, -4, 3, 48, -2, 1}, k);
    d.tailCut = -17.0 * k;
    d.tailFinRoot = {-27.0 * k, 0.0};
    d.tailFin = scaledPoints({{-24, -6}, {-38, -17}, {-41, -13}, {-38, 0}, {-41, 13}, {-38, 17}, {-24, 6}}, k);
    // The fins are nearly as long as the body and start well inside its outline, which makes the
    // disc look taller still.
    d.backFins = {scaledPoints({{26, -24}, {8, -44}, {-14, -42}, {-24, -20}}, k),
                  scaledPoints({{22, 22}, {4, 42}, {-14, 40}, {-24, 18}}, k)};
    d.pectoral = scaledPoints({{18, 3}, {8, 10}, {3, 10}, {8, 3}}, k);
    d.pectoralRoot = {15.0 * k, 3.0 * k};
    d.hinge = {40.0 * k, 0.0};
    d.lip = {48.5 * k, -1.0 * k};
    d.eye = {28.0 * k, -9.0 * k};
    d.eyeRadius = 5.0 * k;
    d.skinColour = countershade(Box{0, -34 * k, 0, 32 * k}, hexColour(0xE5CF2A), hexColour(0xF3E66A), 0.5, 0.5);
    d.finColour = hexColour(0xE8D23A);
    d.iris = hexColour(0x2A2A2A);
    d.decorate = [k](Sketch& s, const Form& body) {
        s.fill(stick(-22 * k, -2 * k, -16 * k, 0, 1.0 * k) & body, palette::kWhite, 0.9);
    };
    rigs.push_back(buildFish(d).rig);
}

void addSalmon(RigList& rigs)
{
    const double k = 2.3;
    FishDesign d = plainFish("salmon", k);
    d.body = scaledList({-36, -5, 5, -26, -11, 10, -6, -18, 16, 16, -20, 17, 34, -14, 12, 46, -8, 6, 53, -2, 3}, k);
    d.tailFin = scaledPoints({{-33, -4}, {-46, -15}, {-52, -16}, {-48, 0}, {-52, 16}, {-46, 15}, {-33, 4}}, k);
    // Three fins this time: the one on the back, a small one near the tail at x -24 to -31, and
    // the one under the belly.
    d.backFins = {scaledPoints({{10, -18}, {2, -28}, {-8, -26}, {-12, -16}}, k),
                  scaledPoints({{-24, -10}, {-27, -16}, {-31, -9}}, k),
                  scaledPoints({{-12, 14}, {-18, 22}, {-24, 18}, {-22, 10}}, k)};
    d.hinge = {41.0 * k, 3.0 * k};
    d.lip = {54.0 * k, 3.0 * k};
    d.upperShare = 0.5;
    d.eye = {39.0 * k, -4.0 * k};
    d.eyeRadius = 3.0 * k;
    d.teeth = true;
    const Rgba red = hexColour(0xB04A34), olive = hexColour(0x5D6B3E), belly = hexColour(0xE9B9A0);
    // The colour is worked out for each point. The head mix is 0 up to x = 30k and complete from
    // 40k; halfway, at 35k, the olive share is 0.5 * 0.85 = 0.425. The spots go over the result.
    d.skinColour = spots([=](double x, double y) {
        const Rgba body = countershade(Box{0, -20 * k, 0, 17 * k}, red, belly, 0.7, 0.3)(x, y);
        // The spawning salmon's green head.
        return mixColour(body, olive, smoothStep(30 * k, 40 * k, x) * 0.85);
    }, withAlpha(hexColour(0x2A1C18), 0.7f), 7.0 * k, 0.8 * k, 5u, 0.55);
    d.finColour = hexColour(0x8E5A44);
    d.iris = hexColour(0xB09040);
    rigs.push_back(buildFish(d).rig);
}

void addBarracuda(RigList& rigs)
{
    const double k = 2.9;
    // Doesn't start from plainFish, so each field the rig needs is set here, jaws included.
    FishDesign d;
    d.name = "barracuda";
    d.body = scaledList({-40, -4, 4, -30, -8, 7, -10, -12, 11, 15, -13, 11, 35, -9, 8, 50, -3, 4}, k);
    d.tailCut = -26.0 * k;
    d.tailFinRoot = {-39.0 * k, 0.0};
    d.tailFin = scaledPoints({{-37, -3}, {-47, -13}, {-52, -14}, {-47, 0}, {-52, 14}, {-47, 13}, {-37, 3}}, k);
    // Two separate fins on the back with a wide gap between them, then one below.
    d.backFins = {scaledPoints({{4, -12}, {-2, -20}, {-8, -18}, {-8, -11}}, k),
                  scaledPoints({{-20, -8}, {-24, -14}, {-28, -12}, {-28, -6}}, k),
                  scaledPoints({{-18, 8}, {-23, 14}, {-28, 12}, {-27, 6}}, k)};
    d.pectoral = scaledPoints({{26, 4}, {18, 9}, {14, 9}, {18, 4}}, k);
    d.pectoralRoot = {22.0 * k, 4.0 * k};
    d.jaws = true;
    d.hinge = {36.0 * k, 2.0 * k};
    d.lip = {51.0 * k, 0.5 * k};
    d.upperShare = 0.3;
    d.teeth = true;
    d.eye = {33.0 * k, -3.5 * k};
    d.eyeRadius = 2.6 * k;
    const Rgba back = hexColour(0x5A7197), belly = hexColour(0xDCE4EA);
    d.skinColour = countershade(Box{0, -13 * k, 0, 11 * k}, back, belly, 0.5, 0.3);
    d.finColour = hexColour(0x8DA0BE);
    d.iris = hexColour(0xC8C040);
    d.decorate = [k](Sketch& s, const Form& body) {
        for (int i = 0; i < 9; ++i) {
            // Nine bars from x -22k to 22k in steps of 5.5k. The lower end lies 2k nearer the
            // tail, so the bars lean.
            const double x = -22 * k + i * 5.5 * k;
            s.fill(stick(x, -12 * k, x - 2 * k, -3 * k, 1.1 * k) & grow(body, -1.0), hexColour(0x34466A), 0.5);
        }
        for (int i = 0; i < 6; ++i) {
            // Six spots along the lower flank, from -24k to 1k.
            const double x = -24 * k + i * 5.0 * k;
            s.fill(disc(x, 5 * k, 0.9 * k) & body, hexColour(0x2A2A38), 0.6);
        }
    };
    rigs.push_back(buildFish(d).rig);
}

void addSwordfish(RigList& rigs)
{
    const double k = 3.4;
    FishDesign d;
    d.name = "swordfish";
    // The last section, at x 54 and only 1.8 high, draws the sword as part of the body outline.
    d.body = scaledList({-36, -3, 3, -28, -7, 6, -10, -13, 11, 10, -14, 11, 26, -10, 8, 34, -5, 5, 54, -1.2, 0.6}, k);
    d.tailCut = -24.0 * k;
    d.tailFinRoot = {-35.0 * k, 0.0};
    d.tailFin = scaledPoints({{-33, -2}, {-42, -14}, {-50, -24}, {-44, -10}, {-40, 0}, {-44, 10}, {-50, 24}, {-42, 14},
                              {-33, 2}},
                             k);
    d.backFins = {scaledPoints({{14, -13}, {10, -26}, {4, -30}, {2, -22}, {-6, -12}}, k),
                  scaledPoints({{-6, 10}, {-10, 16}, {-14, 14}, {-13, 8}}, k)};
    d.pectoral = scaledPoints({{16, 6}, {6, 16}, {2, 18}, {8, 7}}, k);
    d.pectoralRoot = {13.0 * k, 6.0 * k};
    d.jaws = true;
    // The mouth ends at x 36, at the root of the sword and 18 units short of its tip, so the sword
    // stays whole when the jaw opens.
    d.hinge = {27.0 * k, 3.0 * k};
    d.lip = {36.0 * k, 3.0 * k};
    d.upperShare = 0.2;
    d.gape = 0.7;
    d.eye = {25.0 * k, -3.0 * k};
    d.eyeRadius = 2.5 * k;
    d.skinColour = countershade(Box{0, -14 * k, 0, 11 * k}, hexColour(0x4D6A86), hexColour(0xD5DEE4), 0.55, 0.3);
    d.finColour = hexColour(0x5E7A92);
    d.iris = hexColour(0x3060A0);
    d.swimTail = 10.0;
    rigs.push_back(buildFish(d).rig);
}

FishDesign sharkDesign(const std::string& name, double k)
{
    FishDesign d;
    d.name = name;
    // The belly is flatter than the back: the deepest section runs from -15 to 11.
    d.body = scaledList({-34, -2.5, 2.5, -24, -6, 5, -8, -13, 10, 8, -15, 11, 24, -12, 9, 34, -8, 6, 42, -4, 2, 45, -1, 0.5},
                        k);
    d.tailCut = -22.0 * k;
    d.tailFinRoot = {-33.0 * k, -0.5 * k};
    // The lobes are uneven: the upper reaches y -22, the lower only 9.
    d.tailFin = scaledPoints({{-31, -1.5}, {-38, -9}, {-50, -22}, {-47, -12}, {-42, -1}, {-46, 7}, {-43, 9}, {-33, 2}}, k);
    d.backFins = {scaledPoints({{7, -14}, {0, -22}, {-6, -29}, {-9, -27}, {-9, -19}, {-14, -12}}, k),
                  scaledPoints({{-23, -5}, {-26, -10}, {-29, -9}, {-29, -4}}, k),
                  scaledPoints({{-22, 5}, {-26, 9}, {-29, 8}, {-28, 3}}, k)};
    d.pectoral = scaledPoints({{16, 7}, {10, 16}, {3, 23}, {0, 21}, {4, 13}, {9, 8}}, k);
    d.pectoralRoot = {12.0 * k, 8.0 * k};
    d.jaws = true;
    // The lip ends at 43, behind the snout's tip at 45, and lies below the middle, so the mouth
    // opens on the underside.
    d.hinge = {30.0 * k, 5.0 * k};
    d.lip = {43.0 * k, 2.5 * k};
    d.upperShare = 0.25;
    d.teeth = true;
    d.eye = {28.0 * k, -3.5 * k};
    d.eyeRadius = 1.6 * k;
    d.iris = hexColour(0x111111);
    d.swimTail = 11.0;
    return d;
}

void addGreatWhite(RigList& rigs)
{
    const double k = 5.0;
    FishDesign d = sharkDesign("greatwhiteshark", k);
    // Deeper than the shared shark body, -16 to 12 instead of -15 to 11, and with the same x
    // positions, so the fins and the mouth still fit.
    d.body = scaledList({-34, -2.5, 2.5, -24, -6, 5, -8, -14, 11, 8, -16, 12, 24, -13, 10, 34, -9, 7, 42, -4.5, 2, 45, -1, 0.5},
                        k);
    d.skinColour = [k](double x, double y) {
        // The hard line between the grey back and the white belly waves along the flank.
        const double line = 1.0 * k + 2.5 * k * sinTurns(x / (28.0 * k));
        const Rgba back = hexColour(0x7E7B7D), belly = hexColour(0xF2F1EE);
        return mixColour(back, belly, smoothStep(line - 1.0 * k, line + 1.0 * k, y));
    };
    d.finColour = hexColour(0x777477);
    d.decorate = [k](Sketch& s, const Form& body) {
        // Five gill slits from x 19k to 25.4k, between the pectoral root at 12k and the mouth's
        // hinge at 30k.
        for (int i = 0; i < 5; ++i) {
            const double x = 19 * k + i * 1.6 * k;
            s.fill(strand({{x, -5 * k}, {x - 0.7 * k, 0}, {x - 0.3 * k, 4 * k}}, 0.22 * k, 0.14 * k) & grow(body, -2.0),
                   hexColour(0x3A3839), 0.6);
        }
    };
    FishRig fish = buildFish(d);
    rigs.push_back(std::move(fish.rig));
}

void addWhitetip(RigList& rigs)
{
    const double k = 4.3;
    FishDesign d = sharkDesign("whitetipshark", k);
    // Replaces the whole list, so the two rear fins are repeated unchanged beside the broader,
    // blunter first one.
    d.backFins = {scaledPoints({{7, -14}, {2, -20}, {-4, -26}, {-10, -25}, {-9, -18}, {-14, -12}}, k),
                  scaledPoints({{-23, -5}, {-26, -10}, {-29, -9}, {-29, -4}}, k),
                  scaledPoints({{-22, 5}, {-26, 9}, {-29, 8}, {-28, 3}}, k)};
    d.pectoral = scaledPoints({{16, 7}, {8, 14}, {-2, 24}, {-5, 22}, {2, 13}, {9, 8}}, k);
    d.skinColour = countershade(Box{0, -15 * k, 0, 11 * k}, hexColour(0x8A8582), hexColour(0xEDEAE6), 0.58, 0.2);
    d.finColour = hexColour(0x8A8582);
    FishRig fish = buildFish(d);
    // The white tips of its fins.
    for (SheetCell& cell : fish.rig->cells()) {
        // Goes by the cell's name, so a part gets a white tip only if "fin" occurs in its name.
        if (cell.name.find("fin") == std::string::npos)
            continue;
        Canvas& art = cell.art;
        // Starts inside out, as the first solid pixel sets each edge. Pixels of alpha 0.5 or less
        // don't count, so a soft fringe doesn't stretch the measured height.
        int x0 = art.width(), y0 = art.height(), x1 = 0, y1 = 0;
        for (int y = 0; y < art.height(); ++y)
            for (int x = 0; x < art.width(); ++x)
                if (art.pixel(x, y).a > 0.5f) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        // These cells are measured from the top down, because the pectoral fins hang with their
        // tips at the bottom. The others are measured from the bottom up.
        const bool down = cell.name.find("finnear") != std::string::npos || cell.name.find("finfar") != std::string::npos;
        for (int y = 0; y < art.height(); ++y)
            for (int x = 0; x < art.width(); ++x) {
                const Rgba p = art.pixel(x, y);
                if (p.a <= 0.0f)
                    continue;
                // t is 0 at one end of the fin and 1 at the tip. With 100 rows between y0 and y1,
                // the row 77 from the start has t = 0.77, halfway through the change to white. The
                // max() avoids a division by zero for a fin one row high.
                const double t = down ? static_cast<double>(y - y0) / std::max(1, y1 - y0)
                                      : static_cast<double>(y1 - y) / std::max(1, y1 - y0);
                const double white = smoothStep(0.72, 0.82, t);
                if (white > 0.0)
                    art.blendPixel(x, y, {0.96f, 0.96f, 0.95f, 1.0f}, white * p.a);
            }
    }
    rigs.push_back(std::move(fish.rig));
}

// The seahorse stands upright, so it doesn't use FishDesign: the bones, pictures and motions are
// all put together here.
void addSeahorse(RigList& rigs)
{
    auto rig = std::make_unique<Rig>("seahorse");
    const Rgba lilac = hexColour(0xA88EA5), light = hexColour(0xD8C4D2);
    // The paint below looks this one up with x and y exchanged: the point 10, -55 takes the colour
    // of -55, 10. The box is therefore measured across the animal as well, not along its height.
    const Paint skinPaint = stripes(countershade(Box{-30, -70, 30, 70}, lilac, light, 0.6, 0.6),
                                    withAlpha(hexColour(0x7A5E78), 0.45f), 9.0, 0.3, 0.0, 0.0);
    // Ridges run across the body: stripes along y.
    const Paint ridged = [skinPaint](double x, double y) { return skinPaint(y, x); };
    const Form head = melt(oval(6, -52, 16, 13), taper(14, -55, 6, 42, -54, 3.2), 6.0);
    const Form crown = blob({{-2, -64}, {2, -76}, {8, -66}}, 4);
    const Form torso = blob({{-8, -44}, {14, -36}, {22, -10}, {16, 18}, {2, 30}, {-12, 22}, {-16, -6}, {-14, -32}}, 6);
    // Head and torso are joined first with a wide blend for a smooth neck. The crown comes last
    // with a narrow one, so its point stays distinct.
    const Form bodyForm = melt(melt(head, torso, 8.0), crown, 3.0);
    // A curl that thins from 8 to 2.5. It starts at y 20, inside the torso that reaches down to
    // 30, and the tail's pivot is close to that start, so the joint stays hidden behind the body.
    const Form tailForm = strand({{-4, 20}, {-6, 40}, {2, 56}, {16, 60}, {20, 50}, {12, 44}}, 8.0, 2.5, 6);
    const Material look = skin(ridged, 70.0, 0.3);

    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    RigBone* tail = rig->pivot(body, "tail", -4.0, 22.0);
    RigBone* fin = rig->pivot(body, "fin", -14.0, -6.0);
    {
        // The sketch is given the form's own box, so it covers just the area this part needs.
        Sketch s(tailForm.box);
        s.lit(tailForm, look);
        rig->attach(tail, "tail", s, 4);
    }
    {
        Sketch s(bodyForm.box);
        s.lit(bodyForm, look);
        s.eye(10, -55, 5.0, hexColour(0x3A2A10), 0.3);
        rig->attach(body, "body", s, 10);
    }
    {
        const Form finForm = blob({{-12, -18}, {-26, -12}, {-28, 2}, {-14, 4}}, 5);
        Sketch s(finForm.box);
        // The point -13, -6 is the fin's root, next to its pivot at -14, -6 and inside the torso's
        // edge.
        drawFin(s, finForm, withAlpha(hexColour(0xE2D0E0), 1.0f), -13.0, -6.0, 60.0, 0.8);
        rig->attach(fin, "fin", s, 12);
    }
    rig->wave(fin, kIdle, 20.0, 0.0, 0.0, 4);
    // The fin, the tail and the bob each move further when swimming than when idle: 30 against 20,
    // 12 against 6 and 5 against 3.
    rig->wave(fin, kSwim, 30.0, 0.0, 0.0, 4);
    rig->wave(tail, kIdle, 6.0);
    rig->wave(tail, kSwim, 12.0);
    // Offset by 0.25 of a cycle from the tail, so the sway seems to travel through the animal.
    rig->wave(body, kSwim, 4.0, 0.25);
    rig->bob(rig->root(), kIdle, 0.0, 3.0);
    rig->bob(rig->root(), kSwim, 0.0, 5.0);
    rigs.push_back(std::move(rig));
}

} // namespace

void addFishes(RigList& rigs)
{
    addClownfish(rigs);
    addBarracuda(rigs);
    addGreatWhite(rigs);
    addWhitetip(rigs);
    addFish(rigs);
    addSalmon(rigs);
    addDory(rigs);
    addYellow(rigs);
    addSwordfish(rigs);
    addSeahorse(rigs);
}

} // namespace contentgen
