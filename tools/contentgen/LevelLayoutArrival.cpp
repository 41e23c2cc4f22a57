#include "tools/contentgen/LevelLayout.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/LevelWriter.h"

#include "game/entities/ElementEntity.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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
    if (m_lessonPlaced && isPreyOfTheLesson(kind) && (at - m_lessonAt).length() < m_lessonHunt)
        return false;
    if (!isShortOfTheLesson(at))
        return true;
    // Some of it is kept for a few meals in the view of the start, until they lie there.
    double room = m_lessonGrowth;
    if (!isInViewOf(m_start, at) && mealsInViewOf(m_start) < kMealsInView)
        room *= 1.0 - kLessonStartShare;
    double growth = growthBy(kind, area);
    for (const Resident& resident : m_residents) {
        if (resident.role == Role::Meal && !resident.lure && isShortOfTheLesson(resident.at))
            growth += growthBy(resident.kind, resident.area);
    }
    return growth <= room;
}

bool LevelLayout::isBeyondTheLesson(const Vector2& at) const
{
    return (at - m_start).length() > (m_lessonAt - m_start).length() && (at - m_lessonAt).length() >= kLessonAlone;
}

bool LevelLayout::isPreyOfTheLesson(const CreatureKind& kind) const
{
    const std::vector<int>& prey = m_lessonKind.preyTypeIds;
    return m_lessonKind.preyReach > 0.0 &&
           (m_lessonKind.preysOnAny || std::find(prey.begin(), prey.end(), kind.typeId) != prey.end());
}

void LevelLayout::noteLesson(const Vector2& at, const CreatureKind& kind, double area, double guard)
{
    const double start = m_settings.startArea;
    const double goal = m_settings.triggerArea > 0.0 ? m_settings.triggerArea : area;
    const double reach = kind.reachPerRootArea * std::sqrt(area);
    m_lessonPlaced = true;
    m_lessonAt = at;
    m_lessonKind = kind;
    // The way it patrols reaches about this far to either side, and a meal roams a little.
    m_lessonHunt = std::max(kLessonPatrol, kLessonPatrolInReaches * reach) + kind.preyReach + reach + kLessonPreyRoam;
    m_lessonGrowth = kLessonGrowthShare * std::max(0.0, std::min(area, goal) - start);
    // Toward the start and a little to either side of that way, so that a player who eats its way out
    // comes to one of them first; no threat lies in wait beside them.
    Vector2 toStart = m_start - at;
    if (toStart.length() < 1.0)
        return;
    toStart.normalize();
    m_lessonLures.clear();
    for (int lure = 0; lure < kLessonLures; ++lure) {
        const double turn = (lure - (kLessonLures - 1) * 0.5) / 12.0;
        const double c = cosTurns(turn);
        const double s = sinTurns(turn);
        const Vector2 way(toStart.x * c - toStart.y * s, toStart.x * s + toStart.y * c);
        m_lessonLures.push_back(at + way * (guard + kLessonLureRoom));
    }
    // Where it lies further out than the meals short of it reach, a trail of them leads from there on
    // to it, so that a player who has eaten those follows it rather than the food elsewhere.
    const double shortReach = std::min((at - m_start).length(), kHunterFarthest) + 0.5 * kStartViewWidth;
    for (double along = guard + kLessonLureRoom + kLessonTrailStep;
         (at + toStart * along - m_start).length() > shortReach; along += kLessonTrailStep)
        m_lessonLures.push_back(at + toStart * along);
    m_mealsInView.insert(m_mealsInView.end(), m_lessonLures.begin(), m_lessonLures.end());
}

void LevelLayout::buildLessonLures(LevelWriter& writer, const std::vector<CreatureKind>& swimmers)
{
    std::vector<CreatureKind> lures;
    std::copy_if(swimmers.begin(), swimmers.end(), std::back_inserter(lures),
                 [&](const CreatureKind& kind) { return !isPreyOfTheLesson(kind); });
    if (lures.empty())
        return;
    for (std::size_t lure = 0; lure < m_lessonLures.size(); ++lure) {
        const CreatureKind& kind = lures[lure % lures.size()];
        const double area =
            truthfulArea(kind, m_settings.startArea * randomRange(kLessonLureSmallest, kLessonLureLargest));
        const double reach = kind.reachPerRootArea * std::sqrt(area);
        auto beside = [&](const Vector2& spot) {
            return (spot - m_lessonLures[lure]).length() < 2.0 * kLessonLureRoom &&
                   isMealReachable(spot, area, reach) && isClearOfEntrances(spot, kind, area, false);
        };
        Vector2 at;
        if (!findSpotNear(m_lessonLures[lure], roughRadius(area), 0.0, at, beside))
            continue;
        if (std::shared_ptr<ElementEntity> meal =
                writer.addEntity(m_layers[kCharacterLayer], kind.name, at, area, 0.0, randomIndex(5))) {
            meal->setTranLevs(0);
            noteMeal(at, area, reach);
            addResident(meal, kind, area, Role::Meal, Habitat::Water);
            m_residents.back().lure = true;
        }
    }
}

double LevelLayout::lessonMetArea() const
{
    const double start = m_settings.startArea;
    return start + kLessonGrowthShare * std::max(0.0, m_settings.triggerArea - start);
}

} // namespace contentgen
