#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace contentgen {

// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB with an alpha.
Rgba hexColour(uint32_t rgb, float alpha = 1.0f);
Rgba mixColour(const Rgba& from, const Rgba& to, double t);
Rgba withAlpha(const Rgba& colour, double alpha);
Rgba scaleColour(const Rgba& colour, double factor);

// Signed distance (negative inside) from a pixel-space point to a shape, in pixels.
using Shape = std::function<double(double x, double y)>;
// The colour of a shape at a pixel-space point.
using Paint = std::function<Rgba(double x, double y)>;

Shape circle(double cx, double cy, double radius);
Shape roundRect(double x0, double y0, double x1, double y1, double radius);
Shape capsule(double ax, double ay, double bx, double by, double radius);
// A closed polygon given as x, y pairs.
Shape polygon(const std::vector<double>& points);
Shape unite(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
// Grows (positive) or shrinks (negative) a shape.
Shape inflate(const Shape& shape, double amount);
// A band of the given width centred on the shape's edge.
Shape outline(const Shape& shape, double width);
Shape translate(const Shape& shape, double dx, double dy);

Paint solid(const Rgba& colour);
// From `top` at y0 to `bottom` at y1, clamped beyond.
Paint verticalGradient(double y0, const Rgba& top, double y1, const Rgba& bottom);
// From `inner` at the centre to `outer` at the radius.
Paint radialGradient(double cx, double cy, double radius, const Rgba& inner, const Rgba& outer);

// A float RGBA picture with premultiplied alpha: every drawing of the generator happens here,
// anti-aliased from signed distances, and leaves as 8-bit straight-alpha pixels.
class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Paints the shape with one-pixel anti-aliased edges (pixel centres at +0.5).
    void fill(const Shape& shape, const Paint& paint, double opacity = 1.0);
    void fill(const Shape& shape, const Rgba& colour, double opacity = 1.0);
    // Draws the other picture over this one, its top-left corner at (x, y).
    void draw(const Canvas& other, int x, int y, double opacity = 1.0);
    // Replaces a rectangle of this picture with the other picture.
    void paste(const Canvas& other, int x, int y);
    Canvas crop(int x, int y, int width, int height) const;
    Canvas flippedX() const;
    Canvas flippedY() const;
    // Rotated a quarter turn clockwise (the width and height swap).
    Canvas rotatedClockwise() const;
    // Two box-blur passes of that radius; pixels beyond the edge count as transparent.
    void blur(int radius);
    // Multiplies every pixel's alpha (and premultiplied colour).
    void fade(double factor);
    // A shadow of this picture: its alpha in one colour, blurred.
    Canvas silhouette(const Rgba& colour, int blurRadius) const;

    // Straight-alpha pixel (used by tests of the drawing and by font outlines).
    Rgba pixel(int x, int y) const;
    void blendPixel(int x, int y, const Rgba& colour, double coverage);

    // Rows of R, G, B, A bytes, rounded to nearest.
    std::vector<uint8_t> toBytes() const;
    // The picture as PNG file bytes.
    std::string toPng() const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<float> m_pixels; // premultiplied r, g, b, a
};

} // namespace contentgen
