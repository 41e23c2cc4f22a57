/*
 * Each of the three builders fills a FishDesign, has buildFish make the rig, adds eye and blood
 * pictures to it and moves it into the caller's list. One PlayerEye and one eye point per creature
 * serve twice: the decorate callback paints the white from them, and addEyePictures places the
 * eyeball bone and draws the loose pictures, so both need the same values. The callback must be
 * set before buildFish runs, and the extra pictures must be added before the rig is moved away.
 */
#include "tools/contentgen/Creatures.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Palette.h"

#include <algorithm>
#include <cmath>

// The three creatures the players steer. Their eyes are separate pictures that the game moves
// towards the aiming point: the body shows the white of the eye, the pupil slides over it, and a
// rim picture (or none) keeps the pupil's edge tidy.
namespace contentgen {

namespace {

// One creature's eye. prefix begins the names of its pictures, and cutout decides whether a rim
// picture is made at all.
struct PlayerEye {
    std::string prefix;
    Points outline; // x right, y up, around the eye's centre
    double pupilRadius;
    Point eyeCentre;   // in the eye pictures
    Point pictureSize; // of the eye pictures
    bool cutout;
};

// Flips the outline from y up to the pictures' y down while moving it to (cx, cy). At scale 1 the
// shark's point (0, 7.7) around (132, -16) becomes (132, -23.7), above the centre on screen.
Points screenOutline(const PlayerEye& eye, double cx, double cy, double scale)
{
    Points points;
    for (const Point& p : eye.outline)
        points.push_back({cx + p.x * scale, cy - p.y * scale});
    return points;
}

// The white of the eye, drawn on the body picture at creature point (cx, cy).
void paintSclera(Sketch& s, const PlayerEye& eye, double cx, double cy)
{
    // The white reaches 1.5 beyond the outline. The lid picture is grown by 2.4, so a closed lid
    // covers the white with 0.9 to spare; this number has to stay the smaller one.
    const Form white = grow(poly(screenOutline(eye, cx, cy, 1.0)), 1.5);
    Material look = material(palette::kPearl, eye.pupilRadius * 0.9, 0.25);
    look.ink = 0.0;
    s.lit(white, look);
    s.fill(rim(white, 1.2), hexColour(0x1B2A3A), 0.6);
}

// The eyeball bone and the eye's own pictures. (cx, cy) is where the white was painted.
void addEyePictures(Rig& rig, RigBone* parent, const PlayerEye& eye, double cx, double cy, const Rgba& lidColour)
{
    // How far the eye's centre lies from the middle of its picture. For the shark that is 72.5 -
    // 70 = 2.5 across and 0 down, so the bone goes 2.5 left of the painted white, and a picture
    // centred on the bone brings the eye back onto it.
    const double offsetX = eye.eyeCentre.x - eye.pictureSize.x * 0.5;
    const double offsetY = eye.eyeCentre.y - eye.pictureSize.y * 0.5;
    rig.joint(parent, "eyeball", cx - offsetX, cy - offsetY);

    // The eye pictures are drawn centred on the bone, in their own pixels: the eye's centre lies
    // offset from the middle as it does in a picture of pictureSize. A lid bigger than that picture
    // gets a bigger one around the same middle.
    double extent = 0.0;
    for (const Point& p : eye.outline)
        extent = std::max(extent, std::max(std::fabs(p.x), std::fabs(p.y)));
    // The 8 units leave room for the lid and ring, which grow up to 3.2 past the outline. The
    // goldfish's outline reaches 57, so its picture becomes 2 * (57 + 8) = 130 square instead of
    // 41 by 42; the shark needs only 46.4 and keeps 140 by 104.
    const double w = std::max(eye.pictureSize.x, 2.0 * (extent + 8.0));
    const double h = std::max(eye.pictureSize.y, 2.0 * (extent + 8.0));
    const double ex = w * 0.5 + offsetX, ey = h * 0.5 + offsetY;
    auto blank = [&]() { return Sketch(Box{0, 0, w, h}, 0.0); };
    const Form outline = poly(screenOutline(eye, ex, ey, 1.0));
    if (eye.cutout) {
        Sketch s = blank();
        // The ring runs from 0.2 inside the outline to 3.2 outside. Its middle stays empty, so the
        // pupil shows through the hole while its edge is hidden where it slides past the rim.
        const Form ring = grow(outline, 3.2) - grow(outline, -0.2);
        s.fill(ring, scaleColour(lidColour, 0.55));
        // A heavy upper lid gives the look its mood.
        s.fill((grow(outline, 3.0) - outline) & leftOf(ex - 20.0, ey + 1.0, ex + 20.0, ey - 3.0), scaleColour(lidColour, 0.8));
        s.fill(rim(grow(outline, 1.0), 1.4), hexColour(0x101820), 0.9);
        rig.cells().push_back({eye.prefix + "_eyecutout", s.canvas()});
    }
    {
        const double r = eye.pupilRadius + 0.8;
        // Centred on its own origin rather than on the eye's offset, because the pupil is moved
        // apart from the other pictures.
        Sketch s(Box{-r, -r, r, r}, 1.0);
        s.fill(disc(0, 0, r), hexColour(0x0B0F18));
        s.fill(disc(0, 0, r * 0.62), hexColour(0x1E2A3C), 0.6);
        s.fill(disc(-r * 0.35, -r * 0.38, std::max(1.0, r * 0.26)), palette::kWhite, 0.95);
        rig.cells().push_back({eye.prefix + "_pupil", s.canvas()});
    }
    {
        Sketch s = blank();
        Material look = material(lidColour, 4.0, 0.2);
        look.ink = 1.0;
        s.lit(grow(outline, 2.4), look);
        // The crease of the closed lid, clipped to the outline. Its left arm is 12 long in a
        // picture wider than 60, as for shark and goldfish, and 9.6 in the dolphin's, which is 41
        // wide.
        s.fill(stick(ex - 12.0 * (w > 60 ? 1.0 : 0.8), ey + 1.0, ex + 10.0, ey + 1.0, 0.9) & outline,
               hexColour(0x1B2430), 0.8);
        rig.cells().push_back({eye.prefix + "_eyelid", s.canvas()});
    }
}

void addShark(RigList& rigs)
{
    const Rgba back = hexColour(0x7D92B0), belly = hexColour(0xF2F5F8);
    const PlayerEye eye{"shark",
                        {{12, 0}, {8, 5.4}, {0, 7.7}, {-8.9, 6.6}, {-15.2, 0}, {-9.9, -7.1}, {0, -9.1}, {7.5, -6.3}},
                        5.0,
                        {72.5, 52.0},
                        {140.0, 104.0},
                        true};
    const Point eyeAt{132.0, -16.0};
    FishDesign d;
    d.name = "shark";
    d.body = {-150, -9, 9, -100, -24, 20, -40, -50, 40, 25, -60, 46, 95, -50, 40, 140, -38, 30, 185, -22, 17, 214, -6, 4};
    d.tailCut = -95.0;
    // The box's y range repeats the highest and lowest values in body, -60 and 46, so that the
    // shading spans the whole flank. Change it together with the body; the other two creatures
    // follow the same rule.
    d.skinColour = countershade(Box{0, -60, 0, 46}, back, belly, 0.56, 0.18);
    d.finColour = hexColour(0x8FA2BD);
    d.tailFinRoot = {-146.0, -2.0};
    d.tailFin = {{-138, -8}, {-168, -34}, {-224, -86}, {-212, -52}, {-192, -8}, {-204, 30}, {-188, 36}, {-148, 10}};
    d.backFins = {{{26, -52}, {2, -84}, {-20, -118}, {-30, -112}, {-34, -74}, {-52, -44}},
                  {{-100, -20}, {-114, -42}, {-124, -36}, {-126, -16}},
                  {{-96, 18}, {-112, 38}, {-124, 34}, {-124, 14}}};
    d.pectoral = {{72, 28}, {52, 70}, {30, 104}, {20, 98}, {30, 60}, {44, 30}};
    d.pectoralRoot = {58.0, 32.0};
    d.jaws = true;
    d.hinge = {150.0, 20.0};
    d.lip = {206.0, 10.0};
    d.upperShare = 0.25;
    d.teeth = true;
    d.eye = eyeAt;
    d.decorate = [eye, eyeAt](Sketch& s, const Form& body) {
        // Four gill slits at x 96, 105, 114 and 123, kept 3 units inside the body's edge. The last
        // one starts where the eye lies, so the white is painted after them and covers its top.
        for (int i = 0; i < 4; ++i) {
            const double x = 96.0 + i * 9.0;
            s.fill(strand({{x, -14.0}, {x - 4.0, 2.0}, {x - 2.0, 16.0}}, 1.1, 0.7) & grow(body, -3.0),
                   hexColour(0x3A4A60), 0.55);
        }
        paintSclera(s, eye, eyeAt.x, eyeAt.y);
    };
    FishRig fish = buildFish(d);
    Rig& rig = *fish.rig;
    addEyePictures(rig, fish.body, eye, eyeAt.x, eyeAt.y, hexColour(0x8B9FBB));
    // Bloodied versions of the jaw pictures, with the line from hinge to lip as the place to
    // bloody. They are stored as named pictures beside the rig's parts and hang on no bone here.
    rig.cells().push_back({"shark_jawupper_blood",
                           bloodOver(fish.jawUpperArt, stick(d.hinge.x, d.hinge.y, d.lip.x, d.lip.y, 3.0), 11).canvas()});
    rig.cells().push_back({"shark_jawlower_blood",
                           bloodOver(fish.jawLowerArt, stick(d.hinge.x, d.hinge.y, d.lip.x, d.lip.y, 3.0), 12).canvas()});
    // fish.rig is null after the move. The reference rig is not used past this point, so add
    // pictures and bones above.
    rigs.push_back(std::move(fish.rig));
}

void addDolphin(RigList& rigs)
{
    const Rgba back = hexColour(0x3C8FC4), belly = hexColour(0xD4EEF7);
    const PlayerEye eye{"dolphin", {{10, 0}, {8, 8}, {0, 11.5}, {-8, 9}, {-12, 0}, {-9, -6}, {0, -10}, {6, -7}}, 4.0,
                        {20.5, 22.0}, {41.0, 42.0}, true};
    const Point eyeAt{104.0, -2.0};
    FishDesign d;
    d.name = "dolphin";
    d.body = {-128, -7, 7, -88, -18, 17, -30, -42, 36, 30, -52, 42, 92, -44, 34, 128, -32, 22, 146, -16, 12, 160, -7, 8, 185,
              -3, 4};
    d.tailCut = -76.0;
    d.skinColour = countershade(Box{0, -52, 0, 42}, back, belly, 0.6, 0.2);
    d.finColour = hexColour(0x3A86B8);
    d.tailFinRoot = {-124.0, 0.0};
    d.tailFin = {{-118, -5}, {-150, -20}, {-190, -30}, {-176, -2}, {-190, 28}, {-150, 20}, {-118, 5}};
    d.backFins = {{{12, -46}, {-18, -74}, {-46, -96}, {-50, -86}, {-44, -60}, {-40, -42}}};
    d.pectoral = {{78, 26}, {62, 60}, {44, 76}, {40, 68}, {50, 40}, {60, 28}};
    d.pectoralRoot = {66.0, 28.0};
    d.jaws = true;
    d.hinge = {118.0, 12.0};
    d.lip = {186.0, 2.0};
    d.upperShare = 0.35;
    // The upper jaw's part is named head here, and the blood picture below follows that name:
    // dolphin_head_blood, not dolphin_jawupper_blood.
    d.jawUpperPart = "head";
    d.eye = eyeAt;
    d.airBubble = true;
    d.blowhole = {86.0, -44.0};
    d.decorate = [eye, eyeAt](Sketch& s, const Form&) {
        // The smile runs up from the corner of the mouth.
        s.fill(strand({{118.0, 12.0}, {112.0, 8.0}, {108.0, 9.0}}, 1.4, 0.8), hexColour(0x1F4E6E), 0.7);
        paintSclera(s, eye, eyeAt.x, eyeAt.y);
    };
    FishRig fish = buildFish(d);
    Rig& rig = *fish.rig;
    addEyePictures(rig, fish.body, eye, eyeAt.x, eyeAt.y, hexColour(0x4A9ACB));
    rig.cells().push_back({"dolphin_head_blood",
                           bloodOver(fish.jawUpperArt, stick(d.hinge.x, d.hinge.y, d.lip.x, d.lip.y, 2.5), 21).canvas()});
    rig.cells().push_back({"dolphin_jawlower_blood",
                           bloodOver(fish.jawLowerArt, stick(d.hinge.x, d.hinge.y, d.lip.x, d.lip.y, 2.5), 22).canvas()});
    rigs.push_back(std::move(fish.rig));
}

void addGoldfish(RigList& rigs)
{
    const Rgba back = hexColour(0xE4691A), belly = hexColour(0xFFC85E);
    const PlayerEye eye{"goldfish",
                        {{56, 0}, {43, 36}, {23, 52}, {0, 57}, {-23, 53}, {-44, 36}, {-53, 19}, {-55, 0}, {-50, -21},
                         {-33, -43}, {-20, -50}, {0, -54}, {24, -48}, {43, -34}, {52, -18}},
                        18.0,
                        {20.5, 22.0},
                        {41.0, 42.0},
                        false};
    const Point eyeAt{62.0, -40.0};
    FishDesign d;
    d.name = "goldfish";
    d.body = {-112, -30, 30, -80, -74, 70, -20, -108, 98, 50, -112, 100, 112, -86, 80, 146, -44, 52, 158, -10, 28};
    d.tailCut = -70.0;
    d.skinColour = spots(countershade(Box{0, -112, 0, 100}, back, belly, 0.62, 0.3), withAlpha(hexColour(0xFFE08A), 0.55),
                         26.0, 6.0, 77u, 0.5);
    d.finColour = withAlpha(hexColour(0xFF9A3C), 1.0f);
    d.tailFinRoot = {-104.0, 0.0};
    d.tailFin = {{-96, -16}, {-140, -70}, {-196, -112}, {-178, -40}, {-160, 0}, {-182, 50}, {-196, 110}, {-136, 72},
                 {-96, 16}};
    d.backFins = {{{40, -104}, {0, -150}, {-50, -160}, {-76, -120}, {-60, -80}},
                  {{-30, 96}, {-60, 128}, {-84, 118}, {-70, 76}}};
    d.pectoral = {{40, 54}, {20, 92}, {-6, 106}, {-4, 84}, {18, 56}};
    d.pectoralRoot = {28.0, 52.0};
    d.swimTail = 16.0;
    d.swimFin = 24.0;
    d.jaws = true;
    d.hinge = {112.0, 38.0};
    d.lip = {162.0, 30.0};
    d.upperShare = 0.3;
    d.gape = 1.15;
    d.eye = eyeAt;
    d.decorate = [eye, eyeAt](Sketch& s, const Form&) { paintSclera(s, eye, eyeAt.x, eyeAt.y); };
    FishRig fish = buildFish(d);
    Rig& rig = *fish.rig;
    addEyePictures(rig, fish.body, eye, eyeAt.x, eyeAt.y, hexColour(0xF08A2A));

    // Two rows of square little teeth, each row its own bone so that it can bleed on its own.
    auto teethRow = [&](bool upper) {
        Material enamel = material(palette::kPearl, 3.0, 0.5);
        enamel.ink = 1.1;
        return sketchedWhole(Box{118, upper ? 20.0 : 30.0, 160, upper ? 40.0 : 50.0}, [&](Sketch& s) {
            for (int i = 0; i < 4; ++i) {
                // Teeth are 8 wide at a step of 9.5, which leaves gaps of 1.5. Each one sits a
                // little higher than the last, the upper tops going 27, 25.8, 24.6, 23.4, because
                // the lip lies 8 above the hinge.
                const double x = 124.0 + i * 9.5;
                const double top = upper ? 27.0 - i * 1.2 : 33.0 - i * 1.4;
                s.lit(rect(x, top, x + 8.0, top + 9.0, 2.5), enamel);
            }
        });
    };
    // Each row's bone is a child of its jaw and turns about the same hinge, so the teeth follow
    // the jaw as it opens.
    RigBone* teethTop = rig.pivot(fish.jawTop, "teeth_top", d.hinge.x, d.hinge.y);
    RigBone* teethBottom = rig.pivot(fish.jawBottom, "teeth_bottom", d.hinge.x, d.hinge.y);
    // The sketches are kept because each is used twice, as the attached part and as the base of
    // its blood picture.
    const Sketch upper = teethRow(true);
    const Sketch lower = teethRow(false);
    rig.attach(teethTop, "teethupper", upper, 14);
    rig.attach(teethBottom, "teethlower", lower, 14);
    const Form edge = rect(118, 20, 162, 52);
    rig.cells().push_back({"goldfish_teethupper_blood", bloodOver(upper, edge, 31).canvas()});
    rig.cells().push_back({"goldfish_teethlower_blood", bloodOver(lower, edge, 32).canvas()});
    rigs.push_back(std::move(fish.rig));
}

} // namespace

void addPlayerCreatures(RigList& rigs)
{
    addShark(rigs);
    addDolphin(rigs);
    addGoldfish(rigs);
}

} // namespace contentgen
