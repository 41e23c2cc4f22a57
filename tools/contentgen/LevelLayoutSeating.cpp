#include "tools/contentgen/LevelLayout.h"

#include "tools/contentgen/LevelWriter.h"

#include "game/entities/ElementEntity.h"
#include "game/world/Level.h"

#include <algorithm>
#include <cmath>

// What sits where it is put: meals on the seabed or the rocks, and what the level's title names, in
// the view of the start.
namespace contentgen {

double LevelLayout::rockTopAt(std::size_t rock, double across) const
{
    // The stone's columns lie a level unit apart; past its sides, the nearest of them.
    const std::vector<StonePictures::Span>& spans = m_rockSpans[rock];
    const double x = m_obstacles[rock].centre.x + across;
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < spans.size(); ++i) {
        if (std::fabs(spans[i].x - x) < std::fabs(spans[nearest].x - x))
            nearest = i;
    }
    return spans[nearest].top;
}

void LevelLayout::standTreadersInTheWater(const Level& level)
{
    if (!m_sideScroll)
        return;
    for (const Resident& resident : m_residents) {
        if (resident.kind.treadsWater && resident.kind.motion == Motion::None && resident.habitat == Habitat::Surface)
            resident.entity->setPosition(Vector2(resident.entity->getPosition().x, level.getWaterLevel()));
    }
}

void LevelLayout::buildSeated(LevelWriter& writer, const std::vector<CreatureKind>& kinds)
{
    if (kinds.empty())
        return;
    const double start = m_settings.startArea;
    // Where each sits: along the seabed under a surface; in open water a few on the top of each
    // rock, spread over it.
    struct Seat {
        Vector2 ground;
        // The widest it may be there.
        double room;
    };
    std::vector<Seat> seats;
    if (m_sideScroll) {
        for (int i = 0; i < alongTheWidth(kSeatedOnTheFloor); ++i) {
            const double x = randomRange(m_left + kEdgeClearance, m_right - kEdgeClearance);
            seats.push_back({Vector2(x, seabedAt(x)), 1e9});
        }
    } else {
        // The rock beside the start is the title's creatures' own.
        for (std::size_t i = hasSeatedTitleKinds() ? 1 : 0; i < m_obstacles.size() && i < m_rockSpans.size(); ++i) {
            const Obstacle& rock = m_obstacles[i];
            const int count = kFewestSeatedOnARock + randomIndex(kMostSeatedOnARock - kFewestSeatedOnARock + 1);
            for (int k = 0; k < count; ++k) {
                const double across = ((k + randomRange(0.25, 0.75)) / count - 0.5) * 1.2 * rock.radius;
                // On the top of the stone a player sees, which the rock's wall never rises above.
                seats.push_back({Vector2(rock.centre.x + across, rockTopAt(i, across)), 1.1 * rock.radius / count});
            }
        }
    }
    // Each kind in turn, so that every one of them shows.
    std::size_t seated = 0;
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const CreatureKind& kind = kinds[seated % kinds.size()];
        // Most can be eaten as the player enters, the rest once it has grown a little.
        const double widest = seats[i].room / std::max(kind.widthPerRootArea, 1e-6);
        double most = widest * widest;
        if (m_settings.triggerArea > 0.0)
            most = std::min(most, kEdibleShare * m_settings.triggerArea);
        const double area = truthfulArea(kind, start * randomRange(kSeatedSmallest, kSeatedLargest), most);
        // Its foot a little into the ground, as what sits on it settles.
        const Vector2 at = seats[i].ground - Vector2(0.0, 0.85 * kind.drawnFeetPerRootArea * std::sqrt(area));
        const double reach = kind.reachPerRootArea * std::sqrt(area);
        if (!isMealReachable(at, area, reach) || (at - m_start).length() < 400.0 ||
            !isClearOfEntrances(at, kind, area, false) || !leavesTheLessonAhead(at, kind, area))
            continue;
        const std::shared_ptr<ElementEntity> entity = seatMeal(writer, kind, at, area, roughRadius(area));
        if (!entity)
            continue;
        ++seated;
        addResident(entity, kind, area, Role::Meal, Habitat::Bottom);
    }
}

bool LevelLayout::hasSeatedTitleKinds() const
{
    return !m_sideScroll && std::any_of(m_settings.titleKinds.begin(), m_settings.titleKinds.end(), [](const TitleKind& title) {
        return title.kind.habitat == Habitat::Bottom && title.kind.motion == Motion::None;
    });
}

void LevelLayout::buildTitleKinds(LevelWriter& writer)
{
    // One that can hurt a player lies from the edge of the view of the start to a view beyond it,
    // where a few seconds' swim brings it in.
    constexpr double kNearest = 400.0;
    constexpr double kFarthest = 1800.0;
    // What the title names keeps this far inside the view of the start, and this far beyond the
    // reach at which a shy one flees the player, whose body reaches about this share of its width.
    constexpr double kInsideView = 30.0;
    constexpr double kBeyondShyness = 40.0;
    constexpr double kPlayerReachPerWidth = 0.6;
    const double start = m_settings.startArea;
    const Vector2 halfView(0.5 * kStartViewWidth, 0.5 * kStartViewHeight);
    // What sits on the rock beside the start shares its top out among every kind of it, and what
    // floats shares the surface in view out so.
    int seats = 0;
    int berths = 0;
    for (const TitleKind& title : m_settings.titleKinds) {
        seats += title.kind.habitat == Habitat::Bottom && title.kind.motion == Motion::None ? title.count : 0;
        berths += m_sideScroll && (title.kind.habitat == Habitat::Surface || title.kind.habitat == Habitat::Air)
                      ? title.count
                      : 0;
    }
    int seat = 0;
    int berth = 0;
    // A copy the player can outgrow here keeps a wary player's distance from one it never outgrows, and
    // the other way round: a player keeps away from the one, and would not come near the other.
    struct Placed {
        Vector2 at;
        double area;
        double reach;
    };
    std::vector<Placed> placed;
    auto outgrown = [&](double area) { return m_settings.triggerArea <= 0.0 || area < m_settings.triggerArea; };
    auto apartFromTheOthers = [&](const Vector2& spot, double area, double reach) {
        return std::none_of(placed.begin(), placed.end(), [&](const Placed& other) {
            const double giantReach = outgrown(area) ? other.reach : reach;
            return outgrown(area) != outgrown(other.area) && (spot - other.at).length() < kWaryDistance + giantReach;
        });
    };
    for (const TitleKind& title : m_settings.titleKinds) {
        const CreatureKind& kind = title.kind;
        const Habitat habitat = m_sideScroll ? kind.habitat : Habitat::Water;
        // What sits on the floor sits on a rock in open water.
        const bool seated = kind.habitat == Habitat::Bottom && kind.motion == Motion::None;
        const bool afloat = m_sideScroll && (habitat == Habitat::Surface || habitat == Habitat::Air);
        for (int copy = 0; copy < title.count; ++copy) {
            const double area = truthfulArea(kind, start * randomRange(title.smallest, title.largest));
            const double reach = kind.reachPerRootArea * std::sqrt(area);
            const double feet = kind.feetPerRootArea * std::sqrt(area);
            const double spread =
                afloat ? (berth++ + randomRange(0.2, 0.8)) / berths : (copy + randomRange(0.2, 0.8)) / title.count;
            const bool harmful = canHurtOnArrival(kind, area);
            // In view: the middle inside the view by its reach; beyond a shy one's reach of the player.
            const Vector2 inside(halfView.x - reach - kInsideView, halfView.y - reach - kInsideView);
            const double shy = area < start ? kind.shyReach : 0.0;
            const double nearest = kPlayerReachPerWidth * m_settings.startWidth + shy + reach + kBeyondShyness;
            auto inView = [&](const Vector2& spot) {
                const Vector2 apart = spot - m_start;
                return harmful || (std::fabs(apart.x) <= inside.x && std::fabs(apart.y) <= inside.y &&
                                   apart.length() >= nearest);
            };
            // Across from the start, out to the edge of the view, at that height from it.
            auto alongAt = [&](double down) {
                const double least = std::sqrt(std::max(0.0, nearest * nearest - down * down));
                return least + (inside.x - least) * spread;
            };
            const double along = harmful ? kNearest + (kFarthest - kNearest) * spread : 0.0;
            Vector2 at;
            bool found = false;
            if (!m_sideScroll && seated) {
                // On the rock beside the start, spread over its top.
                if (m_obstacles.empty() || m_rockSpans.empty())
                    continue;
                const Obstacle& rock = m_obstacles.front();
                const double across = ((seat++ + randomRange(0.25, 0.75)) / seats - 0.5) * 1.2 * rock.radius;
                at = Vector2(rock.centre.x + across,
                             rockTopAt(0, across) - 0.85 * kind.drawnFeetPerRootArea * std::sqrt(area));
                found = true;
            } else if (m_sideScroll && habitat == Habitat::Bottom) {
                const double floorBelow = m_start.y + kFloorBelowStart - feet;
                const double x = m_start.x + (harmful ? along : alongAt(floorBelow - m_start.y));
                at = Vector2(x, seabedAt(x) - (seated ? 0.85 : 1.0) * feet);
                found = isClearOfEntrances(at, kind, area, false) && inView(at) && apartFromTheOthers(at, area, reach);
            } else if (afloat) {
                // Afloat, as a flyer rests between flights.
                const double x = m_start.x + (harmful ? along : alongAt(-10.0 - m_start.y));
                at = Vector2(x, -10.0);
                found = isClearOfEntrances(at, kind, area, false) && inView(at) && isFree(at, 0.8 * reach) &&
                        apartFromTheOthers(at, area, reach);
            } else {
                const double down = harmful ? randomRange(-300.0, 300.0) : randomRange(-inside.y, inside.y);
                const Vector2 wanted = m_start + Vector2(harmful ? along : alongAt(down), down);
                found = findSpotNear(wanted, roughRadius(area), 0.0, at, [&](const Vector2& spot) {
                    return isClearOfEntrances(spot, kind, area, false) && inView(spot) &&
                           apartFromTheOthers(spot, area, reach);
                });
                if (found)
                    m_placed.pop_back();
            }
            if (!found)
                continue;
            const double placedRadius = afloat ? 0.8 * reach : roughRadius(area);
            const std::shared_ptr<ElementEntity> entity = seatMeal(writer, kind, at, area, placedRadius);
            if (!entity)
                continue;
            // A giant the player never outgrows here is one it keeps away from, like a threat.
            if (m_settings.triggerArea > 0.0 && area > m_settings.triggerArea)
                m_guarded.push_back({at, kWaryDistance + reach});
            addResident(entity, kind, area, Role::Meal, seated ? Habitat::Bottom : habitat);
            m_residents.back().named = true;
            m_titleKindSpots.push_back(at);
            placed.push_back({at, area, reach});
        }
    }
}

void LevelLayout::noteMeal(const Vector2& at, double area, double reach)
{
    const double start = m_settings.startArea;
    if (area < kEdibleShare * start)
        m_smallMeals.push_back({at, 0.0});
    else if (area > start)
        m_largeMeals.push_back({at, kWaryDistance + reach});
}

std::shared_ptr<ElementEntity> LevelLayout::seatMeal(LevelWriter& writer, const CreatureKind& kind, const Vector2& at,
                                                     double area, double placedRadius)
{
    const std::shared_ptr<ElementEntity> entity =
        writer.addEntity(m_layers[kCharacterLayer], kind.name, at, area, 0.0, randomIndex(5));
    if (!entity)
        return entity;
    entity->setTranLevs(0);
    m_placed.push_back({at, placedRadius});
    noteMeal(at, area, kind.reachPerRootArea * std::sqrt(area));
    return entity;
}

} // namespace contentgen
