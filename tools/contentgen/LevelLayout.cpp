#include "tools/contentgen/LevelLayout.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/LevelWriter.h"

#include "game/entities/ElementEntity.h"
#include "game/world/ElementWall.h"
#include "game/world/Layer.h"
#include "game/world/Level.h"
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
     {"rock_middle1", "rock_middle2", "earthchunk2"},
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
     {"pier_post2", "rock_middle1", "pier_post2", "seaweed1"},
     {"lighthouse", "pier_post2", "rock_middle2"},
     {0.5f, 0.65f, 0.7f},
     1150.0,
     100.0},
    {LevelTheme::Ice,
     {"rock_middle1", "rock_middle2", "earthchunk3", "rock_middle1", "starfish", "earthchunk2", "rock_middle2",
      "rock_middle1"},
     {"iceburg", "rock_middle2", "iceburg", "earthchunk3"},
     {"iceburg", "iceburg", "earthchunk2"},
     {0.6f, 0.8f, 0.95f},
     1400.0,
     200.0},
    {LevelTheme::Treasure,
     {"anchor", "cutlass", "humanskull", "woodencrate", "woodenbarrel", "rock_middle1", "helmet", "tricorn"},
     {"sunkenpiratesship", "rock_middle2", "anchor", "woodencrate"},
     {"sunkenpiratesship", "rock_middle1", "earthchunk3"},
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
     {"log", "rock_middle1", "seaweed1", "rock_middle2", "seaweed2", "log", "earthchunk2", "seaweed1"},
     {"log", "rock_middle1", "palmtree", "rock_middle2"},
     {"palmtree", "house2", "earthchunk3"},
     {0.5f, 0.6f, 0.45f},
     1100.0,
     150.0},
    {LevelTheme::Deep,
     {"rock_middle1", "earthchunk2", "phytoplankton1", "rock_middle2", "earthchunk3", "mantle1", "phytoplankton2",
      "rock_middle1"},
     {"earthchunk3", "mantle1", "rock_middle2", "planet_rockey"},
     {"earthchunk2", "planet_rockey", "rock_middle1"},
     {0.25f, 0.3f, 0.5f},
     1450.0,
     220.0},
    {LevelTheme::Island,
     {"starfish", "braincoral1", "coconut", "seaweed2", "redcoral1", "beachball", "staghorncoral1", "rock_middle1"},
     {"palmtree", "lifeguardtower", "palmtree", "rock_middle2"},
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
     {"phytoplankton1", "phytoplankton2", "seaweed2", "rock_middle1", "phytoplankton1", "seaweed1", "phytoplankton2",
      "rock_middle2"},
     {"phytoplankton2", "iceburg", "phytoplankton1", "rock_middle1"},
     {"iceburg", "oilplatform", "rock_middle2"},
     {0.4f, 0.65f, 0.7f},
     1450.0,
     170.0},
    {LevelTheme::Maze,
     {"mine", "rock_middle1", "seaweed1", "anchor", "rock_middle2", "mine", "seaweed2", "starfish"},
     {"rock_middle1", "mine", "rock_middle2", "mine"},
     {"rock_middle2", "earthchunk2", "rock_middle1"},
     {0.4f, 0.5f, 0.6f},
     1300.0,
     100.0},
};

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
constexpr double kSpecialGuardDistance = 450.0;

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

// The side of the square that an entity of this area roughly fills.
double roughRadius(double area)
{
    return 0.6 * std::sqrt(std::max(area, 1.0));
}

} // namespace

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

bool LevelLayout::findSpot(Habitat habitat, double radius, double minStartDistance, double maxStartDistance,
                           Vector2& at, bool keepDistance)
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
            case Habitat::Water:
                y = randomRange(120.0 + radius, std::max(121.0 + radius, floor - 80.0 - radius));
                break;
            }
        }
        at = Vector2(x, y);
        const double fromStart = (at - m_start).length();
        // Late attempts take any free spot so that crowded levels still get their creatures.
        const bool distanceOk =
            (attempt > 45 && !keepDistance) || (fromStart >= minStartDistance && fromStart <= maxStartDistance);
        if (distanceOk && isFree(at, habitat == Habitat::Surface ? radius * 0.3 : radius)) {
            m_placed.push_back({at, radius});
            return true;
        }
    }
    return false;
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
    level.setGrowthRate(0.25);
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
                        true, look.theme == LevelTheme::Ice ? 1 : 0, -50);
        return;
    }

    writer.addWater(characters, "sea", Vector2(m_left - margin, m_top - margin), Vector2(m_right + margin, m_bottom + margin),
                    false, look.theme == LevelTheme::Ice ? 1 : 0, -50);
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

bool LevelLayout::buildDressing(LevelWriter& writer)
{
    const ThemeLook& look = lookFor(m_settings.family ? m_settings.family->theme : LevelTheme::Reef);
    bool ok = true;
    auto tinted = [&](Layer* layer, const char* cell, const Vector2& at, double width, float depth, int priority) {
        // Far things take on the colour of the water.
        const float r = look.tint[0] + (1.0f - look.tint[0]) * (1.0f - depth);
        const float g = look.tint[1] + (1.0f - look.tint[1]) * (1.0f - depth);
        const float b = look.tint[2] + (1.0f - look.tint[2]) * (1.0f - depth);
        ok = writer.addDecoration(layer, cell, at, width, 0.0, randomIndex(2) == 0, r, g, b, 1.0f - 0.45f * depth, priority) &&
             ok;
    };

    // The ground itself: overlapping chunks of earth from the seabed down, behind everything else.
    if (m_sideScroll) {
        for (double x = m_left - 200.0; x <= m_right + 200.0; x += 170.0) {
            const double width = randomRange(320.0, 420.0);
            const char* cell = look.theme == LevelTheme::Ice ? "rock_middle1" : (randomIndex(2) == 0 ? "earthchunk2" : "earthchunk3");
            tinted(m_layers[kCharacterLayer], cell, Vector2(x, seabedAt(x) + width * 0.3), width, 0.15f,
                   -60 - randomIndex(10));
            tinted(m_layers[kCharacterLayer], "rock_middle2", Vector2(x + 60.0, seabedAt(x) + width * 0.9), width,
                   0.3f, -70);
        }
    }
    // Floor plants and objects on the character layer, behind the creatures.
    const int floorCount = m_sideScroll ? 34 : 64;
    for (int i = 0; i < floorCount; ++i) {
        const char* cell = look.floor[randomIndex(8)];
        const double x = randomRange(m_left + 50.0, m_right - 50.0);
        const double width = randomRange(90.0, 240.0);
        Vector2 at(x, m_sideScroll ? seabedAt(x) - width * 0.3 : randomRange(m_top + 100.0, m_bottom - 100.0));
        tinted(m_layers[kCharacterLayer], cell, at, width, 0.0f, -20 - randomIndex(10));
    }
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
            tinted(m_layers[layerIndex], cell, Vector2(x, y), width, depth, randomIndex(20));
        }
    }
    // Silhouettes far away.
    const double distantParallax = m_layers[1]->getParallaxX();
    for (int i = 0; i < 4; ++i) {
        const char* cell = look.distant[randomIndex(3)];
        const double x = randomRange(m_left, m_right) * distantParallax;
        const double y = m_sideScroll ? randomRange(-70.0, -30.0) : randomRange(m_top, m_bottom) * distantParallax;
        tinted(m_layers[1], cell, Vector2(x, y), randomRange(160.0, 300.0), 0.9f, i);
    }
    // A few plants in front of everything, see-through so that nothing hides behind them.
    const double frontParallax = m_layers[8]->getParallaxX();
    for (int i = 0; i < 6; ++i) {
        const double x = randomRange(m_left, m_right) * frontParallax;
        const double width = randomRange(180.0, 320.0);
        const double y = m_sideScroll ? look.seabedDepth + 60.0 : randomRange(m_top, m_bottom) * frontParallax;
        ok = writer.addDecoration(m_layers[8], look.floor[randomIndex(2)], Vector2(x, y), width, 0.0,
                                  randomIndex(2) == 0, 0.8f, 0.9f, 0.9f, 0.55f, i) &&
             ok;
    }
    return ok;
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

    auto place = [&](const CreatureKind& kind, double area, double minDistance, double maxDistance,
                     bool keepDistance = false) {
        Vector2 at;
        if (!findSpot(habitatOf(kind), roughRadius(area), minDistance, maxDistance, at, keepDistance))
            return std::shared_ptr<ElementEntity>();
        const double angle = 0.0;
        return writer.addEntity(characters, kind.name, at, area, angle, randomIndex(5));
    };
    auto sizeBetween = [&](double smallest, double spanLog2, double u) {
        return start * smallest * detExp2(spanLog2 * std::max(0.0, std::min(1.0, u)));
    };

    // The count goal's creatures and the hazards take their places before anything else crowds them.
    buildSpecials(writer);
    buildHazards(writer, hazards);

    // Food: the smallest near the start, larger further on, so the player grows on the way out.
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
                Vector2 at;
                if (findSpotNear((from + to) * 0.5, roughRadius(area), 0.0, at))
                    writer.addEntity(characters, kind.name, at, area, 0.0, randomIndex(5));
                continue;
            }
            place(kind, area, 200.0, 1000.0);
        }
        for (int i = 0; i < foodCount; ++i) {
            // Smaller kinds come more often.
            const std::size_t pick = static_cast<std::size_t>(randomIndex(static_cast<int>(food.size()) * 2)) / 2;
            const CreatureKind& kind = food[std::min(pick, food.size() - 1)];
            Vector2 probe(randomRange(m_left, m_right), 0.0);
            const double reach = std::max(0.0, std::min(1.0, (probe.x - m_start.x) / (m_right - m_start.x)));
            const double u = 0.55 * random01() + 0.45 * reach;
            place(kind, sizeBetween(kFoodSmallest, kFoodSpanLog2, u), 300.0 + 3000.0 * reach * 0.5, 1e9);
        }
    }
    // Threats, well away from the start.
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
    // No threat lies in wait beside a special, and the few there are keep apart, so that the way
    // past the specials is a race, not a siege.
    const std::size_t obstacleCount = m_obstacles.size();
    // Under a surface the water is shallower, and what the goal needs may sink to the floor below.
    const double guard = m_sideScroll ? kSpecialGuardDistance * 0.65 : kSpecialGuardDistance;
    for (const Vector2& spot : m_specialSpots) {
        m_obstacles.push_back({spot, guard});
        if (m_sideScroll)
            m_obstacles.push_back({Vector2(spot.x, seabedAt(spot.x)), kSpecialGuardDistance * 0.5});
    }
    for (int i = 0; i < threatCount && !threats.empty(); ++i) {
        const CreatureKind& kind = threats[static_cast<std::size_t>(i) % threats.size()];
        const double area = sizeBetween(threatSmallest, kThreatSpanLog2, random01());
        std::shared_ptr<ElementEntity> threat = place(kind, area, threatDistance, 1e9, countGoal);
        if (!threat && countGoal)
            threat = place(kind, area, threatDistance * 0.6, 1e9, true);
        if (threat && countGoal)
            m_obstacles.push_back({threat->getPosition(), kSpecialGuardDistance * 1.5});
    }
    m_obstacles.resize(obstacleCount);
    // Things that are neither food nor foe.
    for (std::size_t i = 0; i < props.size(); ++i) {
        for (int copy = 0; copy < 2; ++copy)
            place(props[i], start * randomRange(0.6, 2.0), 900.0, 1e9);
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

bool LevelLayout::findSpotNear(const Vector2& wanted, double radius, double clearance, Vector2& at)
{
    for (int attempt = 0; attempt < 40; ++attempt) {
        const double reach = 25.0 * attempt;
        at = wanted + Vector2(randomRange(-reach, reach), randomRange(-reach, reach));
        if (at.x < m_left + 150.0 + radius || at.x > m_right - 150.0 - radius || at.y < m_top + 150.0 + radius ||
            at.y > m_bottom - 150.0 - radius)
            continue;
        if (m_sideScroll && (at.y < 120.0 + radius || at.y > seabedAt(at.x) - 80.0 - radius))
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
