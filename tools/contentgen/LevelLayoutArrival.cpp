#include "tools/contentgen/LevelLayout.h"

#include "tools/contentgen/DetMath.h"

#include <algorithm>
#include <cmath>

// Where a player comes into a sub-level, and what keeps away from it there: whatever can hurt a
// player lies outside the view of each way in, and in the first levels off the ways a player swims
// holding one heading.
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

} // namespace contentgen
