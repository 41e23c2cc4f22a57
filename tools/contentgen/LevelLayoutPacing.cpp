#include "tools/contentgen/LevelLayout.h"
#include "tools/contentgen/LevelPacing.h"

#include <algorithm>
#include <cmath>
#include <vector>

// How long a sub-level takes a steady player, and what a meal gives there so that it takes the time
// its level's medals leave it.
namespace contentgen {

namespace {

// How many times longer the steady player (the autopilot) takes than a player who swims straight
// from meal to meal at its cruise, where a meal gives the usual share: it turns, chases what swims
// off, and keeps clear of what hunts. The less a meal gives, the more meals further afield it needs,
// and the more of them it gives up on or loses to a bite: it takes longer still, by the power of the
// ratio of the shares.
constexpr double kSteadyPlayerSlowness = 1.4;
// In open water less holds it up: no surface it leaps out of or turns under, no seabed to swim round.
constexpr double kOpenWaterSlowness = 1.1;
constexpr double kUsualGrowthRate = 0.05;
constexpr double kSlownessPerGrowthRate = 0.2;
// How many times longer a steady player takes to collect what a count goal asks for than to swim
// straight from one to the next along their route: it turns, and takes a meal on the way.
constexpr double kCollectorSlowness = 1.05;
// How much longer the way from one to the next is in a maze.
constexpr double kMazeDetour = 1.8;
// How long it takes it to find its way to the first of them.
constexpr double kCollectorSettling = 2.0;
// What a meal gives where a sub-level is paced, at the least and at the most.
constexpr double kSlowestPacedGrowthRate = 0.025;
// Where something fires at a player, a meal gives at least this much: a steady player is hit now
// and then whatever it does, and growing slower than the hits take away it would never win.
constexpr double kSlowestGrowthUnderFire = 0.05;
constexpr double kQuickestPacedGrowthRate = 0.15;
// The food holds the goal even at this fraction of what a meal gives: a player finds or catches not
// every meal, and others eat some.
constexpr double kFoodRoom = 1.0 / 3.0;

} // namespace

double LevelLayout::steadyPlayerSeconds(double growthRate) const
{
    struct Meal {
        Vector2 at;
        double area;
        double value;
        bool special;
        bool eaten;
        // The largest creature that lies in the water a wary player keeps out of round it.
        double guardedBy;
        bool aloft;
    };
    // What a wary player keeps away from while it is the larger: the threats, carried in or laid.
    std::vector<PlacedThreat> large;
    for (const Resident& resident : m_residents) {
        if (resident.role == Role::Threat)
            large.push_back({resident.at, resident.area, resident.kind.reachPerRootArea, true});
    }
    large.insert(large.end(), m_settings.carriedThreats.begin(), m_settings.carriedThreats.end());
    std::vector<Meal> meals;
    int specialsLeft = 0;
    for (const Resident& resident : m_residents) {
        // A threat the player outgrows is a meal too, and a large one.
        if ((resident.role != Role::Meal && resident.role != Role::Special && resident.role != Role::Threat) ||
            !resident.kind.edible)
            continue;
        const bool special = resident.role == Role::Special;
        double guardedBy = 0.0;
        for (const PlacedThreat& other : large) {
            const double reach = kWaryDistance + other.reachPerRootArea * std::sqrt(other.area);
            if (other.area > resident.area && (other.at - resident.at).length() < reach)
                guardedBy = std::max(guardedBy, other.area);
        }
        const bool aloft = m_sideScroll && resident.habitat == Habitat::Air && !resident.kind.restsAfloat;
        meals.push_back({resident.at, resident.area, resident.kind.foodValue, special, false, guardedBy, aloft});
        specialsLeft += special ? 1 : 0;
    }
    const bool countGoal = !m_settings.specials.empty();
    const double goal = m_settings.triggerArea;
    const double speed = std::max(m_settings.startCruiseSpeed, 1.0);
    Vector2 at = m_start;
    double area = m_settings.startArea;
    double seconds = 0.0;
    while (countGoal ? specialsLeft > 0 : area < goal) {
        Meal* nearest = nullptr;
        double nearestDistance = 1e18;
        for (Meal& meal : meals) {
            if (meal.eaten || meal.area >= kEdibleShare * area || meal.guardedBy > area)
                continue;
            // A meal that flies over the water is a dive under it and a leap further off.
            const double distance = (meal.at - at).length() + (meal.aloft ? kLeapWay : 0.0);
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = &meal;
            }
        }
        if (!nearest)
            return -1.0;
        nearest->eaten = true;
        seconds += nearestDistance / speed;
        at = nearest->at;
        area += nearest->value * growthRate * nearest->area;
        specialsLeft -= nearest->special ? 1 : 0;
    }
    const double slowness = m_sideScroll ? kSteadyPlayerSlowness : kOpenWaterSlowness;
    return seconds * slowness * std::pow(kUsualGrowthRate / growthRate, kSlownessPerGrowthRate);
}

double LevelLayout::pacedSpecialsWay(double pacedSeconds, double cruiseSpeed)
{
    return std::max(0.0, pacedSeconds - kCollectorSettling) * cruiseSpeed / kCollectorSlowness;
}

int LevelLayout::pacedSpecialCount(double pacedSeconds, double cruiseSpeed, bool maze)
{
    // In a maze the way from one to the next turns through the passages between the corridors.
    const double apart = kPacedSpecialsApart * (maze ? kMazeDetour : 1.0);
    const int count = static_cast<int>(std::lround(pacedSpecialsWay(pacedSeconds, cruiseSpeed) / apart));
    return std::max(kFewestPacedSpecials, std::min(kMostPacedSpecials, count));
}

std::vector<Vector2> LevelLayout::pacedSpecialsRoute(int count, std::vector<Vector2>* gaps) const
{
    const double leftmost = m_start.x + 350.0;
    const double rightmost = m_right - 350.0;
    // In open water, where the tip warns of a hunter, every few places along the way one is left open
    // for it: a player who collects the rest swims past it.
    const bool withGaps = !m_sideScroll && m_mazeCorridors.empty() && !m_settings.warnedSort.empty();
    const int slots = withGaps ? count + count / (kPacedSlotsPerGap - 1) : count;
    // Where the most they come leave the way short, they lie further apart.
    const double apart =
        std::max(kPacedSpecialsApart, pacedSpecialsWay(m_settings.pacedSeconds, m_settings.startCruiseSpeed) / slots);
    int perRow = std::max(1, static_cast<int>((rightmost - leftmost) / apart) + 1);
    // In the maze they lie along every corridor, so that a player who collects them all meets what
    // patrols each.
    if (!m_mazeCorridors.empty())
        perRow = std::min(perRow, (slots + static_cast<int>(m_mazeCorridors.size()) - 1) /
                                      static_cast<int>(m_mazeCorridors.size()));
    const int rows = (slots + perRow - 1) / perRow;
    const double step = perRow > 1 ? std::min(apart, (rightmost - leftmost) / (perRow - 1)) : apart;
    // Under a surface the rows keep below the band where it is drawn and above the seabed's hollows;
    // in open water well off its edges, where a grown player could not turn its mouth to what sinks
    // there.
    const double top = m_sideScroll ? 300.0 : m_top + kPacedSpecialsOffTheEdges;
    const double bottom =
        m_sideScroll ? themeLookFor(m_settings.family ? m_settings.family->theme : LevelTheme::Reef).seabedDepth - 300.0
                     : m_bottom - kPacedSpecialsOffTheEdges;
    // The rows from the start's own out, evenly over the water, or in the maze its corridors.
    std::vector<double> corridors = m_mazeCorridors;
    if (corridors.empty() && rows > 1) {
        for (int row = 0; row < rows; ++row)
            corridors.push_back(top + (bottom - top) * row / (rows - 1));
    }
    std::stable_sort(corridors.begin(), corridors.end(),
                     [&](double a, double b) { return std::fabs(a - m_start.y) < std::fabs(b - m_start.y); });
    std::vector<Vector2> route;
    for (int slot = 0; static_cast<int>(route.size()) < count; ++slot) {
        const int row = slot / perRow;
        const int along = slot % perRow;
        const double y = corridors.empty() ? std::max(top, std::min(m_start.y, bottom))
                                           : corridors[static_cast<std::size_t>(row) % corridors.size()];
        const double x = row % 2 == 0 ? leftmost + along * step : rightmost - along * step;
        const Vector2 at(x, m_sideScroll ? std::min(y, seabedAt(x) - 200.0) : y);
        if (withGaps && slot % kPacedSlotsPerGap == kPacedSlotsPerGap - 1) {
            if (gaps)
                gaps->push_back(at);
            continue;
        }
        route.push_back(at);
    }
    return route;
}

bool LevelLayout::paceTheGrowth()
{
    const double wanted = m_settings.pacedSeconds;
    // The food holds the goal with room to spare: a steady player reaches it even where it gets only a
    // share of what a meal gives, and what the meals give adds up to more than the goal asks.
    double food = 0.0;
    for (const Resident& resident : m_residents) {
        if (resident.role == Role::Meal && resident.kind.edible && resident.area < m_settings.triggerArea)
            food += resident.area;
    }
    const double growth = m_settings.triggerArea - m_settings.startArea;
    auto holds = [&](double rate) {
        return food * rate >= kFoodOverTheGoal * growth && steadyPlayerSeconds(rate * kFoodRoom) >= 0.0;
    };
    // The player takes longer the less a meal gives, till the food no longer takes it to the goal.
    double quick = kQuickestPacedGrowthRate;
    const bool underFire = std::any_of(m_residents.begin(), m_residents.end(),
                                       [](const Resident& resident) { return resident.kind.shoots; });
    double slow = underFire ? kSlowestGrowthUnderFire : kSlowestPacedGrowthRate;
    const double quickest = steadyPlayerSeconds(quick);
    if (quickest < 0.0 || quickest >= wanted) {
        m_pacedGrowthRate = quick;
        return quickest >= 0.0 && holds(quick);
    }
    const double slowest = steadyPlayerSeconds(slow);
    if (slowest >= 0.0 && slowest <= wanted) {
        // More food would only shorten the way.
        m_pacedGrowthRate = slow;
        return holds(slow);
    }
    for (int step = 0; step < 24; ++step) {
        const double middle = std::sqrt(slow * quick);
        const double seconds = steadyPlayerSeconds(middle);
        if (seconds >= 0.0 && seconds <= wanted)
            quick = middle;
        else
            slow = middle;
    }
    m_pacedGrowthRate = quick;
    return holds(quick);
}

} // namespace contentgen

