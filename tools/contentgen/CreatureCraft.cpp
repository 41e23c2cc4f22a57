/*
 * Builds the rigs of two helicopters, three small boats and a steamboat. addCraft calls one
 * builder for each kind, with colours and switches that choose between variants. A builder makes a
 * rig, hangs bones from its body, attaches lit parts with a layer number, adds the motion tracks
 * and moves the rig into the list. Part outlines are given in the rig's coordinates, not relative
 * to their bone, so a pivot and the shape turning about it have to be changed together.
 */
#include "tools/contentgen/Creatures.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Palette.h"

#include <algorithm>
#include <cmath>

// Boats and helicopters: rigid hulls that rock, with oars, paddles and rotors that turn.
namespace contentgen {

namespace {

// The shading runs over a band of 0.6 times size centred on y = 0, lighter above and darker below.
// A size of 160 shades from -48 to 48, so size should suit the part's extent.
Material paint(const Rgba& colour, double size, double gloss = 0.4)
{
    return skin(countershade(Box{0, -size * 0.3, 0, size * 0.3}, scaleColour(colour, 1.12), scaleColour(colour, 0.82),
                             0.5, 0.6),
                size, gloss);
}

// A spinning blade seen edge-on: its width pulses as it turns.
void spinBlade(Rig& rig, RigImage& image)
{
    // The keys fall at 0, 0.25, 0.5, 0.75 and 1 with widths 1, 0.15, 1, 0.15 and 1. The blade thus
    // narrows twice in a cycle, ends as it began, and never shrinks to nothing.
    std::vector<RigColourKey> keys;
    for (int i = 0; i <= 4; ++i) {
        RigColourKey key;
        key.time = i * 0.25f;
        key.scaleX = (i % 2) ? 0.15f : 1.0f;
        keys.push_back(key);
    }
    // The same keys serve all three kinds, so the blades keep turning whichever of them plays.
    for (int kind : {kIdle, kSwim, kFly})
        rig.pulse(image, kind, keys);
}

void addHelicopter(RigList& rigs, const char* name, const Rgba& colour, bool armed)
{
    auto rig = std::make_unique<Rig>(name);
    const Material look = paint(colour, 160.0);
    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    // The pivot is the middle of the tail blade's rectangle, -152 to -148 by -46 to -2.
    RigBone* tailRotor = rig->pivot(body, "tailrotor", -150.0, -24.0);
    Material blade = material(hexColour(0x2A2E34), 3.0, 0.2);
    // Set before the first use, since both rotors share this material.
    blade.ink = 1.0;
    // The reference is used at once, before another part is added to the rig.
    RigImage& small = litPart(*rig, tailRotor, "tailrotor", rect(-152, -46, -148, -2, 2), blade, 12);
    spinBlade(*rig, small);
    litPart(*rig, body, "skids", stick(-40, 46, 50, 46, 2.5) | stick(-20, 30, -24, 46, 2) | stick(30, 30, 34, 46, 2),
            material(hexColour(0x3A3E44), 3.0, 0.3), 2);
    if (armed) {
        // Long and narrow, two seats one behind the other, stub wings with rocket pods and a chin gun.
        const Form hull = blob({{-50, -16}, {0, -30}, {50, -24}, {84, 0}, {60, 18}, {-40, 16}}, 6);
        const Form boom = taper(-40, -4, 12, -150, -20, 5) | blob({{-160, -20}, {-150, -46}, {-140, -20}}, 3);
        litPart(*rig, body, "gun", stick(50, 22, 96, 26, 3.0) | disc(52, 20, 7), paint(hexColour(0x2A2E2A), 30.0), 9);
        // melt() joins the cabin and the tail boom into one outline with a soft seam, so the
        // shading runs across both.
        litPart(*rig, body, "body", melt(hull, boom, 10.0), look, 10, [](Sketch& s) {
            const Form canopy = blob({{-6, -26}, {20, -40}, {56, -30}, {74, -10}, {4, -14}}, 4);
            s.fill(canopy, withAlpha(hexColour(0x9FD0E8), 0.9));
            // The frame is painted after the glass, so its lines stay visible on top.
            s.fill(rim(canopy, 1.5) | stick(34, -38, 34, -12, 1.4), hexColour(0x1E2A34), 0.8);
            s.fill(blob({{-120, -14}, {-60, -8}, {-20, -4}, {-60, -2}}, 3), hexColour(0x3E4A2A), 0.8);
        });
        litPart(*rig, body, "wing", rect(-24, 6, 24, 14, 3), paint(hexColour(0x4A5630), 30.0), 11);
        litPart(*rig, body, "pods", rect(-30, 14, 30, 28, 7), paint(hexColour(0x2E322C), 30.0), 12, [](Sketch& s) {
            // Three red tips at the front end of the pod, at y 17, 21 and 25.
            for (int i = 0; i < 3; ++i)
                s.fill(disc(30, 17 + i * 4.0, 1.6), hexColour(0xD04030));
        });
    } else {
        const Form cabin = blob({{-40, -24}, {10, -34}, {50, -24}, {66, 4}, {50, 30}, {-20, 32}, {-50, 14}}, 6);
        const Form boom = taper(-40, -4, 14, -150, -20, 5) | blob({{-160, -20}, {-150, -44}, {-140, -20}}, 3);
        litPart(*rig, body, "body", melt(cabin, boom, 10.0), look, 10, [&](Sketch& s) {
            const Form window = blob({{14, -26}, {46, -18}, {58, 2}, {20, 2}}, 4);
            s.fill(window, withAlpha(hexColour(0x9FD0E8), 0.9));
            s.fill(rim(window, 1.5), hexColour(0x1E2A34), 0.8);
            s.fill(blob({{-20, -14}, {4, -20}, {6, 10}, {-20, 10}}, 4), withAlpha(hexColour(0x9FD0E8), 0.9));
            s.fill(stick(-140, -18, -40, -6, 2.0), hexColour(0xF4F4F4), 0.9);
        });
    }
    litPart(*rig, body, "mast", rect(-4, -46, 4, -30, 2), paint(hexColour(0x50545A), 40.0), 11);
    // The rotor turns about the top of the mast, which also reaches y = -46, and the blade extends
    // 120 to either side of it.
    RigBone* rotor = rig->pivot(body, "rotor", 0.0, -46.0);
    RigImage& big = litPart(*rig, rotor, "rotor", rect(-120, -49, 120, -44, 2.5), blade, 13);
    spinBlade(*rig, big);
    rig->wave(body, kIdle, 2.0);
    rig->wave(body, kFly, 3.0);
    rig->bob(rig->root(), kIdle, 0.0, 2.0);
    rigs.push_back(std::move(rig));
}

// Filled by position in addCraft, so the order of the fields matters. Heights are measured from y
// = 0, the middle of the hull's upper edge.
struct BoatDesign {
    const char* name;
    // The full length from end to end; addBoat works with half of it.
    double length;
    double depth;
    double sheer; // how far the ends rise
    Rgba hull;
    Rgba trim;
    // Read only when oars is false. With both flags false the boat gets a single-bladed paddle.
    bool paddleDouble;
    bool oars;
    // Chooses a hull that narrows evenly towards both ends instead of one with a broad, flat
    // bottom.
    bool pointed;
};

void addBoat(RigList& rigs, const BoatDesign& b)
{
    auto rig = std::make_unique<Rig>(b.name);
    // For the rowboat L is 100 and D is 40, so the hull runs from x -100 to 100 and its bottom
    // lies at y 40.
    const double L = b.length * 0.5, D = b.depth;
    const Material look = paint(b.hull, b.length * 0.5, 0.35);
    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    // The paddler sits in the middle, the far arm and paddle behind the hull.
    const Material person = skin(solid(hexColour(0xE8602A)), 60.0, 0.3);
    const Material head = skin(solid(hexColour(0xE0A47E)), 40.0, 0.3);
    // The pivot is at the paddler's chest, so the shaft swings about the hands rather than about
    // the blade.
    RigBone* paddle = rig->pivot(body, "paddle", 0.0, -30.0);
    Material wood = paint(hexColour(0xA0743E), 40.0, 0.2);
    if (b.oars)
        litPart(*rig, paddle, "oar", stick(-30, -22, 40, 18, 2.2) | oval(44, 20, 10, 3.5), wood, 4);
    else if (b.paddleDouble)
        litPart(*rig, paddle, "paddle",
                stick(-46, 12, 46, -52, 2.0) | turned(oval(-50, 15, 10, 4), -50, 15, -35) |
                    turned(oval(50, -55, 10, 4), 50, -55, -35),
                wood, 4);
    else
        litPart(*rig, paddle, "paddle", stick(-4, -52, 10, 20, 2.0) | turned(oval(12, 24, 4, 11), 12, 24, 20), wood, 4);
    // The figure has no legs: its lower end reaches y 2, where the hull on layer 10 covers it.
    litPart(*rig, body, "paddler", oval(0, -16, 11, 18), person, 6,
            [](Sketch& s) { s.fill(stick(0, -26, 6, -12, 3.0), hexColour(0xC04A20), 0.6); });
    // The head has a bone of its own at the neck, so it can nod apart from the body.
    RigBone* headBone = rig->pivot(body, "head", 0.0, -34.0);
    litPart(*rig, headBone, "head", disc(2, -42, 9), head, 7, [](Sketch& s) {
        s.fill(disc(7, -44, 1.6), hexColour(0x1A1A1A));
        s.fill(oval(0, -49, 10, 5), hexColour(0x5A3A22));
    });
    // y grows downwards, so the ends rise to -rise: -12 for the rowboat and -20 for the canoe.
    const double rise = b.sheer;
    const Form hull = b.pointed ? blob({{-L, -rise},
                                        {-L * 0.6, -2},
                                        {0, 0},
                                        {L * 0.6, -2},
                                        {L, -rise},
                                        {L * 0.7, D * 0.8},
                                        {0, D},
                                        {-L * 0.7, D * 0.8}},
                                       6)
                                : blob({{-L, -rise}, {0, 0}, {L, -rise}, {L * 0.85, D}, {-L * 0.8, D}}, 6);
    litPart(*rig, body, "hull", hull, look, 10, [&](Sketch& s) {
        // The rim runs round the whole hull; cutting it at y 4 leaves the trim only along the
        // upper edge.
        s.fill(rim(hull, 2.5) & region(Box{-L - 4, -rise - 4, L + 4, 4}), b.trim, 0.9);
        // A darker line a little above half depth, at y 9 for the kayak. Clipping it to a hull
        // shrunk by 3 keeps it off the outline.
        s.fill(stick(-L * 0.8, D * 0.45, L * 0.8, D * 0.45, 1.2) & grow(hull, -3.0), scaleColour(b.hull, 0.7), 0.5);
    });
    rig->swing(paddle, kSwim, {{0.0f, -30.0f}, {0.5f, 30.0f}, {1.0f, -30.0f}});
    rig->swing(paddle, kIdle, {{0.0f, -4.0f}, {0.5f, 4.0f}, {1.0f, -4.0f}});
    rig->wave(body, kIdle, 2.0);
    rig->wave(body, kSwim, 3.0);
    // The head's wave is offset by 0.25 of a cycle from the body's, so the two don't rock as one
    // piece.
    rig->wave(headBone, kSwim, 4.0, 0.25);
    rigs.push_back(std::move(rig));
}

// Layers go from the stack at 4 over the cabin at 6 and the hull at 10 to the wheel at 12, so each
// part hides the lower edge of the one behind it.
void addSteamboat(RigList& rigs)
{
    auto rig = std::make_unique<Rig>("steamboat");
    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    const Material red = paint(hexColour(0xB83A2E), 200.0, 0.3);
    const Material white = paint(hexColour(0xF2EEE4), 200.0, 0.3);
    const Material black = paint(hexColour(0x2A2A30), 100.0, 0.3);
    litPart(*rig, body, "stack", rect(-20, -150, 8, -60, 3) | rect(-24, -156, 12, -146, 2), black, 4,
            [](Sketch& s) { s.fill(rect(-20, -136, 8, -128), hexColour(0xC83A2E)); });
    litPart(*rig, body, "cabin", rect(-90, -70, 90, -30, 3) | rect(-60, -96, 60, -70, 3), white, 6, [](Sketch& s) {
        // Seven round windows from x -72 to 72 on the lower deck, then four square ones from -48
        // to 48 on the upper.
        for (int i = 0; i < 7; ++i)
            s.fill(disc(-72 + i * 24, -50, 6), hexColour(0x2A5A7A));
        for (int i = 0; i < 4; ++i)
            s.fill(rect(-48 + i * 28, -90, -36 + i * 28, -76, 2), hexColour(0x2A5A7A));
    });
    const Form hull = blob({{-140, -30}, {150, -34}, {130, 20}, {-126, 20}}, 6);
    litPart(*rig, body, "hull", hull, red, 10, [hull](Sketch& s) {
        s.fill(rim(hull, 3.0) & region(Box{-150, -40, 160, -22}), hexColour(0xF2EEE4));
    });
    // This centre, -96, -14, is repeated in the rim, the hub and the spokes. If they differ, the
    // wheel wobbles as it turns.
    RigBone* wheel = rig->pivot(body, "wheel", -96.0, -14.0);
    litPart(
        *rig, wheel, "wheel",
        [] {
            Form spokes = rim(disc(-96, -14, 30), 4.0) | disc(-96, -14, 5);
            for (int i = 0; i < 8; ++i) {
                // Angles are in whole turns: i = 2 gives 0.25, where the cosine is 0 and the sine
                // 1, so that spoke points straight down to y 18. The spokes reach 32, just past
                // the rim's radius of 30.
                const double a = i / 8.0;
                spokes = spokes | stick(-96, -14, -96 + cosTurns(a) * 32, -14 + sinTurns(a) * 32, 2.2);
            }
            return spokes;
        }(),
        paint(hexColour(0x8A4A2A), 60.0, 0.3), 12);
    // The key at 180 makes the wheel go round in one direction, and 360 looks the same as 0, so
    // the loop shows no jump.
    for (int kind : {kIdle, kSwim})
        rig->swing(wheel, kind, {{0.0f, 0.0f}, {0.5f, 180.0f}, {1.0f, 360.0f}});
    rig->wave(body, kIdle, 1.5);
    rig->wave(body, kSwim, 2.0);
    rigs.push_back(std::move(rig));
}

} // namespace

void addCraft(RigList& rigs)
{
    addHelicopter(rigs, "helicopter", hexColour(0xD8402E), false);
    addHelicopter(rigs, "attackhelicopter", hexColour(0x5A6A3A), true);
    // The three flags are double paddle, oars and pointed hull. The rowboat has oars, the canoe a
    // single paddle and the kayak a double one.
    addBoat(rigs, {"rowboat", 200.0, 40.0, 12.0, hexColour(0xF2EEE4), hexColour(0x2A6AB0), false, true, false});
    addBoat(rigs, {"canoe", 240.0, 28.0, 20.0, hexColour(0xC8602A), hexColour(0x6A3A1A), false, false, true});
    addBoat(rigs, {"kayak", 240.0, 20.0, 6.0, hexColour(0xE8C020), hexColour(0x2A2A2A), true, false, true});
    addSteamboat(rigs);
}

} // namespace contentgen
