/*
 * Turns designs and simple shapes into the bones and pictures that creature rigs are made of.
 * Small helpers build masks, half-plane forms, skins and scaled points, while litPart and limbPart
 * draw one form and attach it to a bone. buildFish cuts a side-on body into tail, body and
 * optional jaws, paints those pieces from the same form and skin, and overlaps them so the seams
 * stay covered as bones turn. addMouthTracks and addJawBloodBones then equip the jaws, and
 * bloodOver makes an overlay for a jaw picture. Forms are negative inside, and y grows downwards.
 */
#include "tools/contentgen/CreatureKit.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Palette.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

// Makes a mask that rises smoothly along x between the two bounds. The bounds are captured by
// value, so the mask can outlive this call.
Mask rampX(double from, double to)
{
    return [=](double x, double) { return smoothStep(from, to, x); };
}

Mask rampY(double from, double to)
{
    return [=](double, double y) { return smoothStep(from, to, y); };
}

Mask bothMasks(const Mask& a, const Mask& b)
{
    return [=](double x, double y) { return a(x, y) * b(x, y); };
}

// Half-plane to the left of the walk from a to b, as a signed distance. From (0, 0) to (10, 0),
// the point (5, -3) gives -3 and is inside. Swapping the two points gives the other half, which is
// how buildFish parts the jaws. If the points coincide, the walk is taken to run towards +x.
Form leftOf(double ax, double ay, double bx, double by)
{
    const double ex = bx - ax, ey = by - ay;
    const double length = std::sqrt(ex * ex + ey * ey);
    const double nx = length > 0.0 ? ex / length : 1.0;
    const double ny = length > 0.0 ? ey / length : 0.0;
    // Negative on the left of the walk (towards -y when walking towards +x).
    const Shape sdf = [=](double x, double y) { return nx * (y - ay) - ny * (x - ax); };
    // The half-plane has no real bounds, so a huge box stands in for them; combine the form with a
    // bounded one before sizing a picture from its box.
    return {sdf, Box{-1e6, -1e6, 1e6, 1e6}};
}

Form beforeX(double x0)
{
    // The box reaches one unit past the edge, so the edge itself doesn't fall on the border of the
    // box.
    return {[=](double x, double) { return x - x0; }, Box{-1e6, -1e6, x0 + 1.0, 1e6}};
}

Form afterX(double x0)
{
    return {[=](double x, double) { return x0 - x; }, Box{x0 - 1.0, -1e6, 1e6, 1e6}};
}

// Line weight grows with size but stays at 1.4 up to a size of 238; a size of 340 gives 2.0.
double inkFor(double size) { return std::max(1.4, size / 170.0); }

Material skin(const Paint& colour, double size, double gloss)
{
    Material look = material(colour, std::max(4.0, size * 0.09), gloss);
    look.ink = inkFor(size);
    return look;
}

void drawFin(Sketch& sketch, const Form& fin, const Rgba& colour, double rootX, double rootY, double size,
             double opacity)
{
    Material look = material(colour, std::max(2.5, size * 0.05), 0.25);
    look.ink = inkFor(size) * 0.85;
    look.relief = 0.7;
    sketch.lit(fin, look, opacity);
    // Rays fan out from the root to the far edge.
    const Box& b = fin.box;
    // Eight points around the fin's box, in order from the top left corner, so neighbours in the
    // list can be joined by straight lines.
    const Points targets = {{b.x0, b.y0}, {b.centreX(), b.y0}, {b.x1, b.y0}, {b.x1, b.centreY()},
                            {b.x1, b.y1}, {b.centreX(), b.y1}, {b.x0, b.y1}, {b.x0, b.centreY()}};
    double far = 0.0;
    for (const Point& p : targets)
        far = std::max(far, std::sqrt((p.x - rootX) * (p.x - rootX) + (p.y - rootY) * (p.y - rootY)));
    const Rgba ray = scaleColour(colour, 0.7);
    const int rays = 9;
    for (int i = 0; i < rays; ++i) {
        // Spread the rays along the outline between the first and last targets far from the root.
        const double t = (i + 0.5) / rays;
        // t * 8 holds the starting point in its whole part and the way to the next one in its
        // fraction. For i = 3 it is about 3.11, so the ray aims 11 percent of the way from the
        // middle of the right side to the bottom right corner.
        const Point a = targets[static_cast<size_t>(std::min(7.0, t * 8.0))];
        const Point bpt = targets[static_cast<size_t>(std::min(7.0, t * 8.0 + 1.0)) % 8];
        const double f = t * 8.0 - std::floor(t * 8.0);
        const double tx = a.x + (bpt.x - a.x) * f, ty = a.y + (bpt.y - a.y) * f;
        const double dx = tx - rootX, dy = ty - rootY;
        const double length = std::sqrt(dx * dx + dy * dy);
        // Targets nearer than 45 percent of the farthest one lie on the root's own side of the
        // fin, where rays would crowd together.
        if (length < far * 0.45)
            continue;
        // The fin is shrunk by one unit for the clip, so the rays stop short of its outline.
        sketch.fill(stick(rootX, rootY, tx, ty, std::max(0.45, size * 0.004)) & grow(fin, -1.0), ray, 0.45);
    }
}

// Adds an opening track for five mouth widths and a snapping attack track. share is the part of
// the angle given to the top jaw, and gape scales the whole. With share 0.3 and gape 1.0 the
// widest mouth turns the top by -12 degrees and the bottom by 28. Either bone may be null and is
// then left out.
void addMouthTracks(Rig& rig, RigBone* top, RigBone* bottom, double share, double gape)
{
    const struct {
        int kind;
        double degrees;
    } openings[] = {
        {kMouthSuperWide, 40.0}, {kMouthWide, 30.0}, {kMouthMedWide, 21.0}, {kMouthNormal, 14.0}, {kMouthSmall, 7.0}};
    for (const auto& opening : openings) {
        const double total = opening.degrees * gape;
        // A little chew keeps an open mouth alive.
        const float up = static_cast<float>(-total * share);
        const float down = static_cast<float>(total * (1.0 - share));
        if (top)
            rig.swing(top, opening.kind, {{0.0f, up}, {0.5f, up * 0.85f}});
        if (bottom)
            rig.swing(bottom, opening.kind, {{0.0f, down}, {0.5f, down * 0.82f}});
    }
    // The snap peaks at time 0.35 and is shut again by 0.6; both jaws use the same times so that
    // they meet.
    const float snapUp = static_cast<float>(-36.0 * gape * share);
    const float snapDown = static_cast<float>(36.0 * gape * (1.0 - share));
    if (top)
        rig.swing(top, kAttack, {{0.0f, 0.0f}, {0.35f, snapUp}, {0.6f, 0.0f}});
    if (bottom)
        rig.swing(bottom, kAttack, {{0.0f, 0.0f}, {0.35f, snapDown}, {0.6f, 0.0f}});
}

// Places two joints on each jaw at 30 and 85 percent of the way from hinge to lip, 2 units above
// the line for the top and 2 below for the bottom. A hinge at (0, 0) and a lip at (100, 0) give x
// 30 and 85.
void addJawBloodBones(Rig& rig, RigBone* top, RigBone* bottom, const Point& hinge, const Point& lip)
{
    auto along = [&](double t, double dy) {
        return Point{hinge.x + (lip.x - hinge.x) * t, hinge.y + (lip.y - hinge.y) * t + dy};
    };
    const Point t1 = along(0.3, -2.0), t2 = along(0.85, -2.0), b1 = along(0.3, 2.0), b2 = along(0.85, 2.0);
    rig.joint(top, "jaw_blood_top_1", t1.x, t1.y);
    rig.joint(top, "jaw_blood_top_2", t2.x, t2.y);
    rig.joint(bottom, "jaw_blood_bottom_1", b1.x, b1.y);
    rig.joint(bottom, "jaw_blood_bottom_2", b2.x, b2.y);
}

Sketch bloodOver(const Sketch& jaw, const Form& lipEdge, uint32_t seed)
{
    // The box repeats the jaw picture's origin and size, so that the same pixel position means the
    // same place in both when they are compared below.
    Sketch blood(
        Box{jaw.originX(), jaw.originY(), jaw.originX() + jaw.canvas().width(), jaw.originY() + jaw.canvas().height()},
        0.0);
    const Rgba red = hexColour(0x8E0F14);
    const Rgba dark = hexColour(0x5A070B);
    Lcg random(seed);
    const Box& b = lipEdge.box;
    // Smears hug the lip line; a few drips run away from it.
    blood.fill(grow(lipEdge, 2.0), dark, 0.55);
    for (int i = 0; i < 14; ++i) {
        const double x = random.range(b.x0, b.x1);
        const double y = random.range(b.y0, b.y1);
        // Drops grow with lips wider than 120 units: at a width of 240 the radius runs from 3 to
        // 8.
        const double r = random.range(1.5, 4.0) * std::max(1.0, b.width() / 120.0);
        blood.fill(disc(x, y, r) & grow(lipEdge, r * 1.5), red, random.range(0.6, 0.9));
    }
    // Only where the jaw itself is drawn.
    Sketch result(
        Box{jaw.originX(), jaw.originY(), jaw.originX() + jaw.canvas().width(), jaw.originY() + jaw.canvas().height()},
        0.0);
    for (int y = 0; y < blood.canvas().height(); ++y) {
        for (int x = 0; x < blood.canvas().width(); ++x) {
            const Rgba own = blood.canvas().pixel(x, y);
            const Rgba under = jaw.canvas().pixel(x, y);
            // The jaw's own opacity scales the blood, so the overlay fades where the jaw fades:
            // 0.8 over 0.5 gives 0.4. The colour goes in with alpha 1 because the opacity is
            // passed separately. The result holds the blood alone, without the jaw.
            if (own.a > 0.0f && under.a > 0.0f)
                result.canvas().blendPixel(x, y, {own.r, own.g, own.b, 1.0f}, own.a * under.a);
        }
    }
    return result;
}

namespace {

// Top and bottom of the profile at x, by straight lines between stations.
void profileAt(const std::vector<double>& stations, double x, double& top, double& bottom)
{
    // Stations are flat triples of x, top and bottom, and need rising x for the search below to
    // find the right span.
    const size_t count = stations.size() / 3;
    top = bottom = 0.0;
    if (count == 0)
        return;
    if (x <= stations[0]) {
        top = stations[1];
        bottom = stations[2];
        return;
    }
    for (size_t i = 0; i + 1 < count; ++i) {
        const double x0 = stations[3 * i], x1 = stations[3 * i + 3];
        if (x >= x0 && x <= x1) {
            // Between (0, -10, 10) and (100, -30, 20), an x of 25 gives f = 0.25, top -15 and
            // bottom 12.5. Two stations at the same x would divide by zero, so f falls back to 0.
            const double f = x1 > x0 ? (x - x0) / (x1 - x0) : 0.0;
            top = stations[3 * i + 1] + (stations[3 * i + 4] - stations[3 * i + 1]) * f;
            bottom = stations[3 * i + 2] + (stations[3 * i + 5] - stations[3 * i + 2]) * f;
            return;
        }
    }
    // Past the last station its own values hold, just as the first station's do before the start.
    top = stations[3 * count - 2];
    bottom = stations[3 * count - 1];
}

void paintTeeth(Sketch& sketch, const Point& hinge, const Point& lip, double size, bool upper)
{
    const double dx = lip.x - hinge.x, dy = lip.y - hinge.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.0)
        return;
    // The loop starts at 1, so one tooth fewer than count is drawn. A length of 200 with size 400
    // gives a count of 16 and 15 teeth, placed from 20 to 90 percent of the way to the lip.
    const int count = std::max(4, static_cast<int>(length / std::max(4.0, size * 0.03)));
    const double tooth = std::max(2.5, size * 0.022);
    const double sign = upper ? 1.0 : -1.0;
    for (int i = 1; i < count; ++i) {
        const double t = 0.15 + 0.8 * i / count;
        const double x = hinge.x + dx * t, y = hinge.y + dy * t;
        const double half = tooth * 0.45;
        // The base sits one unit behind the mouth line, inside its own jaw, and the point reaches
        // across it: down for upper teeth, up for lower ones.
        const Form fang = poly({{x - half, y - sign * 1.0}, {x + half, y - sign * 1.0}, {x, y + sign * tooth}});
        Material enamel = material(palette::kPearl, 1.5, 0.5);
        enamel.ink = 0.7;
        sketch.lit(fang, enamel);
    }
}

} // namespace

std::vector<double> scaledList(std::initializer_list<double> values, double k)
{
    std::vector<double> result;
    for (double v : values)
        result.push_back(v * k);
    return result;
}

// Scales about the origin, so pivots multiplied by the same k still fit the shapes.
Points scaledPoints(std::initializer_list<Point> points, double k)
{
    Points result;
    for (const Point& p : points)
        result.push_back({p.x * k, p.y * k});
    return result;
}

// Builds the whole fish from its design and returns the rig together with its main bones and jaw
// pictures. The pieces are cut from one body form in shared coordinates, so at rest they line up
// without further placing.
FishRig buildFish(const FishDesign& d)
{
    FishRig result;
    result.rig = std::make_unique<Rig>(d.name);
    Rig& rig = *result.rig;
    const Form body = profile(d.body, 6);
    result.bodyForm = body;
    const Box& bb = body.box;
    const double size = bb.width();
    // The size is at least 35 percent of the length, so a long, thin body doesn't get shading and
    // lines meant for a tiny one.
    const Material look = skin(d.skinColour, std::max(bb.height(), size * 0.35), d.gloss);
    // This runs once per piece, up to four times with jaws, and gets the whole body form each
    // time. A decoration has to draw the same marks on every call, or they won't meet at the
    // seams.
    auto decorate = [&](Sketch& s) {
        if (d.decorate)
            d.decorate(s, body);
    };

    double cutTop = 0.0, cutBottom = 0.0;
    profileAt(d.body, d.tailCut, cutTop, cutBottom);
    const double cutY = (cutTop + cutBottom) * 0.5;
    const double overlap = std::max(8.0, size * 0.03);

    RigBone* bodyBone = rig.pivot(rig.root(), "body", 0.0, 0.0);
    // The pivot lies midway between back and belly at the cut. Body, tail and tail fin form a
    // chain, so a turn of one carries those after it.
    RigBone* tailBone = rig.pivot(bodyBone, "tail", d.tailCut, cutY);
    RigBone* finBone = rig.pivot(tailBone, "tailfin", d.tailFinRoot.x, d.tailFinRoot.y);
    result.body = bodyBone;
    result.tail = tailBone;
    result.tailFin = finBone;

    // An eye ahead of the hinge is drawn on the upper jaw so that it moves with it; otherwise it
    // goes on the body. The two tests below are opposites, so it isn't drawn twice.
    const bool eyeOnJaw = d.jaws && d.eye.x > d.hinge.x;

    // Tail piece: opaque up to a little beyond the cut, hidden under the body there.
    {
        Sketch s(bb.intersected(Box{bb.x0, bb.y0, d.tailCut + overlap * 1.5, bb.y1}));
        s.setClip(body & beforeX(d.tailCut + overlap * 1.4));
        s.lit(body, look);
        decorate(s);
        rig.attach(tailBone, "tail", s, 5);
    }
    // Body piece: fades in over the cut; in front it stops just past the hinge when the jaws take over.
    {
        const double front = d.jaws ? d.hinge.x + overlap * 0.6 : bb.x1;
        Sketch s(bb.intersected(Box{d.tailCut - overlap * 1.2, bb.y0, front + 2.0, bb.y1}));
        Form clip = body & afterX(d.tailCut - overlap * 1.2);
        if (d.jaws)
            clip = clip & beforeX(front);
        // With an overlap of 12 the body starts 14.4 before the cut and is solid 3.6 past it. The
        // tail piece runs on to 16.8 past the cut, so there is opaque skin beneath the whole fade.
        s.setClip(clip, rampX(d.tailCut - overlap * 1.2, d.tailCut + overlap * 0.3));
        s.lit(body, look);
        decorate(s);
        if (d.eyeRadius > 0.0 && !eyeOnJaw)
            s.eye(d.eye.x, d.eye.y, d.eyeRadius, d.iris, d.eyeLook);
        rig.attach(bodyBone, "body", s, 10);
    }
    // Fins behind the body.
    int finIndex = 0;
    for (const Points& controls : d.backFins) {
        const Form fin = blob(controls, 6);
        Sketch s(fin.box);
        double rx = 0.0, ry = 0.0;
        for (const Point& p : controls) {
            rx += p.x;
            ry += p.y;
        }
        // Averages the control points, so a fin needs at least one. The sign of the mean y then
        // tells whether the fin sits above or below the middle line.
        rx /= controls.size();
        ry /= controls.size();
        // The root is the point of the fin nearest the body's middle line.
        drawFin(s, fin, d.finColour, rx, (ry < 0.0 ? fin.box.y1 : fin.box.y0), size);
        // A fin that ends before the cut, give or take the overlap, moves with the tail; one
        // reaching further forward stays on the body.
        const bool onTail = fin.box.x1 < d.tailCut + overlap;
        rig.attach(onTail ? tailBone : bodyBone, "fin" + std::to_string(++finIndex), s, 3);
    }
    // Tail fin.
    if (!d.tailFin.empty()) {
        const Form fin = blob(d.tailFin, 6);
        Sketch s(fin.box);
        drawFin(s, fin, d.finColour, d.tailFinRoot.x, d.tailFinRoot.y, size);
        rig.attach(finBone, "tailfin", s, 4);
    }
    // Pectoral fins: the far one darker behind the body, the near one over it.
    if (!d.pectoral.empty()) {
        const Form fin = blob(d.pectoral, 6);
        if (d.farPectoral) {
            RigBone* far = rig.pivot(bodyBone, "fin_far", d.pectoralRoot.x + size * 0.02, d.pectoralRoot.y - 2.0);
            // Picture, pivot and ray root shift by the same amount, so the far fin still turns
            // about its own root. Its phase of 0.3 keeps it out of step with the near one.
            const Form farFin = shifted(fin, size * 0.02, -2.0);
            Sketch s(farFin.box);
            drawFin(s, farFin, scaleColour(d.finColour, 0.7), d.pectoralRoot.x + size * 0.02, d.pectoralRoot.y - 2.0,
                    size);
            rig.attach(far, "finfar", s, 2);
            rig.wave(far, kIdle, 10.0, 0.3);
            rig.wave(far, kSwim, d.swimFin, 0.3);
        }
        RigBone* near = rig.pivot(bodyBone, "fin", d.pectoralRoot.x, d.pectoralRoot.y);
        Sketch s(fin.box);
        drawFin(s, fin, d.finColour, d.pectoralRoot.x, d.pectoralRoot.y, size);
        rig.attach(near, "finnear", s, 15);
        rig.wave(near, kIdle, 12.0, 0.0);
        rig.wave(near, kSwim, d.swimFin, 0.0);
        result.pectoral = near;
    }
    // Jaws.
    if (d.jaws) {
        double hingeTop = 0.0, hingeBottom = 0.0;
        profileAt(d.body, d.hinge.x, hingeTop, hingeBottom);
        const double mouthDepth = std::max(6.0, (hingeBottom - hingeTop) * 0.42);
        // Extra height in the jaw pictures for teeth that cross the mouth line. At size 400 this
        // is 12 units, enough for fangs 8.8 long.
        const double toothRoom = d.teeth ? std::max(3.0, size * 0.025) + 2.0 : 0.0;
        const double behind = d.hinge.x - overlap * 1.2;
        // The throat shows between the open jaws.
        {
            // Divides the throat's colour blend further down, so the lip has to lie ahead of the
            // hinge.
            const double reach = d.lip.x - d.hinge.x;
            const Form throat = blob({{d.hinge.x - overlap * 0.8, d.hinge.y},
                                      {d.hinge.x + reach * 0.55, d.lip.y - mouthDepth * 0.55},
                                      {d.lip.x - 1.0, d.lip.y},
                                      {d.hinge.x + reach * 0.55, d.lip.y + mouthDepth * 0.55}},
                                     6) &
                                grow(body, -1.0);
            Sketch s(throat.box);
            Material inside =
                material([=](double x,
                             double) { return mixColour(hexColour(0x2A0610), d.mouthColour, (x - d.hinge.x) / reach); },
                         mouthDepth * 0.4, 0.15);
            inside.ink = 0.0;
            s.lit(throat, inside);
            s.fill(oval(d.hinge.x + reach * 0.45, d.lip.y + mouthDepth * 0.25, reach * 0.3, mouthDepth * 0.18) & throat,
                   hexColour(0xC4506A), 0.8);
            // Order 11 puts the throat over the body but under both jaws at 12 and 13, so they
            // cover it until they swing apart.
            rig.attach(bodyBone, "mouth", s, 11);
        }
        RigBone* top = rig.pivot(bodyBone, "jaw_top", d.hinge.x, d.hinge.y);
        RigBone* bottom = rig.pivot(bodyBone, "jaw_bottom", d.hinge.x, d.hinge.y);
        const Form upperSide = leftOf(d.hinge.x, d.hinge.y, d.lip.x, d.lip.y);
        const Form lowerSide = leftOf(d.lip.x, d.lip.y, d.hinge.x, d.hinge.y);
        {
            Sketch s(bb.intersected(Box{behind, bb.y0, bb.x1, std::max(d.hinge.y, d.lip.y) + toothRoom}));
            // The jaw fades in from behind the hinge and is solid at it, while the body piece runs
            // a little past the hinge underneath, so the join stays filled.
            s.setClip(body & afterX(behind) & upperSide, rampX(behind, d.hinge.x));
            s.lit(body, look);
            decorate(s);
            if (d.eyeRadius > 0.0 && eyeOnJaw)
                s.eye(d.eye.x, d.eye.y, d.eyeRadius, d.iris, d.eyeLook);
            s.fill(stick(d.hinge.x + 2.0, d.hinge.y - 0.5, d.lip.x, d.lip.y - 0.5, std::max(0.7, size * 0.003)) & body,
                   scaleColour(d.mouthColour, 0.5), 0.7);
            if (d.teeth) {
                // The clip is changed after the skin is painted, because the teeth reach over the
                // mouth line and the jaw's own half would cut them off.
                s.setClip(afterX(d.hinge.x));
                paintTeeth(s, d.hinge, d.lip, size, true);
            }
            result.jawUpperArt = s;
            rig.attach(top, d.jawUpperPart, s, 13);
        }
        {
            Sketch s(bb.intersected(Box{behind, std::min(d.hinge.y, d.lip.y) - toothRoom, bb.x1, bb.y1}));
            s.setClip(body & afterX(behind) & lowerSide, rampX(behind, d.hinge.x));
            s.lit(body, look);
            decorate(s);
            if (d.teeth) {
                s.setClip(afterX(d.hinge.x));
                // The smaller size makes the lower teeth shorter and, on larger fish, closer
                // together: a mouth of 200 at size 400 gets 19 of them against 15 above.
                paintTeeth(s, d.hinge, d.lip, size * 0.8, false);
            }
            result.jawLowerArt = s;
            rig.attach(bottom, d.jawLowerPart, s, 12);
        }
        result.jawTop = top;
        result.jawBottom = bottom;
        addMouthTracks(rig, top, bottom, d.upperShare, d.gape);
        addJawBloodBones(rig, top, bottom, d.hinge, d.lip);
    }
    if (d.airBubble)
        rig.joint(bodyBone, "airbubble", d.blowhole.x, d.blowhole.y);

    // Swimming: the body rocks a little, the tail sweeps and the tail fin follows it.
    rig.wave(bodyBone, kIdle, 1.2, 0.5);
    // Idling uses a fraction of the swimming sweep: a swimTail of 20 gives 7 for the tail and 9
    // for its fin, against 20 and 24 when swimming.
    rig.wave(tailBone, kIdle, d.swimTail * 0.35, 0.0);
    rig.wave(finBone, kIdle, d.swimTail * 0.45, -0.15);
    rig.wave(bodyBone, kSwim, 2.5, 0.5);
    rig.wave(tailBone, kSwim, d.swimTail, 0.0);
    rig.wave(finBone, kSwim, d.swimTail * 1.2, -0.18);
    rig.bob(rig.root(), kIdle, 0.0, std::max(1.0, size * 0.008));
    return result;
}

} // namespace contentgen

namespace contentgen {

// Draws one form with its material, lets extra paint on top of it, and attaches the picture to the
// bone. An empty extra is skipped. The returned reference lets the caller animate the picture.
RigImage& litPart(Rig& rig, RigBone* bone, const std::string& part, const Form& form, const Material& look, int order,
                  const std::function<void(Sketch&)>& extra)
{
    // A part's details (hair over a head, a snorkel) may reach past its form: its picture holds them.
    Sketch s = sketchedWhole(form.box, [&](Sketch& sketch) {
        sketch.lit(form, look);
        if (extra)
            extra(sketch);
    });
    return rig.attach(bone, part, s, order);
}

// Adds a bone that pivots at a and a tapering limb from a to b, both under the same name. To chain
// limbs, pass the returned bone as parent and this b as the next a.
RigBone* limbPart(Rig& rig, RigBone* parent, const std::string& name, const Point& a, const Point& b, double ra,
                  double rb, const Material& look, int order)
{
    RigBone* bone = rig.pivot(parent, name, a.x, a.y);
    litPart(rig, bone, name, taper(a.x, a.y, ra, b.x, b.y, rb), look, order);
    return bone;
}

// Outline points for a tail fin that trails towards -x from the root. It starts a tenth of the
// length ahead of the root, so the pivot lies inside the shape. The upper lobe is the larger: with
// length 100 and spread 40 its tip is at (-100, -40) from the root, and the lower one at (-90,
// 14).
Points flukes(const Point& root, double length, double spread)
{
    const double x = root.x, y = root.y;
    return {{x + length * 0.1, y - spread * 0.12},
            {x - length * 0.5, y - spread * 0.45},
            {x - length, y - spread},
            {x - length * 0.82, y - spread * 0.2},
            {x - length * 0.9, y + spread * 0.35},
            {x - length * 0.45, y + spread * 0.25},
            {x + length * 0.1, y + spread * 0.12}};
}

} // namespace contentgen
