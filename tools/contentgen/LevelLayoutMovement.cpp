#include "tools/contentgen/LevelLayout.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/LevelWriter.h"

#include "game/controllers/ContVarMoveDirection.h"
#include "game/controllers/ContVarPathFollow.h"
#include "game/controllers/ContVarRandomArea.h"
#include "game/entities/ElementEntity.h"
#include "pzui/Path.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

// How the creatures of a sub-level move when nothing threatens or tempts them. The level's own
// ways of moving bid above nothing and below every creature's attack (0.6) and evasion (0.7), so
// they steer a creature while it is left alone and yield as soon as a hunter or a meal comes near.
namespace contentgen {

namespace {

constexpr double kLevelPriority = 0.5;
// Meals this much smaller than the player as it enters are eaten so soon, and threaten so little,
// that they may roam wherever a heading takes them.
constexpr double kSmallFry = 0.4;
// Where a sub-level has that many small fry, at least that many roam.
constexpr int kFewestCruisers = 3;
// Path followers steer towards a point ahead on the path; a school's members keep the sideways
// offsets they start with, so that they swim side by side.
constexpr int kSteerAhead = 1;
constexpr int kSteerWithOffset = 2;
constexpr double kAimAheadWidths = 1.5;
constexpr double kFloorAimAheadWidths = 0.5;
// Meals of one kind this close together swim as a school of at most this many.
constexpr double kSchoolReach = 450.0;
constexpr std::size_t kLargestSchool = 6;
// A creature this close to a way or to a haunt planned for another shares it, with at most this
// many others.
constexpr double kShareReach = 200.0;
constexpr double kHauntShareReach = 150.0;
constexpr int kMostSharing = 12;
// Ways and haunts are grown and shrunk in steps of this many level units.
constexpr double kStep = 40.0;
// A wanderer picks a new point whenever it comes within its own size of the last one: in a haunt
// not much larger than itself it would only dither.
constexpr double kSmallestHauntInRadii = 3.0;
// The radii given here reach the tips of fins and tails; the water a creature needs round its
// middle is about half of that.
constexpr double kBodyShare = 0.55;
// How far a meal brushing past what a count goal counts may nudge it.
constexpr double kSpecialNudge = 100.0;
// How far inside the view of the start what the title names keeps as it moves.
constexpr double kInsideStartView = 20.0;
// How far above the surface flyers keep, and how close to the top of the level they may come.
constexpr double kLowestFlight = -220.0;
constexpr double kHighestFlightBelowTop = 250.0;
// The band about the surface that surface craft keep to.
constexpr double kSurfaceBand = 40.0;

// What a creature's own steering takes: speeds in its own widths per second, reached in a
// quarter of a second.
template <typename Block>
std::shared_ptr<Block> paced(double width, double unitsPerSecond)
{
    auto block = std::make_shared<Block>();
    const double speed = unitsPerSecond / std::max(width, 1.0);
    block->setPriority(kLevelPriority);
    block->setFirstPriority(kLevelPriority);
    block->setFirst(false);
    block->setMaxSpeed(speed);
    block->setAccel(4.0 * speed);
    return block;
}

double clampRange(double value, double low, double high) { return std::max(low, std::min(value, high)); }

Vector2 alongTurns(double turns, double length) { return Vector2(length * cosTurns(turns), length * sinTurns(turns)); }

// Points round an ellipse, turned by `turns`, that starts and ends at `through`: at its top or
// its bottom.
std::vector<Vector2> loopThrough(const Vector2& through, double rx, double ry, double turns, bool fromTop,
                                 bool clockwise)
{
    constexpr int kCorners = 6;
    const double c = cosTurns(turns);
    const double s = sinTurns(turns);
    const Vector2 down(-ry * s, ry * c);
    const Vector2 centre = fromTop ? through + down : through - down;
    std::vector<Vector2> points;
    for (int i = 0; i < kCorners; ++i) {
        const double t = (fromTop ? 0.75 : 0.25) + (clockwise ? 1.0 : -1.0) * i / static_cast<double>(kCorners);
        const Vector2 local(rx * cosTurns(t), ry * sinTurns(t));
        points.emplace_back(centre.x + local.x * c - local.y * s, centre.y + local.x * s + local.y * c);
    }
    points.front() = through;
    points.push_back(through);
    return points;
}

} // namespace

// The ways (paths) and haunts (defined areas) of one sub-level as they are planned, each checked
// against the water it crosses for the largest creature that uses it.
struct LevelLayout::MovementPlan {
    struct Way {
        std::vector<Vector2> points;
        bool smooth = false;
        PZUI::Path curve;
        double radius = 0.0;
        const std::vector<Obstacle>* keepOff = nullptr;
        int users = 0;
    };
    struct Haunt {
        Vector2 topLeft;
        Vector2 bottomRight;
        Habitat habitat = Habitat::Water;
        double radius = 0.0;
        const std::vector<Obstacle>* keepOff = nullptr;
        int users = 0;
    };
    // The floor a walker walks or stands on, its body's reach either side included.
    struct Footing {
        double left = 0.0;
        double right = 0.0;
    };
    std::vector<Way> ways;
    std::vector<Haunt> haunts;
    std::vector<Footing> footings;

    int addWay(std::vector<Vector2> points, bool smooth, double radius, const std::vector<Obstacle>* keepOff)
    {
        Way way;
        way.points = std::move(points);
        way.smooth = smooth;
        LevelWriter::curveThrough(way.points, smooth, way.curve);
        way.radius = radius;
        way.keepOff = keepOff;
        ways.push_back(std::move(way));
        return static_cast<int>(ways.size()) - 1;
    }
    int addHaunt(const Vector2& topLeft, const Vector2& bottomRight, Habitat habitat, double radius,
                 const std::vector<Obstacle>* keepOff)
    {
        haunts.push_back({topLeft, bottomRight, habitat, radius, keepOff, 0});
        return static_cast<int>(haunts.size()) - 1;
    }
    // A way near `at` that suits a creature of that radius, or -1.
    int sharedWay(const Vector2& at, double radius, const std::vector<Obstacle>* keepOff) const
    {
        for (std::size_t i = 0; i < ways.size(); ++i) {
            const Way& way = ways[i];
            if (way.users >= kMostSharing || radius > way.radius + 20.0 || keepOff != way.keepOff)
                continue;
            const double fraction = way.curve.findNearestGlobal(at, true);
            if ((way.curve.getPositionAt(fraction) - at).length() < kShareReach)
                return static_cast<int>(i);
        }
        return -1;
    }
    int sharedHaunt(const Vector2& at, Habitat habitat, double radius, const std::vector<Obstacle>* keepOff) const
    {
        for (std::size_t i = 0; i < haunts.size(); ++i) {
            const Haunt& haunt = haunts[i];
            if (haunt.users >= kMostSharing || haunt.habitat != habitat || radius > haunt.radius + 20.0 ||
                keepOff != haunt.keepOff)
                continue;
            const double dx = std::max({haunt.topLeft.x - at.x, 0.0, at.x - haunt.bottomRight.x});
            const double dy = std::max({haunt.topLeft.y - at.y, 0.0, at.y - haunt.bottomRight.y});
            if (dx * dx + dy * dy < kHauntShareReach * kHauntShareReach)
                return static_cast<int>(i);
        }
        return -1;
    }
};

void LevelLayout::addResident(const std::shared_ptr<ElementEntity>& entity, const CreatureKind& kind, double area,
                              Role role, Habitat habitat)
{
    if (entity)
        m_residents.push_back({entity, kind, entity->getPosition(), area, role, habitat});
}

bool LevelLayout::isOpenWater(const Vector2& at, double radius, const std::vector<Obstacle>* keepOff) const
{
    if (at.x < m_left + 200.0 + radius || at.x > m_right - 200.0 - radius)
        return false;
    if (m_sideScroll) {
        if (at.y < 120.0 + radius || at.y > seabedAt(at.x) - 60.0 - radius)
            return false;
    } else if (at.y < m_top + 200.0 + radius || at.y > m_bottom - 200.0 - radius) {
        return false;
    }
    for (const Obstacle& rock : m_obstacles) {
        if ((at - rock.centre).length() < rock.radius + radius + 60.0)
            return false;
    }
    return !keepOff || std::none_of(keepOff->begin(), keepOff->end(), [&](const Obstacle& zone) { return zone.covers(at); });
}

bool LevelLayout::isOpenAlong(const Vector2& from, const Vector2& to, double radius,
                              const std::vector<Obstacle>* keepOff) const
{
    const double length = (to - from).length();
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kStep)));
    for (int i = 0; i <= steps; ++i) {
        if (!isOpenWater(from + (to - from) * (i / static_cast<double>(steps)), radius, keepOff))
            return false;
    }
    return true;
}

int LevelLayout::planLoop(MovementPlan& plan, Lcg& random, const Vector2& through, double radius, double spread,
                          double size, const std::vector<Obstacle>* keepOff) const
{
    const double clearance = kBodyShare * radius + spread;
    const double flatness = m_sideScroll ? random.range(0.25, 0.4) : random.range(0.35, 0.7);
    const double turns = m_sideScroll ? random.range(-0.02, 0.02) : random.range(-0.1, 0.1);
    const bool clockwise = random.below(2) == 0;
    const bool fromTop = random.below(2) == 0;
    for (; size >= std::max(150.0, 2.0 * radius); size *= 0.75) {
        for (const bool top : {fromTop, !fromTop}) {
            std::vector<Vector2> points = loopThrough(through, size, size * flatness, turns, top, clockwise);
            PZUI::Path curve;
            LevelWriter::curveThrough(points, true, curve);
            const int samples = std::max(8, static_cast<int>(curve.getLength() / kStep));
            bool open = true;
            for (int i = 0; i <= samples && open; ++i)
                open = isOpenWater(curve.getPositionAt(i / static_cast<double>(samples)), clearance, keepOff);
            if (open)
                return plan.addWay(std::move(points), true, radius, keepOff);
        }
    }
    return -1;
}

int LevelLayout::planLine(MovementPlan& plan, Lcg& random, const Vector2& through, double radius, double spread,
                          double reach, const std::vector<Obstacle>* keepOff) const
{
    // The longest of a few directions, grown out both ways from `through` while the water stays open.
    const double clearance = kBodyShare * radius + spread;
    if (!isOpenWater(through, clearance, keepOff))
        return -1;
    const double first = m_sideScroll ? 0.0 : random.unit();
    std::vector<Vector2> best;
    double bestLength = std::max(300.0, 4.0 * radius);
    for (int k = 0; k < 4; ++k) {
        const double turns = m_sideScroll ? 0.02 * (k - 1.5) : first + 0.125 * k;
        const Vector2 unit = alongTurns(turns, 1.0);
        double ends[2] = {0.0, 0.0};
        for (int side = 0; side < 2; ++side) {
            const double sign = side == 0 ? -1.0 : 1.0;
            while (ends[side] + kStep <= reach &&
                   isOpenWater(through + unit * (sign * (ends[side] + kStep)), clearance, keepOff))
                ends[side] += kStep;
        }
        if (ends[0] + ends[1] > bestLength) {
            bestLength = ends[0] + ends[1];
            const Vector2 back = through - unit * ends[0];
            best = {back, through + unit * ends[1], back};
        }
    }
    if (best.empty())
        return -1;
    return plan.addWay(std::move(best), false, radius, keepOff);
}

int LevelLayout::planCorridorPatrol(MovementPlan& plan, const Vector2& at, double radius,
                                    const std::vector<Obstacle>* keepOff) const
{
    const double clearance = kBodyShare * radius;
    // Along the middle of the corridor.
    const Vector2 through(at.x, mazeCorridorNear(at.y));
    if (!isOpenWater(through, clearance, keepOff))
        return -1;
    double ends[2] = {0.0, 0.0};
    for (int side = 0; side < 2; ++side) {
        const double sign = side == 0 ? -1.0 : 1.0;
        while (ends[side] + kStep <= kCorridorPatrolReach &&
               isOpenWater(through + Vector2(sign * (ends[side] + kStep), 0.0), clearance, keepOff))
            ends[side] += kStep;
    }
    if (ends[0] + ends[1] < std::max(300.0, 4.0 * radius))
        return -1;
    const Vector2 back = through - Vector2(ends[0], 0.0);
    return plan.addWay({back, through + Vector2(ends[1], 0.0), back}, false, radius, keepOff);
}

bool LevelLayout::walksTheFloor(const Resident& resident)
{
    return resident.habitat == Habitat::Bottom && resident.kind.motion == Motion::Propelled;
}

// Each walker holds its shortest walk of the floor and its reach either side, and as many again
// for the room the walks leave between them where they are put.
bool LevelLayout::floorHoldsAnotherWalker(double radius) const
{
    auto held = [](double reach) { return 2.0 * (kShortestFloorWalk + 2.0 * reach); };
    double taken = held(radius);
    for (const Resident& resident : m_residents) {
        if (walksTheFloor(resident))
            taken += held(resident.kind.reachPerRootArea * std::sqrt(std::max(resident.area, 1.0)));
    }
    return taken <= m_right - m_left - 500.0;
}

int LevelLayout::planFloorWalk(MovementPlan& plan, Lcg& random, const Vector2& at, double radius, double feetBelow,
                               const std::vector<Obstacle>* keepOff, double& walksFrom) const
{
    double reach = random.range(200.0, 450.0);
    const bool paced = m_settings.pacedSeconds > 0.0;
    if (paced) {
        // Where many walk, each walks no further than its share of the floor.
        const auto walkers = static_cast<double>(std::count_if(m_residents.begin(), m_residents.end(), walksTheFloor));
        const double share = (m_right - m_left - 500.0) / std::max(1.0, walkers);
        reach = std::min(reach, std::max(0.5 * kShortestFloorWalk, 0.5 * share - 2.0 * radius));
    }
    auto walkable = [&](double x) {
        if (x < m_left + 250.0 + radius || x > m_right - 250.0 - radius)
            return false;
        const Vector2 foot(x, seabedAt(x) - kBodyShare * radius);
        return !keepOff ||
               std::none_of(keepOff->begin(), keepOff->end(), [&](const Obstacle& zone) { return zone.covers(foot); });
    };
    // Along the straight stretch of seabed between the two bends round it where there is room: the
    // game's samples of a way that turns back on itself leap ahead at the turn, and a way over a
    // bend would be sampled across it, through the water or the ground.
    // One placed by the level's edge walks from the nearest place it may walk.
    // Walkers keep off the floor another walks or stands on: the larger would climb onto the smaller
    // and walk on over its back, afloat. One placed where another walks walks from the nearest floor
    // left free; where the others leave it too little to walk, it stands there, and only where they
    // leave it no floor at all it walks as if alone. (The levels laid out before pacing keep the walks
    // they were played and measured with.)
    if (m_floor.size() < 2)
        return -1;
    const double placed = std::max(m_left + 250.0 + radius, std::min(at.x, m_right - 250.0 - radius));
    for (const bool keepsApart : {paced, false}) {
        auto taken = [&](double x) {
            return keepsApart &&
                   std::any_of(plan.footings.begin(), plan.footings.end(), [&](const MovementPlan::Footing& other) {
                       return x > other.left - radius && x < other.right + radius;
                   });
        };
        // Kept apart, it is put only on floor it may stand on, wherever along the floor that is.
        auto closed = [&](double x) { return taken(x) || (keepsApart && !walkable(x)); };
        double middle = placed;
        for (double off = kStep; closed(middle) && off <= (keepsApart ? m_right - m_left : reach); off += kStep) {
            if (!closed(placed - off))
                middle = placed - off;
            else if (!closed(placed + off))
                middle = placed + off;
        }
        if (closed(middle))
            continue;
        // Away from where it was put, it is put where it walks from, rather than walk there over another.
        walksFrom = middle != placed ? middle : at.x;
        std::size_t piece = 0;
        while (piece + 2 < m_floor.size() && m_floor[piece + 1].x <= middle)
            ++piece;
        auto stretch = [&](double leftmost, double rightmost, double& left, double& right) {
            left = middle;
            right = middle;
            while (middle - left + kStep <= reach && left - kStep >= leftmost && walkable(left - kStep) &&
                   !taken(left - kStep))
                left -= kStep;
            while (right - middle + kStep <= reach && right + kStep <= rightmost && walkable(right + kStep) &&
                   !taken(right + kStep))
                right += kStep;
            return right - left >= kShortestFloorWalk;
        };
        auto walks = [&](double left, double right, int way) {
            if (paced)
                plan.footings.push_back({left - radius, right + radius});
            return way;
        };
        double left = middle;
        double right = middle;
        if (stretch(m_floor[piece].x, m_floor[piece + 1].x, left, right)) {
            const Vector2 from(left, seabedAt(left) - feetBelow);
            return walks(left, right,
                         plan.addWay({from, Vector2(right, seabedAt(right) - feetBelow), from}, false, radius, keepOff));
        }
        // Else over every bend of the seabed between the ends, so that the feet keep to it all the way.
        if (!stretch(m_left, m_right, left, right)) {
            if (keepsApart) {
                walksFrom = middle;
                return -1;
            }
            continue;
        }
        std::vector<Vector2> points{Vector2(left, seabedAt(left) - feetBelow)};
        for (const Vector2& bend : m_floor) {
            if (bend.x > left && bend.x < right)
                points.emplace_back(bend.x, bend.y - feetBelow);
        }
        points.emplace_back(right, seabedAt(right) - feetBelow);
        std::vector<Vector2> back(points.rbegin() + 1, points.rend());
        points.insert(points.end(), back.begin(), back.end());
        return walks(left, right, plan.addWay(std::move(points), false, radius, keepOff));
    }
    return -1;
}

int LevelLayout::planHaunt(MovementPlan& plan, const Vector2& at, Habitat habitat, double radius, double halfWidth,
                           double halfHeight, const std::vector<Obstacle>* keepOff, bool low, bool aircraft) const
{
    const double smallest = std::max(2.0 * kSmallestHauntInRadii * radius, 160.0);
    if (m_sideScroll && (habitat == Habitat::Air || habitat == Habitat::Surface)) {
        // A stretch of the sky or of the surface, slid in from the level's edge.
        double leftmost = m_left + 250.0;
        double rightmost = m_right - 250.0;
        const bool air = habitat == Habitat::Air;
        double top = air ? std::max(at.y - halfHeight, m_top + kHighestFlightBelowTop) : -kSurfaceBand;
        // What flies keeps its whole figure plainly above the band of surface under the horizon.
        double bottom = air ? std::min({at.y + halfHeight, kLowestFlight, -kLowFlightLowest - radius}) : kSurfaceBand;
        if (air && low) {
            top = -(aircraft ? kAircraftLowFlightHighest : kLowFlightHighest) - radius;
            bottom = -(aircraft ? kAircraftLowFlightLowest : kLowFlightLowest) - radius;
        }
        // The stretch ends short of the boxes it must keep out of, on the side where it lies.
        for (const Obstacle& zone : keepOff ? *keepOff : std::vector<Obstacle>()) {
            const bool box = zone.halfSize.x > 0.0 || zone.halfSize.y > 0.0;
            const Vector2 half = box ? zone.halfSize : Vector2(zone.radius, zone.radius);
            if (zone.centre.y + half.y <= top || zone.centre.y - half.y >= bottom)
                continue;
            if (at.x >= zone.centre.x)
                leftmost = std::max(leftmost, zone.centre.x + half.x);
            else
                rightmost = std::min(rightmost, zone.centre.x - half.x);
        }
        const double width = std::min(2.0 * halfWidth, rightmost - leftmost);
        const double left = std::max(leftmost, std::min(at.x - 0.5 * width, rightmost - width));
        // A low flight keeps to a flat band, all of it where a leap reaches.
        if (width < smallest || bottom - top < (low ? 0.75 : 2.0) * kStep)
            return -1;
        return plan.addHaunt(Vector2(left, top), Vector2(left + width, bottom), habitat, radius, keepOff);
    }
    // In the water the box grows from `at`, or from a little nearer the middle of the level when
    // an edge, a rock or the seabed leaves too little room there.
    const double body = kBodyShare * radius;
    const Vector2 middle(0.5 * (m_left + m_right), m_sideScroll ? 600.0 : 0.5 * (m_top + m_bottom));
    Vector2 inward = middle - at;
    inward.normalize();
    for (int shift = 0; shift <= 6; ++shift) {
        // From there the creature swims to its haunt straight, past no rock.
        const Vector2 from = at + inward * (100.0 * shift);
        const bool straight = std::none_of(m_obstacles.begin(), m_obstacles.end(), [&](const Obstacle& rock) {
            for (double t = 0.0; t <= 1.0; t += 0.125) {
                if ((at + (from - at) * t - rock.centre).length() < rock.radius + 0.5 * body)
                    return true;
            }
            return false;
        });
        if (!straight || !isOpenWater(from, body, keepOff))
            continue;
        double left = from.x;
        double right = from.x;
        double top = from.y;
        double bottom = from.y;
        // Sideways first, at one depth, then up and down: under a surface the seabed rises and
        // falls, and a box grown deep first could hardly widen. A side that is blocked leaves its
        // share of the size to the other.
        for (bool leftOpen = true, rightOpen = true; leftOpen || rightOpen;) {
            leftOpen = leftOpen && right - left + kStep <= 2.0 * halfWidth &&
                       isOpenWater(Vector2(left - kStep, from.y), body, keepOff);
            left -= leftOpen ? kStep : 0.0;
            rightOpen = rightOpen && right - left + kStep <= 2.0 * halfWidth &&
                        isOpenWater(Vector2(right + kStep, from.y), body, keepOff);
            right += rightOpen ? kStep : 0.0;
        }
        for (bool topOpen = true, bottomOpen = true; topOpen || bottomOpen;) {
            topOpen = topOpen && bottom - top + kStep <= 2.0 * halfHeight &&
                      isOpenAlong(Vector2(left, top - kStep), Vector2(right, top - kStep), body, keepOff);
            top -= topOpen ? kStep : 0.0;
            bottomOpen = bottomOpen && bottom - top + kStep <= 2.0 * halfHeight &&
                         isOpenAlong(Vector2(left, bottom + kStep), Vector2(right, bottom + kStep), body, keepOff);
            bottom += bottomOpen ? kStep : 0.0;
        }
        // A haunt with no height (or width) has no points but its middle to pick.
        if (std::max(right - left, bottom - top) >= smallest && std::min(right - left, bottom - top) >= 2.0 * kStep)
            return plan.addHaunt(Vector2(left, top), Vector2(right, bottom), habitat, radius, keepOff);
    }
    return -1;
}

void LevelLayout::buildMovement(LevelWriter& writer)
{
    // Its own generator, so that the creatures keep the places the layout gave them.
    Lcg random(m_settings.seed ^ 0x5bd1e995u);
    const double start = m_settings.startArea;

    enum class Way { None, Path, Area, Heading };
    struct Choice {
        Way way = Way::None;
        int index = -1;
        int type = kSteerAhead;
        double unitsPerSecond = 0.0;
        double minPeriod = -1.0;
        double maxPeriod = -1.0;
    };
    std::vector<Choice> choices(m_residents.size());
    MovementPlan plan;

    auto widthOf = [](const Resident& resident) {
        return resident.kind.widthPerRootArea * std::sqrt(std::max(resident.area, 1.0));
    };
    auto radiusOf = [](const Resident& resident) {
        return resident.kind.reachPerRootArea * std::sqrt(std::max(resident.area, 1.0));
    };
    // What a creature keeps out of, as the layout placed it: every meal out of the water the
    // threats guard; a meal the player can eat as it enters also a wary player's distance from
    // the meals larger than the player, and those the other way round. A hunter keeps out of reach of the meals, if it
    // hunts them, and in a count goal away from what the goal counts and from the floor below it. The zones hang on the
    // creature's reach, taken in steps so that creatures of about one size share them, and with them their ways.
    constexpr double kReachStep = 25.0;
    std::map<std::tuple<bool, int, int>, std::vector<Obstacle>> zonesByReach;
    std::vector<Obstacle> guardedOrLarge;
    // Under a surface what a count goal counts sinks to the floor; meals swimming through its way
    // down would nudge it aside, maybe beside a hunter. In the maze it lies still in a corridor, where
    // the meals amble along: one ambling through it would knock it onto its back.
    std::vector<Obstacle> falls;
    for (const Vector2& special : m_sideScroll || isMaze() ? m_specialSpots : std::vector<Vector2>()) {
        if (!m_sideScroll) {
            falls.push_back({special, kSpecialBerthInMaze});
            continue;
        }
        for (double y = special.y; y < seabedAt(special.x); y += 80.0)
            falls.push_back({Vector2(special.x, y), 120.0});
    }
    auto ownKeepOffOf = [&](const Resident& resident) -> const std::vector<Obstacle>* {
        const bool meal = resident.role == Role::Meal;
        if (meal && resident.area <= start) {
            if (guardedOrLarge.empty()) {
                guardedOrLarge = m_guarded;
                guardedOrLarge.insert(guardedOrLarge.end(), m_largeMeals.begin(), m_largeMeals.end());
                guardedOrLarge.insert(guardedOrLarge.end(), falls.begin(), falls.end());
            }
            return &guardedOrLarge;
        }
        const bool hunter = resident.role == Role::Threat;
        const int preySteps = hunter ? static_cast<int>(std::ceil(resident.kind.preyReach / kReachStep)) : 0;
        if (!meal && (!hunter || (m_specialSpots.empty() && preySteps == 0)))
            return nullptr;
        const int reachSteps = static_cast<int>(std::ceil(radiusOf(resident) / kReachStep));
        std::vector<Obstacle>& zones = zonesByReach[std::make_tuple(hunter, reachSteps, preySteps)];
        if (!zones.empty())
            return &zones;
        const double reach = reachSteps * kReachStep;
        if (meal) {
            zones = m_guarded;
            for (const Obstacle& small : m_smallMeals)
                zones.push_back({small.centre, kWaryDistance + reach});
            zones.insert(zones.end(), falls.begin(), falls.end());
            return &zones;
        }
        for (const Vector2& special : m_specialSpots) {
            zones.push_back({special, kWaryDistance + reach});
            if (m_sideScroll)
                zones.push_back({Vector2(special.x, seabedAt(special.x)), kSpecialGuardDistance});
        }
        for (const Resident& prey : m_residents) {
            if (preySteps > 0 && prey.role == Role::Meal)
                zones.push_back({prey.at, preySteps * kReachStep + reach});
        }
        return &zones;
    };
    // What can hurt a player as it comes in also keeps out of the water round the entrances, as far
    // as where it was placed.
    std::map<std::tuple<const std::vector<Obstacle>*, int, int, bool, bool>, std::vector<Obstacle>> berthedZones;
    auto withBerths = [&](const Resident& resident, const std::vector<Obstacle>* own) -> const std::vector<Obstacle>* {
        if (!canHurtOnArrival(resident.kind, resident.area) || m_settings.entrances.empty())
            return own;
        const int reachSteps = static_cast<int>(std::ceil(radiusOf(resident) / kReachStep));
        const int chaseSteps = static_cast<int>(std::ceil(resident.kind.playerChaseReach / kReachStep));
        const bool carried = resident.entity->getTranLevs() >= 1;
        std::vector<Obstacle>& zones =
            berthedZones[std::make_tuple(own, reachSteps, chaseSteps, carried, resident.hunter)];
        if (zones.empty()) {
            if (own)
                zones = *own;
            for (const Obstacle& berth :
                 entranceBerths(reachSteps * kReachStep, chaseSteps * kReachStep, carried, resident.hunter))
                zones.push_back(berth);
        }
        return &zones;
    };
    auto berthedKeepOffOf = [&](const Resident& resident) { return withBerths(resident, ownKeepOffOf(resident)); };
    // What the title names keeps, besides, to the view of the start, where it was put: the water
    // round that view is walled off for it.
    std::map<const std::vector<Obstacle>*, std::vector<Obstacle>> startViewZones;
    auto keepOffOf = [&](const Resident& resident) -> const std::vector<Obstacle>* {
        const std::vector<Obstacle>* berthed = berthedKeepOffOf(resident);
        if (!resident.named)
            return berthed;
        std::vector<Obstacle>& zones = startViewZones[berthed];
        if (zones.empty()) {
            if (berthed)
                zones = *berthed;
            const Vector2 half(0.5 * kStartViewWidth - kInsideStartView, 0.5 * kStartViewHeight - kInsideStartView);
            constexpr double kBeyond = 1e5;
            for (const double side : {-1.0, 1.0}) {
                zones.push_back({m_start + Vector2(side * (half.x + kBeyond), 0.0), 0.0, Vector2(kBeyond, kBeyond)});
                zones.push_back({m_start + Vector2(0.0, side * (half.y + kBeyond)), 0.0, Vector2(kBeyond, kBeyond)});
            }
        }
        return &zones;
    };
    // What a count goal counts lies along the maze's corridors too, and a hunter eats what it swims
    // into: its patrol turns short of each by both their bodies and a nudge.
    std::map<int, std::vector<Obstacle>> patrolZonesByReach;
    auto patrolKeepOffOf = [&](const Resident& resident) {
        const int reachSteps = static_cast<int>(std::ceil(radiusOf(resident) / kReachStep));
        std::vector<Obstacle>& zones = patrolZonesByReach[reachSteps];
        if (zones.empty()) {
            for (const Resident& special : m_residents) {
                if (special.role == Role::Special)
                    zones.push_back({special.at, reachSteps * kReachStep + radiusOf(special) + kSpecialNudge});
            }
        }
        return withBerths(resident, zones.empty() ? nullptr : &zones);
    };
    auto mayRoam = [&](const Resident& resident) { return !canHurtOnArrival(resident.kind, resident.area); };
    // Some meals amble about close to where they lie, on ways and in haunts little beyond the least
    // that still lets them move: in a count goal, so that they do not lead the player off the way
    // past the specials; those larger than the player as it enters, for as the player grows,
    // what it may eat and what it must shun are the meals round them; and what the title names, in
    // the view of the start.
    const bool countGoal = !m_specialSpots.empty();
    auto stayNear = [&](const Resident& resident) { return countGoal || resident.area > start || resident.named; };
    auto wayReach = [&](const Resident& resident) {
        return stayNear(resident) ? random.range(150.0, 190.0) : random.range(150.0, 320.0);
    };
    auto hauntReach = [&](const Resident& resident) {
        return stayNear(resident) ? random.range(160.0, 200.0) : random.range(160.0, 300.0);
    };
    auto cruising = [&](const Resident& resident) {
        const double width = widthOf(resident);
        if (resident.kind.motion == Motion::Drifts)
            return clampRange(0.25 * width, 15.0, 45.0);
        switch (resident.habitat) {
        case Habitat::Bottom:
            return clampRange(0.5 * width, 30.0, 90.0);
        case Habitat::Surface:
            return clampRange(0.7 * width, 60.0, 140.0);
        case Habitat::Air:
            return clampRange(0.6 * width, 60.0, 200.0);
        case Habitat::Water:
            break;
        }
        if (resident.role == Role::Threat)
            return clampRange(0.45 * width, 50.0, 150.0);
        return (stayNear(resident) ? 0.5 : 1.0) * clampRange(0.8 * width, 40.0, 160.0);
    };

    auto takePath = [&](std::size_t i, int way, int type, double unitsPerSecond) {
        if (way < 0)
            return false;
        ++plan.ways[static_cast<std::size_t>(way)].users;
        choices[i] = {Way::Path, way, type, unitsPerSecond};
        return true;
    };
    auto takeArea = [&](std::size_t i, int haunt, double unitsPerSecond) {
        if (haunt < 0)
            return false;
        ++plan.haunts[static_cast<std::size_t>(haunt)].users;
        choices[i] = {Way::Area, haunt, kSteerAhead, unitsPerSecond};
        return true;
    };
    // A heading of its own, drawn again every few seconds: the creature roams, and leaves an edge
    // it has come to. Under a surface, where a heading soon meets the seabed, the air or a floe,
    // sooner.
    auto takeHeading = [&](std::size_t i, double unitsPerSecond) {
        const bool bounded = m_sideScroll && m_residents[i].habitat != Habitat::Air;
        choices[i] = {Way::Heading, -1, kSteerAhead, unitsPerSecond, bounded ? 4.0 : 8.0, bounded ? 9.0 : 16.0};
        return true;
    };
    // A way of its own or one nearby, looping or there and back.
    auto wayFor = [&](const Resident& resident) {
        const double radius = radiusOf(resident);
        const std::vector<Obstacle>* keepOff = keepOffOf(resident);
        const int shared = plan.sharedWay(resident.at, radius, keepOff);
        if (shared >= 0)
            return shared;
        const double size = wayReach(resident);
        const int loop = random.below(2) == 0 ? planLoop(plan, random, resident.at, radius, 0.0, size, keepOff) : -1;
        return loop >= 0 ? loop : planLine(plan, random, resident.at, radius, 0.0, size, keepOff);
    };
    auto hauntFor = [&](const Resident& resident, double halfWidth) {
        const double radius = radiusOf(resident);
        const std::vector<Obstacle>* keepOff = keepOffOf(resident);
        const int shared = plan.sharedHaunt(resident.at, resident.habitat, radius, keepOff);
        if (shared >= 0)
            return shared;
        halfWidth = std::max(halfWidth, 1.2 * kSmallestHauntInRadii * radius);
        const double halfHeight = std::max(halfWidth * random.range(0.4, 0.7), 1.5 * radius);
        return planHaunt(plan, resident.at, resident.habitat, radius, halfWidth, halfHeight, keepOff);
    };

    // Schools first: meals of one kind and about one size that lie close together share a loop and
    // swim it side by side.
    std::vector<bool> schooled(m_residents.size(), false);
    for (std::size_t i = 0; i < m_residents.size(); ++i) {
        const Resident& first = m_residents[i];
        if (schooled[i] || first.role != Role::Meal || first.kind.motion != Motion::Propelled ||
            first.habitat != Habitat::Water)
            continue;
        std::vector<std::size_t> school{i};
        for (std::size_t j = i + 1; j < m_residents.size() && school.size() < kLargestSchool; ++j) {
            const Resident& other = m_residents[j];
            // A meal the player can eat at once never swims beside one larger than the player.
            if (schooled[j] || other.role != Role::Meal || other.kind.name != first.kind.name ||
                other.habitat != Habitat::Water || (other.area <= start) != (first.area <= start))
                continue;
            if (std::any_of(school.begin(), school.end(), [&](std::size_t member) {
                    return (m_residents[member].at - other.at).length() < kSchoolReach;
                }))
                school.push_back(j);
        }
        if (school.size() < 2)
            continue;
        Vector2 centre;
        for (const std::size_t member : school)
            centre += m_residents[member].at;
        centre = centre * (1.0 / static_cast<double>(school.size()));
        // The way runs through the member nearest the middle; the others keep their places beside it.
        std::size_t guide = school.front();
        double spread = 0.0;
        double pace = 1e9;
        double radius = 0.0;
        const std::vector<Obstacle>* keepOff = nullptr;
        for (const std::size_t member : school) {
            const Resident& resident = m_residents[member];
            spread = std::max(spread, (resident.at - centre).length());
            pace = std::min(pace, cruising(resident));
            radius = std::max(radius, radiusOf(resident));
            keepOff = keepOff ? keepOff : keepOffOf(resident);
            if ((resident.at - centre).length() < (m_residents[guide].at - centre).length())
                guide = member;
        }
        const Vector2 through = m_residents[guide].at;
        // The members keep their offsets from the guide, up to twice the spread either side.
        int way =
            planLoop(plan, random, through, radius, 2.0 * spread, 2.0 * spread + random.range(150.0, 300.0), keepOff);
        const bool thereAndBack = way < 0;
        if (way < 0)
            way = planLine(plan, random, through, radius, 2.0 * spread, 2.0 * spread + 300.0, keepOff);
        if (way < 0)
            continue;
        // A member keeps its place beside a way there and back on the side it started, so past a turn
        // that place lies across the way. One that starts further beside the way than it aims ahead,
        // where its aim already lies past a turn, would be sent across the way and back by turns and
        // never get going: it follows the way itself. (The levels laid out before pacing keep the
        // schools they were played and measured with.)
        const std::vector<Vector2>& line = plan.ways[static_cast<std::size_t>(way)].points;
        auto aimsPastATurn = [&](const Resident& member) {
            if (!thereAndBack || m_settings.pacedSeconds <= 0.0)
                return false;
            const Vector2 along = line[1] - line[0];
            const double length = along.length();
            const Vector2 offset = member.at - line[0];
            const double at = dot(offset, along) / length;
            const double beside = std::fabs(offset.x * along.y - offset.y * along.x) / length;
            const double aim = kAimAheadWidths * widthOf(member);
            return beside > aim && at + aim > length;
        };
        for (const std::size_t member : school) {
            schooled[member] = true;
            takePath(member, way, aimsPastATurn(m_residents[member]) ? kSteerAhead : kSteerWithOffset, pace);
        }
    }

    for (std::size_t i = 0; i < m_residents.size(); ++i) {
        const Resident& resident = m_residents[i];
        if (schooled[i] || resident.kind.motion == Motion::None)
            continue;
        const double pace = cruising(resident);
        const std::vector<Obstacle>* keepOff = keepOffOf(resident);
        if (resident.kind.motion == Motion::Drifts) {
            // Drifters that sting drift about the water they guard, and what the title names about its
            // place; the others wherever the water takes them.
            if (resident.named)
                takeArea(i, hauntFor(resident, hauntReach(resident)), pace);
            else if ((resident.role != Role::Threat ||
                      !takeArea(i, hauntFor(resident, random.range(300.0, 450.0)), pace)) &&
                     mayRoam(resident))
                takeHeading(i, pace);
            continue;
        }
        if (m_sideScroll && resident.habitat == Habitat::Bottom) {
            const double feetBelow = resident.kind.feetPerRootArea * std::sqrt(std::max(resident.area, 1.0));
            // One with nowhere to walk stands where it is, or on the free floor it was given, on its feet.
            double walksFrom = resident.at.x;
            const int walk =
                planFloorWalk(plan, random, resident.at, radiusOf(resident), feetBelow, keepOff, walksFrom);
            if (!takePath(i, walk, kSteerAhead, pace)) {
                resident.entity->setPosition(Vector2(walksFrom, seabedAt(walksFrom) - feetBelow));
                if (m_settings.pacedSeconds > 0.0)
                    plan.footings.push_back({walksFrom - radiusOf(resident), walksFrom + radiusOf(resident)});
            } else if (walksFrom != resident.at.x) {
                resident.entity->setPosition(Vector2(walksFrom, seabedAt(walksFrom) - feetBelow));
            }
            continue;
        }
        if (m_sideScroll && resident.habitat == Habitat::Surface) {
            // Craft and swimmers go up and down a stretch of the surface; what the title names, a short one.
            const double stretch = resident.named ? hauntReach(resident) : random.range(500.0, 800.0);
            if (!takeArea(i, hauntFor(resident, stretch), pace) && mayRoam(resident) && !resident.named)
                takeHeading(i, pace);
            continue;
        }
        if (m_sideScroll && resident.habitat == Habitat::Air) {
            // Meals that fly rest on the surface where they float, where the player can reach them, or
            // keep low over the water where a leap reaches them.
            if (resident.role != Role::Meal)
                takeArea(i, hauntFor(resident, random.range(500.0, 900.0)), pace);
            else if (m_settings.mealsFlyLow || !resident.kind.restsAfloat)
                takeArea(i,
                         planHaunt(plan, resident.at, Habitat::Air, radiusOf(resident), random.range(300.0, 500.0), 0.0,
                                   keepOff, true, !resident.kind.restsAfloat),
                         pace);
            continue;
        }
        // In the maze what hunts patrols along its corridor, there and back, through whatever swims
        // there, but short of what is collected there and clear of the water round where a player
        // comes in.
        if (isMaze() && resident.role == Role::Threat &&
            takePath(i, planCorridorPatrol(plan, resident.at, radiusOf(resident), patrolKeepOffOf(resident)),
                     kSteerAhead, pace))
            continue;
        switch (resident.role) {
        case Role::Threat:
            // A hunter patrols the water it guards, or swims a round in it; the one a first level's tip
            // warns of, across the way out at its own depth.
            if (resident.lesson && m_sideScroll) {
                const double radius = radiusOf(resident);
                const double halfWidth = std::max(random.range(300.0, 450.0), 1.2 * kSmallestHauntInRadii * radius);
                if (takeArea(i,
                             planHaunt(plan, resident.at, resident.habitat, radius, halfWidth,
                                       std::max(1.5 * radius, 2.0 * kStep), keepOff),
                             pace))
                    break;
            }
            if (!takeArea(i, hauntFor(resident, random.range(300.0, 450.0)), pace))
                takePath(i,
                         planLoop(plan, random, resident.at, radiusOf(resident), 0.0,
                                  std::max(400.0, 2.5 * radiusOf(resident)), keepOff),
                         kSteerAhead, pace);
            break;
        case Role::Special:
            // What the goal counts waits where the way past the specials expects it.
            break;
        case Role::Meal:
        case Role::Prop: {
            // What is neither food nor foe may cruise across the water on a heading; meals keep to
            // a way or a haunt, where the threats do not catch them.
            const bool cruiser = keepOff == nullptr;
            const int pick = random.below(cruiser ? 3 : 2);
            if (pick >= 2) {
                takeHeading(i, pace);
            } else if (pick == 0) {
                if (!takePath(i, wayFor(resident), kSteerAhead, pace))
                    takeArea(i, hauntFor(resident, hauntReach(resident)), pace);
            } else if (!takeArea(i, hauntFor(resident, hauntReach(resident)), pace)) {
                takePath(i, wayFor(resident), kSteerAhead, pace);
            }
            if (choices[i].way == Way::None && keepOff == nullptr)
                takeHeading(i, pace);
            break;
        }
        }
    }

    // Where the creatures allow it, every sub-level has some of each way of moving: a swimmer that
    // has none of a missing way takes it up, unless it swims in a school. Only a few small fry
    // roam on a heading: the threats would soon eat more of them.
    for (const Way missing : {Way::Path, Way::Area, Way::Heading, Way::Heading, Way::Heading}) {
        const auto taken =
            std::count_if(choices.begin(), choices.end(), [&](const Choice& choice) { return choice.way == missing; });
        if (taken >= (missing == Way::Heading ? kFewestCruisers : 1))
            continue;
        for (std::size_t i = 0; i < m_residents.size(); ++i) {
            const Resident& resident = m_residents[i];
            if (resident.kind.motion != Motion::Propelled || schooled[i] || resident.habitat != Habitat::Water ||
                resident.role == Role::Special || resident.named ||
                (missing == Way::Heading &&
                 (resident.role != Role::Meal || resident.area >= kSmallFry * start || !mayRoam(resident))))
                continue;
            // Nor does it give up the last of another way.
            const Way had = choices[i].way;
            if (had == missing ||
                (had != Way::None && std::count_if(choices.begin(), choices.end(),
                                                   [&](const Choice& choice) { return choice.way == had; }) == 1))
                continue;
            const double pace = cruising(resident);
            const Choice before = choices[i];
            bool done = false;
            if (missing == Way::Path)
                done = takePath(i, wayFor(resident), kSteerAhead, pace);
            else if (missing == Way::Area)
                done = takeArea(i, hauntFor(resident, hauntReach(resident)), pace);
            else
                done = takeHeading(i, pace);
            if (!done)
                continue;
            if (before.way == Way::Path)
                --plan.ways[static_cast<std::size_t>(before.index)].users;
            else if (before.way == Way::Area)
                --plan.haunts[static_cast<std::size_t>(before.index)].users;
            break;
        }
    }

    // A creature placed to look alive swims. One that the water it keeps off left without a way keeps
    // to the least haunt round the place it was given; where that water leaves no room there, it keeps
    // off only the water round the entrances (and in the maze what is collected there), and what
    // cannot hurt a player not even that, as it lies there already. Without a way it would hang where
    // it was put, and a wave or a bump would roll it over with nothing to right it. A meal that flies,
    // resting on the surface, keeps to a short stretch of it. Planned after the others and with no draws, so that their ways stay as they were.
    const std::vector<Obstacle>* mazeBerths = isMaze() && !falls.empty() ? &falls : nullptr;
    for (std::size_t i = 0; i < m_residents.size(); ++i) {
        const Resident& resident = m_residents[i];
        const bool resting =
            m_sideScroll && resident.habitat == Habitat::Air && resident.role == Role::Meal && resident.kind.restsAfloat;
        if (choices[i].way != Way::None || resident.kind.motion == Motion::None || resident.role == Role::Special ||
            (m_sideScroll && resident.habitat != Habitat::Water && !resting))
            continue;
        const Habitat habitat = resting ? Habitat::Surface : resident.habitat;
        const double radius = radiusOf(resident);
        const double halfWidth = 1.2 * kSmallestHauntInRadii * radius;
        const double halfHeight = std::max(0.5 * halfWidth, 1.5 * radius);
        int haunt = planHaunt(plan, resident.at, habitat, radius, halfWidth, halfHeight, keepOffOf(resident));
        if (haunt < 0 && !resident.named)
            haunt = planHaunt(plan, resident.at, habitat, radius, halfWidth, halfHeight,
                              withBerths(resident, mazeBerths));
        if (haunt < 0 && mayRoam(resident)) {
            // The least box round its place, where the water there allows it.
            Vector2 topLeft = resident.at - Vector2(halfWidth, halfHeight);
            Vector2 bottomRight = resident.at + Vector2(halfWidth, halfHeight);
            if (m_sideScroll) {
                topLeft.y = std::max(topLeft.y, std::min(resident.at.y, 120.0 + radius));
                bottomRight.y =
                    std::min(bottomRight.y, std::max(resident.at.y, seabedAt(resident.at.x) - 60.0 - radius));
            }
            haunt = plan.addHaunt(topLeft, bottomRight, habitat, radius, nullptr);
        }
        takeArea(i, haunt, cruising(resident));
    }

    // Only the ways and haunts somebody takes are written, numbered in the order they were planned.
    Layer* characters = m_layers[kCharacterLayer];
    std::vector<std::string> wayNames(plan.ways.size());
    std::vector<std::string> hauntNames(plan.haunts.size());
    for (std::size_t i = 0, used = 0; i < plan.ways.size(); ++i) {
        if (plan.ways[i].users <= 0)
            continue;
        wayNames[i] = "way" + std::to_string(++used);
        writer.addPath(characters, wayNames[i], plan.ways[i].points, plan.ways[i].smooth);
    }
    for (std::size_t i = 0, used = 0; i < plan.haunts.size(); ++i) {
        if (plan.haunts[i].users <= 0)
            continue;
        hauntNames[i] = "haunt" + std::to_string(++used);
        writer.addDefinedArea(characters, hauntNames[i], plan.haunts[i].topLeft, plan.haunts[i].bottomRight);
    }
    for (std::size_t i = 0; i < m_residents.size(); ++i) {
        const Choice& choice = choices[i];
        ElementEntity& entity = *m_residents[i].entity;
        const double width = widthOf(m_residents[i]);
        const std::size_t index = static_cast<std::size_t>(std::max(choice.index, 0));
        switch (choice.way) {
        case Way::None:
            break;
        case Way::Path: {
            auto block = paced<ContVarPathFollow>(width, choice.unitsPerSecond);
            block->setPathName(wayNames[index]);
            block->setLoop(true);
            block->setType(choice.type);
            // On the floor a point far ahead would cut through the rises of the seabed, or over its hollows.
            const bool onFloor = m_sideScroll && m_residents[i].habitat == Habitat::Bottom;
            block->setAimAhead(onFloor ? kFloorAimAheadWidths : kAimAheadWidths);
            entity.setPathFollowVars(block);
            break;
        }
        case Way::Area: {
            auto block = paced<ContVarRandomArea>(width, choice.unitsPerSecond);
            block->setDefinedAreaName(hauntNames[index]);
            entity.setRandomAreaVars(block);
            break;
        }
        case Way::Heading: {
            auto block = paced<ContVarMoveDirection>(width, choice.unitsPerSecond);
            block->setDirection(random.below(2) == 0 ? 0.0 : 180.0);
            block->setDirectionVariation(180.0);
            block->setChangeDirectionMinPeriod(choice.minPeriod);
            block->setChangeDirectionMaxPeriod(choice.maxPeriod);
            entity.setMoveDirectionVars(block);
            break;
        }
        }
    }
}

} // namespace contentgen
