/*
 * Draws pictures in memory from signed-distance shapes and turns them into 8-bit pixels or PNG
 * bytes. The shape functions return small closures that nest freely, and fill samples the
 * resulting closure at pixel centres, turns distance into edge coverage and hands the paint's
 * straight-alpha colour to blendPixel, which premultiplies it. From there on the pixel buffer
 * holds premultiplied floats, so the picture operations work on all four channels alike. Only
 * pixel and toBytes divide the alpha out again, and toPng encodes what toBytes returns.
 */
#include "tools/contentgen/Canvas.h"

#include "tools/contentgen/DetMath.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace contentgen {

Rgba hexColour(uint32_t rgb, float alpha)
{
    // Bits above the low 24 are ignored. For example 0xFF8000 gives red 1.0, green 128/255 = 0.502
    // and blue 0.
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

Rgba mixColour(const Rgba& from, const Rgba& to, double t)
{
    // The clamp makes both gradients hold their end colours beyond their range instead of running
    // past them.
    const float f = static_cast<float>(clamp01(t));
    return {from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f, from.b + (to.b - from.b) * f,
            from.a + (to.a - from.a) * f};
}

Rgba withAlpha(const Rgba& colour, double alpha) { return {colour.r, colour.g, colour.b, static_cast<float>(alpha)}; }

Rgba scaleColour(const Rgba& colour, double factor)
{
    // Only the upper end is capped: 0.6 scaled by 2 gives 1.0, not 1.2. A negative factor would
    // pass through as a negative channel. Alpha is left as it was.
    const float f = static_cast<float>(factor);
    return {std::min(1.0f, colour.r * f), std::min(1.0f, colour.g * f), std::min(1.0f, colour.b * f), colour.a};
}

Shape circle(double cx, double cy, double radius)
{
    // The closure captures by value, here and in the other shapes and paints, so a shape stays
    // usable after the arguments that built it are gone.
    return [=](double x, double y) {
        const double dx = x - cx;
        const double dy = y - cy;
        return std::sqrt(dx * dx + dy * dy) - radius;
    };
}

Shape roundRect(double x0, double y0, double x1, double y1, double radius)
{
    const double cx = (x0 + x1) * 0.5;
    const double cy = (y0 + y1) * 0.5;
    const double hx = (x1 - x0) * 0.5;
    const double hy = (y1 - y0) * 0.5;
    // A corner radius can't exceed half the shorter side: a 40 by 20 box asked for radius 15 gets
    // 10 and becomes a pill.
    const double r = std::min(radius, std::min(hx, hy));
    return [=](double x, double y) {
        // Measures from an inner box shrunk by r, then takes r off again, which rounds the
        // corners. Outside that inner box the square root counts; inside it the larger of qx and
        // qy does. At the centre of a 40 by 20 box with r = 5, qx = -15 and qy = -5, so the result
        // is 0 - 5 - 5 = -10, the depth to the nearest side.
        const double qx = std::fabs(x - cx) - hx + r;
        const double qy = std::fabs(y - cy) - hy + r;
        const double ox = std::max(qx, 0.0);
        const double oy = std::max(qy, 0.0);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
    };
}

Shape capsule(double ax, double ay, double bx, double by, double radius)
{
    return [=](double x, double y) {
        const double px = x - ax;
        const double py = y - ay;
        const double ex = bx - ax;
        const double ey = by - ay;
        const double lengthSquared = ex * ex + ey * ey;
        // Nearest point of the segment as a fraction from a to b, clamped so that the ends become
        // round caps. When both ends coincide, t stays 0 and the capsule is a plain circle, with
        // no division by zero.
        const double t = lengthSquared > 0.0 ? clamp01((px * ex + py * ey) / lengthSquared) : 0.0;
        const double dx = px - ex * t;
        const double dy = py - ey * t;
        return std::sqrt(dx * dx + dy * dy) - radius;
    };
}

Shape polygon(const std::vector<double>& points)
{
    // Copies the points, so the caller's vector may change or go away afterwards. A coordinate
    // left over without its pair is ignored by the halving below.
    return [points](double x, double y) {
        const size_t count = points.size() / 2;
        // With fewer than three corners the point counts as very far outside, so a fill paints
        // nothing.
        if (count < 3)
            return 1e9;
        double best = 1e18;
        bool inside = false;
        // j trails i by one corner and starts at the last, so the closing edge from last to first
        // is covered without repeating a point.
        for (size_t i = 0, j = count - 1; i < count; j = i++) {
            const double xi = points[2 * i], yi = points[2 * i + 1];
            const double xj = points[2 * j], yj = points[2 * j + 1];
            const double ex = xj - xi, ey = yj - yi;
            const double wx = x - xi, wy = y - yi;
            const double lengthSquared = ex * ex + ey * ey;
            const double t = lengthSquared > 0.0 ? clamp01((wx * ex + wy * ey) / lengthSquared) : 0.0;
            const double dx = wx - ex * t, dy = wy - ey * t;
            // Compares squared distances, so a single square root after the loop is enough.
            best = std::min(best, dx * dx + dy * dy);
            // Even-odd test: each edge crossed to the right of the point flips inside. Comparing
            // with > on both ends counts a shared corner once, and it rejects level edges, so yj -
            // yi is never zero in the division.
            if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi))
                inside = !inside;
        }
        const double distance = std::sqrt(best);
        return inside ? -distance : distance;
    };
}

Shape unite(const Shape& a, const Shape& b)
{
    return [=](double x, double y) { return std::min(a(x, y), b(x, y)); };
}

Shape intersect(const Shape& a, const Shape& b)
{
    return [=](double x, double y) { return std::max(a(x, y), b(x, y)); };
}

Shape subtract(const Shape& a, const Shape& b)
{
    // Negating b turns it inside out. A point 3 deep in a and 1 deep in b gives max(-3, 1) = 1, so
    // it lies outside the result.
    return [=](double x, double y) { return std::max(a(x, y), -b(x, y)); };
}

Shape inflate(const Shape& shape, double amount)
{
    // Moves the edge along the distance field, so sharp corners of a polygon come out rounded when
    // it grows.
    return [=](double x, double y) { return shape(x, y) - amount; };
}

Shape outline(const Shape& shape, double width)
{
    // For width 4 the value is -2 on the old edge and 0 two pixels to either side, so the band
    // straddles the edge.
    return [=](double x, double y) { return std::fabs(shape(x, y)) - width * 0.5; };
}

Shape translate(const Shape& shape, double dx, double dy)
{
    return [=](double x, double y) { return shape(x - dx, y - dy); };
}

Paint solid(const Rgba& colour)
{
    return [colour](double, double) { return colour; };
}

Paint verticalGradient(double y0, const Rgba& top, double y1, const Rgba& bottom)
{
    // y0 and y1 must differ, since their difference is the divisor. y1 may lie above y0; the
    // gradient then runs upwards.
    return [=](double, double y) { return mixColour(top, bottom, (y - y0) / (y1 - y0)); };
}

Paint radialGradient(double cx, double cy, double radius, const Rgba& inner, const Rgba& outer)
{
    return [=](double x, double y) {
        const double dx = x - cx;
        const double dy = y - cy;
        return mixColour(inner, outer, std::sqrt(dx * dx + dy * dy) / radius);
    };
}

// Negative sizes become 0. The buffer is sized from the members already clamped, so width and
// height must stay declared before m_pixels. The picture starts fully transparent.
Canvas::Canvas(int width, int height)
    : m_width(std::max(0, width))
    , m_height(std::max(0, height))
    , m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0.0f)
{
}

void Canvas::blendPixel(int x, int y, const Rgba& colour, double coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0.0)
        return;
    // Coverage is capped at 1 here, so an opacity above 1 can't push it further; the colour's own
    // alpha isn't capped.
    const float alpha = colour.a * static_cast<float>(std::min(1.0, coverage));
    float* p = &m_pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    const float keep = 1.0f - alpha;
    // Source-over blending: the straight colour is premultiplied by alpha while the stored pixel
    // already is. Red at alpha 0.5 over opaque white gives (1, 0.5, 0.5) with alpha 1.
    p[0] = colour.r * alpha + p[0] * keep;
    p[1] = colour.g * alpha + p[1] * keep;
    p[2] = colour.b * alpha + p[2] * keep;
    p[3] = alpha + p[3] * keep;
}

void Canvas::fill(const Shape& shape, const Paint& paint, double opacity)
{
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            // Distance 0 covers half the pixel, -0.5 or deeper all of it, 0.5 or more none. This
            // ramp relies on shapes measuring in true pixels; a stretched distance would soften or
            // harden the edge.
            const double coverage = clamp01(0.5 - shape(px, py));
            if (coverage > 0.0)
                blendPixel(x, y, paint(px, py), coverage * opacity);
        }
    }
}

void Canvas::fill(const Shape& shape, const Rgba& colour, double opacity) { fill(shape, solid(colour), opacity); }

void Canvas::draw(const Canvas& other, int x, int y, double opacity)
{
    const float o = static_cast<float>(opacity);
    for (int sy = 0; sy < other.m_height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= m_height)
            continue;
        for (int sx = 0; sx < other.m_width; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= m_width)
                continue;
            const float* s = &other.m_pixels[(static_cast<size_t>(sy) * other.m_width + sx) * 4];
            float* d = &m_pixels[(static_cast<size_t>(dy) * m_width + dx) * 4];
            // The source is premultiplied already, so opacity scales its colour and alpha
            // together, and it isn't multiplied by its alpha a second time.
            const float keep = 1.0f - s[3] * o;
            for (int c = 0; c < 4; ++c)
                d[c] = s[c] * o + d[c] * keep;
        }
    }
}

void Canvas::paste(const Canvas& other, int x, int y)
{
    for (int sy = 0; sy < other.m_height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= m_height)
            continue;
        for (int sx = 0; sx < other.m_width; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= m_width)
                continue;
            const float* s = &other.m_pixels[(static_cast<size_t>(sy) * other.m_width + sx) * 4];
            float* d = &m_pixels[(static_cast<size_t>(dy) * m_width + dx) * 4];
            // Copies without blending, so transparent source pixels erase what was there.
            std::copy(s, s + 4, d);
        }
    }
}

Canvas Canvas::crop(int x, int y, int width, int height) const
{
    Canvas result(width, height);
    // Parts of the rectangle beyond this picture stay transparent, so a crop can also add a
    // margin: crop(-2, -2, w + 4, h + 4) puts two empty pixels all round.
    result.paste(*this, -x, -y);
    return result;
}

Canvas Canvas::flippedX() const
{
    Canvas result(m_width, m_height);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            for (int c = 0; c < 4; ++c)
                result.m_pixels[(static_cast<size_t>(y) * m_width + x) * 4 + c] =
                    m_pixels[(static_cast<size_t>(y) * m_width + (m_width - 1 - x)) * 4 + c];
    return result;
}

Canvas Canvas::flippedY() const
{
    Canvas result(m_width, m_height);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            for (int c = 0; c < 4; ++c)
                result.m_pixels[(static_cast<size_t>(y) * m_width + x) * 4 + c] =
                    m_pixels[(static_cast<size_t>(m_height - 1 - y) * m_width + x) * 4 + c];
    return result;
}

Canvas Canvas::rotatedClockwise() const
{
    // Source (x, y) lands in column height - 1 - y of row x. In a picture 3 wide and 2 high, the
    // top-left pixel moves to column 1 of row 0, the new top right.
    Canvas result(m_height, m_width);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            for (int c = 0; c < 4; ++c)
                result.m_pixels[(static_cast<size_t>(x) * result.m_width + (m_height - 1 - y)) * 4 + c] =
                    m_pixels[(static_cast<size_t>(y) * m_width + x) * 4 + c];
    return result;
}

void Canvas::blur(int radius)
{
    if (radius <= 0 || m_width == 0 || m_height == 0)
        return;
    std::vector<float> scratch(m_pixels.size());
    // The divisor stays 2 * radius + 1 even where the window hangs over the edge, which is what
    // makes borders fade out. With radius 1 a lone pixel of 1.0 spreads to 1/3 along its row and
    // then 1/9 after the column step.
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    // Each pass blurs rows into scratch and then columns back into m_pixels; writing in place
    // would feed blurred values into later sums. Averaging premultiplied values keeps transparent
    // pixels from tinting their neighbours.
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                for (int c = 0; c < 4; ++c) {
                    float sum = 0.0f;
                    for (int k = -radius; k <= radius; ++k) {
                        const int sx = x + k;
                        if (sx >= 0 && sx < m_width)
                            sum += m_pixels[(static_cast<size_t>(y) * m_width + sx) * 4 + c];
                    }
                    scratch[(static_cast<size_t>(y) * m_width + x) * 4 + c] = sum * scale;
                }
            }
        }
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                for (int c = 0; c < 4; ++c) {
                    float sum = 0.0f;
                    for (int k = -radius; k <= radius; ++k) {
                        const int sy = y + k;
                        if (sy >= 0 && sy < m_height)
                            sum += scratch[(static_cast<size_t>(sy) * m_width + x) * 4 + c];
                    }
                    m_pixels[(static_cast<size_t>(y) * m_width + x) * 4 + c] = sum * scale;
                }
            }
        }
    }
}

void Canvas::fade(double factor)
{
    const float f = static_cast<float>(factor);
    for (float& value : m_pixels)
        value *= f;
}

Canvas Canvas::silhouette(const Rgba& colour, int blurRadius) const
{
    Canvas result(m_width, m_height);
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        const float alpha = m_pixels[i + 3] * colour.a;
        result.m_pixels[i] = colour.r * alpha;
        result.m_pixels[i + 1] = colour.g * alpha;
        result.m_pixels[i + 2] = colour.b * alpha;
        result.m_pixels[i + 3] = alpha;
    }
    // A radius of 0 or less leaves the flat, sharp silhouette.
    result.blur(blurRadius);
    return result;
}

Rgba Canvas::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {};
    const float* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    // Transparent pixels have no colour to recover, and dividing by their alpha would fail.
    if (p[3] <= 0.0f)
        return {};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

std::vector<uint8_t> Canvas::toBytes() const
{
    std::vector<uint8_t> bytes(static_cast<size_t>(m_width) * m_height * 4, 0);
    // Adding 0.5 before the floor rounds to nearest: 0.5 becomes floor(128.0) = 128.
    auto toByte = [](double v) { return static_cast<uint8_t>(std::floor(clamp01(v) * 255.0 + 0.5)); };
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        const double alpha = m_pixels[i + 3];
        const uint8_t a = toByte(alpha);
        // Alpha under about 0.002 rounds to 0; such pixels stay all zero, which also keeps a zero
        // alpha out of the divisions below.
        if (a == 0)
            continue;
        bytes[i] = toByte(m_pixels[i] / alpha);
        bytes[i + 1] = toByte(m_pixels[i + 1] / alpha);
        bytes[i + 2] = toByte(m_pixels[i + 2] / alpha);
        bytes[i + 3] = a;
    }
    return bytes;
}

namespace {

// Write callback for the PNG encoder; context is the string being built. It appends, so the data
// may arrive in several pieces.
void appendBytes(void* context, void* data, int size)
{
    if (size > 0)
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

} // namespace

std::string Canvas::toPng() const
{
    std::string file;
    // An empty picture gives an empty string instead of a PNG.
    if (m_width == 0 || m_height == 0)
        return file;
    const std::vector<uint8_t> bytes = toBytes();
    stbi_write_png_to_func(appendBytes, &file, m_width, m_height, 4, bytes.data(), m_width * 4);
    return file;
}

} // namespace contentgen
