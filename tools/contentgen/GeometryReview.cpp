// Usage: geometryreview ASSETS_FOLDER OUTPUT.png [NAME,NAME,...] — draws catalogue kinds as the game
// measures them, with the shapes that "entityintersections.xml" gives them drawn over: the body in
// green, the mouth in red, the outline for helper arrows in yellow, the mouth entry and the stomach
// as white and blue dots. Without names it draws every kind the file lists.

#include "tools/contentgen/EntityGeometry.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each requested kind gets one square tile on a page 1760 pixels wide. The main loop measures a
// kind, samples its picture into the tile and then lays its shapes on top, so they stay visible.
// Picture, lines and dots all reach the page through Page::blend, which does the clipping, and the
// finished buffer is written as a PNG in one go at the end.
constexpr int kTile = 220;
constexpr int kColumns = 8;

struct Page {
    int width;
    int height;
    // Three bytes per pixel, row after row from the top without padding; blend and the PNG writer
    // both count on this layout.
    std::vector<unsigned char> rgb;

    Page(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 0)
    {
        for (size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = 24;
            rgb[i + 1] = 52;
            rgb[i + 2] = 78;
        }
    }
    // Drops points outside the page, so callers may pass any position. It clips to the page and
    // not to a tile, so a shape larger than its tile runs into the neighbouring one. Alpha has to
    // lie in 0 to 1 for the result to fit a byte.
    void blend(int x, int y, const unsigned char colour[3], double alpha)
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<unsigned char>(p[c] * (1.0 - alpha) + colour[c] * alpha);
    }
    void line(double x0, double y0, double x1, double y1, const unsigned char colour[3])
    {
        const int steps = std::max(1, static_cast<int>(std::hypot(x1 - x0, y1 - y0) * 2));
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            blend(x, y, colour, 1.0);
            blend(x + 1, y, colour, 0.5);
        }
    }
    void dot(double x, double y, const unsigned char colour[3])
    {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                blend(static_cast<int>(x) + dx, static_cast<int>(y) + dy, colour, 1.0);
    }
};

const unsigned char kGreen[3] = {80, 255, 80};
const unsigned char kRed[3] = {255, 60, 60};
const unsigned char kYellow[3] = {255, 230, 60};
const unsigned char kWhite[3] = {255, 255, 255};
const unsigned char kBlue[3] = {60, 140, 255};

void polygon(Page& page, const std::vector<contentgen::GeometryPoint>& points, double ox, double oy, double scale,
             const unsigned char colour[3])
{
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        // The modulo joins the last point back to the first, so lists need not repeat their start.
        const auto& b = points[(i + 1) % points.size()];
        page.line(ox + a.x * scale, oy + a.y * scale, ox + b.x * scale, oy + b.y * scale, colour);
    }
}

std::vector<contentgen::GeometryPoint> circle(const contentgen::GeometryPoint& centre, double radius)
{
    std::vector<contentgen::GeometryPoint> points;
    // 0.2618 is about a 24th of a full turn in radians, so the 24 points go round once and polygon
    // closes the ring.
    for (int i = 0; i < 24; ++i)
        points.push_back({centre.x + radius * std::cos(i * 0.2618), centre.y + radius * std::sin(i * 0.2618)});
    return points;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ASSETS_FOLDER OUTPUT.png [NAME,NAME,...]\n", argc > 0 ? argv[0] : "review");
        return 2;
    }
    std::string assets = argv[1];
    // An empty argument stays empty, since adding the slash would turn it into the root folder.
    if (!assets.empty() && assets.back() != '/')
        assets += '/';
    contentgen::EntityGeometryMeasurer measurer(assets);
    if (!measurer.open())
        return 1;
    std::vector<std::string> names;
    if (argc > 3) {
        std::stringstream list(argv[3]);
        for (std::string name; std::getline(list, name, ',');)
            names.push_back(name);
    } else {
        names = measurer.kindsToMeasure();
    }

    // Rounds up to whole rows: 9 names give (9 + 7) / 8 = 2. With no names the page still gets one
    // row, so the image is never empty.
    const int rows = (static_cast<int>(names.size()) + kColumns - 1) / kColumns;
    Page page(kColumns * kTile, std::max(1, rows) * kTile);
    for (size_t index = 0; index < names.size(); ++index) {
        contentgen::EntityGeometry kind;
        int width = 0;
        int height = 0;
        std::vector<unsigned> pixels;
        // A kind that fails is skipped but keeps its place, so its tile stays plain background and
        // the others don't shift.
        if (!measurer.measure(names[index], kind) || !measurer.drawKind(names[index], width, height, pixels))
            continue;
        const int tileX = static_cast<int>(index % kColumns) * kTile;
        const int tileY = static_cast<int>(index / kColumns) * kTile;
        // Leaves 12 pixels free on each side and never enlarges: a picture 392 pixels wide gets
        // 196 / 392 = 0.5, one of 100 stays at 1.
        const double fit = std::min(1.0, (kTile - 24.0) / std::max(width, height));
        const double ox = tileX + kTile * 0.5;
        const double oy = tileY + kTile * 0.5;
        // Nearest source pixel for every page pixel of the tile.
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) {
                // Maps back from page to picture, both measured from their centres. The floor
                // matters at the left and top edges: -0.5 becomes -1 and is rejected, where a
                // plain cast would give column 0.
                const int sx = static_cast<int>(std::floor((tileX + x - ox) / fit + width * 0.5));
                const int sy = static_cast<int>(std::floor((tileY + y - oy) / fit + height * 0.5));
                if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                    continue;
                const unsigned p = pixels[static_cast<size_t>(sy) * width + sx];
                const double alpha = (p >> 24) / 255.0;
                const unsigned char colour[3] = {static_cast<unsigned char>(p >> 16),
                                                 static_cast<unsigned char>(p >> 8), static_cast<unsigned char>(p)};
                // The render target holds premultiplied colour.
                unsigned char straight[3];
                // blend multiplies by alpha again, so it is divided out first: 64 at alpha 128 /
                // 255 becomes 127. The cap at 255 stops a colour above its alpha from overflowing
                // the byte, and fully clear pixels skip the division by zero.
                for (int c = 0; c < 3; ++c)
                    straight[c] = alpha > 0.0 ? static_cast<unsigned char>(std::min(255.0, colour[c] / alpha)) : 0;
                page.blend(tileX + x, tileY + y, straight, alpha);
            }
        }
        // Shape coordinates are fractions of the natural width, counted from the picture's centre:
        // x = 0.5 at a natural width of 300 and a fit of 0.5 lands 75 pixels right of the tile's
        // centre.
        const double scale = kind.naturalWidth * fit;
        polygon(page, kind.outline, ox, oy, scale, kYellow);
        // The body polygon is drawn only for kinds without rim circles; otherwise the circles,
        // which share one radius, stand for the body.
        if (kind.rimCentres.empty())
            polygon(page, kind.body, ox, oy, scale, kGreen);
        for (const auto& rim : kind.rimCentres)
            polygon(page, circle(rim, kind.rimRadius), ox, oy, scale, kGreen);
        if (kind.mouthRadius > 0.0)
            polygon(page, circle(kind.mouthCentre, kind.mouthRadius), ox, oy, scale, kRed);
        page.dot(ox + kind.mouthEntry.x * scale, oy + kind.mouthEntry.y * scale, kWhite);
        page.dot(ox + kind.stomach.x * scale, oy + kind.stomach.y * scale, kBlue);
    }
    measurer.close();
    if (!stbi_write_png(argv[2], page.width, page.height, 3, page.rgb.data(), page.width * 3)) {
        std::fprintf(stderr, "geometryreview: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("geometryreview: %zu kinds into %s\n", names.size(), argv[2]);
    return 0;
}
