/*
 * Paints antialiased shapes, given as signed distances that are negative inside, onto a canvas
 * whose first pixel sits at an origin in drawing coordinates. Paints are functions of position
 * that wrap one another, so a pattern asks its base paint for the colour at the same point.
 * Filling and lighting sample distance, clip and paint at pixel centres, and shadows and eyes are
 * built from them. For drawings that may outgrow their box, the picture is checked for paint at
 * its sides and redrawn on a larger area when needed.
 */
#include "tools/contentgen/Sketch.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Palette.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

Material material(const Rgba& colour, double bevel, double gloss)
{
    return material(solid(colour), bevel, gloss);
}

Material material(const Paint& colour, double bevel, double gloss)
{
    // The other fields keep their defaults; a caller may set them on the result, as eye does with
    // ink.
    Material look;
    look.colour = colour;
    look.bevel = bevel;
    look.gloss = gloss;
    return look;
}

Paint countershade(const Box& box, const Rgba& back, const Rgba& belly, double split, double soft)
{
    // At least one, so a flat box does not divide by zero. With split 0.5 and soft 0.2, a box 100
    // high blends from back to belly between 40 and 60 below its top.
    const double y0 = box.y0, height = std::max(1.0, box.height());
    return [=](double, double y) {
        const double t = (y - y0) / height;
        return mixColour(back, belly, smoothStep(split - soft * 0.5, split + soft * 0.5, t));
    };
}

Paint stripes(const Paint& base, const Rgba& band, double period, double width, double slant, double phase)
{
    return [=](double x, double y) {
        const double u = (x + slant * y) / period + phase;
        // Floor keeps the fraction within the cycle left of zero too: u = -0.3 gives 0.7.
        const double f = u - std::floor(u);
        // Soft edges a pixel or so wide, whatever the period.
        const double edge = std::min(0.5, 1.2 / period);
        // The width is a share of the period. With period 10 and width 0.4 the edge is 0.12, so
        // the band is full from 0.12 to 0.28 of the cycle and gone by 0.4.
        const double inside = smoothStep(0.0, edge, f) * (1.0 - smoothStep(width - edge, width, f));
        return mixColour(base(x, y), band, inside * band.a);
    };
}

Paint spots(const Paint& base, const Rgba& spot, double cell, double radius, uint32_t seed, double amount)
{
    return [=](double x, double y) {
        // Floor comes before the cast, which alone would round towards zero and merge cells -1 and
        // 0.
        const int cx = static_cast<int>(std::floor(x / cell));
        const int cy = static_cast<int>(std::floor(y / cell));
        double strongest = 0.0;
        // A spot can spill over its cell's border, so the neighbouring cells are tested as well.
        // The strongest spot wins, so overlapping ones do not add up.
        for (int j = cy - 1; j <= cy + 1; ++j) {
            for (int i = cx - 1; i <= cx + 1; ++i) {
                // Each cell holds at most one spot, and a cell whose hash is above the amount
                // holds none.
                if (hashUnit(i, j, seed ^ 0x5A5Au) > amount)
                    continue;
                // The centre keeps off the cell's borders: with cells of 20, i = 2 and a hash of
                // 0.5 it lies at 50.
                const double px = (i + 0.2 + 0.6 * hashUnit(i, j, seed)) * cell;
                const double py = (j + 0.2 + 0.6 * hashUnit(i, j, seed + 17u)) * cell;
                const double r = radius * (0.6 + 0.6 * hashUnit(i, j, seed + 31u));
                const double d = std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
                strongest = std::max(strongest, 1.0 - smoothStep(r - 1.0, r + 0.6, d));
            }
        }
        return mixColour(base(x, y), spot, strongest * spot.a);
    };
}

Paint mottle(const Paint& base, double scale, double amount, uint32_t seed)
{
    return [=](double x, double y) {
        // The second layer is 2.5 times finer, and the weights add up to one.
        const double n = tiledNoise(x / scale, y / scale, 64, seed) * 0.65 +
                         tiledNoise(x / (scale * 0.4), y / (scale * 0.4), 64, seed + 7u) * 0.35;
        // Noise of 0.5 leaves the colour alone; with amount 0.2, noise of 1 scales it by 1.2 and
        // noise of 0 by 0.8.
        return scaleColour(base(x, y), 1.0 + amount * (n - 0.5) * 2.0);
    };
}

Sketch::Sketch(const Box& area, double margin)
{
    // The origin is rounded down to whole units, so pixel edges fall on whole coordinates: an edge
    // at -10.3 with margin 2 starts at -13.
    const double x0 = std::floor(area.x0 - margin);
    const double y0 = std::floor(area.y0 - margin);
    // Even sizes: the game centres a picture on the integer half of its size.
    int width = static_cast<int>(std::ceil(area.x1 + margin) - x0);
    int height = static_cast<int>(std::ceil(area.y1 + margin) - y0);
    // The extra column goes on the right and the extra row at the bottom, so the origin holds: 25
    // becomes 26.
    width += width & 1;
    height += height & 1;
    m_originX = x0;
    m_originY = y0;
    m_canvas = Canvas(width, height);
}

namespace {

struct PixelSpan {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x1, y1 one past the end
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Pixels of the canvas that the box may touch. The extra ring catches soft edges, as coverage
// reaches half a pixel beyond a shape.
PixelSpan spanOf(const Box& box, double originX, double originY, int width, int height, int extra)
{
    PixelSpan span;
    span.x0 = std::max(0, static_cast<int>(std::floor(box.x0 - originX)) - extra);
    span.y0 = std::max(0, static_cast<int>(std::floor(box.y0 - originY)) - extra);
    span.x1 = std::min(width, static_cast<int>(std::ceil(box.x1 - originX)) + extra);
    span.y1 = std::min(height, static_cast<int>(std::ceil(box.y1 - originY)) + extra);
    return span;
}

} // namespace

void Sketch::setClip(const Form& clip, const std::function<double(double, double)>& mask)
{
    // One clip holds at a time, and a new one replaces the last. Without a mask the form alone
    // decides.
    m_clipped = true;
    m_clip = clip;
    m_mask = mask;
}

void Sketch::clearClip()
{
    // The form stays stored but is not consulted while this flag is off.
    m_clipped = false;
    m_mask = nullptr;
}

double Sketch::clipCoverage(double x, double y) const
{
    if (!m_clipped)
        return 1.0;
    // Distance becomes coverage over one pixel: half a pixel outside gives 0, the edge 0.5 and
    // half a pixel inside 1.
    double coverage = clamp01(0.5 - m_clip.sdf(x, y));
    if (coverage > 0.0 && m_mask)
        coverage *= clamp01(m_mask(x, y));
    return coverage;
}

void Sketch::fill(const Form& form, const Paint& paint, double opacity)
{
    const PixelSpan span = spanOf(form.box, m_originX, m_originY, m_canvas.width(), m_canvas.height(), 1);
    for (int y = span.y0; y < span.y1; ++y) {
        for (int x = span.x0; x < span.x1; ++x) {
            const double px = m_originX + x + 0.5;
            const double py = m_originY + y + 0.5;
            const double coverage = clamp01(0.5 - form.sdf(px, py)) * clipCoverage(px, py);
            if (coverage > 0.0)
                m_canvas.blendPixel(x, y, paint(px, py), coverage * opacity);
        }
    }
}

void Sketch::fill(const Form& form, const Rgba& colour, double opacity)
{
    fill(form, solid(colour), opacity);
}

void Sketch::lit(const Form& form, const Material& look, double opacity)
{
    // The distances are sampled once on a grid one pixel wider than the span, so the slope of
    // the surface comes from neighbours without evaluating the shape again.
    const PixelSpan span = spanOf(form.box, m_originX, m_originY, m_canvas.width(), m_canvas.height(), 1);
    // A box off the canvas can give a negative width, which would turn into a huge grid size
    // below.
    if (span.empty())
        return;
    const int gw = span.x1 - span.x0 + 2;
    const int gh = span.y1 - span.y0 + 2;
    std::vector<double> grid(static_cast<size_t>(gw) * static_cast<size_t>(gh));
    for (int j = 0; j < gh; ++j)
        for (int i = 0; i < gw; ++i)
            grid[static_cast<size_t>(j) * gw + i] =
                form.sdf(m_originX + span.x0 - 1 + i + 0.5, m_originY + span.y0 - 1 + j + 0.5);
    auto at = [&](int i, int j) { return grid[static_cast<size_t>(j) * gw + i]; };

    // Light from above left and in front.
    const double lx = -0.42, ly = -0.72, lz = 0.55;
    // The half vector between the light and a viewer straight in front, used for the highlight.
    const double hx0 = lx, hy0 = ly, hz0 = lz + 1.0;
    const double hLength = std::sqrt(hx0 * hx0 + hy0 * hy0 + hz0 * hz0);
    const double hx = hx0 / hLength, hy = hy0 / hLength, hz = hz0 / hLength;
    // What a level surface receives; measuring against it gives such a surface brightness 1, its
    // paint's own colour.
    const double flatDiffuse = lz;

    for (int y = span.y0; y < span.y1; ++y) {
        for (int x = span.x0; x < span.x1; ++x) {
            // Shifted by one past the grid's border, so the neighbours read below always exist.
            const int i = x - span.x0 + 1, j = y - span.y0 + 1;
            const double d = at(i, j);
            const double px = m_originX + x + 0.5;
            const double py = m_originY + y + 0.5;
            const double coverage = clamp01(0.5 - d) * clipCoverage(px, py);
            if (coverage <= 0.0)
                continue;
            double gx = (at(i + 1, j) - at(i - 1, j)) * 0.5;
            double gy = (at(i, j + 1) - at(i, j - 1)) * 0.5;
            const double gLength = std::sqrt(gx * gx + gy * gy);
            // Along a shape's middle line opposite slopes can cancel out. There is no direction to
            // lean in then, so the surface is left level.
            if (gLength > 1e-9) {
                gx /= gLength;
                gy /= gLength;
            } else {
                gx = gy = 0.0;
            }
            const double depth = -d;
            const double t = clamp01(depth / std::max(0.5, look.bevel));
            // The surface leans outwards at the rim and levels off at the bevel's depth: with
            // relief 1 the tilt is 2 at the edge, 0.5 halfway and 0 from there on inwards.
            const double tilt = look.relief * 2.0 * (1.0 - t) * (1.0 - t);
            double nx = gx * tilt, ny = gy * tilt, nz = 1.0;
            const double nLength = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= nLength;
            ny /= nLength;
            nz /= nLength;
            const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
            const double brightness = 1.0 + 0.95 * (diffuse - flatDiffuse);

            const Rgba base = look.colour(px, py);
            Rgba colour = scaleColour(base, std::max(0.0, brightness));
            // Shaded parts shift in hue as well as darkening: brightness 0.6 mixes in 0.18 of the
            // deep colour.
            if (brightness < 1.0)
                colour = mixColour(colour, withAlpha(palette::kDeep, base.a), (1.0 - brightness) * 0.45);
            const double s = std::max(0.0, nx * hx + ny * hy + nz * hz);
            const double s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
            // The 24th power keeps the highlight small. A level surface with gloss 1 still gets
            // about 0.08, and the cap of 0.85 lets some body colour through.
            const double shine = look.gloss * s16 * s8 * 1.6;
            if (shine > 0.0)
                colour = mixColour(colour, withAlpha(palette::kWhite, base.a), std::min(0.85, shine));
            // A positive gy means the distance grows downwards, so only undersides catch this
            // light. It fades with the cube of the depth, to an eighth halfway into the bevel.
            const double bounce = look.bounce * std::max(0.0, gy) * (1.0 - t) * (1.0 - t) * (1.0 - t);
            if (bounce > 0.0)
                colour = mixColour(colour, withAlpha(palette::kAqua, base.a), bounce);
            if (look.ink > 0.0) {
                // With ink 1 the outline is full to a depth of 0.4 and gone at 1.6. It is mixed in
                // last, so it covers the highlight at the rim.
                const double inkAmount = 1.0 - smoothStep(look.ink * 0.4, look.ink + 0.6, depth);
                const Rgba inkColour = mixColour(scaleColour(base, 0.32), withAlpha(palette::kAbyss, base.a), 0.45);
                colour = mixColour(colour, inkColour, inkAmount * 0.9);
            }
            colour.a = base.a;
            m_canvas.blendPixel(x, y, colour, coverage * opacity);
        }
    }
}

void Sketch::shadow(const Form& form, const Rgba& colour, double opacity, int blurRadius)
{
    // A separate layer keeps the blur off what is already painted, and sharing size and origin
    // lets it be laid back at 0, 0. The clip acts on the fill, before the blur, so the softened
    // edge can spread past it.
    Sketch layer;
    layer.m_canvas = Canvas(m_canvas.width(), m_canvas.height());
    layer.m_originX = m_originX;
    layer.m_originY = m_originY;
    layer.m_clipped = m_clipped;
    layer.m_clip = m_clip;
    layer.m_mask = m_mask;
    layer.fill(form, colour);
    layer.m_canvas.blur(blurRadius);
    m_canvas.draw(layer.m_canvas, 0, 0, opacity);
}

void Sketch::eye(double cx, double cy, double radius, const Rgba& iris, double look)
{
    const Form ball = disc(cx, cy, radius);
    Material white = material(palette::kPearl, radius * 0.7, 0.2);
    white.ink = std::max(0.8, radius * 0.16);
    lit(ball, white);
    // The look runs from -1 to 1 across the ball. At radius 10 and look 0.5 the iris is centred 5
    // to the right and would reach 11.2, so it and the pupil are cut to the ball.
    const double ix = cx + radius * look;
    fill(disc(ix, cy, radius * 0.62) & ball, iris);
    fill(disc(ix, cy, radius * 0.36) & ball, hexColour(0x0A0F1A));
    // The glint sits up and to the left, in keeping with the light used for shading.
    fill(disc(ix - radius * 0.22, cy - radius * 0.26, std::max(0.7, radius * 0.17)), palette::kWhite, 0.95);
}

Rgba Sketch::colourAt(double x, double y) const
{
    return m_canvas.pixel(static_cast<int>(std::floor(x - m_originX)), static_cast<int>(std::floor(y - m_originY)));
}

Box Sketch::drawnBox() const
{
    int left = m_canvas.width();
    int top = m_canvas.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < m_canvas.height(); ++y) {
        for (int x = 0; x < m_canvas.width(); ++x) {
            // Stored as bytes, rounded to nearest.
            if (m_canvas.pixel(x, y).a * 255.0f < 0.5f)
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    // Nothing visible was found, so right still has its starting value.
    if (right < 0)
        return {};
    // The far sides are one past the last pixel: columns 3 to 5 span 3 to 6 from the origin.
    return {m_originX + left, m_originY + top, m_originX + right + 1, m_originY + bottom + 1};
}

bool reachesSide(const Sketch& s, bool footInBox)
{
    // Paint in an outermost row or column is taken as a sign that more may have been cut off. An
    // empty sketch reaches nothing, and with the foot in the box the bottom side does not count.
    const Box drawn = s.drawnBox();
    if (drawn.empty())
        return false;
    const bool reachesBottom = drawn.y1 >= s.originY() + s.canvas().height();
    return drawn.x0 <= s.originX() || drawn.y0 <= s.originY() || drawn.x1 >= s.originX() + s.canvas().width() ||
           (reachesBottom && !footInBox);
}

Box areaHolding(const Box& box, const std::function<void(Sketch&)>& draw, bool footInBox)
{
    // Tried with room round the box, more while it still reaches the room's side.
    constexpr double kMostRoom = 512.0;
    // Room doubles from 16 to 512, so there are at most six trials. Each runs draw on a blank
    // sketch, so draw must paint the same thing every time.
    for (double room = 16.0;; room *= 2.0) {
        Sketch trial(box, Sketch::kMargin + room);
        draw(trial);
        if (!reachesSide(trial, footInBox) || room >= kMostRoom) {
            // Joined with the box, so the area never gets smaller than what was asked for.
            Box area = box.united(trial.drawnBox());
            if (footInBox)
                area.y1 = box.y1;
            return area;
        }
    }
}

Sketch sketchedWhole(const Box& box, const std::function<void(Sketch&)>& draw, bool footInBox)
{
    // The plain box comes first, so a drawing that fits is drawn once and keeps its size.
    Sketch s(box);
    draw(s);
    if (reachesSide(s, footInBox)) {
        s = Sketch(areaHolding(box, draw, footInBox));
        draw(s);
    }
    return s;
}

} // namespace contentgen
