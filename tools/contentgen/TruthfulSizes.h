#pragma once

#include <algorithm>

// How sizes read in the first levels of the list, where a player learns them. The game's rules
// compare areas and a player compares the lengths it sees, so a kind drawn longer or shorter for its
// area than the player's creature lies as the player's growth passes its size. The generator places
// kinds at areas where the two agree all through the player's growth in a sub-level, and the content
// tests hold the levels to the same figures.
namespace contentgen {

// A meal may be drawn up to this many times the length of the player that can eat it.
constexpr double kLongestMealLength = 1.2;
// The hunter a first level's tip warns of, as a player first has it on screen: at least this many
// times the player's length and area.
constexpr double kLessonHunterLength = 1.3;
constexpr double kLessonHunterArea = 1.5;
// How far apart the lengths are kept from where they would tell the player a wrong size: the game
// draws a figure a little differently in play from its measurement at its natural size.
constexpr double kLengthMargin = 0.06;

// How long a figure is drawn per square root of its area over its poses: the least and the most.
struct LengthSpan {
    double shortest = 0.0;
    double longest = 0.0;

    bool known() const { return shortest > 0.0 && longest > 0.0; }
};

// Whether a kind's size reads true as a growing player's area passes its own, in any pose of either:
// as long as it can hurt a smaller player it is drawn no shorter than the player, and once the player
// can eat it no more than a meal may be.
inline bool isPassedTruthfully(const LengthSpan& kind, const LengthSpan& player, bool edible, bool hurtsSmaller)
{
    const bool mealReadsTrue = !edible || kind.longest <= kLongestMealLength * player.shortest * (1.0 - kLengthMargin);
    const bool hunterReadsTrue = !hurtsSmaller || kind.shortest >= player.longest * (1.0 + kLengthMargin);
    return mealReadsTrue && hunterReadsTrue;
}

// The least area at which a kind stays larger than a player that grows to `largest`, and, where it can
// hurt that player, drawn no shorter than it in any pose of either the whole way.
inline double areaAheadOf(const LengthSpan& kind, const LengthSpan& player, double largest, bool hurts)
{
    double times = (1.0 + kLengthMargin) * (1.0 + kLengthMargin);
    if (hurts && kind.known() && player.known()) {
        const double longer = player.longest / kind.shortest;
        times *= std::max(1.0, longer * longer);
    }
    return largest * times;
}

// The least area at which the hunter a first level's tip warns of is plainly bigger than a player of
// area `met`, in any pose of either.
inline double lessonHunterArea(const LengthSpan& kind, const LengthSpan& player, double met)
{
    double times = kLessonHunterArea;
    if (kind.known() && player.known()) {
        const double longer = kLessonHunterLength * player.longest / kind.shortest;
        times = std::max(times, longer * longer);
    }
    return met * times * (1.0 + kLengthMargin) * (1.0 + kLengthMargin);
}

} // namespace contentgen
