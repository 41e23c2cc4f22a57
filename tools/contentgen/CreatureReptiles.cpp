/*
 * Builds four cut-out skeletons and appends each to the caller's list. Bones are created parent
 * first, each is given lit artwork with a drawing-order number, and swing, wave and bob tracks are
 * then added for the idle, walk or swim pose. Pivots and outlines are written in the coordinates
 * of the whole figure, not relative to the parent bone, with negative y upwards, so a joint moves
 * correctly only if its pivot lies where the drawn parts meet. The crocodile starts from the
 * shared fish builder and gains legs, while the others are assembled bone by bone.
 */
#include "tools/contentgen/Creatures.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Palette.h"

#include <algorithm>

// The crocodile, the turtle, the frog and the long-necked lake monster.
namespace contentgen {

namespace {

void addCrocodile(RigList& rigs)
{
    // Outline, joints and markings are laid out in small units and multiplied by k, so they resize
    // together. Plain numbers, such as the 1.0 inset of the flank bands and the swing angles, do
    // not follow it.
    const double k = 6.0;
    FishDesign d;
    d.name = "crocodile";
    // Read in threes: x, upper edge, lower edge. The deepest section, 0, -9, 8, becomes y from -54
    // to 48 at x 0. The countershading box below uses the same -9 and 8, so it must change along
    // with the outline's depth.
    d.body = scaledList(
        {-60, -1, 1, -40, -4, 4, -20, -7, 6, 0, -9, 8, 16, -8, 7, 24, -6, 5, 34, -4, 3, 50, -3, 2, 54, -2, 1.5}, k);
    d.tailCut = -22.0 * k;
    d.tailFinRoot = {-58.0 * k, 0.0};
    const Rgba green = hexColour(0x4F6B32), belly = hexColour(0xC8C08A);
    d.skinColour = mottle(countershade(Box{0, -9 * k, 0, 8 * k}, green, belly, 0.62, 0.2), 2.5 * k, 0.12, 41u);
    d.finColour = hexColour(0x4A6230);
    d.jaws = true;
    d.hinge = {22.0 * k, 1.0 * k};
    d.lip = {55.0 * k, 0.5 * k};
    d.upperShare = 0.45;
    d.teeth = true;
    d.eye = {21.0 * k, -7.0 * k};
    d.eyeRadius = 1.6 * k;
    d.iris = hexColour(0xC8A020);
    d.swimTail = 16.0;
    d.decorate = [k](Sketch& s, const Form& body) {
        // The ridge of scutes along the back.
        for (int i = 0; i < 18; ++i) {
            // Spikes stand 4 units apart from x -56 to 12 before scaling. Each rises to -12, but
            // the clip to the body grown by 0.6 leaves only a low tip showing above the back.
            const double x = (-56 + i * 4.0) * k;
            s.fill(poly({{x - 1.2 * k, -1 * k}, {x + 1.2 * k, -1 * k}, {x, -12 * k}}) & grow(body, 0.6 * k) &
                       leftOf(-60 * k, -0.5 * k, 30 * k, -7 * k),
                   hexColour(0x33461E), 0.9);
        }
        for (int i = 0; i < 14; ++i)
            s.fill(stick((-30 + i * 4) * k, -5 * k, (-30 + i * 4) * k, 3 * k, 0.15 * k) & grow(body, -1.0),
                   hexColour(0x2E401C), 0.35);
    };
    // The description has to be complete by here. The builder hands back a rig that already has
    // its body bone, and the legs are hung from that bone afterwards.
    FishRig fish = buildFish(d);
    Rig& rig = *fish.rig;
    const Material leg = skin(solid(green), 80.0, 0.2);
    // The far legs get a colour scaled to 0.7 and order 2, the near ones full colour and order 16,
    // which sets the pairs apart in depth.
    const Material farLeg = skin(solid(scaleColour(green, 0.7)), 80.0, 0.15);
    RigBone* legs[4] = {
        limbPart(rig, fish.body, "leg_far_back", {-10 * k, 4 * k}, {-14 * k, 14 * k}, 2.6 * k, 1.6 * k, farLeg, 2),
        limbPart(rig, fish.body, "leg_far_front", {14 * k, 4 * k}, {12 * k, 13 * k}, 2.2 * k, 1.4 * k, farLeg, 2),
        limbPart(rig, fish.body, "leg_near_back", {-6 * k, 5 * k}, {-10 * k, 15 * k}, 2.8 * k, 1.8 * k, leg, 16),
        limbPart(rig, fish.body, "leg_near_front", {17 * k, 5 * k}, {16 * k, 14 * k}, 2.4 * k, 1.6 * k, leg, 16)};
    for (int i = 0; i < 4; ++i) {
        // Diagonal legs step together: far back (0) and near front (3) start at 25 while the other
        // two start at -25. The order of the array above decides this. The first and last keys are
        // equal so the walk loops without a jump.
        const float sign = (i == 0 || i == 3) ? 1.0f : -1.0f;
        rig.swing(legs[i], kWalk, {{0.0f, 25.0f * sign}, {0.5f, -25.0f * sign}, {1.0f, 25.0f * sign}});
        // Two equal keys hold the legs at one angle through the whole swim.
        rig.swing(legs[i], kSwim, {{0.0f, 60.0f}, {1.0f, 60.0f}});
    }
    // The local reference must not be relied on through fish.rig after this, since the move leaves
    // that pointer null and gives the list ownership.
    rigs.push_back(std::move(fish.rig));
}

void addTurtle(RigList& rigs)
{
    auto rig = std::make_unique<Rig>("turtle");
    const Rgba skinGreen = hexColour(0x7C9A5A), shell = hexColour(0x6E5232);
    const Material flesh =
        skin(countershade(Box{-90, -40, 90, 40}, skinGreen, hexColour(0xC6CF9A), 0.6, 0.5), 90.0, 0.25);
    // The body bone has its pivot at the origin and carries every other part, so the bob on the
    // root moves the whole turtle as one.
    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    RigBone* farFront = rig->pivot(body, "flipper_far_front", 30.0, 6.0);
    litPart(*rig, farFront, "flipperfar", blob({{36, 2}, {50, 24}, {40, 50}, {28, 30}}, 5),
            skin(solid(scaleColour(skinGreen, 0.7)), 60.0, 0.2), 2);
    RigBone* back = rig->pivot(body, "flipper_back", -44.0, 10.0);
    litPart(*rig, back, "flipperback", blob({{-40, 6}, {-58, 18}, {-70, 22}, {-52, 8}}, 5), flesh, 3);
    RigBone* head = rig->pivot(body, "head", 56.0, -2.0);
    // The neck starts at x 46 while the shell reaches 58, and the head's order 4 is below the
    // shell's 10. The shell therefore covers the joint when the head nods.
    litPart(*rig, head, "head", melt(taper(46, 0, 11, 70, -6, 9), oval(80, -8, 14, 10), 6.0), flesh, 4, [](Sketch& s) {
        s.eye(84, -12, 3.6, hexColour(0x3A2A10), 0.3);
        s.fill(stick(84, -1, 94, -4, 0.8), hexColour(0x2A3818), 0.8);
    });
    const Form shellForm = blob({{-60, 8}, {-50, -22}, {-10, -40}, {30, -34}, {58, -6}, {50, 12}, {0, 16}}, 6);
    Paint plates = mottle(countershade(Box{-60, -40, 60, 16}, shell, hexColour(0xA4824E), 0.7, 0.5), 9.0, 0.12, 53u);
    // The shell outline is captured by value because the markings are clipped to it. Shrinking it
    // by 3 keeps the plate rings off the edge, and the pale rim is limited to y 0 and below, the
    // lower part of the shell.
    litPart(*rig, body, "shell", shellForm, skin(plates, 110.0, 0.45), 10, [shellForm](Sketch& s) {
        const Points centres = {{-30, -12}, {0, -22}, {28, -14}, {-14, -4}, {16, -2}};
        for (const Point& c : centres)
            s.fill(rim(oval(c.x, c.y, 15, 10), 1.3) & grow(shellForm, -3.0), hexColour(0x3E2C18), 0.7);
        s.fill(rim(grow(shellForm, -3.0), 4.0) & region(Box{-70, 0, 70, 20}), hexColour(0xD6C08A), 0.8);
    });
    RigBone* front = rig->pivot(body, "flipper_front", 26.0, 8.0);
    litPart(*rig, front, "flipper", blob({{30, 4}, {46, 28}, {34, 58}, {20, 30}}, 5), flesh, 12);
    // The two front flippers have opposite keys, so one is near the end of its stroke as the other
    // begins. In the idle pose the same opposition comes from the 0.5 offset of the far one.
    rig->swing(front, kSwim, {{0.0f, -35.0f}, {0.5f, 30.0f}, {1.0f, -35.0f}});
    rig->swing(farFront, kSwim, {{0.0f, 30.0f}, {0.5f, -35.0f}, {1.0f, 30.0f}});
    rig->wave(front, kIdle, 10.0);
    rig->wave(farFront, kIdle, 10.0, 0.5);
    rig->wave(back, kSwim, 15.0);
    rig->wave(head, kIdle, 4.0, 0.2);
    rig->bob(rig->root(), kIdle, 0.0, 2.0);
    rigs.push_back(std::move(rig));
}

void addFrog(RigList& rigs)
{
    auto rig = std::make_unique<Rig>("frog");
    const Rgba green = hexColour(0x5DA83A), belly = hexColour(0xE3E29A);
    const Material look = skin(spots(countershade(Box{-40, -30, 40, 24}, green, belly, 0.65, 0.3),
                                     withAlpha(hexColour(0x2F5E1C), 0.7), 10.0, 2.6, 61u),
                               70.0, 0.45);
    const Material leg = skin(solid(green), 60.0, 0.35);
    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    // Thigh, shin and foot form a chain, and each part starts where the previous one ends: the
    // thigh's end at -2, 16 is the shin's start. Move one of these points and its partner must
    // move too.
    RigBone* thigh = limbPart(*rig, body, "thigh", {-20, 6}, {-2, 16}, 9, 6, leg, 4);
    RigBone* shin = limbPart(*rig, thigh, "shin", {-2, 16}, {-30, 22}, 6, 4, leg, 3);
    RigBone* foot = rig->pivot(shin, "foot", -30.0, 22.0);
    litPart(*rig, foot, "foot", blob({{-30, 20}, {-46, 18}, {-52, 26}, {-40, 27}, {-30, 25}}, 4), leg, 2);
    litPart(*rig, body, "body",
            blob({{-30, 8}, {-20, -14}, {8, -20}, {30, -18}, {40, -6}, {34, 10}, {0, 20}, {-24, 18}}, 6), look, 10,
            [](Sketch& s) { s.fill(stick(26, 2, 40, -2, 0.8), hexColour(0x2A4A18), 0.8); });
    RigBone* eye = rig->joint(body, "eye", 22.0, -20.0);
    litPart(*rig, eye, "eye", disc(22, -20, 8), look, 11,
            [](Sketch& s) { s.eye(23, -21, 5.5, hexColour(0xC8A020), 0.2); });
    RigBone* arm = limbPart(*rig, body, "arm", {18, 10}, {24, 26}, 4, 3, leg, 12);
    RigBone* jaw = rig->pivot(body, "jaw_bottom", 14.0, 4.0);
    // The jaw is drawn at order 9, just under the body at 10, and cut off before x 12, so only its
    // front part can show when it opens.
    litPart(*rig, jaw, "jaw", taper(14, 6, 6, 38, 2, 3) & afterX(12), look, 9);
    // There is no upper jaw bone here, so null is passed in its place and only the lower jaw is
    // animated.
    addMouthTracks(*rig, nullptr, jaw, 0.0, 0.7);
    // The kick is quick and the recovery slow: out by 0.3 of the cycle, back over the remaining
    // 0.7. The shin rides on the thigh, so at the peak its -50 against the thigh's 40 leaves it
    // turned by only -10 overall.
    rig->swing(thigh, kSwim, {{0.0f, 0.0f}, {0.3f, 40.0f}, {1.0f, 0.0f}});
    rig->swing(shin, kSwim, {{0.0f, 0.0f}, {0.3f, -50.0f}, {1.0f, 0.0f}});
    rig->swing(thigh, kWalk, {{0.0f, 0.0f}, {0.3f, 30.0f}, {1.0f, 0.0f}});
    rig->swing(arm, kSwim, {{0.0f, 0.0f}, {0.5f, 30.0f}, {1.0f, 0.0f}});
    rig->bob(eye, kIdle, 0.0, 1.0);
    rig->bob(rig->root(), kIdle, 0.0, 1.5);
    rigs.push_back(std::move(rig));
}

void addLochness(RigList& rigs)
{
    auto rig = std::make_unique<Rig>("lochness");
    const Rgba green = hexColour(0x3E6A58), belly = hexColour(0x9EB894);
    // One shading box covers the figure from tail to head, so body, neck, tail and jaws take their
    // colour from the same gradient and match where they overlap.
    const Material look =
        skin(mottle(countershade(Box{-200, -150, 200, 60}, green, belly, 0.7, 0.2), 20.0, 0.1, 67u), 260.0, 0.35);
    const Material far = skin(solid(scaleColour(green, 0.7)), 200.0, 0.2);
    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    RigBone* farFlipper = rig->pivot(body, "flipper_far", 40.0, 20.0);
    litPart(*rig, farFlipper, "flipperfar", blob({{40, 18}, {70, 46}, {50, 70}, {30, 36}}, 5), far, 2);
    RigBone* tail = rig->pivot(body, "tail", -70.0, 6.0);
    // The tail begins at x -60, inside a body that reaches -80, and is drawn beneath it at order
    // 4, which hides the seam while the tail waves.
    litPart(*rig, tail, "tail", strand({{-60, 4}, {-110, 10}, {-160, 22}, {-200, 30}}, 26, 3, 6), look, 4);
    litPart(*rig, body, "body",
            blob({{-80, 10}, {-60, -30}, {0, -44}, {60, -30}, {90, 0}, {60, 34}, {0, 40}, {-60, 30}}, 6), look, 10,
            [](Sketch& s) {
                for (int i = 0; i < 5; ++i)
                    s.fill(disc(-40 + i * 22, -36 + (i % 2) * 3, 5), hexColour(0x2A4A3C), 0.6);
            });
    RigBone* neck = rig->pivot(body, "neck", 64.0, -16.0);
    litPart(*rig, neck, "neck", strand({{60, -10}, {96, -50}, {110, -100}, {124, -140}}, 22, 12, 6), look, 11);
    // The head bone has no artwork of its own. It carries both jaws, which share the pivot 134,
    // -144 and so open about a single hinge.
    RigBone* head = rig->pivot(neck, "head", 126.0, -146.0);
    RigBone* top = rig->pivot(head, "jaw_top", 134.0, -144.0);
    RigBone* bottom = rig->pivot(head, "jaw_bottom", 134.0, -144.0);
    litPart(*rig, bottom, "jawlower", taper(128, -140, 9, 168, -140, 5), look, 12);
    // The skull and the eye belong to the upper jaw, so they tilt with it. Order 13 puts them over
    // the lower jaw and the end of the neck.
    litPart(*rig, top, "jawupper", melt(oval(128, -154, 16, 12), taper(130, -152, 11, 172, -146, 6), 8.0), look, 13,
            [](Sketch& s) { s.eye(134, -158, 4.0, hexColour(0xC8B040), 0.3); });
    RigBone* flipper = rig->pivot(body, "flipper", 34.0, 24.0);
    litPart(*rig, flipper, "flipper", blob({{34, 22}, {66, 52}, {44, 78}, {22, 40}}, 5), look, 14);
    addMouthTracks(*rig, top, bottom, 0.4, 0.9);
    addJawBloodBones(*rig, top, bottom, {134, -144}, {170, -144});
    rig->wave(neck, kIdle, 4.0);
    rig->wave(neck, kSwim, 6.0, 0.25);
    rig->wave(tail, kSwim, 12.0);
    rig->wave(tail, kIdle, 5.0);
    rig->wave(flipper, kSwim, 30.0);
    rig->wave(farFlipper, kSwim, 30.0, 0.5);
    rig->bob(rig->root(), kIdle, 0.0, 3.0);
    rigs.push_back(std::move(rig));
}

} // namespace

// The call order is the order in which the four rigs enter the list.
void addReptilesAndLegends(RigList& rigs)
{
    addCrocodile(rigs);
    addTurtle(rigs);
    addFrog(rigs);
    addLochness(rigs);
}

} // namespace contentgen
