#include "tools/contentgen/WaterArt.h"

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Forms.h"
#include "tools/contentgen/Palette.h"

#include <cmath>
#include <string>

namespace contentgen {

namespace {

// The water colours of each climate as the water drawing paints them, so the tiles and strips
// sit on the same palette as the gradients around them.
struct Climate {
    const char* suffix;
    Rgba shallow;
    Rgba middle;
    Rgba deep;
    Rgba horizon;
    uint32_t seed;
};

const Climate kClimates[] = {
    {"trop", hexColour(0x6ABDD5), hexColour(0x0070BA), hexColour(0x043465), hexColour(0xB5D5E8), 811},
    {"temp", hexColour(0x6D86C9), hexColour(0x35579A), hexColour(0x052B5F), hexColour(0xDDE2E6), 823},
    {"arct", hexColour(0x75C1F1), hexColour(0x068BDF), hexColour(0x0440B8), hexColour(0xA4C1D1), 829},
};

Shape everywhere()
{
    return [](double, double) { return -1.0e6; };
}

Canvas painted(int width, int height, const Paint& paint)
{
    Canvas canvas(width, height);
    canvas.fill(everywhere(), paint);
    return canvas;
}

// Distance from the picture's centre in units of its half size (1 at the middle of an edge).
double radius(double x, double y, int size)
{
    const double half = size * 0.5;
    const double dx = (x - half) / half, dy = (y - half) / half;
    return std::sqrt(dx * dx + dy * dy);
}

// A soft round glow: full in the middle, gone at the edge, with no visible rim.
Canvas glow(int size, const Rgba& colour, double core)
{
    return painted(size, size, [size, colour, core](double x, double y) {
        const double fall = 1.0 - smoothStep(core, 1.0, radius(x, y, size));
        return withAlpha(colour, fall * fall);
    });
}

// The victory burst tints this glow with the creature's colour and draws it over any water, so
// its white heart wears a thin grey rim that keeps it readable on pale water.
Canvas rimmedGlow(int size)
{
    return painted(size, size, [size](double x, double y) {
        const double r = radius(x, y, size);
        const double fall = 1.0 - smoothStep(0.55, 1.0, r);
        return withAlpha(mixColour(palette::kWhite, hexColour(0x000000), 0.6 * smoothStep(0.6, 0.95, r)), fall);
    });
}

Canvas sparkle(int size)
{
    return painted(size, size, [size](double x, double y) {
        const double half = size * 0.5;
        const double dx = (x - half) / half, dy = (y - half) / half;
        const double r = std::sqrt(dx * dx + dy * dy);
        const double streakX = detExp(-dy * dy * 90.0) * (1.0 - smoothStep(0.2, 1.0, dx < 0 ? -dx : dx));
        const double streakY = detExp(-dx * dx * 90.0) * (1.0 - smoothStep(0.2, 1.0, dy < 0 ? -dy : dy));
        const double core = 1.0 - smoothStep(0.0, 0.45, r);
        const double a = clamp01(core * core + 0.8 * (streakX > streakY ? streakX : streakY));
        return withAlpha(palette::kWhite, a);
    });
}

// A drop with a firm, anti-aliased edge and a slightly fuller middle.
Canvas drop(int size)
{
    return painted(size, size, [size](double x, double y) {
        const double r = radius(x, y, size);
        const double edge = 1.0 - smoothStep(0.72, 0.95, r);
        return withAlpha(palette::kWhite, edge * (0.8 + 0.2 * (1.0 - r)));
    });
}

// A foam flake of about `size` pixels: a few melted blobs, softened.
Canvas foamFlake(int size, uint32_t seed)
{
    const int side = size + 6;
    Canvas canvas(side, side);
    Lcg random(seed);
    const double c = side * 0.5;
    for (int i = 0; i < 4; ++i) {
        const double r = size * random.range(0.18, 0.3);
        const double x = c + random.range(-0.22, 0.22) * size, y = c + random.range(-0.22, 0.22) * size;
        canvas.fill(circle(x, y, r), withAlpha(palette::kWhite, 0.85));
    }
    canvas.blur(1);
    return canvas;
}

// The bubble seen in water: a clear middle, a bright rim and a highlight at the upper left.
double bubbleAlpha(double x, double y, int size, double rim)
{
    const double r = radius(x, y, size);
    const double ring = detExp(-(r - rim) * (r - rim) * 160.0);
    const double inside = r < rim ? 0.18 + 0.12 * r : 0.0;
    const double outside = 1.0 - smoothStep(rim, rim + 0.12, r);
    const double half = size * 0.5;
    const double hx = (x - half) / half + 0.38, hy = (y - half) / half + 0.38;
    const double highlight = detExp(-(hx * hx + hy * hy) * 45.0);
    return clamp01((inside + ring) * outside + 0.9 * highlight * (r < rim ? 1.0 : 0.0));
}

Canvas bubble(int size)
{
    return painted(size, size, [size](double x, double y) {
        return withAlpha(palette::kWhite, bubbleAlpha(x, y, size, 0.8));
    });
}

// The skin tearing: the rim breaks into arcs and spreads a little.
Canvas bubbleBurstRing(int size)
{
    return painted(size, size, [size](double x, double y) {
        const double half = size * 0.5;
        const double dx = (x - half) / half, dy = (y - half) / half;
        const double r = std::sqrt(dx * dx + dy * dy);
        const double turns = detAtan2(dy, dx) / (2.0 * kPi);
        const double gaps = smoothStep(-0.2, 0.35, sinTurns(turns * 7.0 + 0.1));
        const double ring = detExp(-(r - 0.8) * (r - 0.8) * 220.0) * (1.0 - smoothStep(0.9, 1.0, r));
        return withAlpha(palette::kWhite, clamp01(ring * gaps * 0.95));
    });
}

// What is left: a ring of droplets flying apart.
Canvas bubbleBurstSpray(int size)
{
    Canvas canvas(size, size);
    const double half = size * 0.5;
    for (int i = 0; i < 9; ++i) {
        const double turns = (i + 0.3 * ((i * 5) % 3)) / 9.0;
        const double d = half * (0.72 + 0.16 * ((i * 7) % 4) / 3.0);
        const double r = 1.2 + 0.5 * ((i * 3) % 3);
        canvas.fill(circle(half + cosTurns(turns) * d, half + sinTurns(turns) * d, r), palette::kWhite, 0.9);
    }
    return canvas;
}

// A drop of blood thrown through the air: round at the front, drawn out into a short tail.
Canvas airDrop(int size)
{
    Canvas canvas(size, size);
    const double half = size * 0.5;
    const Form body = taper(half, half + size * 0.18, size * 0.26, half, half - size * 0.34, size * 0.06);
    canvas.fill(body.sdf, palette::kWhite);
    return canvas;
}

// A beam of light: soft across, brightest at its top and fading out along its length.
Canvas lightRay(int width, int height)
{
    return painted(width, height, [width, height](double x, double y) {
        const double u = (x - width * 0.5) / (width * 0.5);
        const double across = detExp(-u * u * 3.2) * (1.0 - smoothStep(0.8, 1.0, u < 0 ? -u : u));
        const double t = y / height;
        const double along = smoothStep(0.0, 0.06, t) * (1.0 - t) * (1.0 - t);
        return withAlpha(palette::kWhite, across * along);
    });
}

// Noise that repeats every `width` pixels across (and every `height` down when periodic).
double ripple(double x, double y, int cellWidth, int cellHeight, int periodX, uint32_t seed)
{
    return tiledNoise(x / cellWidth, y / cellHeight, periodX, seed);
}

// Distant waves, seen at a grazing angle: rows of light crests over the climate's water, the far
// edge melting into the horizon above it.
Canvas waveStrip(const Climate& climate, int width, int height, int rows, bool far, uint32_t seed)
{
    return painted(width, height, [=](double x, double y) {
        const double v = y / height;
        // Crests bend with a wave that repeats an exact number of times across the strip.
        const double bend = 0.18 * sinTurns(x * 3.0 / width) + 0.12 * sinTurns(x * 7.0 / width + 0.3);
        double phase = v * rows + bend;
        phase -= std::floor(phase);
        const double speckle = ripple(x, y, 8, 4, width / 8, seed);
        // Crests catch the light in broken glints, not in unbroken lines.
        const double glints = smoothStep(0.35, 0.75, ripple(x, y, 16, 8, width / 16, seed + 1));
        const double crest = detExp(-(phase - 0.3) * (phase - 0.3) * 60.0) * (0.25 + 0.75 * glints);
        Rgba water = mixColour(climate.shallow, climate.middle, 0.25 + 0.35 * v + 0.15 * speckle);
        if (far)
            water = mixColour(water, climate.horizon, 0.45 * (1.0 - v));
        water = mixColour(water, palette::kWhite, 0.45 * crest * (0.6 + 0.4 * speckle));
        return withAlpha(water, smoothStep(0.0, 0.35, v));
    });
}

// The foam line along the surface: a soft band of broken white, seamless across.
Canvas foamLine(int width, int height)
{
    return painted(width, height, [width, height](double x, double y) {
        const double v = (y - height * 0.5) / (height * 0.5);
        const double band = 1.0 - smoothStep(0.35, 1.0, v < 0 ? -v : v);
        const double broken = 0.45 + 0.55 * tiledNoise(x / 8.0, y / 4.0, width / 8, 857);
        return withAlpha(palette::kWhite, clamp01(band * broken));
    });
}

// The surface tile: the climate's water with bands of light rippling through it. Every noise
// period divides the tile's size, so it repeats without a seam across and down.
Canvas surfaceTile(const Climate& climate, int size)
{
    return painted(size, size, [&climate, size](double x, double y) {
        const double broad = tiledNoise(x / 32.0, y / 32.0, size / 32, climate.seed);
        const double fine = tiledNoise(x / 16.0, y / 16.0, size / 16, climate.seed + 1);
        // Caustic lines where two noises cross the same level.
        const double difference = broad - fine;
        const double caustic = detExp(-difference * difference * 90.0);
        Rgba water = mixColour(climate.shallow, climate.middle, 0.2 + 0.5 * broad);
        water = mixColour(water, palette::kWhite, 0.3 * caustic);
        return water;
    });
}

} // namespace

void drawParticleCells(std::vector<SheetCell>& cells)
{
    cells.push_back({"particle1", glow(32, palette::kWhite, 0.1)});
    cells.push_back({"particle2", sparkle(32)});
    cells.push_back({"particle3", drop(32)});
    cells.push_back({"particle5", glow(64, palette::kWhite, 0.0)});
    cells.push_back({"particle5black", rimmedGlow(64)});
    for (int size = 6; size <= 10; ++size)
        cells.push_back({"foammid" + std::to_string(size), foamFlake(size * 2, 900u + static_cast<uint32_t>(size))});
    cells.push_back({"particleairbubble", bubble(32)});
    cells.push_back({"particleairbubbleburst1", bubbleBurstRing(32)});
    cells.push_back({"particleairbubbleburst2", bubbleBurstSpray(32)});
    cells.push_back({"airblood4", airDrop(24)});
    cells.push_back({"lightray2", lightRay(32, 128)});
}

void drawWaterCells(std::vector<SheetCell>& cells)
{
    for (const Climate& climate : kClimates) {
        cells.push_back({std::string("watersurfacefarback") + climate.suffix,
                         waveStrip(climate, 256, 16, 5, true, climate.seed + 10), true});
        cells.push_back({std::string("watersurfaceback") + climate.suffix,
                         waveStrip(climate, 256, 32, 4, false, climate.seed + 20), true});
    }
    cells.push_back({"waterfoam", foamLine(128, 16), true});
}

bool writeWaterPictures(Output& output)
{
    for (const Climate& climate : kClimates) {
        const std::string file = std::string(Output::kGraphics) + "tilewater" + climate.suffix + ".png";
        if (!output.writeFile(file, surfaceTile(climate, 128).toPng()))
            return false;
    }
    Canvas white(16, 16);
    white.fill(everywhere(), palette::kWhite);
    return output.writeFile(std::string(Output::kGraphics) + "white.png", white.toPng());
}

} // namespace contentgen
