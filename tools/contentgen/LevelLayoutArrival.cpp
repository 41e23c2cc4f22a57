#include "tools/contentgen/LevelLayout.h"

#include "tools/contentgen/DetMath.h"

#include <algorithm>
#include <cmath>

// Where a player comes into a sub-level, and what keeps away from it there: whatever can hurt a
// player lies outside the view of each way in, and in the first levels off the ways a player swims
// holding one heading. There, too, a player who eats its way out meets the hunter the level's tip
// warns of before it can win.
namespace contentgen {

bool LevelLayout::canHurtOnArrival(const CreatureKind& kind, double area) const
{
    // A bite that needs a smaller player misses one that has shrunk a little, too.
    return kind.hurtsPlayer && (kind.hurtsLargerPlayer || area > kEdibleShare * m_settings.startArea);
}

bool LevelLayout::staysBehind(const CreatureKind& kind)
{
    return kind.hurtsPlayer && kind.playerChaseReach > kStartViewWidth;
}

void LevelLayout::planHeadingWays()
{
    // About ten seconds of a player's cruise, a key held all the way.
    constexpr double kWayLength = 5600.0;
    constexpr double kWayStep = 40.0;
    m_headingWays.clear();
    m_earlyHeadingWays.clear();
    for (const Vector2& entrance : m_settings.headingEntrances) {
        for (int heading = 0; heading < 8; ++heading) {
            Vector2 along(std::round(cosTurns(heading / 8.0)), std::round(sinTurns(heading / 8.0)));
            along.normalize();
            Vector2 at = entrance;
            for (double swum = 0.0; swum < kWayLength; swum += kWayStep) {
                Vector2 next = at + along * kWayStep;
                next.x = std::max(m_left + 100.0, std::min(next.x, m_right - 100.0));
                const double top = m_sideScroll ? 0.0 : m_top + 100.0;
                const double bottom = m_sideScroll ? seabedAt(next.x) - 80.0 : m_bottom - 100.0;
                next.y = std::max(top, std::min(next.y, bottom));
                if ((next - at).length() < 1.0)
                    break;
                at = next;
                m_headingWays.push_back(at);
                if (swum < kEarlyWayLength)
                    m_earlyHeadingWays.push_back(at);
            }
        }
    }
}

std::vector<LevelLayout::Obstacle> LevelLayout::entranceBerths(double reach, double chaseReach, bool carried,
                                                              bool early) const
{
    const double views = carried ? m_settings.carriedCloser : 1.0;
    // The chase is measured between the edges of the hunter and of the player as it enters.
    const double chase = chaseReach > 0.0 ? views * chaseReach + reach + 0.5 * m_settings.startWidth : 0.0;
    std::vector<Obstacle> berths;
    for (const Vector2& entrance : m_settings.entrances) {
        berths.push_back({entrance, 0.0, Vector2(views * kStartViewWidth + reach, views * kStartViewHeight + reach)});
        if (chase > 0.0)
            berths.push_back({entrance, chase, Vector2()});
    }
    // A hunter that goes for a player passing by keeps its chase off the ways as well.
    for (const Vector2& way : early ? m_earlyHeadingWays : m_headingWays)
        berths.push_back({way, reach + 0.5 * m_settings.startWidth + kHeadingWayBerth + chaseReach, Vector2()});
    return berths;
}

bool LevelLayout::isClearOfEntrances(const Vector2& at, const CreatureKind& kind, double area, bool carried,
                                     bool offTheWays, bool early) const
{
    if (!canHurtOnArrival(kind, area))
        return true;
    const double reach = kind.reachPerRootArea * std::sqrt(area);
    const std::size_t ways = offTheWays ? 0 : (early ? m_earlyHeadingWays : m_headingWays).size();
    const std::vector<Obstacle> berths =
        entranceBerths(reach, kind.playerChaseReach, carried && !staysBehind(kind), early);
    return std::none_of(berths.begin(), berths.end() - static_cast<std::ptrdiff_t>(ways),
                        [&](const Obstacle& berth) { return berth.covers(at); });
}

bool LevelLayout::isShortOfTheLesson(const Vector2& at) const
{
    if (!m_lessonPlaced)
        return false;
    // What lies well in view of the hunter is what leads a player to it.
    const Vector2 apart = at - m_lessonAt;
    if (std::fabs(apart.x) < kLessonView * 0.5 * kStartViewWidth &&
        std::fabs(apart.y) < kLessonView * 0.5 * kStartViewHeight)
        return false;
    // A meal goes up and down its way or its stretch of the surface, and may come short of it so. Where
    // the hunter lies far out, the meals beyond a few seconds' swim are not short of it: the player
    // still finds them as it grows.
    const double beyond = std::min((m_lessonAt - m_start).length(), kHunterFarthest) + 0.5 * kStartViewWidth;
    return std::any_of(std::begin(kMealRoams), std::end(kMealRoams),
                       [&](double roam) { return (at + Vector2(roam, 0.0) - m_start).length() < beyond; });
}

double LevelLayout::growthBy(const CreatureKind& kind, double area) const
{
    return area * kind.foodValue * growthRate();
}

bool LevelLayout::leavesTheLessonAhead(const Vector2& at, const CreatureKind& kind, double area) const
{
    if (!isShortOfTheLesson(at))
        return true;
    // Some of it is kept for a few meals in the view of the start, until they lie there.
    double room = m_lessonGrowth;
    if (!isInViewOf(m_start, at) && mealsInViewOf(m_start) < kMealsInView)
        room *= 1.0 - kLessonStartShare;
    double growth = growthBy(kind, area);
    for (const Resident& resident : m_residents) {
        if (resident.role == Role::Meal && isShortOfTheLesson(resident.at))
            growth += growthBy(resident.kind, resident.area);
    }
    return growth <= room;
}

bool LevelLayout::isBeyondTheLesson(const Vector2& at) const
{
    return (at - m_start).length() > (m_lessonAt - m_start).length() && (at - m_lessonAt).length() >= kLessonAlone;
}

void LevelLayout::noteLesson(const Vector2& at, double area)
{
    const double start = m_settings.startArea;
    const double goal = m_settings.triggerArea > 0.0 ? m_settings.triggerArea : area;
    m_lessonPlaced = true;
    m_lessonAt = at;
    m_lessonGrowth = kLessonGrowthShare * std::max(0.0, std::min(area, goal) - start);
}

} // namespace contentgen
