/*
 * Builds drawn, boned and animated figures of sea animals without backbones and appends them to
 * the caller's list. addInvertebrates is the way in: it runs the builders one after another,
 * passing scale, colours and switches where one builder serves several animals. A builder makes a
 * Rig, hangs bones from its root, draws shapes onto them through litPart and limbPart, and adds
 * motion. It then moves the finished Rig into the list, so that step has to stay last. Random
 * variation comes from fixed seeds, so the same choices are made on each run.
 */
#include "tools/contentgen/Creatures.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Palette.h"

#include <algorithm>
#include <cmath>

// Jellies, squids, octopus, crustaceans, shellfish and the plankton.
namespace contentgen {

namespace {

// Arms that trail from a root, each its own bone and picture, waving out of step.
void addArms(Rig& rig, RigBone* parent, const std::string& prefix, const Points& roots, double length, double angle0,
             double spread, double thick, const Material& look, int order, int kind, uint32_t seed)
{
    // The fixed seed makes the arm shapes repeatable, but they also hang on the order of the
    // draws: an arm takes its length first and its bend second, so an extra draw in the loop
    // reshapes the arms after it.
    Lcg random(seed);
    const int count = static_cast<int>(roots.size());
    for (int i = 0; i < count; ++i) {
        // Angles come in as degrees and become fractions of a full turn. The arms spread evenly
        // about angle0: seven arms with angle0 90 and spread 20 run from 80 to 100 degrees. A
        // single arm takes angle0 itself, which also avoids dividing by count - 1 when that is
        // zero.
        const double a = (angle0 + spread * (count > 1 ? (i / (count - 1.0) - 0.5) : 0.0)) / 360.0;
        const Point r = roots[static_cast<size_t>(i)];
        const double len = length * random.range(0.85, 1.1);
        const double dx = cosTurns(a) * len, dy = sinTurns(a) * len;
        // The bend is at most 18 percent of the arm's length. (-dy, dx) / len is the unit vector
        // across the arm, so the point at 35 percent moves to one side and the point at 70 percent
        // to the other, giving a shallow S. The division needs a length other than zero.
        const double bend = random.range(-0.18, 0.18) * len;
        const Points path = {{r.x, r.y},
                             {r.x + dx * 0.35 - dy * bend / len, r.y + dy * 0.35 + dx * bend / len},
                             {r.x + dx * 0.7 + dy * bend / len, r.y + dy * 0.7 - dx * bend / len},
                             {r.x + dx, r.y + dy}};
        // The bone pivots on the root point, so a waving arm swings about the place where it joins
        // the body. Names are numbered from 1, not 0.
        RigBone* bone = rig.pivot(parent, prefix + std::to_string(i + 1), r.x, r.y);
        // The strand narrows to a quarter of its thickness at the tip. Neighbours alternate
        // between two draw orders, so a body part meant to cover the arms needs an order above
        // order + 1.
        litPart(rig, bone, prefix + std::to_string(i + 1), strand(path, thick, thick * 0.25, 6), look, order + (i % 2));
        rig.wave(bone, kIdle, 8.0, i * 0.17);
        rig.wave(bone, kind, 16.0, i * 0.13);
    }
}

void addJellyfish(RigList& rigs)
{
    auto rig = std::make_unique<Rig>("jellyfish");
    const Rgba pink = hexColour(0xE7A2D8), deep = hexColour(0xB55AA6);
    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    Material tentacle = material(withAlpha(pink, 0.8), 3.0, 0.3);
    tentacle.ink = 0.0;
    Points roots;
    // Seven roots run from x -36 to 36, within the bell's lower edge of -50 to 50. Tentacles take
    // orders 2 and 3, below the frill at 5 and the bell at 10.
    for (int i = 0; i < 7; ++i)
        roots.push_back({-36.0 + i * 12.0, 10.0});
    addArms(*rig, body, "tentacle", roots, 110.0, 90.0, 20.0, 3.5, tentacle, 2, kSwim, 71u);
    Material frill = material(withAlpha(deep, 0.85), 5.0, 0.2);
    frill.ink = 0.0;
    litPart(*rig, body, "frill", blob({{-20, 4}, {20, 4}, {14, 50}, {0, 64}, {-14, 50}}, 6), frill, 5);
    const Form bell = blob({{-50, 12}, {-46, -24}, {-20, -48}, {20, -48}, {46, -24}, {50, 12}, {0, 6}}, 6);
    Material look =
        material(radialGradient(-10, -30, 60, withAlpha(hexColour(0xFBE3F4), 0.95), withAlpha(pink, 0.8)), 14.0, 0.6);
    look.ink = 1.4;
    // The returned reference is used for the two pulses below, and no other part is attached in
    // between, so the code doesn't rely on the reference outliving a later attach.
    RigImage& bellImage = litPart(*rig, body, "bell", bell, look, 10, [bell](Sketch& s) {
        for (int i = 0; i < 4; ++i)
            s.fill(oval(-24 + i * 16, -18, 5, 9) & bell, hexColour(0xC05AAE), 0.5);
    });
    // The first and last keys differ only in their time, so a repeating pulse joins up without a
    // jump. At the halfway key the swimming bell is 0.86 as wide and 1.12 as tall, which keeps its
    // area nearly even at about 0.96.
    RigColourKey squash, stretch, back;
    squash.time = 0.0f;
    stretch.time = 0.5f;
    stretch.scaleX = 0.86f;
    stretch.scaleY = 1.12f;
    back.time = 1.0f;
    rig->pulse(bellImage, kSwim, {squash, stretch, back});
    rig->pulse(bellImage, kIdle, {squash, RigColourKey{0.5f, 0.95f, 1.04f}, back});
    rig->bob(rig->root(), kSwim, 0.0, 8.0);
    rig->bob(rig->root(), kIdle, 0.0, 4.0);
    rigs.push_back(std::move(rig));
}

// Settings for one squid-like animal. They are filled by position in addInvertebrates, so
// reordering the fields would silently change the meaning of those lists.
struct SquidLook {
    const char* name;
    // Scale applied to the coordinates, which are written for a mantle running from x -6 to 60.
    // With k at 3.0 the mantle is about 198 units long.
    double k;
    Rgba colour, belly;
    // Adds two jaw bones with a horn beak, the mouth motion and the blood points; without it the
    // head has no jaw bones.
    bool beak;
    // The sea monster: arms twice as long and thick, spread wide, and a glowing eye.
    bool monster = false;
};

// Mantle forward, fins on the mantle tip, eyes and arms behind trailing.
void addSquidLike(RigList& rigs, const SquidLook& l)
{
    const double k = l.k;
    auto rig = std::make_unique<Rig>(l.name);
    const Material look = skin(spots(countershade(Box{-40 * k, -14 * k, 60 * k, 14 * k}, l.colour, l.belly, 0.55, 0.4),
                                     withAlpha(scaleColour(l.colour, 0.6), 0.6), 4.0 * k, 0.8 * k, 73u),
                               30.0 * k, 0.45);
    const Material arm = skin(solid(scaleColour(l.colour, 0.95)), 20.0 * k, 0.3);
    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    Points roots;
    // Eight roots stacked from y -5 to 4.8 before scaling, just behind the front of the head oval,
    // so head and mantle are drawn over the place where the arms begin.
    for (int i = 0; i < 8; ++i)
        roots.push_back({-8.0 * k, (-5.0 + i * 1.4) * k});
    // At 180 degrees the arms trail towards -x, away from the mantle tip. The spread of 110 fans
    // them from 125 to 235 degrees, against 160 to 200 for the others. The seed is the same in
    // both branches, so the arms keep the same relative lengths.
    if (l.monster)
        addArms(*rig, body, "arm", roots, 62.0 * k, 180.0, 110.0, 3.4 * k, arm, 3, kSwim, 79u);
    else
        addArms(*rig, body, "arm", roots, 34.0 * k, 180.0, 40.0, 2.4 * k, arm, 3, kSwim, 79u);
    // The pivot lies inside the fin's own outline, which spans x 38 to 58 before scaling, so the
    // fin rocks in place and doesn't swing away from the mantle.
    RigBone* fin = rig->pivot(body, "fin", 44.0 * k, 0.0);
    litPart(*rig, fin, "fin", blob(scaledPoints({{38, -4}, {52, -16}, {58, -2}, {52, 12}, {38, 4}}, k), 5),
            skin(solid(scaleColour(l.colour, 0.85)), 20 * k, 0.3), 5);
    const Form mantle = blob(scaledPoints({{-6, -8}, {20, -11}, {50, -6}, {60, 0}, {50, 6}, {20, 10}, {-6, 8}}, k), 6);
    litPart(*rig, body, "mantle", mantle, look, 10);
    RigBone* head = rig->pivot(body, "head", -4.0 * k, 0.0);
    // The oval covers x -15 to 3 before scaling, so it overlaps the mantle's end at -6 and hides
    // that joint at the higher draw order.
    const Form headForm = oval(-6 * k, 0, 9 * k, 8 * k);
    // l may be captured by reference because litPart finishes the picture before it returns.
    litPart(*rig, head, "head", headForm, look, 11, [k, &l](Sketch& s) {
        s.eye(-5 * k, -2 * k, 4.0 * k, l.monster ? hexColour(0xF0C020) : hexColour(0x1A2A40), -0.4);
        if (l.monster) {
            // A heavy brow and scars.
            s.fill(strand(scaledPoints({{-12, -7}, {-5, -8}, {2, -5}}, k), 1.4 * k, 0.8 * k), hexColour(0x2A1A30));
            s.fill(strand(scaledPoints({{8, -6}, {16, 2}}, k), 0.4 * k, 0.3 * k), hexColour(0xD8B0C0), 0.8);
        }
    });
    // Both halves of the beak turn about the same hinge and hang from the head bone, so they
    // follow the head.
    if (l.beak) {
        RigBone* top = rig->pivot(head, "jaw_top", -12.0 * k, 2.0 * k);
        RigBone* bottom = rig->pivot(head, "jaw_bottom", -12.0 * k, 2.0 * k);
        Material horn = material(hexColour(0x2A1E18), 2.0 * k, 0.5);
        litPart(*rig, top, "beakupper", poly(scaledPoints({{-10, 0}, {-18, 2}, {-22, 5}, {-14, 3.5}, {-10, 3}}, k)),
                horn, 12);
        litPart(*rig, bottom, "beaklower", poly(scaledPoints({{-10, 3}, {-17, 5}, {-20, 7}, {-12, 6}}, k)), horn, 12);
        addMouthTracks(*rig, top, bottom, 0.5, 0.8);
        addJawBloodBones(*rig, top, bottom, {-12 * k, 2 * k}, {-20 * k, 4 * k});
    }
    rig->wave(fin, kSwim, 25.0);
    rig->wave(fin, kIdle, 12.0);
    rig->bob(rig->root(), kIdle, 0.0, 0.6 * k);
    rigs.push_back(std::move(rig));
}

void addOctopus(RigList& rigs)
{
    auto rig = std::make_unique<Rig>("octopus");
    const Rgba red = hexColour(0xC8553A), light = hexColour(0xF0A27A);
    const Material look = skin(spots(countershade(Box{-60, -80, 60, 20}, red, light, 0.6, 0.5),
                                     withAlpha(hexColour(0x8E2E1E), 0.6), 12.0, 3.0, 83u),
                               110.0, 0.45);
    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    Points roots;
    for (int i = 0; i < 8; ++i)
        roots.push_back({-30.0 + i * 8.5, 10.0});
    // A spread of 170 about 90 degrees fans the arms from 5 to 175 degrees, almost a half circle
    // below the head. They share the head's skin, and their orders of 3 and 4 put them behind it.
    addArms(*rig, body, "arm", roots, 96.0, 90.0, 170.0, 9.0, look, 3, kSwim, 89u);
    const Form head = blob({{-38, 14}, {-44, -30}, {-20, -70}, {16, -72}, {40, -36}, {38, 14}, {0, 22}}, 6);
    litPart(*rig, body, "head", head, look, 10, [](Sketch& s) {
        s.eye(-6, -8, 8.0, hexColour(0x202020), 0.3);
        s.eye(22, -8, 8.0, hexColour(0x202020), 0.3);
    });
    rig->bob(rig->root(), kIdle, 0.0, 3.0);
    rig->bob(rig->root(), kSwim, 0.0, 6.0);
    rigs.push_back(std::move(rig));
}

// Shrimp-like: a curled, segmented body, a fan tail, legs and feelers. The feelers reach
// feelerReach of their full length ahead of the head: drawn at full length they make the figure
// look far longer than its body, which is what a player weighs it by.
void addShrimpLike(RigList& rigs, const char* name, double k, const Rgba& colour, bool claws, double feelerReach = 1.0)
{
    auto rig = std::make_unique<Rig>(name);
    const Material look = skin(
        countershade(Box{-40 * k, -10 * k, 40 * k, 10 * k}, colour, scaleColour(colour, 1.25), 0.5, 0.5), 30 * k, 0.5);
    const Material thin = skin(solid(scaleColour(colour, 0.9)), 10 * k, 0.3);
    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    for (int i = 0; i < 5; ++i) {
        const double x = (-14 + i * 7) * k;
        RigBone* leg = limbPart(*rig, body, "leg" + std::to_string(i + 1), {x, 4 * k}, {x - 2 * k, 13 * k}, 0.8 * k,
                                0.4 * k, thin, 2);
        // The phase grows by 0.2 from leg to leg, so the movement runs along the row of five and
        // the legs don't beat together.
        rig->wave(leg, kSwim, 25.0, i * 0.2);
        rig->wave(leg, kWalk, 25.0, i * 0.2);
    }
    RigBone* feelers = rig->pivot(body, "feelers", 24.0 * k, -4.0 * k);
    // Shrinks the points towards (24, -4), which is also the bone's pivot, so the feelers stay
    // rooted whatever the reach. With feelerReach 0.35 the point (62, -10) becomes (37.3, -6.1)
    // before k is applied. Thickness follows k alone.
    auto feeler = [&](std::initializer_list<Point> points) {
        Points drawn;
        for (const Point& point : points)
            drawn.push_back({(24.0 + (point.x - 24.0) * feelerReach) * k, (-4.0 + (point.y + 4.0) * feelerReach) * k});
        return strand(drawn, 0.6 * k, 0.3 * k);
    };
    litPart(*rig, feelers, "feelers",
            feeler({{24, -4}, {40, -16}, {54, -18}, {62, -10}}) | feeler({{24, -3}, {42, -8}, {58, -2}}), thin, 3);
    RigBone* tail = rig->pivot(body, "tail", -16.0 * k, 0.0);
    const Form tailForm = strand(scaledPoints({{-16, 0}, {-28, 2}, {-36, 8}}, k), 6 * k, 3.5 * k);
    // The fan is joined to the tail for the outline, but the bands below are cut to tailForm, so
    // they mark the curled part and not the fan.
    litPart(*rig, tail, "tail", tailForm | blob(scaledPoints({{-34, 6}, {-46, 6}, {-48, 14}, {-38, 14}}, k), 4), look,
            8, [k, tailForm](Sketch& s) {
                for (int i = 0; i < 3; ++i)
                    s.fill(rim(disc((-20 - i * 6) * k, (1 + i * 2) * k, 6 * k), 0.4 * k) & tailForm,
                           scaleColour(hexColour(0x000000), 1.0), 0.25);
            });
    const Form shell = blob(scaledPoints({{-18, -6}, {0, -10}, {20, -8}, {30, -3}, {22, 4}, {0, 7}, {-18, 6}}, k), 6);
    litPart(*rig, body, "body", shell, look, 10, [k, shell](Sketch& s) {
        for (int i = 0; i < 4; ++i)
            s.fill(stick((-12 + i * 7) * k, -10 * k, (-13 + i * 7) * k, 8 * k, 0.35 * k) & shell, hexColour(0x000000),
                   0.2);
        s.eye(22 * k, -4 * k, 2.2 * k, hexColour(0x101010), 0.2);
    });
    if (claws) {
        RigBone* claw = limbPart(*rig, body, "arm", {18 * k, 4 * k}, {30 * k, 10 * k}, 1.8 * k, 1.4 * k, look, 12);
        // The claw hangs from the arm bone and pivots at the arm's far end, so it rides along as
        // the arm waves and can still turn by itself.
        RigBone* top = rig->pivot(claw, "claw", 30.0 * k, 10.0 * k);
        litPart(*rig, top, "claw",
                melt(oval(38 * k, 10 * k, 9 * k, 4.5 * k), oval(44 * k, 13 * k, 6 * k, 2 * k), 2 * k), look, 13);
        rig->wave(top, kIdle, 8.0);
        rig->wave(claw, kWalk, 10.0);
    }
    rig->wave(tail, kSwim, 20.0);
    rig->wave(tail, kIdle, 6.0);
    rig->wave(feelers, kIdle, 5.0);
    rig->bob(rig->root(), kIdle, 0.0, 0.3 * k);
    rigs.push_back(std::move(rig));
}

void addCrab(RigList& rigs)
{
    auto rig = std::make_unique<Rig>("crab");
    const Rgba red = hexColour(0xC8643A), light = hexColour(0xF2A86A);
    const Material look = skin(countershade(Box{-60, -40, 60, 20}, red, light, 0.6, 0.6), 100.0, 0.45);
    const Material far = skin(solid(scaleColour(red, 0.7)), 80.0, 0.2);
    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    RigBone* legs[6];
    for (int i = 0; i < 6; ++i) {
        const bool near = i >= 3;
        const double side = (i % 3) - 1.0;
        // The far legs land at x -26, -4 and 18 and the near ones at -18, 4 and 26. No leg sits at
        // zero, so the sign of x settles which way it points: the two middle legs lean to opposite
        // sides.
        const double x = side * 22.0 + (near ? 4.0 : -4.0);
        const double dir = x < 0 ? -1.0 : 1.0;
        RigBone* upper = limbPart(*rig, body, "leg" + std::to_string(i + 1), {x, 4}, {x + dir * 22, -6}, 4.0, 3.0,
                                  near ? look : far, near ? 12 : 2);
        // The tip is a child of the upper leg and starts exactly where that leg ends. Swinging the
        // upper bone therefore carries the whole leg, which is why legs keeps just the upper
        // bones.
        limbPart(*rig, upper, "leg" + std::to_string(i + 1) + "_tip", {x + dir * 22, -6}, {x + dir * 30, 28}, 3.0, 1.2,
                 near ? look : far, near ? 12 : 2);
        legs[i] = upper;
    }
    // The left arm and claw take orders 3 and 4, behind the shell at 10, and the right ones 14 and
    // 15, in front of it. That gives depth to a figure whose two sides mirror each other.
    for (int side = 0; side < 2; ++side) {
        const double dir = side ? 1.0 : -1.0;
        RigBone* arm = limbPart(*rig, body, side ? "arm_right" : "arm_left", {dir * 30, -4}, {dir * 46, -22}, 5, 4,
                                look, side ? 14 : 3);
        RigBone* claw = rig->pivot(arm, side ? "claw_right" : "claw_left", dir * 46, -22);
        // Two ovals melted together make the claw, and the third is cut out of them to open the
        // gap of the pincer.
        litPart(*rig, claw, side ? "clawright" : "clawleft",
                melt(oval(dir * 52, -32, 12, 9), oval(dir * 60, -42, 5, 8), 3.0) - oval(dir * 60, -34, 3.5, 5), look,
                side ? 15 : 4);
        rig->wave(claw, kIdle, 10.0, side * 0.5);
        rig->wave(arm, kWalk, 8.0, side * 0.5);
    }
    const Form shell = blob({{-46, 6}, {-40, -14}, {-14, -24}, {14, -24}, {40, -14}, {46, 6}, {0, 14}}, 6);
    litPart(*rig, body, "body", shell, look, 10, [shell](Sketch& s) {
        for (int i = 0; i < 7; ++i)
            s.fill(disc(-30 + i * 10, -10 + (i % 3) * 4, 2.4) & shell, hexColour(0xF8D0A0), 0.8);
        s.fill(stick(-12, 2, 12, 2, 1.0) & shell, hexColour(0x6A2A18), 0.6);
    });
    RigBone* eyes = rig->joint(body, "eyes", 0.0, -24.0);
    // The stalks start at y -22, just inside the shell's top edge, and are drawn at order 9 so
    // that the shell covers their lower ends when the eyes bob.
    litPart(*rig, eyes, "eyes", stick(-8, -22, -10, -34, 2.0) | stick(8, -22, 10, -34, 2.0), look, 9, [](Sketch& s) {
        s.fill(disc(-10, -35, 4.0), hexColour(0x151515));
        s.fill(disc(10, -35, 4.0), hexColour(0x151515));
        s.fill(disc(-11, -36, 1.2), palette::kWhite);
        s.fill(disc(9, -36, 1.2), palette::kWhite);
    });
    // Odd and even legs swing in opposite directions. A near leg is three places after its far
    // partner, so the two differ in parity and move against each other. Equal angles at times 0
    // and 1 close the loop.
    for (int i = 0; i < 6; ++i)
        rig->swing(
            legs[i], kWalk,
            {{0.0f, (i % 2) ? 14.0f : -14.0f}, {0.5f, (i % 2) ? -14.0f : 14.0f}, {1.0f, (i % 2) ? 14.0f : -14.0f}});
    rig->bob(eyes, kIdle, 0.0, 1.5);
    rig->bob(body, kWalk, 0.0, 2.0, 0.0, 4);
    rigs.push_back(std::move(rig));
}

// Two shells hinged at the back: the upper one lifts as the mouth opens.
void addShell(RigList& rigs, const char* name, const Rgba& outside, const Rgba& inside, bool pearl, bool rough)
{
    auto rig = std::make_unique<Rig>(name);
    Paint paint = countershade(Box{-50, -30, 50, 30}, outside, scaleColour(outside, 1.25), 0.5, 0.6);
    if (rough)
        paint = mottle(paint, 8.0, 0.18, 101u);
    else
        paint = stripes(paint, withAlpha(scaleColour(outside, 0.7), 0.6), 9.0, 0.3);
    const Material look = skin(paint, 90.0, rough ? 0.15 : 0.5);
    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    // Both halves share one hinge near the back end of the shells, whose outlines start at x -46.
    RigBone* top = rig->pivot(body, "jaw_top", -42.0, 0.0);
    RigBone* bottom = rig->pivot(body, "jaw_bottom", -42.0, 0.0);
    Material flesh = material(inside, 10.0, 0.5);
    flesh.ink = 0.8;
    // The flesh belongs to the body bone and lies below both shells in draw order, so it stays
    // still and is uncovered as they part.
    litPart(*rig, body, "inside", oval(0, 0, 40, 9), flesh, 5, [pearl](Sketch& s) {
        if (!pearl)
            return;
        Material nacre = material(palette::kPearl, 6.0, 0.8);
        nacre.ink = 0.8;
        s.lit(disc(8, -2, 8), nacre);
    });
    // At x 0 the inner edges lie near y 6 here and near -5 on the upper shell, so a thin strip of
    // flesh shows even with the mouth closed.
    litPart(*rig, bottom, "shelllower", blob({{-46, 0}, {-30, 18}, {0, 26}, {34, 18}, {48, 2}, {0, 6}}, 6), look, 8);
    litPart(*rig, top, "shellupper", blob({{-46, 0}, {-30, -20}, {0, -28}, {34, -20}, {48, -2}, {0, -5}}, 6), look, 10);
    // The upper shell does most of the work: the widest opening is 40 * 0.9 = 36 degrees, split
    // into 28.8 for the top and 7.2 for the bottom.
    addMouthTracks(*rig, top, bottom, 0.8, 0.9);
    rig->swing(top, kIdle, {{0.0f, 0.0f}, {0.5f, -3.0f}, {1.0f, 0.0f}});
    rigs.push_back(std::move(rig));
}

// Builds one of three plankton figures. which must be 1, 2 or 3, because it indexes the colour
// table as which - 1 with no check; the last branch takes any value other than 1 and 2.
void addPlankton(RigList& rigs, int which)
{
    auto rig = std::make_unique<Rig>("plankton" + std::to_string(which));
    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    const Rgba colours[3] = {hexColour(0x9FE0A0), hexColour(0xA8D8F0), hexColour(0xF0D890)};
    Material look = material(withAlpha(colours[which - 1], 0.9), 5.0, 0.6);
    look.ink = 1.0;
    if (which == 1) {
        // A round diatom with a ring of cells.
        litPart(*rig, body, "body", disc(0, 0, 16), look, 10, [](Sketch& s) {
            for (int i = 0; i < 8; ++i) {
                const double a = i / 8.0;
                s.fill(disc(cosTurns(a) * 10, sinTurns(a) * 10, 3.0), hexColour(0x3E8A40), 0.7);
            }
            s.fill(disc(0, 0, 4), hexColour(0x2E6A30), 0.8);
        });
    } else if (which == 2) {
        // A star of spines.
        Form star = disc(0, 0, 8);
        for (int i = 0; i < 6; ++i) {
            const double a = i / 6.0;
            // Each spine narrows from radius 4 at the centre to 1 at a distance of 22, so the star
            // reaches 23 units out. The wide inner ends merge with the disc.
            star = star | taper(0, 0, 4, cosTurns(a) * 22, sinTurns(a) * 22, 1);
        }
        litPart(*rig, body, "body", star, look, 10,
                [](Sketch& s) { s.fill(disc(0, 0, 3.5), hexColour(0x2E6A9A), 0.8); });
    } else {
        // A copepod: a teardrop body, long feelers and a red eye.
        RigBone* feelers = rig->pivot(body, "feelers", 10.0, -4.0);
        litPart(*rig, feelers, "feelers",
                strand({{10, -4}, {0, -16}, {-16, -20}}, 1.2, 0.5) | strand({{10, -2}, {4, -12}, {-10, -10}}, 1.2, 0.5),
                look, 5);
        litPart(*rig, body, "body", blob({{-18, 0}, {-4, -8}, {14, -6}, {18, 0}, {14, 6}, {-4, 8}}, 5), look, 10,
                [](Sketch& s) { s.fill(disc(12, -2, 2.2), hexColour(0xC02020)); });
        rig->wave(feelers, kSwim, 20.0);
        rig->wave(feelers, kIdle, 10.0);
    }
    // These tracks serve all three shapes. The copepod's feelers hang from the body bone, so their
    // own wave comes on top of this one.
    rig->wave(body, kIdle, 10.0);
    rig->wave(body, kSwim, 15.0);
    rig->bob(rig->root(), kIdle, 0.0, 2.0);
    rigs.push_back(std::move(rig));
}

} // namespace

// Appends fourteen rigs in a fixed order and leaves entries already in the list alone.
void addInvertebrates(RigList& rigs)
{
    addJellyfish(rigs);
    addSquidLike(rigs, {"squid", 3.0, hexColour(0xD88A9A), hexColour(0xF4D0D6), false});
    addSquidLike(rigs, {"jumbosquid", 5.5, hexColour(0xB8403E), hexColour(0xE6A090), true});
    // The final true sets monster, which the two squids above leave at its default of false.
    addSquidLike(rigs, {"kraken", 7.0, hexColour(0x3E2E5A), hexColour(0x8A6A9A), true, true});
    addOctopus(rigs);
    addShrimpLike(rigs, "krill", 1.2, hexColour(0xF08A78), false);
    // The reach of 0.35 shortens just the feelers; krill and lobster keep the default full length.
    addShrimpLike(rigs, "shrimp", 2.4, hexColour(0xF2A088), false, 0.35);
    addShrimpLike(rigs, "lobster", 4.0, hexColour(0xA8302A), true);
    addCrab(rigs);
    addShell(rigs, "clam", hexColour(0xC9A27C), hexColour(0xF2C8B8), false, false);
    addShell(rigs, "oyster", hexColour(0x8C8676), hexColour(0xE8DCD0), true, true);
    addPlankton(rigs, 1);
    addPlankton(rigs, 2);
    addPlankton(rigs, 3);
}

} // namespace contentgen
