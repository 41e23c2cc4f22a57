/*
 * Builds the jointed rigs of the human and merfolk figures and appends them to the caller's list.
 * addPeople fills one PersonDesign after another and addPerson turns each into bones, painted
 * parts and motion tracks, while addLifeguard builds its single figure from fixed tables. Shapes
 * and joints are written in shared figure units, with y growing downwards, and Figure scales and
 * turns them on the way to the rig, so a part and its joint must go through the same Figure. A
 * bone has to exist before parts and tracks can hang on it, and the finished rig is moved into the
 * list last.
 */
#include "tools/contentgen/Creatures.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Palette.h"

#include <algorithm>
#include <cmath>

// People on the shore and in the water, and the merfolk. Every figure is drawn standing and
// facing right; swimmers are the same figure turned to lie head first.
namespace contentgen {

namespace {

enum class Hair { Short, Long, Bald, Cap, Hood };

// What sets one person apart from the next. The defaults give a clothed, standing figure in
// trousers and shoes, so a design states only its differences, but name has no default and must be
// set before addPerson reads it. Some switches override others: fishTail or inBoat drops both
// legs, and topCovers set to false replaces the stripes.
struct PersonDesign {
    const char* name;
    double scale = 1.0;
    bool lying = false;
    Rgba skinTone = hexColour(0xE8B48E);
    Rgba hair = hexColour(0x5A3A22);
    Hair hairStyle = Hair::Short;
    Rgba top = hexColour(0xFFFFFF);
    bool sleeves = true;
    bool topCovers = true;
    Rgba bottom = hexColour(0x3A4A6A);
    bool longLegs = true; // trousers down to the feet
    Rgba shoes = hexColour(0x3A2A20);
    bool coat = false;
    bool glasses = false;
    bool beard = false;
    bool mask = false;
    bool snorkel = false;
    bool tank = false;
    bool flippers = false;
    bool fishTail = false;
    Rgba tailColour = hexColour(0x3FA58A);
    bool stripes = false;
    // Standing in a boat with a fishing rod, the boat's waterline at the hips, the origin: the hull
    // hides the legs.
    bool inBoat = false;
};

// Maps figure units to picture units: scale first, then a turn about the origin by angle, in
// degrees. f does it for shapes and p for points, and the two must agree, or parts would no longer
// sit on their pivots.
struct Figure {
    double angle;
    double scale;
    Form f(const Form& form) const { return turned(scaledForm(form), 0.0, 0.0, angle); }
    Point p(double x, double y) const
    {
        // The sine and cosine helpers count in whole turns, hence the division by 360. With angle
        // 90 and scale 2 the neck at (0, -48) gives sx 0, sy -96, cosine 0 and sine 1, so it lands
        // at (96, 0): a lying figure's head points right.
        const double a = angle / 360.0;
        const double sx = x * scale, sy = y * scale;
        return {sx * cosTurns(a) - sy * sinTurns(a), sx * sinTurns(a) + sy * cosTurns(a)};
    }
    Form scaledForm(const Form& form) const
    {
        const double k = scale;
        if (k == 1.0)
            return form;
        // The point is shrunk back to the original shape's units, and the distance found there is
        // multiplied by k to be in picture units again; without that factor, widths measured on
        // the result would be off by k. The function is copied out first because the lambda
        // outlives the form it came from.
        const Shape sdf = form.sdf;
        return {[sdf, k](double x, double y) { return sdf(x / k, y / k) * k; },
                Box{form.box.x0 * k, form.box.y0 * k, form.box.x1 * k, form.box.y1 * k}};
    }
};

// The same steps serve every design, with the switches adding or dropping parts. Drawing order
// rises from the far side to the near one: far limbs 1 to 3, tank 5, torso 8, tail 9, near limbs
// 11 to 13, head 14, rod 15, hull 20. A new part needs a number that fits between these.
void addPerson(RigList& rigs, const PersonDesign& d)
{
    auto rig = std::make_unique<Rig>(d.name);
    // Drawn at twice the sizes its PersonDesign gives, so that people keep their faces when the game
    // shows them large.
    const Figure fig{d.lying ? 90.0 : 0.0, d.scale * 2.0};
    // The measure handed to skin follows the figure's scale: a design scale of 1 gives 320 here
    // and 192 after the factor 0.6, the kid's 0.7 gives 224 and 134.4.
    const double size = 160.0 * fig.scale;
    auto look = [&](const Rgba& c) { return skin(solid(c), size * 0.6, 0.3); };
    // Far limbs get 0.72 of the colour and half the last skin value, which sets them back from
    // near limbs of the same colour.
    auto farLook = [&](const Rgba& c) { return skin(solid(scaleColour(c, 0.72)), size * 0.6, 0.15); };
    // Sleeves end at the elbow: this colour goes to the upper arm, and the forearm shows skin
    // unless there is a coat.
    const Rgba sleeve = d.sleeves ? d.top : d.skinTone;
    // Scales and turns the part's outline, but not what extra paints. Each extra must pass its own
    // shapes through fig.f, or they would stay small and upright on a lying figure.
    auto attach = [&](RigBone* bone, const std::string& part, const Form& form, const Material& m, int order,
                      const std::function<void(Sketch&)>& extra = nullptr) {
        litPart(*rig, bone, part, fig.f(form), m, order, extra);
    };
    // x and y are measured from the figure's origin, not from the parent bone. The shin's pivot
    // (2, 42) is the lower end of the thigh's taper, so the knee stays closed when it bends.
    auto pivotAt = [&](RigBone* parent, const std::string& name, double x, double y) {
        const Point q = fig.p(x, y);
        return rig->pivot(parent, name, q.x, q.y);
    };

    RigBone* body = pivotAt(rig->root(), "body", 0.0, 0.0);
    // First index: 0 far arm, 1 near arm, 2 far leg, 3 near leg. Second index: 0 the upper bone, 1
    // the lower one. The leg entries are null for a figure with a fish tail or in a boat, so test
    // them before use; the arm entries are set for every figure.
    RigBone* limbs[4][2];
    // Far arm and leg first, in darker shades, then the body, then the near ones.
    for (int side = 0; side < 2; ++side) {
        const bool near = side == 1;
        const int order = near ? 12 : 2;
        const std::string tag = near ? "near" : "far";
        const Material legTop = near ? look(d.bottom) : farLook(d.bottom);
        // With longLegs off, the thigh alone keeps the bottom colour and the shin turns to skin,
        // which makes shorts of the trousers.
        const Material legLow =
            near ? look(d.longLegs ? d.bottom : d.skinTone) : farLook(d.longLegs ? d.bottom : d.skinTone);
        if (d.fishTail || d.inBoat) {
            limbs[2 + side][0] = limbs[2 + side][1] = nullptr;
        } else {
            RigBone* thigh = pivotAt(body, "thigh_" + tag, 0.0, 6.0);
            attach(thigh, "thigh" + tag, taper(0, 6, 9, 2, 42, 7), legTop, order);
            RigBone* shin = pivotAt(thigh, "shin_" + tag, 2.0, 42.0);
            attach(shin, "shin" + tag, taper(2, 42, 7, 0, 76, 5.5), legLow, order - 1);
            // Flippers take the foot's place on the shin bone, so the shoe colour is not used with
            // them.
            if (d.flippers)
                attach(shin, "fin" + tag, blob({{-4, 74}, {6, 74}, {14, 108}, {-10, 110}}, 4),
                       near ? look(hexColour(0x2A8AD0)) : farLook(hexColour(0x2A8AD0)), order - 1);
            else
                attach(shin, "foot" + tag, oval(6, 78, 10, 5), near ? look(d.shoes) : farLook(d.shoes), order - 1);
            limbs[2 + side][0] = thigh;
            limbs[2 + side][1] = shin;
        }
        RigBone* upper = pivotAt(body, "arm_" + tag, 0.0, -40.0);
        attach(upper, "arm" + tag, taper(0, -40, 6, 4, -14, 5), near ? look(sleeve) : farLook(sleeve), order + 1);
        RigBone* lower = pivotAt(upper, "forearm_" + tag, 4.0, -14.0);
        // Forearm and hand are one shape on one bone. A coat colours all of it, so the hand is
        // painted over in skin tone afterwards; without a coat it is skin already.
        attach(lower, "forearm" + tag, taper(4, -14, 5, 10, 8, 4) | disc(11, 11, 5),
               near ? look(d.coat ? d.top : d.skinTone) : farLook(d.coat ? d.top : d.skinTone), order + 1,
               [&](Sketch& s) {
                   if (d.coat)
                       s.fill(fig.f(disc(11, 11, 5)), d.skinTone);
               });
        limbs[side][0] = upper;
        limbs[side][1] = lower;
    }
    if (d.tank)
        attach(body, "tank", rect(-24, -44, -10, 2, 6), look(hexColour(0xE0C020)), 5);
    // Torso, with a coat's skirt or a fish tail below it.
    {
        // A coat's skirt is joined into this same shape, so torso and skirt are lit as one piece
        // and share the cloth.
        Form torso = blob({{-11, -46}, {10, -46}, {13, -20}, {11, 8}, {-11, 8}, {-13, -20}}, 5);
        if (d.coat)
            torso = torso | blob({{-13, -10}, {13, -10}, {16, 40}, {-16, 40}}, 4);
        Paint cloth = solid(d.top);
        // Stripes are 4 figure units high. At y -20 the sum is 120, remainder 0, and top shows; at
        // y -17 it is 117, remainder 5, and the pale colour shows.
        if (d.stripes)
            cloth = [top = d.top](double, double y) {
                return std::fmod(std::fabs(y) + 100.0, 8.0) < 4.0 ? top : hexColour(0xF4F0E4);
            };
        // Assigned after the stripes, so it replaces them. Only the band from y -34 to -4 takes
        // top; where top equals the skin tone, as on the merman, the chest looks bare.
        if (!d.topCovers)
            cloth = [d](double, double y) { return y < -34 || y > -4 ? d.skinTone : d.top; };
        // The paint is asked in picture units, so the point is turned back and divided by the
        // scale before cloth sees it. Lying at scale 2, the picture point (40, 0) becomes (0,
        // -20), inside the chest band. Without this step, stripes and band would run along a lying
        // body instead of across it.
        const Paint turnedCloth = [cloth, fig](double x, double y) {
            const double a = -fig.angle / 360.0;
            return cloth((x * cosTurns(a) - y * sinTurns(a)) / fig.scale,
                         (x * sinTurns(a) + y * cosTurns(a)) / fig.scale);
        };
        Material m = skin(turnedCloth, size * 0.6, 0.3);
        attach(body, "torso", torso, m, 8, [&](Sketch& s) {
            // The waist patch carries the bottom colour up onto the torso. It would cut a coat in
            // two, and a fish tail covers that height itself, so both go without it.
            if (!d.fishTail && !d.coat)
                s.fill(fig.f(rect(-12, -2, 12, 10, 2)), d.bottom);
            if (d.coat)
                s.fill(fig.f(stick(3, -40, 3, 36, 0.8)), hexColour(0x8A9AA8), 0.8);
        });
    }
    if (d.inBoat) {
        // A small white boat with a blue band, its waterline on the origin, in front of the legs.
        const Form hull = blob({{-54, -10}, {60, -12}, {46, 22}, {-44, 22}}, 5);
        // Hung on the root, the hull shares the idle bob but no limb's turn. Order 20 puts it over
        // the whole person. Both bands are intersected with the hull, so they end at its slanted
        // sides.
        attach(rig->root(), "hull", hull, look(hexColour(0xF2EEE4)), 20, [&](Sketch& s) {
            s.fill(fig.f(hull & rect(-60, -4, 66, 2)), hexColour(0x2A6AB0));
            s.fill(fig.f(hull & rect(-60, -13, 66, -8)), hexColour(0x8A5A32));
        });
        // The rod rises from the near hand, its line falls to the water ahead.
        attach(limbs[1][1], "rod", stick(11, 11, 62, -66, 1.6), look(hexColour(0x4A3222)), 15, [&](Sketch& s) {
            s.fill(fig.f(stick(62, -66, 70, 0, 0.5)), hexColour(0xE8E8E8), 0.9);
        });
    }
    if (d.fishTail) {
        RigBone* tail = pivotAt(body, "tail", 0.0, 6.0);
        const Form tailForm = strand({{0, 4}, {2, 40}, {-4, 76}, {-10, 96}}, 13, 4, 6);
        // This paint works in picture units, hence both spot measures are multiplied by the scale;
        // fixed numbers would look coarser on a smaller figure.
        Paint scales = spots(solid(d.tailColour), withAlpha(scaleColour(d.tailColour, 1.35), 0.8), 7.0 * fig.scale,
                             2.0 * fig.scale, 103u);
        litPart(*rig, tail, "tail", fig.f(tailForm), skin(scales, size * 0.6, 0.5), 9);
        RigBone* fin = pivotAt(tail, "tailfin", -10.0, 96.0);
        attach(fin, "tailfin", blob({{-10, 92}, {10, 116}, {-6, 112}, {-22, 120}, {-14, 100}}, 5),
               look(scaleColour(d.tailColour, 1.2)), 9);
        // The fin is a child of the tail, so its own wave comes on top of the tail's turn. It gets
        // the larger amount, and the idle waves repeat the pattern at less than half the strength.
        rig->wave(tail, kSwim, 14.0);
        rig->wave(fin, kSwim, 20.0, -0.2);
        rig->wave(tail, kIdle, 6.0);
        rig->wave(fin, kIdle, 9.0, -0.2);
    }
    // Head: face to the right, hair on top.
    RigBone* head = pivotAt(body, "head", 0.0, -48.0);
    {
        const Form face = melt(oval(3, -64, 12, 14), stick(0, -52, 0, -46, 5), 3.0);
        const Form nose = oval(15, -64, 3, 3.5);
        // Painting order matters: eye and mouth, then hair and beard, then glasses, mask and
        // hoses, so that frames and straps lie over the hair. The mask's pane has an alpha of 0.6,
        // which leaves the eye visible behind it.
        attach(head, "head", face | nose, look(d.skinTone), 14, [&](Sketch& s) {
            auto dot = [&](double x, double y, double r, const Rgba& c) { s.fill(fig.f(disc(x, y, r)), c); };
            dot(9, -67, 2.2, hexColour(0x1E1A18));
            dot(8.4, -67.8, 0.7, palette::kWhite);
            s.fill(fig.f(strand({{6, -56}, {10, -55}, {13, -57}}, 0.9, 0.7)), hexColour(0x7A3A2A), 0.8);
            const Rgba hair = d.hair;
            switch (d.hairStyle) {
            case Hair::Short:
                s.fill(fig.f(oval(-1, -72, 13, 8) | oval(-8, -64, 6, 9)), hair);
                break;
            case Hair::Long:
                s.fill(fig.f(oval(-1, -72, 13, 8) | blob({{-12, -72}, {-4, -70}, {-2, -44}, {-18, -40}}, 5)), hair);
                break;
            // Cap and Hood are painted in the hair colour, so a design that wears one sets hair to
            // the colour of its headgear.
            case Hair::Cap:
                s.fill(fig.f(oval(-1, -73, 13, 8) | rect(-4, -74, 20, -70, 2)), hair);
                break;
            case Hair::Hood:
                s.fill(fig.f(oval(-1, -71, 14, 10) | rect(-14, -72, -6, -50, 3) | rect(-8, -78, 24, -74, 2)), hair);
                break;
            case Hair::Bald:
                break;
            }
            if (d.beard)
                s.fill(fig.f(blob({{0, -58}, {14, -58}, {12, -48}, {2, -48}}, 4)), scaleColour(d.hair, 1.2));
            if (d.glasses)
                s.fill(fig.f(rim(disc(10, -67, 4.2), 0.9) | stick(-4, -68, 6, -68, 0.7)), hexColour(0x202830));
            if (d.mask) {
                s.fill(fig.f(rect(4, -72, 16, -60, 3)), withAlpha(hexColour(0x9FD8F0), 0.6));
                s.fill(fig.f(rim(rect(4, -72, 16, -60, 3), 1.4) | stick(-10, -66, 4, -66, 1.4)), hexColour(0x203040));
            }
            if (d.snorkel)
                s.fill(fig.f(strand({{14, -56}, {10, -54}, {-2, -60}, {-6, -80}}, 1.6, 1.6)), hexColour(0xE04030));
            if (d.tank)
                s.fill(fig.f(strand({{14, -56}, {4, -50}, {-12, -46}}, 1.4, 1.4)), hexColour(0x202020));
        });
    }
    // Walking, swimming and a little life at rest.
    auto swingBoth = [&](RigBone* a, RigBone* b, int kind, float amount) {
        if (a)
            rig->swing(a, kind, {{0.0f, amount}, {0.5f, -amount}, {1.0f, amount}});
        if (b)
            rig->swing(b, kind, {{0.0f, -amount}, {0.5f, amount}, {1.0f, -amount}});
    };
    // The far leg and the near arm start at the positive end, the near leg and the far arm at the
    // negative one, so arm and leg on the same side move against each other.
    swingBoth(limbs[2][0], limbs[3][0], kWalk, 26.0f);
    swingBoth(limbs[1][0], limbs[0][0], kWalk, 22.0f);
    // A knee bends while its thigh goes from +26 to -26. The far leg does that in the first half
    // of the cycle, so its bend of 30 sits at 0.25; the near leg does it in the second half, at
    // 0.75.
    if (limbs[2][1])
        rig->swing(limbs[2][1], kWalk, {{0.0f, 0.0f}, {0.25f, 30.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}});
    if (limbs[3][1])
        rig->swing(limbs[3][1], kWalk, {{0.0f, 0.0f}, {0.75f, 30.0f}, {1.0f, 0.0f}});
    swingBoth(limbs[2][0], limbs[3][0], kSwim, 14.0f);
    // Both arms make the same stroke between -170 and -20, half a cycle apart. Walk and swim
    // tracks are added whatever the pose; the idle tracks of arms and legs are what depends on
    // lying.
    rig->swing(limbs[1][0], kSwim, {{0.0f, -170.0f}, {0.5f, -20.0f}, {1.0f, -170.0f}});
    rig->swing(limbs[0][0], kSwim, {{0.0f, -20.0f}, {0.5f, -170.0f}, {1.0f, -20.0f}});
    if (d.lying) {
        // Gliding: both arms reach ahead, the far one a little lower.
        rig->swing(limbs[1][0], kIdle, {{0.0f, -172.0f}, {0.5f, -164.0f}, {1.0f, -172.0f}});
        rig->swing(limbs[0][0], kIdle, {{0.0f, -150.0f}, {0.5f, -158.0f}, {1.0f, -150.0f}});
        swingBoth(limbs[2][0], limbs[3][0], kIdle, 6.0f);
    } else {
        // The near arm alone sways at rest and takes its forearm along; in the boat this rocks the
        // rod as well.
        rig->swing(limbs[1][0], kIdle, {{0.0f, -4.0f}, {0.5f, 4.0f}, {1.0f, -4.0f}});
    }
    rig->wave(head, kIdle, 3.0);
    rig->bob(rig->root(), kIdle, 0.0, 1.0);
    // Ownership passes to the list and rig is null from here on, so parts and tracks have to be
    // added above.
    rigs.push_back(std::move(rig));
}

// A lifeguard on duty treads water: head and shoulders out, a red rescue float under the near
// hand, a whistle on the chest, and a red suit below. Its origin is on its waterline: what lies
// below is veiled in the water's blue, and the levels stand it with the surface there.
void addLifeguard(RigList& rigs)
{
    auto rig = std::make_unique<Rig>("lifeguard");
    // No turn and a scale of 2, which matches a PersonDesign of scale 1 after addPerson's
    // doubling.
    const Figure fig{0.0, 2.0};
    const double size = 160.0 * fig.scale;
    const Rgba skinTone = hexColour(0xC98A5E);
    const Rgba suit = hexColour(0xD8262A);
    const Rgba hair = hexColour(0xEBCB6E);
    // Under water a part takes on the water's blue, fully a little below the surface.
    const Paint underWater = [water = hexColour(0x5AAEDC)](double, double y) {
        return withAlpha(water, 0.2 * std::clamp(y / 6.0 + 0.2, 0.0, 1.0));
    };
    auto look = [&](const Rgba& c) { return skin(solid(c), size * 0.6, 0.3); };
    auto farLook = [&](const Rgba& c) { return skin(solid(scaleColour(c, 0.72)), size * 0.6, 0.15); };
    auto attach = [&](RigBone* bone, const std::string& part, const Form& form, const Material& m, int order,
                      const std::function<void(Sketch&)>& extra = nullptr) {
        const Form drawn = fig.f(form);
        // The veil goes on after extra, so that details below the surface are tinted along with
        // their part. extra is tested first because calling an empty std::function throws.
        litPart(*rig, bone, part, drawn, m, order, [&](Sketch& s) {
            if (extra)
                extra(s);
            s.fill(drawn, underWater);
        });
    };
    auto pivotAt = [&](RigBone* parent, const std::string& name, double x, double y) {
        const Point q = fig.p(x, y);
        return rig->pivot(parent, name, q.x, q.y);
    };

    RigBone* body = pivotAt(rig->root(), "body", 0.0, 0.0);
    // Far arm and leg first, in darker shades, then the body and the float, then the near ones.
    RigBone* thighs[2];
    RigBone* shins[2];
    RigBone* arms[2];
    RigBone* forearms[2];
    // Joint positions in figure units, far side first. Knees and elbows are used twice, as the end
    // of one taper and as the pivot of the next bone, so one change here moves both and the joint
    // stays closed.
    const Point knees[2] = {{3, 67}, {8, 66}};
    const Point ankles[2] = {{-6, 93}, {-1, 92}};
    const Point elbows[2] = {{-8, 10}, {10, 10}};
    const Point wrists[2] = {{-24, 12}, {22, -7}};
    for (int side = 0; side < 2; ++side) {
        const bool near = side == 1;
        // Far limbs end up with orders 1 to 5 and near ones with 13 to 17, around the torso at 8
        // and the float at 12. The near hand therefore lies over the float, with the whistle at 18
        // and the head at 19 above it.
        const int order = near ? 14 : 2;
        const std::string tag = near ? "near" : "far";
        const Material limb = near ? look(skinTone) : farLook(skinTone);
        thighs[side] = pivotAt(body, "thigh_" + tag, 0.0, 40.0);
        attach(thighs[side], "thigh" + tag, taper(0, 40, 9, knees[side].x, knees[side].y, 7), limb, order);
        shins[side] = pivotAt(thighs[side], "shin_" + tag, knees[side].x, knees[side].y);
        attach(shins[side], "shin" + tag,
               taper(knees[side].x, knees[side].y, 7, ankles[side].x, ankles[side].y, 5) |
                   oval(ankles[side].x + 5, ankles[side].y + 2, 9, 4),
               limb, order - 1);
        arms[side] = pivotAt(body, "arm_" + tag, 0.0, -6.0);
        attach(arms[side], "arm" + tag, taper(0, -6, 6, elbows[side].x, elbows[side].y, 5), limb, order + 2);
        forearms[side] = pivotAt(arms[side], "forearm_" + tag, elbows[side].x, elbows[side].y);
        // The hand sits 2 units beyond the wrist, to the right on the near side and to the left on
        // the far one, because the forearms reach in opposite directions.
        attach(forearms[side], "forearm" + tag,
               taper(elbows[side].x, elbows[side].y, 5, wrists[side].x, wrists[side].y, 4) |
                   disc(wrists[side].x + (near ? 2 : -2), wrists[side].y, 5),
               limb, order + 3);
    }
    // A one-piece suit from the shoulders to the hips, with the float's strap across it and a
    // whistle on a cord round the neck.
    attach(body, "torso", blob({{-11, -10}, {10, -10}, {13, 16}, {11, 44}, {-11, 44}, {-13, 16}}, 5), look(suit), 8,
           [&](Sketch& s) {
               s.fill(fig.f(stick(-7, -9, 10, 2, 1.6)), hexColour(0x7A1014));
               s.fill(fig.f(strand({{2, -10}, {7, -6}, {10, -4}}, 0.6, 0.6)), hexColour(0x202020));
           });
    attach(body, "whistle", rect(9, -6, 16, -2, 1.5), look(hexColour(0xF2C61A)), 18);
    // The rescue float lies on the water in front of the chest: red, with a white cross.
    attach(body, "float", stick(10, -2, 46, -2, 8) | taper(40, -2, 8, 58, -2, 4.5), look(suit), 12, [&](Sketch& s) {
        s.fill(fig.f(rect(36, -7.5, 40, 3.5, 0.6) | rect(32.5, -4, 43.5, 0, 0.6)), palette::kWhite);
    });
    // Head and face are those of addPerson moved down by 36: the neck pivot from -48 to -12, the
    // eye from -67 to -31. A change to the face there has to be repeated here to keep the two
    // alike.
    RigBone* head = pivotAt(body, "head", 0.0, -12.0);
    {
        const Form face = melt(oval(3, -28, 12, 14), stick(0, -16, 0, -10, 5), 3.0);
        const Form nose = oval(15, -28, 3, 3.5);
        attach(head, "head", face | nose, look(skinTone), 19, [&](Sketch& s) {
            auto dot = [&](double x, double y, double r, const Rgba& c) { s.fill(fig.f(disc(x, y, r)), c); };
            dot(9, -31, 2.2, hexColour(0x1E1A18));
            dot(8.4, -31.8, 0.7, palette::kWhite);
            s.fill(fig.f(strand({{6, -20}, {10, -19}, {13, -21}}, 0.9, 0.7)), hexColour(0x7A3A2A), 0.8);
            s.fill(fig.f(oval(-1, -36, 13, 8) | oval(-8, -28, 6, 9)), hair);
        });
    }
    // Treading water: the legs kick by turns, the far hand sculls, the near one keeps to the float.
    for (int side = 0; side < 2; ++side) {
        // The sign makes two opposite kicks from one set of keys. The far thigh goes 16, -16, 16
        // and its shin turns 26 at 0.25, while the thigh is between its ends. Negating every angle
        // for the near leg gives the same kick half a cycle later.
        const float turn = side == 0 ? 1.0f : -1.0f;
        rig->swing(thighs[side], kIdle, {{0.0f, 16.0f * turn}, {0.5f, -16.0f * turn}, {1.0f, 16.0f * turn}});
        rig->swing(shins[side], kIdle,
                   {{0.0f, 0.0f}, {0.25f, 26.0f * turn}, {0.5f, 0.0f}, {0.75f, -26.0f * turn}, {1.0f, 0.0f}});
    }
    // The near arm gets no track: the float hangs on the body bone, and a swinging arm would lift
    // the hand off it.
    rig->swing(arms[0], kIdle, {{0.0f, -10.0f}, {0.5f, 10.0f}, {1.0f, -10.0f}});
    rig->swing(forearms[0], kIdle, {{0.0f, 18.0f}, {0.5f, -18.0f}, {1.0f, 18.0f}});
    rig->wave(head, kIdle, 3.0);
    rig->bob(rig->root(), kIdle, 0.0, 1.0);
    rigs.push_back(std::move(rig));
}

} // namespace

// Appends the rigs in a fixed order. A design that resembles an earlier one starts as a copy of
// it, so a change to the earlier one reaches the copy too, except in the fields set again there.
void addPeople(RigList& rigs)
{
    PersonDesign biologist;
    biologist.name = "biologist";
    biologist.coat = true;
    biologist.glasses = true;
    biologist.top = hexColour(0xF2F4F6);
    biologist.bottom = hexColour(0x4A6A3A);
    biologist.hair = hexColour(0x8A5A2A);
    addPerson(rigs, biologist);

    addLifeguard(rigs);

    PersonDesign fisherman;
    fisherman.name = "fisherman";
    fisherman.top = hexColour(0xF2C83A);
    fisherman.bottom = hexColour(0xE0B830);
    fisherman.shoes = hexColour(0x2A3A2A);
    fisherman.hair = hexColour(0xE8C030);
    fisherman.hairStyle = Hair::Hood;
    fisherman.beard = true;
    fisherman.skinTone = hexColour(0xD9A07A);
    addPerson(rigs, fisherman);

    // At sea a fisherman stands in his boat.
    PersonDesign fishermanInBoat = fisherman;
    fishermanInBoat.name = "fishermanboat";
    fishermanInBoat.inBoat = true;
    addPerson(rigs, fishermanInBoat);

    PersonDesign kid;
    kid.name = "kid";
    kid.scale = 0.7;
    kid.top = hexColour(0xD84A3A);
    kid.stripes = true;
    kid.bottom = hexColour(0x3A6AB8);
    kid.longLegs = false;
    kid.hair = hexColour(0x2A6AD8);
    kid.hairStyle = Hair::Cap;
    kid.skinTone = hexColour(0xC88A62);
    addPerson(rigs, kid);

    PersonDesign swimmerMale;
    swimmerMale.name = "swimmermale";
    swimmerMale.lying = true;
    swimmerMale.top = hexColour(0xE0A47E);
    swimmerMale.sleeves = false;
    swimmerMale.topCovers = false;
    swimmerMale.bottom = hexColour(0x2A7AD0);
    swimmerMale.longLegs = false;
    swimmerMale.skinTone = hexColour(0xE0A47E);
    // Feet are drawn even when bare, so the shoe colour is set to the skin's. It is a copied
    // value: a design copied from this one that changes skinTone and shows its feet must set shoes
    // again.
    swimmerMale.shoes = swimmerMale.skinTone;
    addPerson(rigs, swimmerMale);

    PersonDesign swimmerFemale = swimmerMale;
    swimmerFemale.name = "swimmerfemale";
    swimmerFemale.top = hexColour(0xE0407A);
    swimmerFemale.bottom = hexColour(0xE0407A);
    swimmerFemale.hairStyle = Hair::Long;
    swimmerFemale.hair = hexColour(0xC8702A);
    swimmerFemale.skinTone = hexColour(0xF0C09A);
    swimmerFemale.shoes = swimmerFemale.skinTone;
    addPerson(rigs, swimmerFemale);

    PersonDesign snorkle = swimmerMale;
    snorkle.name = "snorkle";
    snorkle.bottom = hexColour(0xF08A20);
    snorkle.mask = true;
    snorkle.snorkel = true;
    snorkle.flippers = true;
    snorkle.hair = hexColour(0x2A2018);
    snorkle.skinTone = hexColour(0xB07A52);
    addPerson(rigs, snorkle);

    PersonDesign scuba;
    scuba.name = "scuba";
    scuba.lying = true;
    scuba.top = hexColour(0x22262E);
    scuba.bottom = hexColour(0x22262E);
    scuba.hair = hexColour(0x22262E);
    scuba.hairStyle = Hair::Hood;
    scuba.mask = true;
    scuba.tank = true;
    scuba.flippers = true;
    addPerson(rigs, scuba);

    PersonDesign mermaid;
    mermaid.name = "mermaid";
    mermaid.lying = true;
    mermaid.fishTail = true;
    mermaid.tailColour = hexColour(0x2FA88A);
    mermaid.sleeves = false;
    // With sleeves and topCovers off, top shows only as the band across the chest.
    mermaid.topCovers = false;
    mermaid.top = hexColour(0xB070D0);
    mermaid.hairStyle = Hair::Long;
    mermaid.hair = hexColour(0xD8402A);
    mermaid.skinTone = hexColour(0xF2C8A4);
    addPerson(rigs, mermaid);

    PersonDesign merman = mermaid;
    merman.name = "merman";
    merman.tailColour = hexColour(0x2A6AB0);
    merman.top = hexColour(0xC89A72);
    merman.hairStyle = Hair::Short;
    merman.hair = hexColour(0x5A6A2A);
    merman.beard = true;
    merman.skinTone = hexColour(0xC89A72);
    addPerson(rigs, merman);
}

} // namespace contentgen
