/*
 * Builds nine animal rigs and appends them to the caller's list. Eight start from a template,
 * whale() or seal(), which fills a FishDesign in small design units times a scale k; the add
 * function then overwrites the fields that differ and passes the design to buildFish, so overrides
 * must sit between those two calls. The narwhal and walrus keep the result to hang more pictures
 * on the upper jaw before handing the rig over. The polar bear uses no design and makes its bones,
 * pictures and animations directly. Y grows downward, so backs are negative and bellies positive.
 */
#include "tools/contentgen/Creatures.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Palette.h"

#include <algorithm>

// Whales, seals and the polar bear. The whales swim like fish but beat their flukes up and down,
// which seen from the side is the same sweep of the tail.
namespace contentgen {

namespace {

// Filled by position in each whale() call, so the field order matters: the last three values are
// all bools, and swapping two of them still compiles. The blue whale's true, false, true means a
// dorsal fin, no teeth and an air bubble.
struct WhaleLook {
    const char* name;
    double k;
    Rgba back, belly;
    double split;
    Rgba fin;
    bool dorsal;
    bool teeth;
    bool airBubble;
};

// The body list is read in threes (x, top, bottom) from tail to nose, and every number is scaled.
// With k = 5 a nose station at x = 48 lands at 240, and the tail cut at -24 lands at -120. The
// fixed points below assume a body of roughly that length, so a species with another head shape
// must move its own hinge, lip and eye.
FishDesign whale(const WhaleLook& w, std::initializer_list<double> body)
{
    const double k = w.k;
    FishDesign d;
    d.name = w.name;
    d.body = scaledList(body, k);
    d.tailCut = -24.0 * k;
    d.tailFinRoot = {-40.0 * k, 0.0};
    // The flukes start at -38 while the whale bodies end at -40, so the two overlap and leave no
    // gap at the joint.
    d.tailFin = flukes({-38.0 * k, 0.0}, 20.0 * k, 11.0 * k);
    if (w.dorsal)
        d.backFins = {scaledPoints({{0, -14}, {-6, -20}, {-12, -22}, {-12, -17}, {-14, -12}}, k)};
    d.pectoral = scaledPoints({{22, 6}, {14, 16}, {8, 20}, {8, 15}, {14, 7}}, k);
    d.pectoralRoot = {18.0 * k, 7.0 * k};
    // The box runs from just above the back to the belly, which sets where the shading goes from
    // back to belly colour. A much deeper or flatter body needs its own box.
    d.skinColour = countershade(Box{0, -16 * k, 0, 14 * k}, w.back, w.belly, w.split, 0.2);
    d.finColour = w.fin;
    d.jaws = true;
    d.hinge = {30.0 * k, 5.0 * k};
    d.lip = {47.0 * k, 3.0 * k};
    // The upper jaw lifts by 30% of each mouth opening and the lower jaw drops by the other 70%.
    d.upperShare = 0.3;
    d.teeth = w.teeth;
    d.eye = {28.0 * k, 1.0 * k};
    d.eyeRadius = 1.8 * k;
    d.iris = hexColour(0x1E1A1A);
    d.swimTail = 12.0;
    d.airBubble = w.airBubble;
    d.blowhole = {22.0 * k, -14.0 * k};
    return d;
}

void addKillerWhale(RigList& rigs)
{
    const double k = 5.0;
    FishDesign d =
        whale({"killerwhale", k, hexColour(0x16181E), hexColour(0xF4F4F2), 0.55, hexColour(0x1C1E24), true, true, true},
              {-40, -2, 2, -28, -6, 6, -10, -13, 12, 10, -15, 14, 28, -12, 11, 40, -7, 7, 48, -2, 3});
    // Assignment replaces the template's whole fin list rather than adding to it. The tip rises to
    // -34 units here, against -22 for the template's fin.
    d.backFins = {scaledPoints({{4, -14}, {-2, -26}, {-4, -34}, {-8, -32}, {-10, -22}, {-14, -12}}, k)};
    d.decorate = [k](Sketch& s, const Form& body) {
        // Decorate runs once for each body piece, so the intersection keeps a marking to the piece
        // being drawn and inside its outline. The grey patch needs it: centred at -12 with a half
        // height of 2 it reaches -14, slightly above the back there.
        s.fill(oval(30 * k, -4 * k, 5 * k, 2.2 * k) & body, hexColour(0xF4F4F2));
        s.fill(oval(-6 * k, -12 * k, 7 * k, 2.0 * k) & body, hexColour(0x9A9EA4), 0.8);
    };
    rigs.push_back(buildFish(d).rig);
}

void addBlueWhale(RigList& rigs)
{
    const double k = 7.5;
    FishDesign d =
        whale({"bluewhale", k, hexColour(0x4E6E8E), hexColour(0xB9CAD6), 0.6, hexColour(0x4A6886), true, false, true},
              {-40, -2, 2, -28, -5, 5, -10, -11, 10, 10, -13, 12, 30, -11, 10, 44, -7, 7, 52, -2, 3});
    // A small fin set far back, yet still ahead of the tail cut at -24, so it belongs to the body
    // and not the tail piece.
    d.backFins = {scaledPoints({{-14, -8}, {-18, -12}, {-22, -11}, {-20, -7}}, k)};
    d.hinge = {34.0 * k, 4.0 * k};
    d.lip = {52.0 * k, 1.0 * k};
    d.eye = {32.0 * k, 1.0 * k};
    d.eyeRadius = 1.1 * k;
    // Throat grooves.
    d.decorate = [k](Sketch& s, const Form& body) {
        // Five lines converge towards the chin: they start 1.2 units apart at x = 20 and end 1.0
        // apart at x = 44. The last runs from y = 10.8 to 7. Shrinking the body form by 1 keeps
        // them off the edge line; that inset is not scaled by k.
        for (int i = 0; i < 5; ++i)
            s.fill(stick(20 * k, (6 + i * 1.2) * k, 44 * k, (3 + i * 1.0) * k, 0.18 * k) & grow(body, -1.0),
                   hexColour(0x5A7088), 0.6);
    };
    rigs.push_back(buildFish(d).rig);
}

void addSpermWhale(RigList& rigs)
{
    const double k = 7.0;
    // The square head holds most of the length; the narrow jaw hangs under it.
    FishDesign d =
        whale({"spermwhale", k, hexColour(0x5B5E66), hexColour(0x8E9096), 0.7, hexColour(0x55585F), false, true, true},
              {-40, -2, 2, -28, -5, 5, -10, -11, 11, 10, -13, 13, 38, -13, 12, 48, -12, 11, 50, -8, 6});
    d.hinge = {24.0 * k, 8.0 * k};
    d.lip = {46.0 * k, 10.0 * k};
    // Nearly all of the opening goes to the narrow lower jaw, so the big head hardly moves when
    // the mouth opens.
    d.upperShare = 0.1;
    d.eye = {22.0 * k, 2.0 * k};
    d.eyeRadius = 1.4 * k;
    // Moved from the template's x = 22 to the front of the head, near the last stations.
    d.blowhole = {46.0 * k, -12.0 * k};
    d.decorate = [k](Sketch& s, const Form& body) {
        // Six faint lines, 7 units apart, each leaning 2 units forward. The first starts at x =
        // -20, just ahead of the tail cut at -24, so the set stays on the front body piece.
        for (int i = 0; i < 6; ++i)
            s.fill(stick((-20 + i * 7) * k, -9 * k, (-18 + i * 7) * k, 6 * k, 0.25 * k) & grow(body, -2.0),
                   hexColour(0x45474E), 0.35);
    };
    rigs.push_back(buildFish(d).rig);
}

void addBeluga(RigList& rigs)
{
    const double k = 4.2;
    FishDesign d =
        whale({"beluga", k, hexColour(0xE6ECEF), hexColour(0xFBFCFC), 0.6, hexColour(0xD6DEE3), false, false, true},
              {-40, -2, 2, -28, -6, 6, -10, -13, 12, 10, -15, 14, 26, -13, 11, 34, -14, 8, 42, -10, 5, 47, -3, 3});
    d.hinge = {36.0 * k, 4.0 * k};
    d.lip = {47.0 * k, 2.0 * k};
    d.eye = {33.0 * k, -2.0 * k};
    d.blowhole = {28.0 * k, -14.0 * k};
    // A thin line for the mouth corner, drawn without clipping because it lies well inside the
    // head.
    d.decorate = [k](Sketch& s, const Form&) {
        s.fill(strand({{44 * k, 2 * k}, {40 * k, 0}, {37 * k, 1 * k}}, 0.35 * k, 0.2 * k), hexColour(0x8898A4), 0.8);
    };
    rigs.push_back(buildFish(d).rig);
}

void addNarwhal(RigList& rigs)
{
    const double k = 4.2;
    FishDesign d =
        whale({"narwhal", k, hexColour(0x6F7A84), hexColour(0xE2E6E8), 0.5, hexColour(0x66717B), false, false, true},
              {-40, -2, 2, -28, -6, 6, -10, -12, 12, 10, -14, 13, 28, -11, 10, 40, -7, 6, 46, -3, 3});
    d.hinge = {38.0 * k, 3.0 * k};
    d.lip = {46.0 * k, 1.0 * k};
    d.eye = {35.0 * k, -2.0 * k};
    // Replaces the paint whale() made, so the back, belly and split values passed above no longer
    // show on the skin. Colour changes must be made here.
    d.skinColour = spots(countershade(Box{0, -14 * k, 0, 13 * k}, hexColour(0x6F7A84), hexColour(0xE2E6E8), 0.5, 0.3),
                         withAlpha(hexColour(0x3E464E), 0.8f), 4.0 * k, 0.8 * k, 17u, 0.7);
    FishRig fish = buildFish(d);
    // The spiral tusk, on the head so that it rises with it.
    const Form tusk = taper(44 * k, -1 * k, 1.1 * k, 82 * k, -6 * k, 0.25 * k);
    // The bevel follows the tusk's thickness, but the ink is sized for a picture 150 units long,
    // not for the tusk's own 38 or so, so its edge line is not scaled to so small a part.
    Material ivory = material(palette::kPearl, 2.0 * k, 0.4);
    ivory.ink = inkFor(150 * k);
    litPart(*fish.rig, fish.jawTop, "tusk", tusk, ivory, 14, [k, tusk](Sketch& s) {
        // Slanted bands every 3.1 units from x = 46, each drawn taller than the tusk is thick and
        // then cut to its shape.
        for (int i = 0; i < 12; ++i) {
            const double x = (46 + i * 3.1) * k;
            s.fill(stick(x, -4 * k, x + 1.2 * k, 2 * k, 0.18 * k) & tusk, hexColour(0xB8AE94), 0.7);
        }
    });
    // The rig is a member of a named variable, so it must be moved explicitly. After this fish.rig
    // is null, so any further picture has to be hung before this line.
    rigs.push_back(std::move(fish.rig));
}

void addManatee(RigList& rigs)
{
    const double k = 4.5;
    FishDesign d =
        whale({"manatee", k, hexColour(0x7C7A72), hexColour(0xA9A69A), 0.6, hexColour(0x6E6C65), false, false, false},
              {-38, -3, 3, -26, -9, 9, -6, -15, 15, 14, -15, 15, 30, -10, 10, 40, -8, 9, 45, -4, 6});
    // A round paddle instead of flukes.
    d.tailFin = scaledPoints({{-36, -4}, {-44, -11}, {-54, -10}, {-58, 0}, {-54, 10}, {-44, 11}, {-36, 4}}, k);
    d.hinge = {38.0 * k, 5.0 * k};
    d.lip = {45.0 * k, 5.0 * k};
    d.eye = {36.0 * k, -3.0 * k};
    d.eyeRadius = 0.9 * k;
    // As with the narwhal, this paint overrides the colours given to whale(), and the box is
    // fitted to this body's depth of -15 to 15.
    d.skinColour = mottle(countershade(Box{0, -15 * k, 0, 15 * k}, hexColour(0x7C7A72), hexColour(0xA9A69A), 0.6, 0.3),
                          5.0 * k, 0.08, 23u);
    d.decorate = [k](Sketch& s, const Form&) {
        // Whisker dots in a zigzag: the remainder shifts every second dot 1.5 units forward while
        // each one sits 1.1 lower than the last.
        for (int i = 0; i < 4; ++i)
            s.fill(disc((42 + (i % 2) * 1.5) * k, (1 + i * 1.1) * k, 0.25 * k), hexColour(0x403E38), 0.8);
    };
    d.swimTail = 9.0;
    rigs.push_back(buildFish(d).rig);
}

// Seals: a sleek body, fore-flippers and the hind flippers as the tail fin.
FishDesign seal(const char* name, double k, const Rgba& back, const Rgba& belly)
{
    FishDesign d;
    d.name = name;
    d.body = scaledList(
        {-34, -4, 5, -24, -8, 10, -6, -12, 14, 14, -12, 13, 26, -10, 8, 32, -11, 6, 40, -9, 3, 46, -5, 2}, k);
    d.tailCut = -20.0 * k;
    d.tailFinRoot = {-33.0 * k, 1.0 * k};
    // The hind flippers start at -31, inside the body that ends at -34, so the joint stays covered
    // when the tail swings.
    d.tailFin = scaledPoints({{-31, -3}, {-42, -8}, {-48, -4}, {-44, 1}, {-48, 7}, {-40, 7}, {-31, 4}}, k);
    d.pectoral = scaledPoints({{20, 8}, {12, 20}, {6, 24}, {6, 18}, {12, 9}}, k);
    d.pectoralRoot = {16.0 * k, 9.0 * k};
    d.skinColour = countershade(Box{0, -12 * k, 0, 14 * k}, back, belly, 0.6, 0.4);
    // The fins take their colour from the back argument alone, so that argument still matters when
    // a caller replaces the skin paint.
    d.finColour = scaleColour(back, 0.9);
    d.jaws = true;
    d.hinge = {38.0 * k, 1.0 * k};
    d.lip = {47.0 * k, -1.0 * k};
    d.upperShare = 0.35;
    d.eye = {37.0 * k, -6.0 * k};
    d.eyeRadius = 1.8 * k;
    d.iris = hexColour(0x1A1412);
    d.eyeLook = 0.15;
    d.swimTail = 12.0;
    return d;
}

void addSealion(RigList& rigs)
{
    const double k = 4.0;
    FishDesign d = seal("sealion", k, hexColour(0x7A5A3C), hexColour(0xB38D62));
    d.decorate = [k](Sketch& s, const Form&) {
        // Nose and whiskers are not cut to the body: the whiskers reach x = 50 while the body ends
        // at 46, and clipping would remove their free ends.
        s.fill(disc(46 * k, -5 * k, 0.9 * k), hexColour(0x1A1210));
        for (int i = 0; i < 3; ++i)
            s.fill(stick(44 * k, (-3 + i) * k, 50 * k, (-4 + i * 1.6) * k, 0.12 * k), hexColour(0x2A2018), 0.7);
    };
    rigs.push_back(buildFish(d).rig);
}

void addWalrus(RigList& rigs)
{
    const double k = 4.6;
    FishDesign d = seal("walrus", k, hexColour(0x9C6A4E), hexColour(0xC4937A));
    // Only the profile changes; the tail cut and flippers stay as seal() set them. The new
    // stations must therefore still start near -34 and run across the cut at -20.
    d.body = scaledList({-34, -5, 6, -24, -11, 13, -6, -16, 18, 14, -15, 17, 28, -12, 12, 38, -10, 10, 44, -6, 8}, k);
    d.hinge = {38.0 * k, 5.0 * k};
    d.lip = {45.0 * k, 5.0 * k};
    d.eye = {34.0 * k, -7.0 * k};
    d.skinColour = mottle(countershade(Box{0, -16 * k, 0, 18 * k}, hexColour(0x9C6A4E), hexColour(0xC4937A), 0.6, 0.4),
                          4.0 * k, 0.1, 29u);
    FishRig fish = buildFish(d);
    // Moustache and tusks on the upper jaw.
    Material ivory = material(palette::kPearl, 1.5 * k, 0.4);
    ivory.ink = inkFor(150 * k);
    // The tusks hang from y = 4 to y = 20. Their order of 14 puts them behind the muzzle at 15,
    // which covers their roots.
    const Form tusks = taper(40 * k, 4 * k, 1.0 * k, 43 * k, 20 * k, 0.4 * k);
    litPart(*fish.rig, fish.jawTop, "tusks", tusks, ivory, 14);
    const Form muzzle = oval(43 * k, 2 * k, 4.2 * k, 3.2 * k);
    litPart(*fish.rig, fish.jawTop, "muzzle", muzzle, skin(solid(hexColour(0xB08468)), 40 * k), 15,
            [k, muzzle](Sketch& s) {
                // Two rows of five dots: the remainder gives the column and the integer division
                // the row. Dot 7 is column 2, row 1, at x = 43.1 and y = 2.8.
                for (int i = 0; i < 10; ++i)
                    s.fill(disc((40.5 + (i % 5) * 1.3) * k, (1 + (i / 5) * 1.8) * k, 0.22 * k) & muzzle,
                           hexColour(0x4A3024), 0.8);
            });
    rigs.push_back(std::move(fish.rig));
}

void addPolarBear(RigList& rigs)
{
    // Coordinates here are final sizes, with no scale factor as in the animals above.
    auto rig = std::make_unique<Rig>("polarbear");
    const Rgba fur = hexColour(0xF3EEE0), shade = hexColour(0xD8D0BC);
    const Material look = skin(countershade(Box{-90, -50, 90, 40}, fur, shade, 0.4, 0.6), 140.0, 0.15);
    const Material far = skin(solid(scaleColour(shade, 0.85)), 140.0, 0.1);
    RigBone* body = rig->pivot(rig->root(), "body", 0.0, 0.0);
    // Far legs first, then the body, then the near legs and the head.
    RigBone* legs[4];
    // Hip positions in the order far back, far front, near back, near front. The loop's names and
    // the walk tracks below rely on it: index 2 and up is near, odd is front.
    const double hips[4][2] = {{-48, 6}, {48, 6}, {-40, 10}, {56, 10}};
    for (int i = 0; i < 4; ++i) {
        const bool near = i >= 2;
        const std::string name = std::string(near ? "leg_near" : "leg_far") + (i % 2 ? "_front" : "_back");
        legs[i] = limbPart(*rig, body, name, {hips[i][0], hips[i][1]}, {hips[i][0] + 4, hips[i][1] + 44}, 17, 12,
                           near ? look : far, near ? 12 : 4);
    }
    litPart(*rig, body, "body",
            blob({{-80, -10}, {-60, -40}, {0, -48}, {50, -38}, {76, -20}, {70, 20}, {0, 30}, {-70, 22}}, 6), look, 8);
    RigBone* head = rig->pivot(body, "head", 66.0, -22.0);
    const Form headForm = melt(oval(86, -26, 22, 17), oval(108, -18, 14, 9), 8.0);
    // The ear is melted in separately with a smaller blend than the two head ovals, 3 against 8,
    // so it stays distinct.
    litPart(*rig, head, "head", melt(headForm, disc(74, -42, 6), 3.0), look, 14, [](Sketch& s) {
        s.fill(disc(121, -20, 4.0), hexColour(0x1A1A1E));
        s.fill(disc(96, -31, 2.8), hexColour(0x1A1A1E));
        // The highlight must be drawn after the dark eye or it would be covered.
        s.fill(disc(95.2, -31.8, 0.9), palette::kWhite);
    });
    // The jaw turns about the same point where its picture starts, and hangs from the head so that
    // it follows the head's movement. Order 13 tucks its top edge behind the head at 14.
    RigBone* jaw = rig->pivot(head, "jaw_bottom", 92.0, -12.0);
    litPart(*rig, jaw, "jaw", taper(92, -12, 8, 116, -10, 5), look, 13);
    // There is no upper jaw bone, so the share is 0 and the lower jaw takes the whole opening.
    addMouthTracks(*rig, nullptr, jaw, 0.0, 0.8);
    // Diagonal legs move together: far back with near front, and far front with near back half a
    // cycle opposed. The first and last keys are equal so the loop closes without a jump.
    rig->swing(legs[0], kWalk, {{0.0f, 22.0f}, {0.5f, -22.0f}, {1.0f, 22.0f}});
    rig->swing(legs[3], kWalk, {{0.0f, 22.0f}, {0.5f, -22.0f}, {1.0f, 22.0f}});
    rig->swing(legs[1], kWalk, {{0.0f, -22.0f}, {0.5f, 22.0f}, {1.0f, -22.0f}});
    rig->swing(legs[2], kWalk, {{0.0f, -22.0f}, {0.5f, 22.0f}, {1.0f, -22.0f}});
    for (int i = 0; i < 4; ++i)
        rig->wave(legs[i], kSwim, 30.0, i * 0.25);
    rig->wave(head, kIdle, 3.0);
    rig->bob(body, kWalk, 0.0, 3.0, 0.0, 4);
    rig->bob(rig->root(), kIdle, 0.0, 1.5);
    rigs.push_back(std::move(rig));
}

} // namespace

// Adds to whatever the list already holds; the call order is the order in which the rigs end up in
// it.
void addSeaMammals(RigList& rigs)
{
    addKillerWhale(rigs);
    addSpermWhale(rigs);
    addBlueWhale(rigs);
    addBeluga(rigs);
    addNarwhal(rigs);
    addManatee(rigs);
    addSealion(rigs);
    addWalrus(rigs);
    addPolarBear(rigs);
}

} // namespace contentgen
