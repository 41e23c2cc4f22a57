/*
 * Builds shapes as pairs of a signed distance function and a box around it. Basic shapes compute
 * both from their numbers; curves are first sampled into points, which then become a polygon or a
 * chain of tapering capsules. The combining and moving functions wrap the distance functions they
 * are given and work out a matching box, so a change to one half of a pair needs the same change
 * in the other. Nothing is shared or modified: each call returns a new Form holding copies, and
 * nested calls add to the work done per sampled point.
 */
#include "tools/contentgen/Forms.h"

#include "tools/contentgen/DetMath.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

Box Box::united(const Box& other) const
{
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

// Boxes that lie apart give an inverted result, which empty() reports: 0..4 and 6..9 give x0 = 6
// and x1 = 4.
Box Box::intersected(const Box& other) const
{
    return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
}

namespace {

Box boxOf(const Points& points, double margin)
{
    // Starts inside out so that the first point replaces all four edges; a default Box would pull
    // the origin into every result. With no points it stays inverted and counts as empty.
    Box box{1e18, 1e18, -1e18, -1e18};
    for (const Point& p : points)
        box = box.united({p.x, p.y, p.x, p.y});
    return box.grown(margin);
}

} // namespace

Form disc(double cx, double cy, double radius)
{
    return {circle(cx, cy, radius), Box{cx - radius, cy - radius, cx + radius, cy + radius}.grown(1.0)};
}

Form oval(double cx, double cy, double rx, double ry)
{
    const Shape sdf = [=](double x, double y) {
        const double px = (x - cx) / rx;
        const double py = (y - cy) / ry;
        const double k0 = std::sqrt(px * px + py * py);
        const double qx = (x - cx) / (rx * rx);
        const double qy = (y - cy) / (ry * ry);
        const double k1 = std::sqrt(qx * qx + qy * qy);
        // Only the centre gets here, where the division below would be 0 / 0; the nearest edge is
        // the smaller radius away.
        if (k1 <= 0.0)
            return -std::min(rx, ry);
        // With rx = 4, a point 6 right of the centre has k0 = 1.5 and k1 = 0.375, giving 1.5 * 0.5
        // / 0.375 = 2, its true distance.
        return k0 * (k0 - 1.0) / k1;
    };
    return {sdf, Box{cx - rx, cy - ry, cx + rx, cy + ry}.grown(1.0)};
}

Form stick(double ax, double ay, double bx, double by, double radius)
{
    return {capsule(ax, ay, bx, by, radius), boxOf({{ax, ay}, {bx, by}}, radius + 1.0)};
}

namespace {

// Distance to a capsule of changing radius (the "uneven capsule" between two circles).
double taperDistance(double x, double y, double ax, double ay, double ra, double bx, double by, double rb)
{
    const double ex = bx - ax, ey = by - ay;
    const double lengthSquared = ex * ex + ey * ey;
    // Ends that coincide leave no direction to project on, so the larger of the two circles stands
    // for the whole.
    if (lengthSquared <= 1e-12) {
        const double dx = x - ax, dy = y - ay;
        return std::sqrt(dx * dx + dy * dy) - std::max(ra, rb);
    }
    const double px = x - ax, py = y - ay;
    const double t = clamp01((px * ex + py * ey) / lengthSquared);
    const double dx = px - ex * t, dy = py - ey * t;
    // The radius is taken at the nearest point of the axis: from 4 to 2, halfway along, it is 3.
    return std::sqrt(dx * dx + dy * dy) - (ra + (rb - ra) * t);
}

} // namespace

Form taper(double ax, double ay, double ra, double bx, double by, double rb)
{
    const Shape sdf = [=](double x, double y) { return taperDistance(x, y, ax, ay, ra, bx, by, rb); };
    return {sdf, boxOf({{ax, ay}, {bx, by}}, std::max(ra, rb) + 1.0)};
}

Form rect(double x0, double y0, double x1, double y1, double radius)
{
    return {roundRect(x0, y0, x1, y1, radius), Box{x0, y0, x1, y1}.grown(1.0)};
}

Form poly(const Points& points)
{
    std::vector<double> flat;
    flat.reserve(points.size() * 2);
    for (const Point& p : points) {
        flat.push_back(p.x);
        flat.push_back(p.y);
    }
    return {polygon(flat), boxOf(points, 1.0)};
}

Points smoothPoints(const Points& controls, int stepsPerSpan, bool closed)
{
    Points result;
    const int count = static_cast<int>(controls.size());
    if (count < 2 || stepsPerSpan < 1)
        return controls;
    auto at = [&](int i) {
        // Adding count before the second remainder keeps negative indices valid: with 5 points, -1
        // becomes 4.
        if (closed)
            return controls[static_cast<size_t>((i % count + count) % count)];
        // An open curve repeats its end points as the missing outer neighbours.
        return controls[static_cast<size_t>(std::clamp(i, 0, count - 1))];
    };
    const int spans = closed ? count : count - 1;
    for (int i = 0; i < spans; ++i) {
        const Point p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        for (int s = 0; s < stepsPerSpan; ++s) {
            // t starts at 0, where blend gives p1 exactly, and never reaches 1, so spans share no
            // duplicate point.
            const double t = static_cast<double>(s) / stepsPerSpan;
            const double t2 = t * t, t3 = t2 * t;
            auto blend = [&](double a, double b, double c, double d) {
                return 0.5 * (2.0 * b + (c - a) * t + (2.0 * a - 5.0 * b + 4.0 * c - d) * t2 +
                              (3.0 * b - a - 3.0 * c + d) * t3);
            };
            result.push_back({blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    // No span emits its own end, so an open curve needs its last control added: 4 controls at 5
    // steps give 3 * 5 + 1 = 16 points.
    if (!closed)
        result.push_back(controls.back());
    return result;
}

Form blob(const Points& controls, int stepsPerSpan)
{
    return poly(smoothPoints(controls, stepsPerSpan, true));
}

Form strand(const Points& controls, double r0, double r1, int stepsPerSpan)
{
    const Points points = smoothPoints(controls, stepsPerSpan, false);
    const size_t count = points.size();
    std::vector<double> radii(count);
    // The radius runs evenly by sample number, not by length, so widely spaced controls stretch
    // the change over a longer piece.
    for (size_t i = 0; i < count; ++i)
        radii[i] = r0 + (r1 - r0) * (count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0);
    const Shape sdf = [points, radii](double x, double y) {
        double best = 1e18;
        if (points.size() == 1)
            return std::sqrt((x - points[0].x) * (x - points[0].x) + (y - points[0].y) * (y - points[0].y)) - radii[0];
        for (size_t i = 0; i + 1 < points.size(); ++i)
            best = std::min(best, taperDistance(x, y, points[i].x, points[i].y, radii[i], points[i + 1].x,
                                                points[i + 1].y, radii[i + 1]));
        return best;
    };
    // The box is taken from the sampled points, since the curve can swing outside its controls.
    return {sdf, boxOf(points, std::max(r0, r1) + 1.0)};
}

Form profile(const std::vector<double>& stations, int stepsPerSpan)
{
    Points controls;
    // Stations are flat triples; an incomplete one at the end is dropped.
    const size_t count = stations.size() / 3;
    for (size_t i = 0; i < count; ++i)
        controls.push_back({stations[3 * i], stations[3 * i + 1]});
    // The unsigned index is tested before it is decremented, so the loop ends after station 0.
    // Tips are skipped only at the two ends: {0,5,5, 10,2,8, 20,5,5} gives three points forward
    // and just (10,8) back.
    for (size_t i = count; i-- > 0;) {
        // A station whose edges meet is a tip: one point, not two.
        if (std::fabs(stations[3 * i + 2] - stations[3 * i + 1]) < 1e-9 && (i == 0 || i + 1 == count))
            continue;
        controls.push_back({stations[3 * i], stations[3 * i + 2]});
    }
    return blob(controls, stepsPerSpan);
}

Form operator|(const Form& a, const Form& b)
{
    return {unite(a.sdf, b.sdf), a.box.united(b.box)};
}

Form operator&(const Form& a, const Form& b)
{
    return {intersect(a.sdf, b.sdf), a.box.intersected(b.box)};
}

Form operator-(const Form& a, const Form& b)
{
    // Cutting away can't enlarge a, so its box still holds.
    return {subtract(a.sdf, b.sdf), a.box};
}

Form melt(const Form& a, const Form& b, double radius)
{
    const Shape sa = a.sdf, sb = b.sdf;
    const Shape sdf = [=](double x, double y) {
        const double da = sa(x, y), db = sb(x, y);
        // Where the distances differ by radius or more, h is 0 or 1 and this is a plain union. The
        // radius must be above zero.
        const double h = clamp01(0.5 + 0.5 * (db - da) / radius);
        return db + (da - db) * h - radius * h * (1.0 - h);
    };
    // The blend reaches furthest where both distances are equal: h = 0.5 lowers them by radius /
    // 4, which the box must allow for.
    return {sdf, a.box.united(b.box).grown(radius * 0.25)};
}

Form grow(const Form& form, double amount)
{
    // A negative amount leaves the box alone, as it may be too large but not too small.
    return {inflate(form.sdf, amount), form.box.grown(std::max(0.0, amount))};
}

Form shifted(const Form& form, double dx, double dy)
{
    return {translate(form.sdf, dx, dy), {form.box.x0 + dx, form.box.y0 + dy, form.box.x1 + dx, form.box.y1 + dy}};
}

Points turnedPoints(const Points& points, double cx, double cy, double degrees)
{
    const double c = cosTurns(degrees / 360.0), s = sinTurns(degrees / 360.0);
    Points result;
    for (const Point& p : points)
        result.push_back({cx + (p.x - cx) * c - (p.y - cy) * s, cy + (p.x - cx) * s + (p.y - cy) * c});
    return result;
}

Form turned(const Form& form, double cx, double cy, double degrees)
{
    const double c = cosTurns(degrees / 360.0), s = sinTurns(degrees / 360.0);
    const Shape inner = form.sdf;
    // The point is turned back into the form's own frame.
    const Shape sdf = [=](double x, double y) {
        const double dx = x - cx, dy = y - cy;
        return inner(cx + dx * c + dy * s, cy - dx * s + dy * c);
    };
    const Box& b = form.box;
    // All four corners are needed to enclose the turned box. Boxes widen with each turn: a 10 by
    // 10 one at 45 degrees becomes about 14.1 wide, and turning it back gives 20, so one turn by
    // the summed angle fits tighter.
    const Points corners = turnedPoints({{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}}, cx, cy, degrees);
    return {sdf, boxOf(corners, 0.0)};
}

Form mirroredY(const Form& form, double axisY)
{
    const Shape inner = form.sdf;
    // Mirroring swaps the edges, so the old y1 gives the new y0: about axis 10, 2..6 becomes
    // 14..18.
    return {[=](double x, double y) { return inner(x, 2.0 * axisY - y); },
            {form.box.x0, 2.0 * axisY - form.box.y1, form.box.x1, 2.0 * axisY - form.box.y0}};
}

Form mirroredX(const Form& form, double axisX)
{
    const Shape inner = form.sdf;
    return {[=](double x, double y) { return inner(2.0 * axisX - x, y); },
            {2.0 * axisX - form.box.x1, form.box.y0, 2.0 * axisX - form.box.x0, form.box.y1}};
}

Form rim(const Form& form, double width)
{
    return {outline(form.sdf, width), form.box.grown(width)};
}

Form region(const Box& box)
{
    // Unlike rect, this adds no margin, so clipping with & cuts the other form's box exactly here.
    return {roundRect(box.x0, box.y0, box.x1, box.y1, 0.0), box};
}

} // namespace contentgen
