#pragma once

#include "tools/contentgen/MainAxis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// How a figure reads at a glance, from the pixels the game draws it with: its colour and its shape.
// Shared by the generator, which keeps out of a level whatever looks like what the level counts, and
// the content tests, which read the same from the levels as the game draws them.
namespace contentgen {

struct DrawnLook {
    static constexpr int kProfileSteps = 8;

    // The mean colour of its seen pixels, 0 to 255 a channel.
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    // How many times longer than broad it is along the way it spreads the most, and how much of that
    // box its seen pixels fill.
    double elongation = 1.0;
    double fill = 0.0;
    // How broad it is from one end of that way to the other, in steps of an eighth of its length,
    // each against its broadest.
    double profile[kProfileSteps] = {};
    // How many pixels it shows; 0 for a figure drawn nowhere.
    std::size_t pixels = 0;
};

// A pixel is seen from this alpha on.
constexpr unsigned kSeenAlpha = 128;
// How far apart two looks are, summed over colour, elongation, fill and profile, each against the
// difference at which that alone would tell two figures apart: the colours' weighted distance (about
// 765 from black to white), how many times as elongated one is as the other less one, the fills' and
// the profiles' mean difference. Under 1 a player takes one for the other at a glance: a red jar of
// fish food beside red pop cans; a great white shark is no silver fish, nor a manatee a brown bottle.
constexpr double kApartColour = 160.0;
constexpr double kApartElongation = 0.8;
constexpr double kApartFill = 0.4;
constexpr double kApartProfile = 0.32;

// The look of a figure drawn alone into 0xAARRGGBB pixels whose colours are multiplied by their alpha
// (as a render target cleared to nothing holds them), width x height, row by row.
inline DrawnLook drawnLookOf(const std::uint32_t* argb, int width, int height)
{
    DrawnLook look;
    std::vector<std::pair<double, double>> seen;
    double sums[3] = {0.0, 0.0, 0.0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = argb[static_cast<std::size_t>(y) * width + x];
            const unsigned alpha = pixel >> 24;
            if (alpha < kSeenAlpha)
                continue;
            seen.emplace_back(x, y);
            for (int c = 0; c < 3; ++c)
                sums[c] += std::min(255.0, ((pixel >> (16 - 8 * c)) & 0xFF) * 255.0 / alpha);
        }
    }
    look.pixels = seen.size();
    if (seen.empty())
        return look;
    const double count = static_cast<double>(seen.size());
    look.red = sums[0] / count;
    look.green = sums[1] / count;
    look.blue = sums[2] / count;
    const MainAxisSpread spread = spreadAlongMainAxis(seen);
    look.elongation = spread.along / spread.across;
    look.fill = count / (spread.along * spread.across);
    double nearest[DrawnLook::kProfileSteps];
    double farthest[DrawnLook::kProfileSteps];
    std::fill(std::begin(nearest), std::end(nearest), 1e18);
    std::fill(std::begin(farthest), std::end(farthest), -1e18);
    for (const auto& [x, y] : seen) {
        const double along = x * spread.axisX + y * spread.axisY - spread.lowest;
        const double across = y * spread.axisX - x * spread.axisY;
        const int step =
            std::max(0, std::min(DrawnLook::kProfileSteps - 1,
                                 static_cast<int>(along / spread.along * DrawnLook::kProfileSteps)));
        nearest[step] = std::min(nearest[step], across);
        farthest[step] = std::max(farthest[step], across);
    }
    double broadest = 0.0;
    for (int step = 0; step < DrawnLook::kProfileSteps; ++step) {
        look.profile[step] = farthest[step] >= nearest[step] ? farthest[step] - nearest[step] + 1.0 : 0.0;
        broadest = std::max(broadest, look.profile[step]);
    }
    for (double& breadth : look.profile)
        breadth /= broadest;
    return look;
}

// How far apart two colours look: the distance of their channels, red and blue weighted by how red
// they are, as the eye weighs them.
inline double colourDistance(const DrawnLook& a, const DrawnLook& b)
{
    const double redMean = 0.5 * (a.red + b.red);
    const double red = a.red - b.red;
    const double green = a.green - b.green;
    const double blue = a.blue - b.blue;
    return std::sqrt((2.0 + redMean / 256.0) * red * red + 4.0 * green * green +
                     (2.0 + (255.0 - redMean) / 256.0) * blue * blue);
}

// How far apart two looks are, 0 for one figure drawn twice; a figure reads the same either way round.
inline double lookDistance(const DrawnLook& a, const DrawnLook& b)
{
    const double elongations = std::max(a.elongation, b.elongation) / std::min(a.elongation, b.elongation);
    double sameWay = 0.0;
    double turned = 0.0;
    for (int step = 0; step < DrawnLook::kProfileSteps; ++step) {
        sameWay += std::fabs(a.profile[step] - b.profile[step]);
        turned += std::fabs(a.profile[step] - b.profile[DrawnLook::kProfileSteps - 1 - step]);
    }
    const double profile = std::min(sameWay, turned) / DrawnLook::kProfileSteps;
    return colourDistance(a, b) / kApartColour + (elongations - 1.0) / kApartElongation +
           std::fabs(a.fill - b.fill) / kApartFill + profile / kApartProfile;
}

// Whether a player takes one for the other at a glance: of about one colour and one shape.
inline bool looksAlike(const DrawnLook& a, const DrawnLook& b)
{
    return a.pixels > 0 && b.pixels > 0 && lookDistance(a, b) < 1.0;
}

} // namespace contentgen
