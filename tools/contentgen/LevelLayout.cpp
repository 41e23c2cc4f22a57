#include "tools/contentgen/LevelLayout.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/LevelLook.h"
#include "tools/contentgen/LevelWriter.h"

#include "game/entities/ElementEntity.h"
#include "game/world/ElementWall.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

namespace {

// The dressing of a theme: plants and objects on the floor, larger shapes further back, and the
// tint that the water lends to what lies far away.
struct ThemeLook {
    LevelTheme theme;
    const char* floor[8];
    const char* back[4];
    const char* distant[3];
    float tint[3];
    double seabedDepth;
    double seabedRoughness;
};

const ThemeLook kLooks[] = {
    {LevelTheme::Reef,
     {"braincoral1", "staghorncoral1", "redcoral1", "pillarcoral1", "braincoral2", "staghorncoral2", "redcoral2",
      "anemone"},
     {"pillarcoral2", "rock_middle1", "braincoral1", "rock_middle2"},
     {"rock_middle1", "rock_middle2", "rock_middle1"},
     {0.55f, 0.75f, 0.85f},
     1250.0,
     160.0},
    {LevelTheme::Kelp,
     {"seaweed1", "seaweed2", "seaweed1", "rock_middle1", "seaweed2", "starfish", "seaweed1", "rock_middle2"},
     {"seaweed1", "seaweed2", "rock_middle1", "seaweed2"},
     {"seaweed2", "rock_middle2", "seaweed1"},
     {0.45f, 0.7f, 0.55f},
     1300.0,
     120.0},
    {LevelTheme::Pier,
     {"barnacle_body2", "barnacle_body4", "seaweed1", "rock_middle2", "starfish", "seaweed2", "barnacle_body2",
      "rock_middle1"},
     {"rock_middle2", "rock_middle1", "seaweed2", "seaweed1"},
     {"lighthouse", "pier_post2", "rock_middle2"},
     {0.5f, 0.65f, 0.7f},
     1150.0,
     100.0},
    {LevelTheme::Ice,
     {"rock_middle1", "rock_middle2", "seaweed2", "rock_middle1", "starfish", "rock_middle2", "rock_middle2",
      "rock_middle1"},
     {"iceburg", "rock_middle2", "iceburg", "rock_middle1"},
     {"iceburg", "iceburg", "iceburg"},
     {0.6f, 0.8f, 0.95f},
     1400.0,
     200.0},
    {LevelTheme::Treasure,
     {"anchor", "cutlass", "humanskull", "woodencrate", "woodenbarrel", "rock_middle1", "helmet", "tricorn"},
     {"sunkenpiratesship", "rock_middle2", "anchor", "woodencrate"},
     {"sunkenpiratesship", "rock_middle1", "rock_middle2"},
     {0.4f, 0.55f, 0.65f},
     1300.0,
     140.0},
    {LevelTheme::Shipping,
     {"rock_middle1", "seaweed2", "anchor", "rock_middle2", "seaweed1", "starfish", "woodenbarrel", "rock_middle1"},
     {"rock_middle2", "seaweed2", "rock_middle1", "anchor"},
     {"tallship", "cruise", "oiltanker"},
     {0.45f, 0.6f, 0.8f},
     1400.0,
     120.0},
    {LevelTheme::Home,
     {"bucket", "popcan", "beerbottle", "bottlecap", "woodencrate", "rubberducky", "beachball", "lifevest"},
     {"woodencrate", "bucket", "woodenbarrel", "lifering"},
     {"house3", "house", "lighthouse"},
     {0.6f, 0.7f, 0.75f},
     1200.0,
     90.0},
    {LevelTheme::River,
     {"log", "rock_middle1", "seaweed1", "rock_middle2", "seaweed2", "log", "rock_middle2", "seaweed1"},
     {"log", "rock_middle1", "seaweed1", "rock_middle2"},
     {"palmtree", "house2", "palmtree"},
     {0.5f, 0.6f, 0.45f},
     1100.0,
     150.0},
    {LevelTheme::Deep,
     {"rock_middle1", "rock_middle2", "seaweed2", "rock_middle2", "seaweed2", "rock_middle1", "starfish",
      "rock_middle1"},
     {"rock_middle1", "rock_middle2", "rock_middle2", "rock_middle1"},
     {"rock_middle2", "rock_middle1", "rock_middle1"},
     {0.25f, 0.3f, 0.5f},
     1450.0,
     220.0},
    {LevelTheme::Island,
     {"starfish", "braincoral1", "coconut", "seaweed2", "redcoral1", "beachball", "staghorncoral1", "rock_middle1"},
     {"staghorncoral1", "braincoral1", "seaweed2", "rock_middle2"},
     {"lighthouse", "palmtree", "house"},
     {0.55f, 0.8f, 0.85f},
     1150.0,
     110.0},
    {LevelTheme::Sky,
     {"rock_middle1", "seaweed2", "rock_middle2", "seaweed1", "starfish", "rock_middle1", "seaweed2", "buoy"},
     {"rock_middle2", "seaweed1", "buoy", "rock_middle1"},
     {"aircraftcarrier", "lighthouse", "tallship"},
     {0.5f, 0.65f, 0.85f},
     1400.0,
     130.0},
    {LevelTheme::Plankton,
     {"seaweed2", "staghorncoral2", "seaweed2", "rock_middle1", "seaweed1", "seaweed1", "starfish", "rock_middle2"},
     {"rock_middle2", "seaweed2", "seaweed1", "rock_middle1"},
     {"iceburg", "oilplatform", "rock_middle2"},
     {0.4f, 0.65f, 0.7f},
     1450.0,
     170.0},
    {LevelTheme::Maze,
     {"mine", "rock_middle1", "seaweed1", "anchor", "rock_middle2", "mine", "seaweed2", "starfish"},
     {"rock_middle1", "mine", "rock_middle2", "mine"},
     {"rock_middle2", "rock_middle1", "rock_middle1"},
     {0.4f, 0.5f, 0.6f},
     1300.0,
     100.0},
};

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

const ThemeLook& lookFor(LevelTheme theme)
{
    for (const ThemeLook& look : kLooks) {
        if (look.theme == theme)
            return look;
    }
    return kLooks[0];
}

// log2 of the span between the smallest and the largest food, as a multiple of the start size.
constexpr double kFoodSmallest = 0.12;
constexpr double kFoodSpanLog2 = 4.4594316186372973; // log2(22)
constexpr double kThreatSmallest = 6.0;
constexpr double kThreatSpanLog2 = 1.0; // log2(2)
constexpr double kMazeHunterSmallest = 2.2;

// The maze: a grid of blocks whose gaps are the corridors. Blocks are kept small enough that the
// corridors stay several player widths wide even after the player has grown.
constexpr int kMazeColumns = 5;
constexpr int kMazeRows = 3;
constexpr double kMazeLeft = -1400.0;
constexpr double kMazeTop = -1050.0;
constexpr double kMazeColumnStep = 900.0;
constexpr double kMazeRowStep = 1050.0;

// How fast a player at its start size crosses open water, in level units per second, and the
// share of the gold time that the way past every special may take; the rest goes to turns,
// detours and the creatures in between.
constexpr double kCruiseSpeed = 400.0;
constexpr double kRouteShareOfGold = 0.35;
constexpr int kHazardCount = 8;

// The share of the food span that later sub-levels of a chain use: up to the start size, so that
// no meal there is larger than the player that enters.
constexpr double kLaterFoodSpan = 0.68593801870837930; // log2(1 / 0.12) / log2(22)
// How far meals keep from the edges of the level.
constexpr double kEdgeClearance = 350.0;
// The height of water that a player needs to pass between guarded waters.
constexpr double kPassage = 180.0;

// How much of a meal's area the player gains: at the quickest, at the slowest, in a chain of
// sub-levels; and the gold time in seconds over which a level of one sub-level spreads the
// quickest rate.
constexpr double kQuickestGrowthRate = 0.25;
constexpr double kSlowestGrowthRate = 0.1;
constexpr double kChainGrowthRate = 0.2;
constexpr double kGrowthSeconds = 6.0;

// The side of the square that an entity of this area roughly fills.
double roughRadius(double area)
{
    return 0.6 * std::sqrt(std::max(area, 1.0));
}

const float kUntinted[3] = {1.0f, 1.0f, 1.0f};

// Height over width of a picture cell; 1 for a cell the pictures lack.
double cellAspect(const std::string& cell)
{
    const ImageMapCellRef* found = ImageMaps::getInstance()->findCell(cell);
    const int width = ImageMapCellRef::cellWidth(found);
    const int height = ImageMapCellRef::cellHeight(found);
    return width > 0 && height > 0 ? static_cast<double>(height) / width : 1.0;
}

} // namespace

double LevelLayout::Anchor::topAt(double across) const
{
    // The rocks are domes: lower toward their sides.
    const double side = across / (1.15 * radius);
    return centre.y - 0.58 * radius * std::max(0.3, 1.0 - side * side);
}

LevelLayout::LevelLayout(const SubLevelSettings& settings) : m_settings(settings)
{
    m_sideScroll = settings.family && settings.family->sideScroll;
    if (m_sideScroll) {
        m_top = -1500.0;
        m_bottom = 1700.0;
        m_start = Vector2(-2300.0, 450.0);
    } else {
        m_start = Vector2(-2300.0, 0.0);
    }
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

double LevelLayout::seabedAt(double x) const
{
    if (m_seabed.size() < 2)
        return m_bottom;
    const double spacing = (m_right - m_left + 400.0) / static_cast<double>(m_seabed.size() - 1);
    double position = (x - (m_left - 200.0)) / spacing;
    position = std::max(0.0, std::min(position, static_cast<double>(m_seabed.size() - 1) - 1e-9));
    const auto index = static_cast<std::size_t>(position);
    const double fraction = position - static_cast<double>(index);
    return m_seabed[index] + (m_seabed[index + 1] - m_seabed[index]) * fraction;
}

bool LevelLayout::isFree(const Vector2& at, double radius) const
{
    for (const Obstacle& obstacle : m_obstacles) {
        if ((at - obstacle.centre).length() < obstacle.radius + radius + 40.0)
            return false;
    }
    for (const Obstacle& other : m_placed) {
        if ((at - other.centre).length() < 0.7 * (other.radius + radius))
            return false;
    }
    return true;
}

bool LevelLayout::leavesAWayThrough(const Obstacle& added) const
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
        for (const Obstacle& guard : m_guarded)
            block(guard);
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

bool LevelLayout::isMealReachable(const Vector2& at, double area, double reach) const
{
    // A grown player cannot turn its mouth to a meal pressed against the edge of the level.
    if (at.x < m_left + kEdgeClearance || at.x > m_right - kEdgeClearance)
        return false;
    if (!m_sideScroll && (at.y < m_top + kEdgeClearance || at.y > m_bottom - kEdgeClearance))
        return false;
    for (const Obstacle& guard : m_guarded) {
        if ((at - guard.centre).length() < guard.radius)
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
                           bool keepDistance)
{
    for (int attempt = 0; attempt < 60; ++attempt) {
        const double x = randomRange(m_left + 150.0 + radius, m_right - 150.0 - radius);
        double y = 0.0;
        if (!m_sideScroll) {
            y = randomRange(m_top + 150.0 + radius, m_bottom - 150.0 - radius);
        } else {
            const double floor = seabedAt(x);
            switch (habitat) {
            case Habitat::Air:
                y = randomRange(m_top + 250.0, -250.0 - radius);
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
    level.setEdges(m_left, m_top, m_right, m_bottom);
    level.setSideScroll(m_sideScroll);
    level.setGrowthRate(growthRate());
    level.setWaterLayers(3, 4, kCharacterLayer);

    buildTerrain(writer);
    if (!buildDressing(writer))
        return false;

    Layer* characters = m_layers[kCharacterLayer];
    const double area = m_settings.startArea;
    const int kind = m_settings.family ? m_settings.family->playerKind : 1;
    writer.addGooStart(characters, m_start, area, kind, true, false, false, 0);
    writer.addGooStart(characters, m_start + Vector2(0.0, -110.0), area, kind, false, true, false, 0);
    writer.addGooStart(characters, m_start + Vector2(0.0, 110.0), area, kind == 2 ? 0 : kind + 1, false, false, true,
                       0);
    m_placed.push_back({m_start, 250.0});

    const double waterTop = m_sideScroll ? 100.0 : m_top + 100.0;
    writer.addDefinedArea(characters, "water", Vector2(m_left + 100.0, waterTop),
                          Vector2(m_right - 100.0, m_bottom - 300.0));
    writer.addDefinedArea(characters, "start", m_start - Vector2(400.0, 300.0), m_start + Vector2(400.0, 300.0));
    const double laneY = m_sideScroll ? 600.0 : 0.0;
    writer.addPath(characters, "lane",
                   {Vector2(m_left + 300.0, laneY), Vector2(0.0, laneY + 200.0), Vector2(m_right - 300.0, laneY),
                    Vector2(0.0, laneY - 200.0), Vector2(m_left + 300.0, laneY)});

    // The way out of the start, for the tutorial arrow.
    writer.addPath(characters, "guide",
                   {m_start + Vector2(160.0, 0.0), m_start + Vector2(500.0, 0.0), m_start + Vector2(850.0, 0.0)});

    buildCreatures(writer);
    buildMovement(writer);
    return true;
}

void LevelLayout::buildTerrain(LevelWriter& writer)
{
    Layer* characters = m_layers[kCharacterLayer];
    const ThemeLook& look = lookFor(m_settings.family ? m_settings.family->theme : LevelTheme::Reef);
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
        const int knots = 17;
        m_seabed.clear();
        // What a count goal needs settles on the floor; no hollow there may hide it.
        const double roughness = m_settings.specials.empty() ? look.seabedRoughness : look.seabedRoughness * 0.3;
        for (int i = 0; i < knots; ++i)
            m_seabed.push_back(look.seabedDepth + randomRange(-roughness, roughness));
        const double spacing = (m_right - m_left + 400.0) / (knots - 1);
        const double floorBottom = m_bottom + margin;
        for (int i = 0; i + 1 < knots; ++i) {
            const double x0 = m_left - 200.0 + spacing * i;
            const double x1 = x0 + spacing;
            const double y0 = m_seabed[static_cast<std::size_t>(i)];
            const double y1 = m_seabed[static_cast<std::size_t>(i) + 1];
            writer.addWall(characters, Vector2((x0 + x1) * 0.5, (std::min(y0, y1) + floorBottom) * 0.5),
                           {Vector2(x0, y0), Vector2(x1, y1), Vector2(x1, floorBottom), Vector2(x0, floorBottom)},
                           ElementWall::kEverything);
        }
        writer.addWater(characters, "sea", Vector2(m_left - margin, 0.0), Vector2(m_right + margin, m_bottom + margin),
                        true, waterClimateFor(look.theme), -50);
        return;
    }

    writer.addWater(characters, "sea", Vector2(m_left - margin, m_top - margin), Vector2(m_right + margin, m_bottom + margin),
                    false, waterClimateFor(look.theme), -50);
    writer.addWall(characters, Vector2(0.0, m_bottom + margin * 0.5),
                   {Vector2(m_left, m_bottom), Vector2(m_right, m_bottom), Vector2(m_right, m_bottom + margin),
                    Vector2(m_left, m_bottom + margin)},
                   ElementWall::kEdge);
    if (look.theme == LevelTheme::Maze) {
        // Blocks in a grid with corridors between them; the start column stays open.
        for (int column = 0; column < kMazeColumns; ++column) {
            for (int row = 0; row < kMazeRows; ++row) {
                const Vector2 centre(kMazeLeft + column * kMazeColumnStep, kMazeTop + row * kMazeRowStep);
                const double halfWidth = randomRange(150.0, 230.0);
                const double halfHeight = randomRange(140.0, 230.0);
                writer.addWall(characters, centre,
                               {centre + Vector2(-halfWidth, -halfHeight), centre + Vector2(halfWidth, -halfHeight),
                                centre + Vector2(halfWidth, halfHeight), centre + Vector2(-halfWidth, halfHeight)},
                               ElementWall::kEverything);
                m_obstacles.push_back({centre, std::max(halfWidth, halfHeight) * 1.2});
                // Rocks piled over the block, so that the player sees what stops it.
                for (double y = -halfHeight + 60.0; y <= halfHeight - 40.0; y += 110.0) {
                    for (double x = -halfWidth + 60.0; x <= halfWidth - 40.0; x += 120.0) {
                        writer.addDecoration(characters, randomIndex(2) == 0 ? "rock_middle1" : "rock_middle2",
                                             centre + Vector2(x, y), randomRange(170.0, 220.0), 0.0, randomIndex(2) == 0,
                                             1.0f, 1.0f, 1.0f, 1.0f, -5 - randomIndex(3));
                    }
                }
            }
        }
        return;
    }
    // Rocks: rounded convex outlines away from the start.
    const int rocks = 6 + randomIndex(4);
    for (int rock = 0; rock < rocks; ++rock) {
        for (int attempt = 0; attempt < 30; ++attempt) {
            const double radius = randomRange(120.0, 260.0);
            const Vector2 centre(randomRange(m_left + 500.0, m_right - 400.0), randomRange(m_top + 400.0, m_bottom - 400.0));
            if ((centre - m_start).length() < 900.0 || !isFree(centre, radius + 150.0))
                continue;
            std::vector<Vector2> outline;
            const double squash = randomRange(0.7, 1.0);
            for (int corner = 0; corner < 8; ++corner) {
                const double turns = corner / 8.0;
                outline.push_back(centre + Vector2(cosTurns(turns) * radius, sinTurns(turns) * radius * squash));
            }
            writer.addWall(characters, centre, outline, ElementWall::kEverything);
            writer.addDecoration(characters, randomIndex(2) == 0 ? "rock_middle1" : "rock_middle2", centre,
                                 radius * 2.3, 0.0, randomIndex(2) == 0, 1.0f, 1.0f, 1.0f, 1.0f, -5);
            m_obstacles.push_back({centre, radius});
            break;
        }
    }
}

std::vector<std::string> LevelLayout::creatureBases() const
{
    std::vector<std::string> bases;
    for (const auto* kinds : {&m_settings.ownKinds, &m_settings.themeFood, &m_settings.themeThreats, &m_settings.specials}) {
        for (const CreatureKind& kind : *kinds)
            bases.push_back(kind.name.substr(0, kind.name.find('_')));
    }
    return bases;
}

// The dressing draws from the layout's generator exactly as many times as the creatures that
// follow expect, whatever the level's look keeps or adds; what it adds draws from its own.
bool LevelLayout::buildDressing(LevelWriter& writer)
{
    const ThemeLook& look = lookFor(m_settings.family ? m_settings.family->theme : LevelTheme::Reef);
    const std::string name = m_settings.family ? subLevelName(*m_settings.family, m_settings.index) : "";
    const LevelLook level = lookOfLevel(look.theme, name, creatureBases(), look.floor);
    Lcg extra(level.seed);
    float haze[3];
    for (int c = 0; c < 3; ++c)
        haze[c] = std::max(0.0f, std::min(1.0f, look.tint[c] + level.hazeShift[c]));
    bool ok = true;
    // Far things take on the colour of the water.
    auto put = [&](Layer* layer, const std::string& cell, const Vector2& at, double width, float depth,
                   const float colour[3], bool flip, int priority, float alpha) {
        float tint[3];
        for (int c = 0; c < 3; ++c)
            tint[c] = colour[c] * (haze[c] + (1.0f - haze[c]) * (1.0f - depth));
        ok = writer.addDecoration(layer, cell, at, width, 0.0, flip, tint[0], tint[1], tint[2], alpha * (1.0f - 0.2f * depth),
                                  priority) &&
             ok;
    };
    auto grounded = [&](Layer* layer, const char* cell, const Vector2& at, double width, float depth, int priority) {
        put(layer, cell, at, width, depth, level.ground, randomIndex(2) == 0, priority, 1.0f);
    };
    // Where a decoration of that width stands with its foot a little below the ground at that height.
    auto standing = [](const std::string& cell, double ground, double width) {
        return ground - 0.42 * width * cellAspect(cell);
    };

    // The ground itself: overlapping rocks from the seabed down, behind everything else.
    if (m_sideScroll) {
        for (double x = m_left - 200.0; x <= m_right + 200.0; x += 170.0) {
            const double width = randomRange(320.0, 420.0);
            const char* cell =
                look.theme == LevelTheme::Ice ? "rock_middle1" : (randomIndex(2) == 0 ? "rock_middle2" : "rock_middle1");
            grounded(m_layers[kCharacterLayer], cell, Vector2(x, seabedAt(x) + width * 0.3), width, 0.15f,
                     -60 - randomIndex(10));
            grounded(m_layers[kCharacterLayer], "rock_middle2", Vector2(x + 60.0, seabedAt(x) + width * 0.9), width,
                     0.3f, -70);
        }
    }
    // Floor plants and objects on the character layer, behind the creatures: on the seabed, or in
    // open water on the rocks and on outcrops further back.
    const std::vector<Anchor> anchors = m_sideScroll ? std::vector<Anchor>() : buildOutcrops(level, extra, put);
    const int floorCount = m_sideScroll ? 34 : 64;
    for (int i = 0; i < floorCount; ++i) {
        const std::string& cell = level.floor[static_cast<std::size_t>(randomIndex(8))];
        const double x = randomRange(m_left + 50.0, m_right - 50.0);
        const double width = randomRange(90.0, 240.0);
        if (!m_sideScroll)
            randomRange(m_top + 100.0, m_bottom - 100.0);
        const int priority = -20 - randomIndex(10);
        const bool flip = randomIndex(2) == 0;
        if (extra.unit() >= level.floorKept)
            continue;
        if (m_sideScroll) {
            put(m_layers[kCharacterLayer], cell, Vector2(x, standing(cell, seabedAt(x), width)), width, 0.0f, kUntinted, flip,
                priority, 1.0f);
            continue;
        }
        if (anchors.empty())
            continue;
        const Anchor& anchor = anchors[static_cast<std::size_t>(i) % anchors.size()];
        const double across = ((x - m_left) / (m_right - m_left) - 0.5) * 1.2 * anchor.radius;
        const double itemWidth = std::min(width, 0.9 * anchor.radius);
        put(anchor.layer, cell, Vector2(anchor.centre.x + across, standing(cell, anchor.topAt(across), itemWidth)),
            itemWidth, anchor.depth, kUntinted, flip, anchor.priority - 10 + priority / 10, 1.0f);
    }
    for (int i = 0; m_sideScroll && i < level.floorAdded; ++i) {
        const std::string& cell = level.floor[static_cast<std::size_t>(extra.below(8))];
        const double x = extra.range(m_left + 50.0, m_right - 50.0);
        const double width = extra.range(90.0, 200.0);
        put(m_layers[kCharacterLayer], cell, Vector2(x, standing(cell, seabedAt(x), width)), width, 0.0f, kUntinted,
            extra.below(2) == 0, -30 - extra.below(10), 1.0f);
    }
    if (m_sideScroll)
        buildSeabedBackdrop(level, extra, put);
    buildDrifts(level, extra, put);
    // The middle distance on the layers behind, spread over what their parallax shows; in a
    // side-scrolling level they stand on the seabed.
    for (int layerIndex = 3; layerIndex <= 6; ++layerIndex) {
        const double parallax = m_layers[layerIndex]->getParallaxX();
        const float depth = 0.25f * static_cast<float>(7 - layerIndex);
        const int count = 6 + randomIndex(4);
        for (int i = 0; i < count; ++i) {
            const char* cell = look.back[randomIndex(4)];
            const double x = randomRange(m_left, m_right) * parallax;
            const double width = randomRange(160.0, 380.0) * (1.0 - 0.1 * (6 - layerIndex));
            const double y = m_sideScroll ? look.seabedDepth - width * 0.3 + randomRange(0.0, 80.0)
                                          : randomRange(m_top, m_bottom) * parallax;
            const int priority = randomIndex(20);
            // In open water the outcrops stand in for them: nothing floats.
            if (m_sideScroll)
                put(m_layers[layerIndex], cell, Vector2(x, y), width, depth, kUntinted, randomIndex(2) == 0, priority, 1.0f);
            else
                randomIndex(2);
        }
    }
    // Silhouettes far away, on the horizon.
    const double distantParallax = m_layers[1]->getParallaxX();
    for (int i = 0; i < 4; ++i) {
        const char* cell = look.distant[randomIndex(3)];
        const double x = randomRange(m_left, m_right) * distantParallax;
        const double y = m_sideScroll ? randomRange(-70.0, -30.0) : randomRange(m_top, m_bottom) * distantParallax;
        const double width = randomRange(160.0, 300.0);
        const bool flip = randomIndex(2) == 0;
        if (m_sideScroll)
            put(m_layers[1], cell, Vector2(x, y), width, 0.9f, kUntinted, flip, i, 1.0f);
    }
    // A few plants in front of everything on the seabed, see-through so that nothing hides behind
    // them; in open water they would float over the creatures.
    const double frontParallax = m_layers[8]->getParallaxX();
    for (int i = 0; i < 6; ++i) {
        const double x = randomRange(m_left, m_right) * frontParallax;
        const double width = randomRange(180.0, 320.0);
        const double y = m_sideScroll ? look.seabedDepth + 60.0 : randomRange(m_top, m_bottom) * frontParallax;
        // Only plants: anything else in front would read as clutter, or as something to eat.
        const char* cell = randomIndex(2) == 0 ? "seaweed1" : "seaweed2";
        const bool flip = randomIndex(2) == 0;
        if (m_sideScroll)
            ok = writer.addDecoration(m_layers[8], cell, Vector2(x, y), width, 0.0, flip, 0.8f, 0.9f, 0.9f, 0.55f, i) && ok;
    }
    return ok;
}

std::vector<LevelLayout::Anchor> LevelLayout::buildOutcrops(const LevelLook& level, Lcg& extra, const Put& put)
{
    std::vector<Anchor> anchors;
    for (const Obstacle& rock : m_obstacles)
        anchors.push_back({m_layers[kCharacterLayer], rock.centre, rock.radius, 0.0f, -5});
    // Outcrops behind the creatures, hazier the further back, where nothing blocks the way; each
    // carries a few items of the level's floor.
    for (int layerIndex = 2; level.outcrops > 0 && layerIndex <= 6; ++layerIndex) {
        Layer* layer = m_layers[layerIndex];
        const double parallax = layer->getParallaxX();
        const float depth = std::min(1.0f, 0.25f * static_cast<float>(7 - layerIndex));
        const int count = layerIndex >= 4 ? level.outcrops + 4 : level.outcrops;
        for (int i = 0; i < count; ++i) {
            const double radius = extra.range(130.0, 260.0) * (1.0 - 0.5 * depth);
            const Vector2 centre(extra.range(m_left + 200.0, m_right - 200.0) * parallax,
                                 extra.range(m_top + 300.0, m_bottom - 200.0) * parallax);
            const char* cell = extra.below(2) == 0 ? "rock_middle1" : "rock_middle2";
            put(layer, cell, centre, radius * 2.3, depth, level.ground, extra.below(2) == 0, -10, 1.0f);
            const Anchor anchor{layer, centre, radius, depth, -10};
            anchors.push_back(anchor);
            const int items = 1 + extra.below(3);
            for (int item = 0; item < items; ++item) {
                const std::string& floorCell = level.floor[static_cast<std::size_t>(extra.below(8))];
                const double across = extra.range(-0.6, 0.6) * radius;
                const double width = extra.range(0.35, 0.8) * radius;
                put(layer, floorCell,
                    Vector2(centre.x + across, anchor.topAt(across) - 0.42 * width * cellAspect(floorCell)), width,
                    depth, kUntinted, extra.below(2) == 0, -20 - extra.below(10), 1.0f);
            }
        }
    }
    return anchors;
}

void LevelLayout::buildSeabedBackdrop(const LevelLook& level, Lcg& extra, const Put& put)
{
    const ThemeLook& look = lookFor(m_settings.family ? m_settings.family->theme : LevelTheme::Reef);
    const double bedrock = look.seabedDepth + look.seabedRoughness + 60.0;
    // A ridge behind, see-through so that it looks far away, its rocks piled down to the seabed
    // so that none floats.
    Layer* far = m_layers[4];
    const double farParallax = far->getParallaxX();
    const double farLeft = m_left * farParallax - 400.0;
    const double farRight = m_right * farParallax + 400.0;
    for (double x = farLeft; x <= farRight; x += 230.0) {
        const double wave = std::sin(6.283185307179586 * (level.ridgeWaves * (x - farLeft) / (farRight - farLeft) +
                                                           level.ridgePhase));
        const double top = look.seabedDepth - level.ridgeHeight * (0.55 + 0.45 * wave);
        const double width = extra.range(420.0, 580.0);
        for (double centre = top + 0.25 * width; centre - 0.3 * width < bedrock; centre += 0.35 * width)
            put(far, extra.below(2) == 0 ? "rock_middle1" : "rock_middle2", Vector2(x + extra.range(-40.0, 40.0), centre),
                width, 0.0f, level.ground, extra.below(2) == 0, -20, 0.55f);
    }
    // Tall things of the setting behind the player, their feet hidden by the ground in front.
    for (int i = 0; i < level.tallCount; ++i) {
        const int layerIndex = 5 + extra.below(2);
        Layer* layer = m_layers[layerIndex];
        const std::string& cell = level.tall[static_cast<std::size_t>(extra.below(static_cast<int>(level.tall.size())))];
        const double aspect = cellAspect(cell);
        const double x = extra.range(m_left, m_right) * layer->getParallaxX();
        const float depth = 0.25f * static_cast<float>(7 - layerIndex);
        const bool flip = extra.below(2) == 0;
        const int priority = extra.below(20);
        if (cell == "pier_post2") {
            // Posts piled from the seabed to above the surface, as a pier stands.
            const double width = extra.range(80.0, 120.0);
            const double height = width * aspect;
            for (double bottom = bedrock; bottom > -150.0; bottom -= 0.95 * height)
                put(layer, cell, Vector2(x, bottom - 0.5 * height), width, depth, kUntinted, flip, priority, 1.0f);
            continue;
        }
        // As tall as about half the water.
        const double height = extra.range(0.3, 0.55) * look.seabedDepth;
        const double width = std::min(height / aspect, 900.0);
        put(layer, cell, Vector2(x, bedrock - 0.5 * width * aspect), width, depth, kUntinted, flip, priority, 1.0f);
    }
}

void LevelLayout::buildDrifts(const LevelLook& level, Lcg& extra, const Put& put)
{
    // Clouds of tiny plankton far behind the creatures, too hazy to pass for food.
    for (int i = 0; i < level.drifts; ++i) {
        const int layerIndex = 3 + extra.below(3);
        Layer* layer = m_layers[layerIndex];
        const double parallax = layer->getParallaxX();
        const float depth = std::min(1.0f, 0.25f * static_cast<float>(7 - layerIndex)) * 0.9f;
        const double top = m_sideScroll ? 200.0 : m_top + 200.0;
        const double bottom = m_sideScroll ? 1000.0 : m_bottom - 200.0;
        const Vector2 centre(extra.range(m_left, m_right) * parallax, extra.range(top, bottom) * (m_sideScroll ? 1.0 : parallax));
        const double spread = extra.range(120.0, 320.0);
        const int specks = 8 + extra.below(10);
        for (int speck = 0; speck < specks; ++speck) {
            const Vector2 at = centre + Vector2(extra.range(-1.0, 1.0) * spread, extra.range(-0.6, 0.6) * spread);
            put(layer, extra.below(2) == 0 ? "phytoplankton1" : "phytoplankton2", at, extra.range(10.0, 22.0), depth,
                kUntinted, extra.below(2) == 0, -40, 1.0f);
        }
    }
}

void LevelLayout::buildCreatures(LevelWriter& writer)
{
    Layer* characters = m_layers[kCharacterLayer];
    const double start = m_settings.startArea;
    auto habitatOf = [&](const CreatureKind& kind) { return m_sideScroll ? kind.habitat : Habitat::Water; };

    // The level's own kinds, smallest first: the smaller two thirds are food, the rest threats.
    std::vector<CreatureKind> food;
    std::vector<CreatureKind> threats;
    std::vector<CreatureKind> props;
    std::vector<CreatureKind> hazards;
    const auto& own = m_settings.ownKinds;
    // A hunter among the food would clear the level of what a count goal needs; what does not hunt
    // is food there, however large it may grow elsewhere.
    const bool countGoal = !m_settings.specials.empty();
    const bool maze = m_settings.family && m_settings.family->theme == LevelTheme::Maze;
    const std::size_t foodEnd = own.size() <= 1 ? own.size() : (own.size() * 2 + 2) / 3;
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (own[i].hazard)
            hazards.push_back(own[i]);
        else if (countGoal ? own[i].predator : i >= foodEnd)
            threats.push_back(own[i]);
        else if (own[i].edible)
            food.push_back(own[i]);
        else
            props.push_back(own[i]);
    }
    for (const CreatureKind& kind : m_settings.themeFood)
        food.push_back(kind);
    if (threats.size() < 2) {
        for (const CreatureKind& kind : m_settings.themeThreats)
            threats.push_back(kind);
    }

    // Afloat, creatures lie side by side along one line, so they keep their whole length apart.
    auto spacing = [](const CreatureKind& kind, double area, Habitat habitat) {
        return habitat == Habitat::Surface ? 0.8 * kind.reachPerRootArea * std::sqrt(area) : roughRadius(area);
    };
    // Food keeps clear of the threats' guarded water and stays in the water: a flyer that feeds
    // the player rests on the surface.
    auto place = [&](const CreatureKind& kind, double area, double minDistance, double maxDistance, bool meal) {
        Habitat habitat = habitatOf(kind);
        if (meal && habitat == Habitat::Air)
            habitat = Habitat::Surface;
        const double reach = kind.reachPerRootArea * std::sqrt(area);
        // Food never lies where a wary player would not go, however crowded the level.
        auto reachable = [&](const Vector2& spot) { return isMealReachable(spot, area, reach); };
        Vector2 at;
        if (!findSpot(habitat, spacing(kind, area, habitat), minDistance, maxDistance, at, false,
                      meal ? std::function<bool(const Vector2&)>(reachable) : std::function<bool(const Vector2&)>()))
            return std::shared_ptr<ElementEntity>();
        if (meal && area < kEdibleShare * start)
            m_smallMeals.push_back({at, 0.0});
        else if (meal && area > start)
            m_largeMeals.push_back({at, kWaryDistance + reach});
        const double angle = 0.0;
        std::shared_ptr<ElementEntity> entity = writer.addEntity(characters, kind.name, at, area, angle, randomIndex(5));
        addResident(entity, kind, area, meal ? Role::Meal : Role::Prop, habitat);
        return entity;
    };
    auto sizeBetween = [&](double smallest, double spanLog2, double u) {
        return start * smallest * detExp2(spanLog2 * std::max(0.0, std::min(1.0, u)));
    };

    // The count goal's creatures and the hazards take their places before anything else crowds them.
    buildSpecials(writer);
    buildHazards(writer, hazards);

    // Threats, well away from the start, come next so that the food can keep clear of them; in a
    // side-scrolling level they keep to the deep water and leave the water under the surface open.
    // Every kind of the level shows at least once.
    int threatCount = std::min(12, std::max(4 + randomIndex(3), static_cast<int>(threats.size())));
    double threatDistance = 1600.0;
    if (countGoal) {
        // A short hunt among few hunters, which start at the far side of a maze.
        threatCount = std::max(3, std::min(4, static_cast<int>(threats.size())));
        threatDistance = maze ? 3500.0 : 2200.0;
    }
    // In the maze the hunters are of a size the player outgrows on the way, so that the chase can
    // turn; no corridor is long enough to outswim them.
    const double threatSmallest = countGoal && maze ? kMazeHunterSmallest : kThreatSmallest;
    for (const PlacedThreat& threat : m_settings.carriedThreats)
        m_guarded.push_back({threat.at, kWaryDistance + threat.reachPerRootArea * std::sqrt(threat.area)});
    // The few hunters of a count goal keep apart, so that the way past the specials is a race, not
    // a siege.
    const std::size_t obstacleCount = m_obstacles.size();
    for (int i = 0; i < threatCount && !threats.empty(); ++i) {
        const CreatureKind& kind = threats[static_cast<std::size_t>(i) % threats.size()];
        const double area = sizeBetween(threatSmallest, kThreatSpanLog2, random01());
        const double guard = kWaryDistance + kind.reachPerRootArea * std::sqrt(area);
        // No threat lies in wait beside a special, nor, under a surface, beside the floor below it,
        // where what the goal needs may sink.
        auto clearOfSpecials = [&](const Vector2& spot) {
            return std::none_of(m_specialSpots.begin(), m_specialSpots.end(), [&](const Vector2& special) {
                return (spot - special).length() < guard ||
                       (m_sideScroll &&
                        (spot - Vector2(special.x, seabedAt(special.x))).length() < 0.5 * kSpecialGuardDistance);
            });
        };
        auto open = [&](const Vector2& spot) { return clearOfSpecials(spot) && leavesAWayThrough({spot, guard}); };
        const Habitat habitat = habitatOf(kind);
        const double radius = spacing(kind, area, habitat);
        Vector2 at;
        bool found = findSpot(habitat, radius, threatDistance, 1e9, at, true, open, countGoal);
        if (!found && countGoal)
            found = findSpot(habitat, radius, threatDistance * 0.6, 1e9, at, true, open, true);
        // Where no spot keeps the water open, a kind that has not shown yet still comes, once.
        const bool shown = std::any_of(m_threatNames.begin(), m_threatNames.end(),
                                       [&](const std::string& name) { return name == kind.name; });
        if (!found && !shown)
            found = findSpot(habitat, radius, threatDistance, 1e9, at, true, clearOfSpecials, countGoal);
        if (!found)
            continue;
        m_threatNames.push_back(kind.name);
        addResident(writer.addEntity(characters, kind.name, at, area, 0.0, randomIndex(5)), kind, area, Role::Threat,
                    habitat);
        m_threats.push_back({at, area, kind.reachPerRootArea});
        m_guarded.push_back({at, guard});
        if (countGoal)
            m_obstacles.push_back({at, kSpecialGuardDistance * 1.5});
    }
    m_obstacles.resize(obstacleCount);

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
        if (!ice || habitat == Habitat::Water || habitat == Habitat::Bottom)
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
    if (!food.empty()) {
        for (int i = 0; i < firstMealCount; ++i) {
            const CreatureKind& kind = firstMeals[static_cast<std::size_t>(i) % firstMeals.size()];
            const double area = sizeBetween(kFoodSmallest, kFoodSpanLog2, random01() * 0.25);
            // A count goal's first meals lie between its specials, so that eating leads on.
            const std::size_t leg = static_cast<std::size_t>(i);
            if (countGoal && leg < m_specialSpots.size()) {
                const Vector2 from = leg == 0 ? m_start : m_specialSpots[leg - 1];
                const Vector2 to = m_specialSpots[leg];
                const double reach = kind.reachPerRootArea * std::sqrt(area);
                auto reachable = [&](const Vector2& spot) { return isMealReachable(spot, area, reach); };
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
            placeMeal(kind, area, 200.0, 1000.0);
        }
        for (int i = 0; i < foodCount; ++i) {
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
                area = std::min(area, kEdibleShare * m_settings.triggerArea);
            placeMeal(kind, area, 300.0 + 3000.0 * reach * 0.5, 1e9);
        }
    }
    // Things that are neither food nor foe.
    for (std::size_t i = 0; i < props.size(); ++i) {
        for (int copy = 0; copy < 2; ++copy)
            place(props[i], start * randomRange(0.6, 2.0), 900.0, 1e9, false);
    }
}

std::vector<Vector2> LevelLayout::specialsRoute(int count) const
{
    std::vector<Vector2> route;
    if (count <= 0)
        return route;
    const double gold = m_settings.goldSeconds > 0.0 ? m_settings.goldSeconds : 120.0;
    const double spacing = std::max(250.0, std::min(700.0, kCruiseSpeed * gold * kRouteShareOfGold / count));
    const bool maze = m_settings.family && m_settings.family->theme == LevelTheme::Maze;
    // Out of the start and along the level, turning back a row lower at the far side. In the maze
    // the rows are the corridors between the blocks, elsewhere a gentle wave; under a surface the
    // way back runs higher, clear of the seabed's hollows.
    double rowHeight = maze ? kMazeRowStep : 900.0;
    double firstRow = maze ? kMazeTop + kMazeRowStep * 0.5 : m_start.y;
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
        const double wave = maze ? 0.0 : 220.0 * sinTurns(i * 0.15);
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
                row = maze ? -1 : 0;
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

void LevelLayout::buildSpecials(LevelWriter& writer)
{
    if (m_settings.specials.empty())
        return;
    const std::vector<Vector2> route = specialsRoute(m_settings.specialCount);
    for (std::size_t i = 0; i < route.size(); ++i) {
        const CreatureKind& kind = m_settings.specials[i % m_settings.specials.size()];
        const double area = m_settings.startArea * randomRange(0.25, 0.7);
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
    const bool maze = m_settings.family && m_settings.family->theme == LevelTheme::Maze;
    // In the maze they wait where corridors cross, a little off the middle, so that there is always
    // a side to pass on; elsewhere anywhere in the open away from the start.
    std::vector<Vector2> crossings;
    if (maze) {
        for (int column = 0; column < kMazeColumns; ++column) {
            for (int row = 0; row + 1 < kMazeRows; ++row)
                crossings.emplace_back(kMazeLeft + (column + 0.5) * kMazeColumnStep,
                                       kMazeTop + (row + 0.5) * kMazeRowStep);
        }
    }
    for (int i = 0; i < kHazardCount; ++i) {
        const CreatureKind& kind = hazards[static_cast<std::size_t>(i) % hazards.size()];
        const double area = std::max(kind.naturalArea, 1.0) * randomRange(0.8, 1.2);
        const double radius = roughRadius(area);
        Vector2 at;
        bool found = false;
        if (!crossings.empty()) {
            const std::size_t pick = static_cast<std::size_t>(randomIndex(static_cast<int>(crossings.size())));
            const Vector2 crossing = crossings[pick];
            crossings.erase(crossings.begin() + static_cast<std::ptrdiff_t>(pick));
            const Vector2 offset(randomIndex(2) == 0 ? -90.0 : 90.0, randomIndex(2) == 0 ? -90.0 : 90.0);
            found = findSpotNear(crossing + offset, radius, 120.0, at);
        } else {
            found = findSpot(Habitat::Water, radius + 150.0, 900.0, 1e9, at);
        }
        if (found)
            writer.addEntity(m_layers[kCharacterLayer], kind.name, at, area, 0.0, randomIndex(5));
    }
}

} // namespace contentgen
