#include "tools/contentgen/LevelLayout.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/GentleKinds.h"
#include "tools/contentgen/LevelLook.h"
#include "tools/contentgen/LevelWriter.h"

#include "game/entities/ElementEntity.h"
#include "game/world/ElementWall.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>

namespace contentgen {

namespace {

// What is placed keeps at least this share of the two radii from what was placed before.
constexpr double kPlacedApartShare = 0.7;
// log2 of the span between the smallest and the largest food, as a multiple of the start size.
constexpr double kFoodSmallest = 0.12;
constexpr double kFoodSpanLog2 = 4.4594316186372973; // log2(22)
constexpr double kThreatSmallest = 6.0;
constexpr double kThreatSpanLog2 = 1.0; // log2(2)
constexpr double kMazeHunterSmallest = 1.4;
constexpr double kMazeGiantSmallest = 2.2;

// How fast a player at its start size crosses open water, in level units per second, and the
// share of the gold time that the way past every special may take; the rest goes to turns,
// detours and the creatures in between.
constexpr double kCruiseSpeed = 400.0;
constexpr double kRouteShareOfGold = 0.35;
constexpr int kHazardCount = 8;

// The share of the food span that later sub-levels of a chain use: up to the start size, so that
// no meal there is larger than the player that enters.
constexpr double kLaterFoodSpan = 0.68593801870837930; // log2(1 / 0.12) / log2(22)
// The height of water that a player needs to pass between guarded waters.
constexpr double kPassage = 180.0;

// How much of a meal's area the player gains: at the quickest, at the slowest, in a chain of
// sub-levels; and the gold time in seconds over which a level of one sub-level spreads the
// quickest rate.
constexpr double kQuickestGrowthRate = 0.25;
constexpr double kSlowestGrowthRate = 0.1;
constexpr double kChainGrowthRate = 0.2;
constexpr double kGrowthSeconds = 6.0;
constexpr double kPacedCollectorGrowthRate = 0.15;

// The room that the hunter a first level's tip warns of keeps about its spot for its haunt, which
// keeps the same berths.
const Vector2 kLessonRoom[] = {{-240.0, 0.0}, {240.0, 0.0}, {0.0, -120.0}, {0.0, 120.0}};

// How near where a player comes in the first meals lie at the nearest.
constexpr double kNearestFirstMeal = 200.0;
// How many of its setting's giants a sub-level with few large kinds of its own takes.
constexpr int kSettingGiants = 2;

// The sort of a kind: the part of its entry's name before the first '_'.
std::string kindSort(const CreatureKind& kind) { return kind.name.substr(0, kind.name.find('_')); }

// A rock's wall is built of upright strips at most this wide, each a convex quad as the physics
// takes them, and none thinner than this. A strip is narrower where the stone's edge bends, so that
// its straight top and bottom keep within this of the edge a player sees.
constexpr double kRockStripWidth = 40.0;
constexpr double kThinnestRockStrip = 4.0;
constexpr double kRockStripFit = 2.5;

// Whether the tops and the bottoms of the columns from first to last all lie within the fit of the
// straight lines between those two columns' own.
bool fitsOneStrip(const std::vector<StonePictures::Span>& spans, std::size_t first, std::size_t last)
{
    const StonePictures::Span& left = spans[first];
    const StonePictures::Span& right = spans[last];
    for (std::size_t i = first + 1; i < last; ++i) {
        const double along = (spans[i].x - left.x) / (right.x - left.x);
        if (std::fabs(spans[i].top - (left.top + (right.top - left.top) * along)) > kRockStripFit ||
            std::fabs(spans[i].bottom - (left.bottom + (right.bottom - left.bottom) * along)) > kRockStripFit)
            return false;
    }
    return true;
}

// The strip over the columns from first to last: its straight top and bottom are moved in by as much
// as the picture's edge bends in between its sides. Its corners, clockwise on the screen from its top
// left.
std::vector<Vector2> stripOver(const std::vector<StonePictures::Span>& spans, std::size_t first, std::size_t last)
{
    const StonePictures::Span& left = spans[first];
    const StonePictures::Span& right = spans[last];
    double topIn = 0.0;
    double bottomIn = 0.0;
    for (std::size_t i = first; i <= last; ++i) {
        const double along = (spans[i].x - left.x) / (right.x - left.x);
        topIn = std::max(topIn, spans[i].top - (left.top + (right.top - left.top) * along));
        bottomIn = std::max(bottomIn, left.bottom + (right.bottom - left.bottom) * along - spans[i].bottom);
    }
    return {Vector2(left.x, left.top + topIn), Vector2(right.x, right.top + topIn),
            Vector2(right.x, right.bottom - bottomIn), Vector2(left.x, left.bottom - bottomIn)};
}

// The last column of the widest strip from the first column that keeps short of the end: its
// columns lie side by side, and their tops and bottoms all fit the straight lines between its sides'.
std::size_t widestStrip(const std::vector<StonePictures::Span>& spans, std::size_t first, std::size_t end)
{
    std::size_t last = first;
    while (last + 1 < end && spans[last + 1].x - spans[last].x < 1.5 &&
           spans[last + 1].x - spans[first].x <= kRockStripWidth && fitsOneStrip(spans, first, last + 1))
        ++last;
    return last;
}

// Upright strips side by side that fill a drawn stone's columns without reaching past its top or
// its bottom. Where a rounded end of the stone tapers to less than the thinnest strip, the strip
// there leaves out its thinnest columns rather than the stone going without its wall.
std::vector<std::vector<Vector2>> stripsWithin(const std::vector<StonePictures::Span>& spans)
{
    std::vector<std::vector<Vector2>> strips;
    std::size_t first = 0;
    while (first + 1 < spans.size()) {
        std::size_t last = widestStrip(spans, first, spans.size());
        std::vector<Vector2> strip;
        while (last > first) {
            strip = stripOver(spans, first, last);
            if (strip[2].y - strip[1].y >= kThinnestRockStrip)
                break;
            last = widestStrip(spans, first, last);
        }
        if (last == first || strip[3].y - strip[0].y < kThinnestRockStrip) {
            ++first;
            continue;
        }
        strips.push_back(strip);
        // Neighbours share a side, so that nothing slips between them.
        first = last;
    }
    return strips;
}

} // namespace

// The water's climate: 0 tropical, 1 temperate, 2 arctic.
int waterClimateFor(LevelTheme theme)
{
    switch (theme) {
    case LevelTheme::Ice:
        return 2;
    case LevelTheme::Reef:
    case LevelTheme::Island:
    case LevelTheme::Treasure:
        return 0;
    default:
        return 1;
    }
}

std::vector<StonePictures::Span> LevelLayout::addSolidStone(LevelWriter& writer, const DrawnStone& stone) const
{
    std::vector<StonePictures::Span> spans;
    if (m_settings.stones)
        spans = m_settings.stones->spans(stone);
    if (spans.empty()) {
        std::fprintf(stderr, "contentgen: no picture of the stone '%s' to shape a rock by\n", stone.cell.c_str());
        return spans;
    }
    writer.addWall(m_layers[kCharacterLayer], stone.centre, stripsWithin(spans), ElementWall::kEverything);
    return spans;
}

LevelLayout::LevelLayout(const SubLevelSettings& settings) : m_settings(settings)
{
    m_sideScroll = settings.family && settings.family->sideScroll;
    if (m_sideScroll) {
        m_top = -1500.0;
        m_bottom = 1700.0;
    }
    m_start = settings.family ? playerStart(*settings.family, settings.startDepth) : Vector2(-2300.0, 0.0);
    m_right = m_left + kStandardWidth * widthFactor();
}

double LevelLayout::widthFactor() const
{
    if (m_settings.pacedSeconds <= 0.0)
        return 1.0;
    double factor = std::max(m_settings.pacedSeconds, m_settings.chainPacedSeconds) / kPacedSecondsPerStandardWidth;
    // Under a surface what a count goal collects settles on the seabed, where a player passes it
    // all in one sweep along the floor, the quicker as it grows: the level runs on along much of the
    // way past it.
    if (m_sideScroll && !m_settings.specials.empty())
        factor = std::max(factor, kSweepShareOfTheWay *
                                      pacedSpecialsWay(m_settings.pacedSeconds, m_settings.startCruiseSpeed) /
                                      kStandardWidth);
    return std::max(1.0, factor);
}

int LevelLayout::alongTheWidth(int count) const
{
    const double factor = widthFactor();
    return factor > 1.0 ? static_cast<int>(std::lround(count * factor)) : count;
}

double LevelLayout::roughRadius(double area)
{
    return 0.6 * std::sqrt(std::max(area, 1.0));
}

Vector2 LevelLayout::playerStart(const SubLevelFamily& family, StartDepth depth)
{
    if (!family.sideScroll)
        return Vector2(-2300.0, 0.0);
    switch (depth) {
    case StartDepth::NearSurface:
        return Vector2(-2300.0, kNearSurfaceStart);
    case StartDepth::NearFloor:
        return Vector2(-2300.0, themeLookFor(family.theme).seabedDepth - 50.0 - kFloorBelowStart);
    case StartDepth::Middle:
        break;
    }
    return Vector2(-2300.0, 450.0);
}

bool LevelLayout::Obstacle::covers(const Vector2& at) const
{
    const Vector2 apart = at - centre;
    if (halfSize.x > 0.0 || halfSize.y > 0.0)
        return std::fabs(apart.x) < halfSize.x && std::fabs(apart.y) < halfSize.y;
    return apart.length() < radius;
}

double LevelLayout::random01()
{
    return randomDraw() / 32768.0;
}

double LevelLayout::randomRange(double low, double high)
{
    return low + (high - low) * random01();
}

int LevelLayout::randomIndex(int count)
{
    if (count <= 0)
        return 0;
    return randomDraw() % count;
}

bool LevelLayout::isFree(const Vector2& at, double radius) const
{
    for (const Obstacle& obstacle : m_obstacles) {
        if ((at - obstacle.centre).length() < obstacle.radius + radius + 40.0)
            return false;
    }
    for (const Obstacle& other : m_placed) {
        if ((at - other.centre).length() < kPlacedApartShare * (other.radius + radius))
            return false;
    }
    return true;
}

bool LevelLayout::isCarriedIn(const Vector2& at) const
{
    return std::any_of(m_settings.carriedThreats.begin(), m_settings.carriedThreats.end(),
                       [&](const PlacedThreat& threat) { return threat.at == at; });
}

bool LevelLayout::leavesAWayThrough(const Obstacle& added, bool besideWhatIsCarriedIn) const
{
    // Every column of water the new guarded circle crosses keeps a gap a player can swim through.
    for (double x = added.centre.x - added.radius; x <= added.centre.x + added.radius; x += 40.0) {
        const double top = m_sideScroll ? 0.0 : m_top;
        const double bottom = m_sideScroll ? seabedAt(x) - 40.0 : m_bottom;
        std::vector<std::pair<double, double>> blocked;
        auto block = [&](const Obstacle& guard) {
            const double dx = x - guard.centre.x;
            if (std::fabs(dx) >= guard.radius)
                return;
            const double half = std::sqrt(guard.radius * guard.radius - dx * dx);
            blocked.push_back({guard.centre.y - half, guard.centre.y + half});
        };
        block(added);
        for (const Obstacle& guard : m_guarded) {
            if (!besideWhatIsCarriedIn || !isCarriedIn(guard.centre))
                block(guard);
        }
        std::sort(blocked.begin(), blocked.end());
        double free = top;
        bool passage = false;
        for (const auto& span : blocked) {
            if (span.first - free >= kPassage) {
                passage = true;
                break;
            }
            free = std::max(free, span.second);
        }
        if (!passage && bottom - free < kPassage)
            return false;
    }
    return true;
}

bool LevelLayout::isInViewOf(const Vector2& entrance, const Vector2& at)
{
    const Vector2 apart = at - entrance;
    return std::fabs(apart.x) < 0.5 * kStartViewWidth - kViewMargin &&
           std::fabs(apart.y) < 0.5 * kStartViewHeight - kViewMargin;
}

std::vector<Vector2> LevelLayout::mealSpotsInViewOf(const Vector2& entrance) const
{
    // Spots on a grid over the view, nearest the entrance first, a little apart: the same every time,
    // so that they take no draws from the layout.
    const double area = kFoodSmallest * m_settings.startArea;
    const double radius = roughRadius(area);
    std::vector<Vector2> candidates;
    for (double dx = -0.5 * kStartViewWidth; dx <= 0.5 * kStartViewWidth; dx += kViewGridStep) {
        for (double dy = -0.5 * kStartViewHeight; dy <= 0.5 * kStartViewHeight; dy += kViewGridStep) {
            const Vector2 at = entrance + Vector2(dx, dy);
            const bool inWater = !m_sideScroll || (at.y >= 120.0 + radius && at.y <= seabedAt(at.x) - 80.0 - radius);
            if (inWater && isInViewOf(entrance, at) && (at - entrance).length() >= kNearestFirstMeal &&
                isFree(at, radius) && isMealReachable(at, area, radius, true))
                candidates.push_back(at);
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(), [&](const Vector2& a, const Vector2& b) {
        return (a - entrance).length() < (b - entrance).length();
    });
    std::vector<Vector2> spots;
    for (const Vector2& at : candidates) {
        if (std::none_of(spots.begin(), spots.end(),
                         [&](const Vector2& kept) { return (kept - at).length() < kMealSpacingInView; }))
            spots.push_back(at);
    }
    return spots;
}

bool LevelLayout::isAwayFromTheStart(const Vector2& entrance) const { return (entrance - m_start).length() > 1.0; }

bool LevelLayout::leavesAViewWithoutMeals() const
{
    return std::any_of(
        m_settings.headingEntrances.begin(), m_settings.headingEntrances.end(),
        [&](const Vector2& entrance) { return isAwayFromTheStart(entrance) && mealsInViewOf(entrance) == 0; });
}

int LevelLayout::mealsInViewOf(const Vector2& entrance) const
{
    return static_cast<int>(std::count_if(m_smallMeals.begin(), m_smallMeals.end(),
                                          [&](const Obstacle& meal) { return isInViewOf(entrance, meal.centre); }));
}

bool LevelLayout::isMealReachable(const Vector2& at, double area, double reach, bool besideGentleGiants) const
{
    // A grown player cannot turn its mouth to a meal pressed against the edge of the level.
    if (at.x < m_left + kEdgeClearance || at.x > m_right - kEdgeClearance)
        return false;
    if (!m_sideScroll && (at.y < m_top + kEdgeClearance || at.y > m_bottom - kEdgeClearance))
        return false;
    for (const Obstacle& guard : m_guarded) {
        const auto gentle = std::find_if(m_gentleGiants.begin(), m_gentleGiants.end(),
                                         [&](const Obstacle& giant) { return giant.centre == guard.centre; });
        const Obstacle& kept = besideGentleGiants && gentle != m_gentleGiants.end() ? *gentle : guard;
        if ((at - kept.centre).length() < kept.radius)
            return false;
    }
    // A meal the player can eat as it enters never lies beside one larger than the player, nor
    // the other way round: a wary player would not come near it.
    const double start = m_settings.startArea;
    if (area < kEdibleShare * start) {
        for (const Obstacle& large : m_largeMeals) {
            if ((at - large.centre).length() < large.radius)
                return false;
        }
    } else if (area > start) {
        for (const Obstacle& small : m_smallMeals) {
            if ((at - small.centre).length() < kWaryDistance + reach)
                return false;
        }
    }
    return true;
}

bool LevelLayout::findSpot(Habitat habitat, double radius, double minStartDistance, double maxStartDistance,
                           Vector2& at, bool deep, const std::function<bool(const Vector2&)>& allowed,
                           bool keepDistance, bool lowFlight, bool aircraft)
{
    for (int attempt = 0; attempt < 60; ++attempt) {
        const double x = randomRange(m_left + 150.0 + radius, m_right - 150.0 - radius);
        double y = 0.0;
        if (isMaze()) {
            // In the maze everything keeps to the corridors, not in the passages between them.
            y = mazeCorridorAt(randomIndex(static_cast<int>(m_mazeCorridors.size()))) + randomRange(-90.0, 90.0);
        } else if (!m_sideScroll) {
            y = randomRange(m_top + 150.0 + radius, m_bottom - 150.0 - radius);
        } else {
            const double floor = seabedAt(x);
            switch (habitat) {
            case Habitat::Air:
                y = lowFlight ? randomRange(-(aircraft ? kAircraftLowFlightHighest : kLowFlightHighest) - radius,
                                            -(aircraft ? kAircraftLowFlightLowest : kLowFlightLowest) - radius)
                              : randomRange(m_top + 250.0, -250.0 - radius);
                break;
            case Habitat::Surface:
                y = -10.0;
                break;
            case Habitat::Bottom:
                y = floor - radius * 0.6 - 15.0;
                break;
            case Habitat::Water: {
                const double lowest = std::max(121.0 + radius, floor - 80.0 - radius);
                y = randomRange(deep ? std::min(lowest, 0.5 * (120.0 + floor)) : 120.0 + radius, lowest);
                break;
            }
            }
        }
        at = Vector2(x, y);
        const double fromStart = (at - m_start).length();
        // Late attempts take any free spot so that crowded levels still get their creatures.
        const bool distanceOk =
            (attempt > 45 && !keepDistance) || (fromStart >= minStartDistance && fromStart <= maxStartDistance);
        if (allowed && !allowed(at))
            continue;
        if (distanceOk && isFree(at, radius)) {
            m_placed.push_back({at, radius});
            return true;
        }
    }
    return false;
}

double LevelLayout::growthRate() const
{
    // A level of one sub-level grows the slower the longer its gold time, so that the medals ask
    // for a good run; a chain's food is sized for the player as it enters each sub-level, so it
    // keeps a quicker rate, and a count goal needs no growth at all.
    if (m_pacedGrowthRate > 0.0)
        return m_pacedGrowthRate;
    // A paced count goal lays more to eat on its longer way, and would grow a player past what a view
    // frames: a meal gives it less.
    if (!m_settings.specials.empty() && m_settings.pacedSeconds > 0.0)
        return kPacedCollectorGrowthRate;
    const bool chain = m_settings.family && m_settings.family->count > 1;
    if (!m_settings.specials.empty() || m_settings.goldSeconds <= 0.0)
        return kQuickestGrowthRate;
    if (chain)
        return kChainGrowthRate;
    return std::max(kSlowestGrowthRate, std::min(kQuickestGrowthRate, kGrowthSeconds / m_settings.goldSeconds));
}

bool LevelLayout::build(LevelWriter& writer)
{
    seedRandomDraw(m_settings.seed);
    static const struct {
        const char* name;
        double parallax;
        bool sorted;
        bool above;
    } kLayerSettings[kLayerCount] = {
        {"sky", 0.15, false, false},   {"distant", 0.3, false, false}, {"far", 0.45, false, false},
        {"farback", 0.6, true, false}, {"back", 0.75, true, false},    {"middle", 0.85, true, false},
        {"near", 0.95, true, false},   {"characters", 1.0, true, false}, {"front", 1.15, true, true},
    };
    // In side-scrolling levels the layers behind keep to the height of the surface and the seabed;
    // only their sideways movement gives the depth.
    for (int i = 0; i < kLayerCount; ++i) {
        const double parallax = kLayerSettings[i].parallax;
        m_layers[i] = writer.addLayer(kLayerSettings[i].name, parallax, m_sideScroll ? 1.0 : parallax,
                                      kLayerSettings[i].sorted, kLayerSettings[i].above);
    }
    Level& level = writer.level();
    level.setSideScroll(m_sideScroll);
    level.setWaterLayers(kFarBackWaterLayer, kBackWaterLayer, kCharacterLayer);

    const ThemeLook& setting = themeLookFor(m_settings.family ? m_settings.family->theme : LevelTheme::Reef);
    const std::string name = m_settings.family ? subLevelName(*m_settings.family, m_settings.index) : "";
    m_look = withoutActingPictures(lookOfLevel(setting.theme, name, creatureBases(), avoidedPictures(), setting.floor));
    m_stoneDraws = Lcg(m_look.seed ^ 0x9e3779b9u);
    if (!buildTerrain(writer))
        return false;
    planHeadingWays();
    if (!buildDressing(writer))
        return false;

    Layer* characters = m_layers[kCharacterLayer];
    const double area = m_settings.startArea;
    const int kind = m_settings.family ? m_settings.family->playerKind : 1;
    const int secondKind = kind == 2 ? 0 : kind + 1;
    writer.addGooStart(characters, m_start, area, kind, true, false, false, 0);
    writer.addGooStart(characters, m_start + Vector2(0.0, -kPairStartApart), area, kind, false, true, false, 0);
    writer.addGooStart(characters, m_start + Vector2(0.0, kPairStartApart), area, secondKind, false, false, true, 0);
    m_placed.push_back({m_start, 250.0});

    const double waterTop = m_sideScroll ? 100.0 : m_top + 100.0;
    writer.addDefinedArea(characters, "water", Vector2(m_left + 100.0, waterTop),
                          Vector2(m_right - 100.0, m_bottom - 300.0));
    writer.addDefinedArea(characters, "start", m_start - Vector2(400.0, 300.0), m_start + Vector2(400.0, 300.0));
    const double laneY = m_sideScroll ? 600.0 : 0.0;
    writer.addPath(characters, "lane",
                   {Vector2(m_left + 300.0, laneY), Vector2(0.0, laneY + 200.0), Vector2(m_right - 300.0, laneY),
                    Vector2(0.0, laneY - 200.0), Vector2(m_left + 300.0, laneY)});

    buildCreatures(writer);
    level.setGrowthRate(growthRate());

    // The way out of the start, for the tutorial arrow: ahead, or toward the side where what the
    // title names lies. The whole arrow, its head too, must show in every view a player starts with:
    // it runs level with the start, between the two players of a split screen, as a slant would
    // leave one of the views stacked one above the other, and it ends inside the narrowest view.
    const double side = !m_titleKindSpots.empty() && m_titleKindSpots.front().x < m_start.x ? -1.0 : 1.0;
    const double guideEnd = 0.5 * kSplitViewWidth - kGuideShortOfTheEdge;
    writer.addPath(characters, "guide",
                   {m_start + Vector2(side * kGuideFromStart, 0.0),
                    m_start + Vector2(side * 0.5 * (kGuideFromStart + guideEnd), 0.0),
                    m_start + Vector2(side * guideEnd, 0.0)});

    buildMovement(writer);
    standTreadersInTheWater(level);
    cutWhatTheFloorHides();

    // A view stops at the edges, on the walls, save where its creature's picture reaches past them.
    level.setEdges(m_left, m_top, m_right, m_bottom);
    return true;
}

bool LevelLayout::buildTerrain(LevelWriter& writer)
{
    Layer* characters = m_layers[kCharacterLayer];
    const ThemeLook& look = themeLookFor(m_settings.family ? m_settings.family->theme : LevelTheme::Reef);
    const double margin = 300.0;
    // The edges keep every creature in the level.
    writer.addWall(characters, Vector2(m_left - margin * 0.5, 0.0),
                   {Vector2(m_left - margin, m_top - margin), Vector2(m_left, m_top - margin),
                    Vector2(m_left, m_bottom + margin), Vector2(m_left - margin, m_bottom + margin)},
                   ElementWall::kEdge);
    writer.addWall(characters, Vector2(m_right + margin * 0.5, 0.0),
                   {Vector2(m_right, m_top - margin), Vector2(m_right + margin, m_top - margin),
                    Vector2(m_right + margin, m_bottom + margin), Vector2(m_right, m_bottom + margin)},
                   ElementWall::kEdge);
    writer.addWall(characters, Vector2(0.0, m_top - margin * 0.5),
                   {Vector2(m_left, m_top - margin), Vector2(m_right, m_top - margin), Vector2(m_right, m_top),
                    Vector2(m_left, m_top)},
                   ElementWall::kEdge);

    if (m_sideScroll) {
        const int knots = 1 + alongTheWidth(16);
        m_seabed.clear();
        // What a count goal needs settles on the floor; no hollow there may hide it, nor gather it
        // where it slides down to.
        const double roughness = m_settings.specials.empty() ? look.seabedRoughness : look.seabedRoughness * 0.05;
        for (int i = 0; i < knots; ++i)
            m_seabed.push_back(look.seabedDepth + randomRange(-roughness, roughness));
        // Beside a start near the floor the floor runs level, in the view of the start.
        for (std::size_t i = 0; i < m_seabed.size() && m_settings.startDepth == StartDepth::NearFloor; ++i) {
            if (std::fabs(seabedKnotX(i) - m_start.x) <= kLevelFloorReach)
                m_seabed[i] = m_start.y + kFloorBelowStart;
        }
        roundSeabed();
        addFloorWalls(writer, characters, m_bottom + kFloorFootBelow);
        writer.addWater(characters, "sea", Vector2(m_left - margin, 0.0), Vector2(m_right + margin, m_bottom + margin),
                        true, waterClimateFor(look.theme), -50);
        return true;
    }

    writer.addWater(characters, "sea", Vector2(m_left - margin, m_top - margin), Vector2(m_right + margin, m_bottom + margin),
                    false, waterClimateFor(look.theme), -50);
    writer.addWall(characters, Vector2(0.0, m_bottom + margin * 0.5),
                   {Vector2(m_left, m_bottom), Vector2(m_right, m_bottom), Vector2(m_right, m_bottom + margin),
                    Vector2(m_left, m_bottom + margin)},
                   ElementWall::kEdge);
    if (isMaze())
        return buildMaze(writer);
    // Rocks away from the start, each one of the level's stones with a smaller one or two at its
    // foot, solid where they are drawn and within the room the layout keeps for the rock; where the
    // title names creatures that sit on them, the first lies beside the start, a small one whose top
    // is in the view of the start.
    const int rocks = alongTheWidth(6 + randomIndex(4));
    for (int rock = 0; rock < rocks; ++rock) {
        for (int attempt = 0; attempt < 30; ++attempt) {
            double radius = randomRange(120.0, 260.0);
            Vector2 centre(randomRange(m_left + 500.0, m_right - 400.0), randomRange(m_top + 400.0, m_bottom - 400.0));
            const bool beside = rock == 0 && hasSeatedTitleKinds();
            if (beside) {
                radius = std::min(radius, 150.0);
                centre = m_start + Vector2(randomRange(380.0, 420.0), randomRange(-40.0, 60.0));
            }
            if ((!beside && (centre - m_start).length() < 900.0) || !isFree(centre, radius + 150.0))
                continue;
            // How far from its middle the stones reach, against the room kept for the rock.
            const double reach = radius * (0.55 + 0.45 * randomRange(0.7, 1.0));
            if (!buildRock(writer, centre, reach))
                return false;
            m_obstacles.push_back({centre, radius});
            break;
        }
    }
    return true;
}

LevelLayout::KindsByRole LevelLayout::kindsByRole() const
{
    KindsByRole kinds;
    // The level's own kinds, smallest first: the smaller two thirds are food, the rest threats.
    const auto& own = m_settings.ownKinds;
    // A hunter among the food would clear the level of what a count goal needs; what does not hunt
    // is food there, however large it may grow elsewhere.
    const bool countGoal = !m_settings.specials.empty();
    const std::size_t foodEnd = own.size() <= 1 ? own.size() : (own.size() * 2 + 2) / 3;
    for (std::size_t i = 0; i < own.size(); ++i) {
        const bool threat = countGoal ? own[i].predator : i >= foodEnd;
        if (own[i].hazard)
            kinds.hazards.push_back(own[i]);
        else if (threat && mayBeAGiant(own[i]))
            kinds.threats.push_back(own[i]);
        // A large kind that may not be a giant comes at the sizes of the rest; a hunter of what a
        // count goal needs does not come at all.
        else if (threat && countGoal)
            continue;
        else if (own[i].edible)
            kinds.food.push_back(own[i]);
        else
            kinds.props.push_back(own[i]);
    }
    // The creatures the title names lead the food; those that sit on the floor or the rocks take
    // places of their own.
    std::vector<CreatureKind> named;
    for (const CreatureKind& kind : m_settings.namesakes)
        (kind.motion == Motion::None && kind.habitat == Habitat::Bottom ? kinds.seated : named).push_back(kind);
    kinds.food.insert(kinds.food.begin(), named.begin(), named.end());
    for (const CreatureKind& kind : m_settings.themeFood)
        kinds.food.push_back(kind);
    // The setting's giants, the first two of them that may be giants here; in a maze that collects
    // things beside its hunters, which a player soon outgrows there.
    if (kinds.threats.size() < 2 || (isMaze() && countGoal)) {
        int giants = 0;
        for (const CreatureKind& kind : m_settings.themeThreats) {
            if (giants < kSettingGiants && mayBeAGiant(kind)) {
                kinds.threats.push_back(kind);
                ++giants;
            }
        }
    }
    return kinds;
}

bool LevelLayout::isNamed(const CreatureKind& kind) const
{
    const std::vector<std::string>& named = m_settings.namedKinds;
    return std::find(named.begin(), named.end(), kindSort(kind)) != named.end();
}

bool LevelLayout::mayBeAGiant(const CreatureKind& kind) const
{
    if (kind.hurtsSmallerPlayer)
        return true;
    if (kind.eatsCreatures)
        return false;
    const std::string sort = kindSort(kind);
    const bool harmsHere = m_settings.harmingKinds.count(sort) != 0;
    return isGentleKind(sort, m_settings.harmingKinds) || (isNamed(kind) && !harmsHere);
}

LengthSpan LevelLayout::lengthsOf(const CreatureKind& kind)
{
    return {kind.shortestLengthPerRootArea, kind.longestLengthPerRootArea};
}

bool LevelLayout::lengthLiesWhenPassed(const CreatureKind& kind) const
{
    return m_settings.truthfulLengths && m_settings.triggerArea > m_settings.startArea &&
           m_settings.playerLengths.known() && lengthsOf(kind).known() &&
           !isPassedTruthfully(lengthsOf(kind), m_settings.playerLengths, kind.edible, kind.hurtsSmallerPlayer);
}

double LevelLayout::areaAheadOfTheGrowth(const CreatureKind& kind) const
{
    if (m_settings.triggerArea <= 0.0)
        return 0.0;
    return areaAheadOf(lengthsOf(kind), m_settings.playerLengths, m_settings.triggerArea,
                       kind.hurtsSmallerPlayer || kind.hurtsLargerPlayer);
}

double LevelLayout::truthfulArea(const CreatureKind& kind, double area, double most) const
{
    const double start = m_settings.startArea;
    if (kind.eatsCreatures && !kind.hurtsSmallerPlayer)
        most = std::min(most, kEdibleShare * start);
    if (looksLikeAHunter(kindSort(kind)) && !kind.hurtsSmallerPlayer && !isNamed(kind))
        most = std::min(most, kEdibleShare * start);
    if (!mayBeAGiant(kind))
        most = std::min(most, kBelowAGiant * start);
    area = std::min(area, most);
    const double player = m_settings.playerLengthPerRootArea;
    const double shortest = kind.shortestLengthPerRootArea;
    const double longest = kind.longestLengthPerRootArea;
    if (!m_settings.truthfulLengths || shortest <= 0.0 || longest <= 0.0 || player <= 0.0)
        return area;
    // The areas at which it is drawn as long as the player as it enters, in its longest pose and in
    // its shortest.
    const double asLongAtMost = start * (player / longest) * (player / longest);
    const double asLongAtLeast = start * (player / shortest) * (player / shortest);
    const double longestMeal = asLongAtMost * (1.0 - kLengthMargin) * (1.0 - kLengthMargin);
    double shortestOther = asLongAtLeast * (1.0 + kLengthMargin) * (1.0 + kLengthMargin);
    // Asked below the player, a kind stays a meal; but what stings or fires hurts a larger player too,
    // and must not look like one.
    if (area < start && !kind.hurtsLargerPlayer)
        return std::min(area, longestMeal);
    if (lengthLiesWhenPassed(kind) || kind.hurtsLargerPlayer)
        shortestOther = std::max(shortestOther, areaAheadOfTheGrowth(kind));
    if (shortestOther <= most)
        return std::max(area, shortestOther);
    // It may not grow so far: a meal, then.
    return std::min(longestMeal, kEdibleShare * start);
}

bool LevelLayout::teachesTheLesson(const CreatureKind& kind) const
{
    return m_settings.lessonSort.empty() || kindSort(kind) == m_settings.lessonSort;
}

bool LevelLayout::hunterAreas(const CreatureKind& kind, bool lesson, double& smallest, double& largest) const
{
    const double start = m_settings.startArea;
    smallest = kHunterSmallest;
    largest = kHunterLargest;
    if (lengthLiesWhenPassed(kind)) {
        smallest = areaAheadOfTheGrowth(kind) / start;
        largest = smallest * kHunterLargest / kHunterSmallest;
    } else if (m_settings.specials.empty() && m_settings.triggerArea > 0.0) {
        largest = std::min(largest, kHunterOutgrown * m_settings.triggerArea / start);
    }
    if (lesson && m_settings.truthfulLengths && m_settings.playerLengths.known()) {
        const double plain = lessonHunterArea(lengthsOf(kind), m_settings.playerLengths, lessonMetArea()) / start;
        if (plain > smallest) {
            largest *= plain / smallest;
            smallest = plain;
        }
    }
    // Its chase grows with its width, and stays well below the player's cruise.
    const double chase = kind.playerChaseSpeed * kind.widthPerRootArea * std::sqrt(start);
    if (chase > 0.0)
        largest = std::min(largest, std::pow(kHunterChaseShare * m_settings.startCruiseSpeed / chase, 2.0));
    // Where lengths are read it is drawn longer than the player, which cannot eat it yet.
    smallest = truthfulArea(kind, smallest * start, largest * start) / start;
    return largest > smallest && smallest >= 1.0;
}

bool LevelLayout::needsHunters() const
{
    if (m_settings.hunters.empty())
        return false;
    // What lies in wait, fires at a player whatever the sizes, or, as a threat, is larger than it.
    const KindsByRole kinds = kindsByRole();
    auto any = [](const std::vector<CreatureKind>& list, bool CreatureKind::*hurts) {
        return std::any_of(list.begin(), list.end(), [&](const CreatureKind& kind) { return kind.*hurts; });
    };
    const bool threatHurts = std::any_of(kinds.threats.begin(), kinds.threats.end(), [&](const CreatureKind& kind) {
        return kind.hurtsPlayer && (m_sideScroll || !kind.walks);
    });
    return !threatHurts && !any(kinds.hazards, &CreatureKind::hurtsPlayer) &&
           !any(kinds.food, &CreatureKind::hurtsLargerPlayer) && !any(kinds.props, &CreatureKind::hurtsLargerPlayer);
}

void LevelLayout::buildCreatures(LevelWriter& writer)
{
    Layer* characters = m_layers[kCharacterLayer];
    const double start = m_settings.startArea;
    auto habitatOf = [&](const CreatureKind& kind) { return m_sideScroll ? kind.habitat : Habitat::Water; };

    const KindsByRole kinds = kindsByRole();
    const std::vector<CreatureKind>& threats = kinds.threats;
    const std::vector<CreatureKind>& props = kinds.props;
    const std::vector<CreatureKind>& hazards = kinds.hazards;
    const std::vector<CreatureKind>& seated = kinds.seated;
    const std::vector<CreatureKind>& food = kinds.food;
    const bool countGoal = !m_settings.specials.empty();
    const bool maze = m_settings.family && m_settings.family->theme == LevelTheme::Maze;

    // What walks the floor stays in its own sub-level: carried into the next one, drawn smaller about
    // the surface, it would hang in mid-water. Open water has no floor for it at all.
    auto staysOnItsFloor = [&](const CreatureKind& kind) { return m_sideScroll && kind.walks; };
    auto hasAFloorFor = [&](const CreatureKind& kind) { return m_sideScroll || !kind.walks; };
    // Afloat, creatures lie side by side along one line, so they keep their whole length apart; so
    // do walkers on the floor, which would climb over each other. Craft laid hull over hull shove
    // each other under and onto their decks, and whatever takes off between them is shoved under
    // with them: in a paced level they lie clear of each other. (The levels laid out before pacing
    // keep the places they were played and measured with.)
    auto spacing = [&](const CreatureKind& kind, double area, Habitat habitat) {
        if (habitat == Habitat::Surface && m_settings.pacedSeconds > 0.0)
            return kind.reachPerRootArea * std::sqrt(area) / kPlacedApartShare;
        return habitat == Habitat::Surface || (m_sideScroll && kind.walks)
                   ? 0.8 * kind.reachPerRootArea * std::sqrt(area)
                   : roughRadius(area);
    };
    // Food keeps clear of the threats' guarded water and stays in the water: a flyer that feeds
    // the player rests on the surface where it floats, else, or where the level sends a player
    // leaping after it, flies low over the water.
    auto place = [&](const CreatureKind& kind, double area, double minDistance, double maxDistance, bool meal) {
        if (!hasAFloorFor(kind))
            return std::shared_ptr<ElementEntity>();
        area = truthfulArea(kind, area);
        // A floater that would float on its back or ride the waves far from upright comes larger, at
        // sizes of its own, but a meal still one the player swallows before it wins the sub-level: a
        // larger one would only stand in its way. Where none is, it does not come.
        if (area < kind.leastArea) {
            const double most = meal && m_settings.triggerArea > 0.0 ? kEdibleShare * m_settings.triggerArea : 1e18;
            area = truthfulArea(kind, kind.leastArea * randomRange(1.0, 2.0), most);
            if (area < kind.leastArea)
                return std::shared_ptr<ElementEntity>();
        }
        Habitat habitat = habitatOf(kind);
        const bool flyingLow = meal && habitat == Habitat::Air && (m_settings.mealsFlyLow || !kind.restsAfloat);
        if (meal && habitat == Habitat::Air && !flyingLow)
            habitat = Habitat::Surface;
        const double reach = kind.reachPerRootArea * std::sqrt(area);
        // Where the level is paced, walkers keep off the floor another walks (the larger would climb
        // onto the smaller and walk on afloat): no more come than the floor holds.
        if (m_settings.pacedSeconds > 0.0 && m_sideScroll && kind.walks && !floorHoldsAnotherWalker(reach))
            return std::shared_ptr<ElementEntity>();
        // Food never lies where a wary player would not go, however crowded the level, and nothing
        // that can hurt a player lies in wait where one comes in. Meals stay in their sub-level.
        const bool carried = !meal && !staysOnItsFloor(kind);
        bool offTheWays = true;
        auto besideASpecial = [&](const Vector2& spot) {
            return maze && std::any_of(m_specialSpots.begin(), m_specialSpots.end(), [&](const Vector2& special) {
                       return (spot - special).length() < kSpecialBerthInMaze;
                   });
        };
        auto allowed = [&](const Vector2& spot) {
            return (!meal || (isMealReachable(spot, area, reach) && leavesTheLessonAhead(spot, kind, area) &&
                              !besideASpecial(spot))) &&
                   isClearOfEntrances(spot, kind, area, carried, offTheWays);
        };
        Vector2 at;
        // What flies low keeps its whole figure over the water.
        const double radius = flyingLow ? reach : spacing(kind, area, habitat);
        const bool aircraft = !kind.restsAfloat;
        // Where the heading ways leave no room, it still comes, out of the view of the entrances.
        bool found = findSpot(habitat, radius, minDistance, maxDistance, at, false, allowed, false, flyingLow, aircraft);
        if (!found && !m_headingWays.empty() && canHurtOnArrival(kind, area)) {
            offTheWays = false;
            found = findSpot(habitat, radius, minDistance, maxDistance, at, false, allowed, false, flyingLow, aircraft);
        }
        if (!found)
            return std::shared_ptr<ElementEntity>();
        if (meal)
            noteMeal(at, area, reach);
        const double angle = 0.0;
        std::shared_ptr<ElementEntity> entity = writer.addEntity(characters, kind.name, at, area, angle, randomIndex(5));
        if (entity && (staysOnItsFloor(kind) || staysBehind(kind)))
            entity->setTranLevs(0);
        addResident(entity, kind, area, meal ? Role::Meal : Role::Prop, habitat);
        return entity;
    };
    auto sizeBetween = [&](double smallest, double spanLog2, double u) {
        return start * smallest * detExp2(spanLog2 * std::max(0.0, std::min(1.0, u)));
    };

    // The count goal's creatures and the hazards take their places before anything else crowds them.
    buildSpecials(writer);
    buildHazards(writer, hazards);
    buildTitleKinds(writer);

    // Threats, well away from the start, come next so that the food can keep clear of them; in a
    // side-scrolling level they keep to the deep water and leave the water under the surface open.
    // Every kind of the level shows at least once.
    int threatCount = std::min(12, std::max(4 + randomIndex(3), static_cast<int>(threats.size())));
    double threatDistance = 1600.0;
    if (countGoal) {
        // A short hunt among few hunters, which start well away: in a maze one of each kind, as what
        // it collects lies along every corridor and a player meets them all.
        threatCount = maze ? static_cast<int>(threats.size()) : std::max(3, std::min(4, static_cast<int>(threats.size())));
        threatDistance = 2200.0;
    }
    // In the maze the hunters are of a size the player outgrows on the way, so that the chase can
    // turn; no corridor is long enough to outswim them.
    const double threatSmallest = countGoal && maze ? kMazeGiantSmallest : kThreatSmallest;
    for (const PlacedThreat& threat : m_settings.carriedThreats) {
        const double reach = threat.reachPerRootArea * std::sqrt(threat.area);
        m_guarded.push_back({threat.at, kWaryDistance + reach});
        if (!threat.hurts)
            m_gentleGiants.push_back({threat.at, reach + kGentleGiantBerth});
    }
    for (const Vector2& entrance : m_settings.headingEntrances) {
        if (!m_settings.keepMealsInView || !isAwayFromTheStart(entrance))
            continue;
        std::vector<Vector2> spots = mealSpotsInViewOf(entrance);
        spots.resize(std::min(spots.size(), static_cast<std::size_t>(kMealsInView)));
        m_mealsInView.insert(m_mealsInView.end(), spots.begin(), spots.end());
    }
    // The few hunters of a count goal keep apart, so that the way past the specials is a race, not
    // a siege.
    const std::size_t obstacleCount = m_obstacles.size();
    // Where a threat of that kind and area may lie, its habitat there and the water it guards; false
    // when it finds no room. In a count goal the spot keeps its distance from the start. A hunter
    // (early) is a meal once the player outgrows it, so it keeps out of the water the threats guard.
    auto findThreatSpot = [&](const CreatureKind& kind, double area, double distance, double farthest, bool early,
                              bool nearest, Vector2& at, Habitat& habitat, double& guard) {
        const double reach = kind.reachPerRootArea * std::sqrt(area);
        guard = kWaryDistance + reach;
        habitat = habitatOf(kind);
        // No threat lies in wait beside a special, nor, under a surface, beside the floor below
        // it, where what the goal needs may sink; one that lives on the floor keeps half its
        // length further, as what sinks is nudged a little aside as it settles.
        const double floorBerth = 0.5 * kSpecialGuardDistance + (habitat == Habitat::Bottom ? 0.5 * reach : 0.0);
        const bool carried = !staysOnItsFloor(kind);
        bool offTheWays = true;
        // The hunter a first level's tip warns of lies where that level starts, and no level that
        // starts there has anything carried into it: the water round what a longer level carries in
        // from the stretch before does not keep that hunter off.
        auto keepsOff = [&](const Obstacle& zone, const Vector2& spot) {
            return zone.covers(spot) && !(nearest && isCarriedIn(zone.centre));
        };
        auto clearOfSpecials = [&](const Vector2& spot) {
            return isClearOfEntrances(spot, kind, area, carried, offTheWays, early) &&
                   (!m_lessonPlaced || (canHurtOnArrival(kind, area) ? isBeyondTheLesson(spot)
                                                                     : (spot - m_lessonAt).length() >= guard)) &&
                   (!early || std::none_of(m_guarded.begin(), m_guarded.end(),
                                           [&](const Obstacle& zone) { return keepsOff(zone, spot); })) &&
                   std::none_of(m_titleKindSpots.begin(), m_titleKindSpots.end(),
                                [&](const Vector2& named) { return (spot - named).length() < guard; }) &&
                   std::none_of(m_mealsInView.begin(), m_mealsInView.end(),
                                [&](const Vector2& meal) { return (spot - meal).length() < guard; }) &&
                   std::none_of(m_specialSpots.begin(), m_specialSpots.end(), [&](const Vector2& special) {
                       return (spot - special).length() < guard ||
                              (m_sideScroll && (spot - Vector2(special.x, seabedAt(special.x))).length() < floorBerth);
                   });
        };
        auto open = [&](const Vector2& spot) {
            return clearOfSpecials(spot) && leavesAWayThrough({spot, guard}, nearest);
        };
        const double radius = spacing(kind, area, habitat);
        // The hunter a first level's tip warns of lies ahead of the start, toward the level's far side
        // where the food grows, as near as the rest allows.
        if (nearest) {
            auto ahead = [&](const Vector2& spot) {
                return spot.x - m_start.x >= std::fabs(spot.y - m_start.y) &&
                       std::all_of(std::begin(kLessonRoom), std::end(kLessonRoom),
                                   [&](const Vector2& room) { return clearOfSpecials(spot + room); }) &&
                       open(spot);
            };
            if (findNearestSpot(habitat, radius, m_start, distance, at, ahead))
                return true;
        }
        // The hunter the tip warns of takes one of the places left open for it along the way; a
        // threat of its sort that goes after other creatures would soon leave it.
        if (early && !m_routeGaps.empty() && kindSort(kind) == m_settings.warnedSort) {
            for (const Vector2& gap : m_routeGaps) {
                if ((gap - m_start).length() >= distance && findSpotNear(gap, radius, 0.0, at, clearOfSpecials))
                    return true;
            }
        }
        bool found = findSpot(habitat, radius, distance, farthest, at, true, open, countGoal);
        if (!found && countGoal)
            found = findSpot(habitat, radius, distance * 0.6, farthest, at, true, open, true);
        // Where no spot keeps the water open, a kind that has not shown yet still comes, once.
        const bool shown = std::any_of(m_threatNames.begin(), m_threatNames.end(),
                                       [&](const std::string& name) { return name == kind.name; });
        if (!found && !shown) {
            offTheWays = m_headingWays.empty();
            found = findSpot(habitat, radius, distance, farthest, at, true, clearOfSpecials, countGoal);
        }
        return found;
    };
    // Where nothing else would hurt a player, hunters do, sized by hunterAreas and slower than it
    // swims. A hunter of which no size suits gives way to a stand-in one. They stay in their own
    // sub-level.
    auto putHunter = [&](const CreatureKind& wanted, bool lesson) {
        double smallest = 0.0;
        double largest = 0.0;
        const CreatureKind* serving = &wanted;
        if (!hunterAreas(wanted, lesson, smallest, largest)) {
            const auto standIn = std::find_if(
                m_settings.standInHunters.begin(), m_settings.standInHunters.end(), [&](const CreatureKind& kind) {
                    return (!lesson || teachesTheLesson(kind)) && hunterAreas(kind, lesson, smallest, largest);
                });
            if (standIn == m_settings.standInHunters.end())
                return;
            serving = &*standIn;
        }
        const CreatureKind& kind = *serving;
        const double area = start * randomRange(smallest, largest);
        Vector2 at;
        Habitat habitat = Habitat::Water;
        double guard = 0.0;
        if (!hasAFloorFor(kind) ||
            !findThreatSpot(kind, area, kHunterNearest, kHunterFarthest, true, lesson, at, habitat, guard))
            return;
        m_threatNames.push_back(kind.name);
        const std::shared_ptr<ElementEntity> entity =
            writer.addEntity(characters, kind.name, at, area, 0.0, randomIndex(5));
        if (!entity)
            return;
        entity->setTranLevs(0);
        addResident(entity, kind, area, Role::Threat, habitat);
        m_residents.back().hunter = true;
        m_residents.back().lesson = lesson;
        // Meals may lie a little way from a hunter no larger than the player soon grows: its bite, not
        // a wary player's distance, is what they keep clear of. One that stays ahead of the player's
        // growth is kept away from as any threat is.
        if (!lengthLiesWhenPassed(kind))
            guard = kind.reachPerRootArea * std::sqrt(area) + m_settings.startWidth;
        m_guarded.push_back({at, guard});
        if (lesson)
            noteLesson(at, kind, area, guard);
        if (countGoal)
            m_obstacles.push_back({at, kSpecialGuardDistance * 1.5});
    };
    // The hunter that the tip of a first level warns of (of its sort, or where the tip names none, the
    // first) comes before the rest, whatever else there hurts a player: on the way out of the start,
    // where a player eating its way out meets it, seen before it strikes; the rest lie beyond it.
    if (m_settings.lesson) {
        const auto teaches = [&](const CreatureKind& kind) { return teachesTheLesson(kind); };
        const auto lesson = std::find_if(m_settings.hunters.begin(), m_settings.hunters.end(), teaches);
        const auto standIn = std::find_if(m_settings.standInHunters.begin(), m_settings.standInHunters.end(), teaches);
        if (lesson != m_settings.hunters.end())
            putHunter(*lesson, true);
        else if (standIn != m_settings.standInHunters.end())
            putHunter(*standIn, true);
    }
    // The hunter the tip of a later level warns of comes too, whatever else there hurts a player: on
    // the way past what the level collects.
    const bool warnedFirst = !m_settings.warnedSort.empty() && !m_settings.hunters.empty() &&
                             kindSort(m_settings.hunters.front()) == m_settings.warnedSort;
    if (warnedFirst)
        putHunter(m_settings.hunters.front(), false);
    // One creature in a sub-level notices a player from beyond the view and goes for it: two of them
    // close in on a player from two sides, and one that flees the first swims into the second.
    bool chaserPlaced = false;
    for (int i = 0; i < threatCount && !threats.empty(); ++i) {
        const double size = random01();
        double area = 0.0;
        // In a count goal a kind that finds no room gives way to the next.
        const CreatureKind* placed = nullptr;
        Vector2 at;
        Habitat habitat = Habitat::Water;
        double guard = 0.0;
        int tried = 0;
        for (std::size_t k = 0; k < threats.size() && !placed && (countGoal || tried < 1); ++k) {
            const CreatureKind& kind = threats[(static_cast<std::size_t>(i) + k) % threats.size()];
            if (chaserPlaced && staysBehind(kind))
                continue;
            ++tried;
            // In the maze what hunts comes at a size the player soon outgrows; its giants stay giants.
            area = sizeBetween(countGoal && maze && kind.hurtsPlayer ? kMazeHunterSmallest : threatSmallest,
                               kThreatSpanLog2, size);
            if (hasAFloorFor(kind) &&
                findThreatSpot(kind, area, threatDistance, 1e9, false, false, at, habitat, guard))
                placed = &kind;
        }
        if (!placed)
            continue;
        const CreatureKind& kind = *placed;
        chaserPlaced = chaserPlaced || staysBehind(kind);
        m_threatNames.push_back(kind.name);
        const std::shared_ptr<ElementEntity> entity =
            writer.addEntity(characters, kind.name, at, area, 0.0, randomIndex(5));
        addResident(entity, kind, area, Role::Threat, habitat);
        if (!staysOnItsFloor(kind) && !staysBehind(kind))
            m_threats.push_back({at, area, kind.reachPerRootArea, kind.hurtsPlayer});
        else if (entity)
            entity->setTranLevs(0);
        m_guarded.push_back({at, guard});
        if (!kind.hurtsPlayer)
            m_gentleGiants.push_back({at, kind.reachPerRootArea * std::sqrt(area) + kGentleGiantBerth});
        if (countGoal)
            m_obstacles.push_back({at, kSpecialGuardDistance * 1.5});
    }
    for (int i = m_lessonPlaced || warnedFirst ? 1 : 0; i < kHunterCount && needsHunters(); ++i)
        putHunter(m_settings.hunters[static_cast<std::size_t>(i) % m_settings.hunters.size()], false);
    m_obstacles.resize(obstacleCount);
    buildSeated(writer, seated);

    // Food: the smallest near the start, larger further on, so the player grows on the way out.
    // It stays in its own sub-level: carried into the next one it would land in water that the
    // threats there guard.
    auto placeMeal = [&](const CreatureKind& kind, double area, double minDistance, double maxDistance) {
        if (std::shared_ptr<ElementEntity> meal = place(kind, area, minDistance, maxDistance, true))
            meal->setTranLevs(0);
    };
    // Around the floes the small kinds are mostly birds on the ice and in the air; the first meals
    // are those that swim where the player does.
    std::vector<CreatureKind> firstMeals;
    const bool ice = m_settings.family && m_settings.family->theme == LevelTheme::Ice;
    for (const CreatureKind& kind : food) {
        const Habitat habitat = habitatOf(kind);
        if ((!ice || habitat == Habitat::Water || habitat == Habitat::Bottom) && hasAFloorFor(kind))
            firstMeals.push_back(kind);
    }
    if (firstMeals.empty())
        firstMeals = food;
    // A count goal needs no growth, only enough of it to outlast a bite; more food would only
    // lead the player off the way past the specials.
    const int firstMealCount = countGoal ? std::max(10, static_cast<int>(m_specialSpots.size())) : 16;
    int foodCount = m_settings.family && m_settings.family->theme == LevelTheme::Plankton ? 100 : 80;
    if (countGoal)
        foodCount = 30;
    foodCount = alongTheWidth(foodCount);
    std::vector<CreatureKind> swimmers;
    std::copy_if(firstMeals.begin(), firstMeals.end(), std::back_inserter(swimmers),
                 [&](const CreatureKind& kind) { return habitatOf(kind) == Habitat::Water; });
    buildLessonLures(writer, swimmers);
    // Where the level starts, what its title names shows in the view of the start: where none of it
    // lies there yet, a few of the named kinds that swim take spots over that view before the first
    // meals, drawn anywhere in the level's width, crowd them out, as long as the growth short of the
    // lesson allows. They stay in that view.
    std::vector<CreatureKind> namedSwimmers;
    std::copy_if(swimmers.begin(), swimmers.end(), std::back_inserter(namedSwimmers),
                 [&](const CreatureKind& kind) { return isNamed(kind); });
    if (m_settings.index == 0 && m_titleKindSpots.empty() && !namedSwimmers.empty()) {
        const std::vector<Vector2> spots = mealSpotsInViewOf(m_start);
        int shown = 0;
        for (std::size_t spot = 0; spot < spots.size() && shown < kMealsInView; ++spot) {
            const Vector2 at = spots[spot];
            const CreatureKind& kind = namedSwimmers[static_cast<std::size_t>(shown) % namedSwimmers.size()];
            const double area = truthfulArea(kind, sizeBetween(kFoodSmallest, kFoodSpanLog2, random01() * 0.25));
            const double reach = kind.reachPerRootArea * std::sqrt(area);
            if (!isMealReachable(at, area, reach) || !isClearOfEntrances(at, kind, area, false) ||
                !isFree(at, roughRadius(area)) || !leavesTheLessonAhead(at, kind, area))
                continue;
            const std::shared_ptr<ElementEntity> meal = seatMeal(writer, kind, at, area, roughRadius(area));
            if (!meal)
                continue;
            addResident(meal, kind, area, Role::Meal, Habitat::Water);
            m_residents.back().named = true;
            ++shown;
        }
    }
    if (!food.empty()) {
        for (int i = 0; i < firstMealCount; ++i) {
            const CreatureKind& kind = firstMeals[static_cast<std::size_t>(i) % firstMeals.size()];
            const double area = truthfulArea(kind, sizeBetween(kFoodSmallest, kFoodSpanLog2, random01() * 0.25));
            // A count goal's first meals lie between its specials, so that eating leads on.
            const std::size_t leg = static_cast<std::size_t>(i);
            if (countGoal && leg < m_specialSpots.size()) {
                const Vector2 from = leg == 0 ? m_start : m_specialSpots[leg - 1];
                const Vector2 to = m_specialSpots[leg];
                const double reach = kind.reachPerRootArea * std::sqrt(area);
                auto reachable = [&](const Vector2& spot) {
                    return isMealReachable(spot, area, reach) && isClearOfEntrances(spot, kind, area, false);
                };
                Vector2 at;
                if (findSpotNear((from + to) * 0.5, roughRadius(area), 0.0, at, reachable)) {
                    if (std::shared_ptr<ElementEntity> meal =
                            writer.addEntity(characters, kind.name, at, area, 0.0, randomIndex(5))) {
                        meal->setTranLevs(0);
                        m_smallMeals.push_back({at, 0.0});
                        addResident(meal, kind, area, Role::Meal, Habitat::Water);
                    }
                }
                continue;
            }
            placeMeal(kind, area, kNearestFirstMeal, 1000.0);
        }
        // Where the first levels bring a player into a later stretch of the chain, away from its
        // start, the view it comes into shows it a few meals too, where the food leaves it fewer: if
        // need be beside a giant that leaves a player alone, which the game may carry there from the
        // stretch before.
        for (const Vector2& entrance : m_settings.headingEntrances) {
            int missing = isAwayFromTheStart(entrance) ? kMealsInView - mealsInViewOf(entrance) : 0;
            const std::vector<Vector2> spots = missing > 0 ? mealSpotsInViewOf(entrance) : std::vector<Vector2>();
            for (std::size_t spot = 0; spot < spots.size() && missing > 0 && !swimmers.empty(); ++spot) {
                const Vector2 at = spots[spot];
                const CreatureKind& kind = swimmers[static_cast<std::size_t>(missing) % swimmers.size()];
                const double area = truthfulArea(kind, sizeBetween(kFoodSmallest, kFoodSpanLog2, random01() * 0.25));
                const double reach = kind.reachPerRootArea * std::sqrt(area);
                if (!isMealReachable(at, area, reach, true) || !isClearOfEntrances(at, kind, area, false) ||
                    !isFree(at, roughRadius(area)))
                    continue;
                m_placed.push_back({at, roughRadius(area)});
                if (std::shared_ptr<ElementEntity> meal =
                        writer.addEntity(characters, kind.name, at, area, 0.0, randomIndex(5))) {
                    meal->setTranLevs(0);
                    noteMeal(at, area, reach);
                    addResident(meal, kind, area, Role::Meal, Habitat::Water);
                    --missing;
                }
            }
        }
        auto placeFood = [&]() {
            // Smaller kinds come more often.
            const std::size_t pick = static_cast<std::size_t>(randomIndex(static_cast<int>(food.size()) * 2)) / 2;
            const CreatureKind& kind = food[std::min(pick, food.size() - 1)];
            Vector2 probe(randomRange(m_left, m_right), 0.0);
            const double reach = std::max(0.0, std::min(1.0, (probe.x - m_start.x) / (m_right - m_start.x)));
            // Later sub-levels of a chain take the player over where it was, anywhere in the
            // water and at its start size again: their food suits that size everywhere, and none
            // of it is large enough to keep the player from the smaller meals round it.
            const double draw = random01();
            const double u = m_settings.index > 0 ? kLaterFoodSpan * draw * std::sqrt(draw) : 0.55 * draw + 0.45 * reach;
            double area = sizeBetween(kFoodSmallest, kFoodSpanLog2, u);
            // A meal the player cannot swallow before it wins the sub-level would only stand in
            // its way.
            if (m_settings.triggerArea > 0.0)
                area = truthfulArea(kind, area, kEdibleShare * m_settings.triggerArea);
            placeMeal(kind, area, 300.0 + 3000.0 * reach * 0.5, 1e9);
        };
        for (int i = 0; i < foodCount; ++i)
            placeFood();
        // Where the sub-level is paced, more food comes until it holds the goal at the share of a
        // meal that paces it.
        if (m_settings.pacedSeconds > 0.0 && !countGoal) {
            for (int added = 0; !paceTheGrowth() && added < kMostPacingFood; added += kPacingFoodBatch) {
                for (int i = 0; i < kPacingFoodBatch; ++i)
                    placeFood();
            }
        }
        // Where lengths are read, the kinds drawn longer than the player for their area come only as
        // small meals: more of them come, until the food holds what the goal asks with room to spare.
        if (m_settings.truthfulLengths && m_settings.triggerArea > start) {
            const double wanted = kFoodOverTheGoal * (m_settings.triggerArea - start);
            for (int i = 0; i < foodCount && growthOnOffer() < wanted; ++i)
                placeFood();
        }
    }
    // Things that are neither food nor foe.
    for (std::size_t i = 0; i < props.size(); ++i) {
        for (int copy = 0; copy < 2; ++copy)
            place(props[i], start * randomRange(0.6, 2.0), 900.0, 1e9, false);
    }
}

double LevelLayout::growthOnOffer() const
{
    double growth = 0.0;
    for (const Resident& resident : m_residents) {
        if (resident.role == Role::Meal && resident.area < m_settings.triggerArea)
            growth += resident.area * growthRate();
    }
    return growth;
}

std::vector<Vector2> LevelLayout::specialsRoute(int count)
{
    std::vector<Vector2> route;
    if (count <= 0)
        return route;
    if (m_settings.pacedSeconds > 0.0)
        return pacedSpecialsRoute(count, &m_routeGaps);
    const double gold = m_settings.goldSeconds > 0.0 ? m_settings.goldSeconds : 120.0;
    const double spacing = std::max(250.0, std::min(700.0, kCruiseSpeed * gold * kRouteShareOfGold / count));
    // Out of the start and along the level, turning back a row lower at the far side, along a gentle
    // wave; under a surface the way back runs higher, clear of the seabed's hollows.
    double rowHeight = 900.0;
    double firstRow = m_start.y;
    if (m_sideScroll) {
        firstRow = 500.0;
        rowHeight = -220.0;
    }
    const double leftmost = m_start.x + 350.0;
    const double rightmost = m_right - 350.0;
    double x = leftmost;
    double direction = 1.0;
    int row = 0;
    for (int i = 0; i < count; ++i) {
        const double wave = 220.0 * sinTurns(i * 0.15);
        double y = firstRow + row * rowHeight + wave;
        if (m_sideScroll)
            y = std::min(y, seabedAt(x) - 200.0);
        y = std::max(m_top + 250.0, std::min(y, m_bottom - 250.0));
        route.emplace_back(x, y);
        x += direction * spacing;
        if (x > rightmost || x < leftmost) {
            direction = -direction;
            x = std::max(leftmost, std::min(x, rightmost));
            ++row;
            const double nextRow = firstRow + row * rowHeight;
            if (nextRow > m_bottom - 250.0 || (m_sideScroll && nextRow < 250.0))
                row = 0;
        }
    }
    return route;
}

bool LevelLayout::findSpotNear(const Vector2& wanted, double radius, double clearance, Vector2& at,
                               const std::function<bool(const Vector2&)>& allowed)
{
    for (int attempt = 0; attempt < 40; ++attempt) {
        const double reach = 25.0 * attempt;
        at = wanted + Vector2(randomRange(-reach, reach), randomRange(-reach, reach));
        // In the maze it stays in the corridor it was wanted in, not beyond a wall.
        if (isMaze())
            at.y = wanted.y + std::max(-kInTheCorridor, std::min(at.y - wanted.y, kInTheCorridor));
        if (at.x < m_left + 150.0 + radius || at.x > m_right - 150.0 - radius || at.y < m_top + 150.0 + radius ||
            at.y > m_bottom - 150.0 - radius)
            continue;
        if (m_sideScroll && (at.y < 120.0 + radius || at.y > seabedAt(at.x) - 80.0 - radius))
            continue;
        if (allowed && !allowed(at))
            continue;
        if (isFree(at, radius + clearance)) {
            m_placed.push_back({at, radius});
            return true;
        }
    }
    return false;
}

bool LevelLayout::findNearestSpot(Habitat habitat, double radius, const Vector2& from, double minDistance,
                                  Vector2& at, const std::function<bool(const Vector2&)>& allowed)
{
    // Spots a step apart over the habitat, nearest first: the same every time, so that they take no
    // draws from the layout.
    constexpr double kGridStep = 40.0;
    constexpr double kAboutTheDepth = 250.0;
    std::vector<std::pair<double, Vector2>> candidates;
    for (double x = std::max(from.x, m_left + 150.0 + radius); x <= m_right - 150.0 - radius; x += kGridStep) {
        double top = m_top + 150.0 + radius;
        double bottom = m_bottom - 150.0 - radius;
        if (m_sideScroll) {
            const double floor = seabedAt(x);
            switch (habitat) {
            case Habitat::Air:
                top = m_top + 250.0;
                bottom = -250.0 - radius;
                break;
            case Habitat::Surface:
                top = bottom = -10.0;
                break;
            case Habitat::Bottom:
                top = bottom = floor - radius * 0.6 - 15.0;
                break;
            case Habitat::Water:
                // About the depth of `from`.
                top = std::max(120.0 + radius, from.y - kAboutTheDepth);
                bottom = std::min(floor - 80.0 - radius, from.y + kAboutTheDepth);
                break;
            }
        }
        for (double y = top; y <= bottom; y += kGridStep) {
            const double distance = (Vector2(x, y) - from).length();
            if (distance >= minDistance)
                candidates.push_back({distance, Vector2(x, y)});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& candidate : candidates) {
        if (isFree(candidate.second, radius) && (!allowed || allowed(candidate.second))) {
            at = candidate.second;
            m_placed.push_back({at, radius});
            return true;
        }
    }
    return false;
}

void LevelLayout::buildSpecials(LevelWriter& writer)
{
    if (m_settings.specials.empty())
        return;
    const std::vector<Vector2> route = specialsRoute(m_settings.specialCount);
    for (std::size_t i = 0; i < route.size(); ++i) {
        const CreatureKind& kind = m_settings.specials[i % m_settings.specials.size()];
        const double area = truthfulArea(kind, m_settings.startArea * randomRange(0.25, 0.7));
        Vector2 at;
        if (!findSpotNear(route[i], roughRadius(area), 180.0, at))
            continue;
        std::shared_ptr<ElementEntity> special =
            writer.addEntity(m_layers[kCharacterLayer], kind.name, at, area, 0.0, randomIndex(5));
        if (!special)
            continue;
        special->setSpecial(1);
        addResident(special, kind, area, Role::Special, m_sideScroll ? kind.habitat : Habitat::Water);
        ++m_specialsPlaced;
        m_specialSpots.push_back(at);
    }
}

void LevelLayout::buildHazards(LevelWriter& writer, const std::vector<CreatureKind>& hazards)
{
    if (hazards.empty())
        return;
    // In the maze they wait in the corridors where passages open on them, a little off the middle,
    // so that there is always a side to pass on; elsewhere anywhere in the open away from the start.
    std::vector<Vector2> crossings = mazePassageMouths();
    for (int i = 0; i < kHazardCount; ++i) {
        const CreatureKind& kind = hazards[static_cast<std::size_t>(i) % hazards.size()];
        // Seen before it strikes: about as wide as the player as it comes in, or wider.
        const double width = m_settings.startWidth * randomRange(1.0, 1.25);
        const double area = kind.widthPerRootArea > 0.0 ? width * width / (kind.widthPerRootArea * kind.widthPerRootArea)
                                                        : std::max(kind.naturalArea, 1.0);
        const double radius = roughRadius(area);
        Vector2 at;
        bool found = false;
        if (!crossings.empty()) {
            const std::size_t pick = static_cast<std::size_t>(randomIndex(static_cast<int>(crossings.size())));
            const Vector2 crossing = crossings[pick];
            crossings.erase(crossings.begin() + static_cast<std::ptrdiff_t>(pick));
            const Vector2 offset(randomIndex(2) == 0 ? -250.0 : 250.0, randomIndex(2) == 0 ? -90.0 : 90.0);
            found = findSpotNear(crossing + offset, radius, 120.0, at,
                                 [&](const Vector2& spot) { return isClearOfEntrances(spot, kind, area, true); });
        } else {
            found = findSpot(Habitat::Water, radius + 150.0, 900.0, 1e9, at, false, [&](const Vector2& spot) {
                return isClearOfEntrances(spot, kind, area, true);
            });
        }
        if (found)
            writer.addEntity(m_layers[kCharacterLayer], kind.name, at, area, 0.0, randomIndex(5));
    }
}

} // namespace contentgen
