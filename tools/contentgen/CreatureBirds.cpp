/*
 * Builds the four bird rigs from one shared recipe. addBirds holds a row of colours, sizes and
 * switches for each bird, and addBird turns such a row into a rig: first the bones, each hung from
 * its parent, then the lit parts on those bones, then the swings and waves that move them. Shapes
 * are written in small units and multiplied by k, with y growing downwards and the beak pointing
 * to positive x. The finished rig is moved into the caller's list.
 */
#include "tools/contentgen/Creatures.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Palette.h"

#include <algorithm>

// Sea birds: they fly with beating wings, float, and dive; the penguin swims instead of flying.
namespace contentgen {

namespace {

// addBirds fills this by position, so the order of the fields matters. A new field goes at the end
// with a default, which leaves the shorter rows valid.
struct BirdDesign {
    const char* name;
    double k;
    Rgba back, belly, wing, beak, legs;
    // Length and depth are in unscaled units: the pelican's 24 at k = 4 becomes 96.
    double beakLength;
    double beakDepth;
    // Chooses a sagging blob for the lower beak in place of a thin triangle.
    bool pouch;
    // Chooses the short flipper outline, and also leaves out the dark wing tips.
    bool stubbyWings;
    // A swimmer's torpedo of a body, with the yellow patch at the neck.
    bool torpedo = false;
    // The puffin's pale cheek under a dark cap.
    bool paleFace = false;
};

void addBird(RigList& rigs, const BirdDesign& b)
{
    const double k = b.k;
    auto rig = std::make_unique<Rig>(b.name);
    const Material plumage =
        skin(countershade(Box{-40 * k, -16 * k, 40 * k, 16 * k}, b.back, b.belly, 0.45, 0.3), 40 * k, 0.25);
    const Material wing = skin(solid(b.wing), 30 * k, 0.2);
    // The far wing is the same colour at 0.7 brightness and with less gloss, so it reads as lying
    // behind the body.
    const Material farWing = skin(solid(scaleColour(b.wing, 0.7)), 30 * k, 0.15);
    Material beak =
        skin(countershade(Box{0, -4 * k, 0, 4 * k}, b.beak, scaleColour(b.beak, 1.2), 0.5, 0.4), 12 * k, 0.4);
    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    // Both wings use this outline. The long one reaches 46 units back from the body's origin, the
    // short one 14.
    const Points wingShape = b.stubbyWings
                                 ? scaledPoints({{6, -2}, {-4, 2}, {-14, 14}, {-10, 16}, {4, 6}}, k)
                                 : scaledPoints({{10, -4}, {-6, -6}, {-30, -2}, {-46, 4}, {-24, 6}, {-4, 6}}, k);
    RigBone* far = rig->pivot(body, "wing_far", 4.0 * k, -4.0 * k);
    // The shift of 2, -2 equals the distance between the two wing pivots (4, -4 against 2, -2), so
    // both wings sit alike about their own shoulders. Move a pivot and this must follow.
    litPart(*rig, far, "wingfar", shifted(blob(wingShape, 5), 2 * k, -2 * k), farWing, 2);
    RigBone* legs = rig->pivot(body, "legs", -2.0 * k, 8.0 * k);
    Material legLook = skin(solid(b.legs), 10 * k, 0.2);
    litPart(*rig, legs, "legs", stick(-2 * k, 8 * k, -2 * k, 18 * k, 1.0 * k) | oval(1 * k, 18.5 * k, 4 * k, 1.4 * k),
            legLook, 3);
    RigBone* tail = rig->pivot(body, "tail", -18.0 * k, -2.0 * k);
    litPart(*rig, tail, "tail", blob(scaledPoints({{-16, -4}, {-30, -6}, {-32, 0}, {-16, 3}}, k), 4), wing, 4);
    // The second shape is the head. The torpedo gets a longer, flatter body and a wider blend,
    // which hides the neck.
    const Form bodyForm = b.torpedo ? melt(oval(-4 * k, 0, 24 * k, 9 * k), disc(16 * k, -7 * k, 7 * k), 6 * k)
                                    : melt(oval(-2 * k, 0, 18 * k, 10 * k), disc(16 * k, -9 * k, 7.5 * k), 4 * k);
    litPart(*rig, body, "body", bodyForm, plumage, 10, [k, &b, bodyForm](Sketch& s) {
        if (b.paleFace)
            s.fill(oval(18 * k, -7 * k, 5.5 * k, 4 * k) & bodyForm, hexColour(0xECECE6));
        if (b.torpedo)
            s.fill(oval(13 * k, -2 * k, 5 * k, 3 * k) & bodyForm, hexColour(0xF2B830), 0.9);
        // The eye is painted last, so that the pale face doesn't cover it.
        s.eye(19 * k, -9 * k, 1.8 * k, hexColour(0x1A1A1A), 0.2);
    });
    // Both halves of the beak turn about the same point, which is also where their outlines meet.
    RigBone* top = rig->pivot(body, "jaw_top", 21.0 * k, -8.0 * k);
    RigBone* bottom = rig->pivot(body, "jaw_bottom", 21.0 * k, -8.0 * k);
    // For the pelican L is 96 and D is 7.2, so the pouch's lowest outline point lies 2.4 * 7.2 =
    // 17.28 below the hinge.
    const double L = b.beakLength * k, D = b.beakDepth * k;
    litPart(
        *rig, bottom, "beaklower",
        b.pouch
            ? blob({{21 * k, -8 * k}, {21 * k + L, -7 * k}, {21 * k + L * 0.5, -8 * k + D * 2.4}, {22 * k, -4 * k}}, 5)
            : poly({{21 * k, -8 * k}, {21 * k + L * 0.9, -7.5 * k}, {21 * k, -8 * k + D * 0.8}}),
        beak, 11);
    // Starts one unit behind the hinge, so the upper beak overlaps the head.
    const Form upper = poly({{20 * k, -8 * k - D}, {21 * k + L, -8 * k}, {20 * k, -8 * k + D * 0.2}});
    litPart(*rig, top, "beakupper", upper, beak, 12, [k, &b, upper](Sketch& s) {
        if (b.paleFace)
            s.fill(stick(22.5 * k, -13 * k, 22.5 * k, -7 * k, 0.5 * k) & upper, hexColour(0xF0D040), 0.9);
    });
    addMouthTracks(*rig, top, bottom, 0.3, 0.8);
    RigBone* near = rig->pivot(body, "wing_near", 2.0 * k, -2.0 * k);
    litPart(*rig, near, "wing", blob(wingShape, 5), wing, 14, [k, &b](Sketch& s) {
        if (!b.stubbyWings)
            s.fill(blob(scaledPoints({{-30, -2}, {-46, 4}, {-34, 5}}, k), 4), hexColour(0x1E1E22), 0.85);
    });
    // Flapping swings the wings about the shoulder, far one following.
    rig->swing(near, kFly, {{0.0f, 40.0f}, {0.5f, -40.0f}, {1.0f, 40.0f}});
    // The far wing keeps time with the near one but swings 36 degrees instead of 40. In these
    // tracks the first and last keys are equal, so that the cycle closes without a jump.
    rig->swing(far, kFly, {{0.0f, 36.0f}, {0.5f, -36.0f}, {1.0f, 36.0f}});
    // Two equal keys hold the legs folded back for the whole flight.
    rig->swing(legs, kFly, {{0.0f, 50.0f}, {1.0f, 50.0f}});
    rig->swing(near, kSwim, {{0.0f, 20.0f}, {0.5f, -30.0f}, {1.0f, 20.0f}});
    rig->swing(far, kSwim, {{0.0f, 18.0f}, {0.5f, -28.0f}, {1.0f, 18.0f}});
    rig->swing(legs, kSwim, {{0.0f, 20.0f}, {0.5f, 50.0f}, {1.0f, 20.0f}});
    rig->swing(legs, kWalk, {{0.0f, -20.0f}, {0.5f, 20.0f}, {1.0f, -20.0f}});
    rig->wave(tail, kIdle, 6.0);
    rig->wave(near, kIdle, 3.0);
    rig->bob(rig->root(), kIdle, 0.0, 0.4 * k);
    rigs.push_back(std::move(rig));
}

} // namespace

void addBirds(RigList& rigs)
{
    addBird(rigs, {"seagull", 3.0, hexColour(0xD8DDE2), hexColour(0xFAFBFC), hexColour(0xA8B2BC), hexColour(0xF0C030),
                   hexColour(0xE8A040), 9.0, 1.8, false, false});
    // The last flags are stubby wings on, torpedo off and pale face on; the pale face also adds
    // the yellow line on the upper beak.
    addBird(rigs, {"puffin", 2.6, hexColour(0x1E2128), hexColour(0xF6F6F2), hexColour(0x22252C), hexColour(0xE8602A),
                   hexColour(0xE8702A), 8.0, 4.0, false, true, false, true});
    addBird(rigs, {"pelican", 4.0, hexColour(0xC8CCD0), hexColour(0xF6F4EE), hexColour(0x8A8E96), hexColour(0xF0A850),
                   hexColour(0x707070), 24.0, 1.8, true, false});
    addBird(rigs, {"penguin", 3.2, hexColour(0x1C1E26), hexColour(0xFBFBF8), hexColour(0x1C1E26), hexColour(0x2A2A2A),
                   hexColour(0xE09030), 7.0, 1.6, false, true, true});
}

} // namespace contentgen
