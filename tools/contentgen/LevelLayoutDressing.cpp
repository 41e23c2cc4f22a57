#include "tools/contentgen/LevelLayout.h"

#include "tools/contentgen/CollectedLookAlikes.h"
#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/DistantLook.h"
#include "tools/contentgen/FloorSand.h"
#include "tools/contentgen/LevelLook.h"
#include "tools/contentgen/LevelWriter.h"

#include "game/effects/WaterArea.h"
#include "game/world/Layer.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>

// The dressing of a sub-level: its seabed, the rocks and outcrops, what lies on them, and the
// distance behind. The level's own stones give the floor its shapes; everyday things keep one
// scale against the creatures, whatever they lie on.
namespace contentgen {

namespace {

const float kUntinted[3] = {1.0f, 1.0f, 1.0f};

// Height over width of a picture cell; 1 for a cell the pictures lack.
double cellAspect(const std::string& cell)
{
    const ImageMapCellRef* found = ImageMaps::getInstance()->findCell(cell);
    const int width = ImageMapCellRef::cellWidth(found);
    const int height = ImageMapCellRef::cellHeight(found);
    return width > 0 && height > 0 ? static_cast<double>(height) / width : 1.0;
}

// The width to draw a cell's distant picture at, so that it shows as large as the cell drawn at
// that width: its softened edge takes room of its own round the picture.
double distantWidth(const std::string& cell, double width)
{
    const int solid = ImageMapCellRef::cellWidth(ImageMaps::getInstance()->findCell(cell));
    const int distant = ImageMapCellRef::cellWidth(ImageMaps::getInstance()->findCell(distantPicture(cell)));
    return solid > 0 && distant > 0 ? width * distant / solid : width;
}

// How a stone is drawn: its width against the setting's usual stone; how high its top rises over
// its middle, in radii of the rock it covers when drawn 2.3 radii wide; the share of its height
// that shows above the seabed; and whether it is round enough to cover a rock and carry things.
struct Stone {
    const char* cell;
    double widthShare;
    double crown;
    double riseLow;
    double riseHigh;
    bool dome;
};

const Stone kStones[] = {
    {"rock_middle1", 1.0, 0.58, 0.45, 0.8, true},    {"rock_middle2", 0.9, 0.84, 0.45, 0.8, true},
    {"rock_boulder1", 0.75, 0.85, 0.55, 0.85, true}, {"rock_mossy1", 0.95, 0.66, 0.5, 0.8, true},
    {"rock_ledge1", 1.1, 0.59, 0.5, 0.85, true},     {"rock_flat1", 1.0, 0.3, 0.6, 0.85, false},
    {"rock_spire1", 0.45, 1.8, 0.6, 0.85, false},    {"rock_pebbles1", 0.55, 0.2, 0.7, 0.9, false},
};

const Stone& stoneOf(const std::string& cell)
{
    for (const Stone& stone : kStones) {
        if (cell == stone.cell)
            return stone;
    }
    return kStones[0];
}

bool isStone(const std::string& cell)
{
    return std::any_of(std::begin(kStones), std::end(kStones), [&](const Stone& stone) { return cell == stone.cell; });
}

// Domes shaded with the stones' ink edge, which a player takes for stones, and a pier's posts, upright
// walls of shaded wood: a player expects to meet them as it meets the stones.
const char* const kStoneLike[] = {"braincoral1", "braincoral2", "pier_post2"};

// Everyday things, as wide as this many player creatures at their start size.
const struct {
    const char* cell;
    double widths;
} kPropSizes[] = {
    {"bottlecap", 0.3},    {"barnacle_body2", 0.35}, {"spoon", 0.45},         {"coconut", 0.5},
    {"popcan", 0.55},      {"starfish", 0.55},       {"mug", 0.55},           {"humanskull", 0.6},
    {"helmet", 0.6},       {"armour_helmet", 0.6},   {"barnacle_body4", 0.6}, {"toyblock", 0.6},
    {"rubberducky", 0.7},  {"beerbottle", 0.75},     {"tricorn", 0.8},        {"oldboot", 0.8},
    {"beachball", 0.9},    {"lifevest", 0.9},        {"buoy", 0.9},           {"lifering", 1.1},
    {"mine", 1.1},         {"cutlass", 1.3},         {"bucket", 1.3},         {"tyre", 1.3},
    {"woodenbarrel", 1.4}, {"woodencrate", 1.6},     {"anchor", 1.7},         {"wrecktimber", 2.0},
    {"log", 2.6},          {"branch", 2.6},
};

// 0 for what is not an everyday thing.
double propWidths(const std::string& cell)
{
    for (const auto& prop : kPropSizes) {
        if (cell == prop.cell)
            return prop.widths;
    }
    return 0.0;
}

// How the dressing draws for a cell that lies about: a plain rock takes the shape and the shade of
// one of the level's stones, a stone its shade, an everyday thing its size, and anything else
// nothing.
enum class DressingDraws { None, PlainRock, Stone, Everyday };

DressingDraws dressingDrawsOf(const std::string& cell)
{
    if (cell == "rock_middle1" || cell == "rock_middle2")
        return DressingDraws::PlainRock;
    if (isStone(cell))
        return DressingDraws::Stone;
    return propWidths(cell) > 0.0 ? DressingDraws::Everyday : DressingDraws::None;
}

// The sand of the ridge behind the seabed: its picture, and how far a piece's top lies above its
// middle as a share of its width.
const char* const kSand = "seabed1";
constexpr double kSandDepthShare = 0.445;
// The sand of the floor a player meets: how little the floor turns at a point of a straight stretch.
constexpr double kStraightTurn = 0.005;
// The fill's columns: how narrow and how wide, how far the floor may rise over one, and how far
// its top keeps under the floor and how far under the floor's highest point there, inside the band.
constexpr double kDeepSandNarrowest = 16.0;
constexpr double kDeepSandWidest = 256.0;
constexpr double kDeepSandMostRise = 96.0;
constexpr double kDeepSandBelow = 2.0;
constexpr double kDeepSandUnderBand = kFloorSandDepth - 16.0;
constexpr double kDeepSandTallest = 520.0;
// The sand's priorities on the plane: the band's pieces, every second one in front, and the fill
// behind them all; what stands in the sand lies behind it.
constexpr int kFloorSandPriority = -95;
constexpr int kDeepSandPriority = -100;
// What stands on the seabed of the plane stands in it: its priority lowered by this much puts it
// behind the sand and its fill (-100 and above), and each column of its foot (the stretch of its
// lower edge it rests on: a plant's cut stem, a crate's base) lies this far under the floor's line,
// where the sand in front hides it. The foot is the columns whose lowest pixel lies within a share of
// the picture's height of its lowest of all.
constexpr int kBehindTheSand = -100;
constexpr double kFootSunk = 4.0;
constexpr double kFootRise = 0.04;
// How far back the ridge behind the seabed looks, by the haze it takes on; and the priority of what
// rests on it, behind its sand, which hides its foot.
constexpr float kRidgeDepth = 0.6f;
constexpr int kOnTheRidge = -21;
// How far apart the middles of two outcrops of one layer keep, in the sum of their radii: a stone
// drawn over one reaches about 1.2 radii from its middle, with the smaller ones leaning on it; and how
// many times a quarter of its radius one that falls on another moves to either side at the most.
constexpr double kOutcropRoom = 1.35;
constexpr int kOutcropShifts = 24;
// How many times a tenth of its rock's radius a thing carried on a far rock moves to either side at the
// most, to keep clear of what lies there already, and how far from the rock's middle it may then lie,
// in radii, for its foot to stay on the top.
constexpr int kCarriedShifts = 6;
constexpr double kCarriedReach = 0.75;
// How many silhouettes stand on the horizon, and the least open sky between two of them.
constexpr int kHorizonSilhouettes = 4;
constexpr double kHorizonGap = 40.0;

} // namespace

const StonePictures::Span* LevelLayout::Anchor::columnAt(double across) const
{
    if (spans.empty())
        return nullptr;
    // The stone's columns lie a level unit apart, left to right; past its sides, the nearest of them,
    // the left one of two as near.
    const double x = centre.x + across;
    const auto right = std::lower_bound(spans.begin(), spans.end(), x,
                                        [](const StonePictures::Span& span, double at) { return span.x < at; });
    if (right == spans.begin())
        return &spans.front();
    if (right == spans.end())
        return &spans.back();
    const auto left = std::prev(right);
    return std::fabs(left->x - x) <= std::fabs(right->x - x) ? &*left : &*right;
}

double LevelLayout::Anchor::topAt(double across) const
{
    if (const StonePictures::Span* column = columnAt(across))
        return column->top;
    // Rocks are rounded: lower toward their sides.
    const double side = across / (1.15 * radius);
    return centre.y - crown * radius * std::max(0.3, 1.0 - side * side);
}

LevelLayout::Anchor LevelLayout::ridgeAt(double x, double radius, const float colour[3]) const
{
    Anchor anchor{m_layers[kRidgeLayer], Vector2(x, 0.0), radius, kRidgeDepth, -20, 0.0, {}};
    anchor.picture = distantPicture(kSand);
    std::copy(colour, colour + 3, anchor.colour);
    // The columns a thing there may move over to keep clear of another.
    for (const StonePictures::Span& span : m_ridgeTop) {
        if (std::fabs(span.x - x) <= 3.0 * radius)
            anchor.spans.push_back(span);
    }
    if (const StonePictures::Span* column = anchor.columnAt(0.0))
        anchor.centre.y = column->top;
    return anchor;
}

bool LevelLayout::buildRock(LevelWriter& writer, const Vector2& centre, double reach)
{
    Layer* characters = m_layers[kCharacterLayer];
    // How far from the rock's middle the stone's columns reach.
    auto furthest = [&](const std::vector<StonePictures::Span>& spans) {
        double most = 0.0;
        for (const StonePictures::Span& span : spans) {
            most = std::max(most, (Vector2(span.x, span.top) - centre).length());
            most = std::max(most, (Vector2(span.x, span.bottom) - centre).length());
        }
        return most;
    };
    // One of the level's round stones covers the rock, in the shade of its seabed.
    const bool tilted = randomIndex(2) == 0;
    const bool flip = randomIndex(2) == 0;
    const std::string cell = stoneFor(m_stoneDraws, true);
    const double light = m_stoneDraws.range(0.9, 1.1);
    const double degrees = tilted ? m_stoneDraws.range(-6.0, 6.0) : 0.0;
    DrawnStone stone{cell, centre, 2.0 * reach, degrees, flip};
    std::vector<StonePictures::Span> spans;
    if (m_settings.stones)
        spans = m_settings.stones->spans(stone);
    if (spans.empty()) {
        std::fprintf(stderr, "contentgen: no picture of the stone '%s' to shape a rock by\n", cell.c_str());
        return false;
    }
    stone.width *= reach / furthest(spans);
    spans = addSolidStone(writer, stone);
    if (spans.empty())
        return false;
    float tint[3];
    for (int c = 0; c < 3; ++c)
        tint[c] = static_cast<float>(std::min(1.0, 0.5 + 0.5 * m_look.ground[c] * light));
    writer.addDecoration(characters, cell, centre, stone.width, degrees, flip, tint[0], tint[1], tint[2], 1.0f, -5);
    m_rockSpans.push_back(spans);

    // A rock seldom lies alone: a smaller stone or two of the level lean at its foot, before it or
    // behind it, so that no two rocks show one outline; they are as solid as the rock, and kept
    // within its room, which the creatures keep clear of.
    const int count = m_stoneDraws.below(3);
    for (int k = 0; k < count; ++k) {
        const std::string smallCell = stoneFor(m_stoneDraws, false);
        const double side = m_stoneDraws.below(2) == 0 ? -1.0 : 1.0;
        const double share = m_stoneDraws.range(0.35, 0.55);
        const bool smallFlip = m_stoneDraws.below(2) == 0;
        const int priority = m_stoneDraws.below(2) == 0 ? -6 : -4;
        const double smallLight = m_stoneDraws.range(0.9, 1.1);
        DrawnStone small{smallCell, centre + Vector2(side * 0.45 * reach, 0.3 * reach),
                         share * stone.width * stoneOf(smallCell).widthShare, 0.0, smallFlip};
        std::vector<StonePictures::Span> smallSpans = m_settings.stones ? m_settings.stones->spans(small) : spans;
        for (int shrink = 0; shrink < 12 && !smallSpans.empty() && furthest(smallSpans) > reach; ++shrink) {
            small.width *= 0.9;
            smallSpans = m_settings.stones->spans(small);
        }
        if (smallSpans.empty() || furthest(smallSpans) > reach)
            continue;
        if (addSolidStone(writer, small).empty())
            return false;
        for (int c = 0; c < 3; ++c)
            tint[c] = static_cast<float>(std::min(1.0, 0.5 + 0.5 * m_look.ground[c] * smallLight));
        writer.addDecoration(characters, smallCell, small.centre, small.width, 0.0, smallFlip, tint[0], tint[1],
                             tint[2], 1.0f, priority);
    }
    return true;
}

std::string LevelLayout::stoneFor(Lcg& draws, bool dome) const
{
    std::vector<std::string> choices;
    for (std::size_t i = 0; i < m_look.stones.size(); ++i) {
        if (dome && !stoneOf(m_look.stones[i]).dome)
            continue;
        // The level's first stone is its commonest.
        choices.push_back(m_look.stones[i]);
        if (i == 0)
            choices.push_back(m_look.stones[i]);
    }
    if (choices.empty())
        return "rock_middle1";
    return choices[static_cast<std::size_t>(draws.below(static_cast<int>(choices.size())))];
}

double LevelLayout::stoneCrown(const std::string& cell) { return stoneOf(cell).crown; }

std::vector<std::string> LevelLayout::picturesReadBack()
{
    std::set<std::string> cells = dressingCells();
    for (const auto& prop : kPropSizes)
        cells.insert(prop.cell);
    for (const Stone& stone : kStones) {
        cells.insert(stone.cell);
        cells.insert(distantPicture(stone.cell));
    }
    for (const std::string& cell : picturesDrawnBehind())
        cells.insert(distantPicture(cell));
    return std::vector<std::string>(cells.begin(), cells.end());
}

std::vector<std::string> LevelLayout::stoneCells()
{
    std::vector<std::string> cells;
    for (const Stone& stone : kStones)
        cells.push_back(stone.cell);
    return cells;
}

std::vector<std::string> LevelLayout::farGroundCells()
{
    std::vector<std::string> cells = stoneCells();
    cells.push_back(kSand);
    return cells;
}

bool LevelLayout::liesAlong(const std::string& cell) { return propWidths(solidPicture(cell)) > 0.0; }

bool LevelLayout::drawnLikeStone(const std::string& cell)
{
    return isStone(cell) || std::find(std::begin(kStoneLike), std::end(kStoneLike), cell) != std::end(kStoneLike);
}

std::vector<std::string> LevelLayout::picturesDrawnBehind()
{
    // What a look may dress a level with, and the everyday things that stand in for what a level's
    // creatures wear.
    std::set<std::string> cells = dressingCells();
    for (const auto& prop : kPropSizes)
        cells.insert(prop.cell);
    cells.insert(kSand);
    for (const std::string& cell : pierCells())
        cells.insert(cell);
    std::vector<std::string> pictures;
    for (const std::string& cell : cells) {
        if (!isStone(cell) && !isDriftingSpeck(cell))
            pictures.push_back(cell);
    }
    return pictures;
}

bool LevelLayout::hasSeatedNamesakes() const
{
    return std::any_of(m_settings.namesakes.begin(), m_settings.namesakes.end(), [](const CreatureKind& kind) {
        return kind.motion == Motion::None && kind.habitat == Habitat::Bottom;
    });
}

std::vector<std::string> LevelLayout::creatureBases() const
{
    std::vector<std::string> bases;
    const std::vector<CreatureKind> none;
    for (const auto* kinds : {&m_settings.ownKinds, &m_settings.themeFood, &m_settings.themeThreats,
                              &m_settings.specials, &m_settings.namesakes, needsHunters() ? &m_settings.hunters : &none}) {
        for (const CreatureKind& kind : *kinds)
            bases.push_back(kind.name.substr(0, kind.name.find('_')));
    }
    return bases;
}

std::set<std::string> LevelLayout::avoidedPictures() const
{
    // A cell named as a kind is taken for it, whatever the kind is drawn from.
    const std::vector<std::string> bases = creatureBases();
    std::set<std::string> cells(bases.begin(), bases.end());
    cells.insert(m_settings.chainMealPictures.begin(), m_settings.chainMealPictures.end());
    auto add = [&](const CreatureKind& kind) { cells.insert(kind.pictures.begin(), kind.pictures.end()); };
    for (const auto* kinds :
         {&m_settings.ownKinds, &m_settings.themeFood, &m_settings.themeThreats, &m_settings.specials,
          &m_settings.namesakes, &m_settings.hunters, &m_settings.standInHunters}) {
        for (const CreatureKind& kind : *kinds)
            add(kind);
    }
    for (const TitleKind& title : m_settings.titleKinds)
        add(title.kind);
    // Where a player collects things, whatever looks like them is taken for something to collect.
    if (!m_settings.specials.empty()) {
        std::vector<std::string> collected;
        for (const CreatureKind& kind : m_settings.specials)
            collected.push_back(kind.name.substr(0, kind.name.find('_')));
        for (const std::string& cell : picturesReadBack()) {
            if (readsAsCollected(cell, collected))
                cells.insert(cell);
        }
    }
    return cells;
}

LevelLook LevelLayout::withoutActingPictures(const LevelLook& look) const
{
    const std::set<std::string>& acting = m_settings.actingPictures;
    if (acting.empty())
        return look;
    const std::set<std::string> avoided = avoidedPictures();
    auto wearable = [&](const std::string& cell) { return acting.count(cell) == 0 && avoided.count(cell) == 0; };
    const ThemeLook& setting = themeLookFor(m_settings.family ? m_settings.family->theme : LevelTheme::Reef);
    // What may lie in the place of a cell: the level's own things or the setting's, else a starfish,
    // else any everyday thing, else the plain plants; of them, one the dressing draws for as it draws
    // for the cell, the nearest in size, and of those one that stands in for no other cell yet.
    std::vector<std::string> others = look.floor;
    others.insert(others.end(), std::begin(look.back), std::end(look.back));
    others.insert(others.end(), look.tall.begin(), look.tall.end());
    others.insert(others.end(), std::begin(setting.floor), std::end(setting.floor));
    others.insert(others.end(), std::begin(setting.back), std::end(setting.back));
    std::vector<std::string> everyday;
    for (const auto& prop : kPropSizes)
        everyday.push_back(prop.cell);
    // What has stood in for another cell already: of two alike, the other comes next.
    std::set<std::string> standing;
    auto replace = [&](std::string& cell) {
        if (wearable(cell))
            return;
        const double widths = propWidths(cell);
        // The first of the nearest in size (an everyday thing's) that the dressing draws for alike.
        auto nearest = [&](const std::vector<std::string>& candidates) {
            auto order = [&](const std::string& other) {
                return std::make_pair(std::fabs(propWidths(other) - widths), standing.count(other));
            };
            auto best = candidates.end();
            for (auto other = candidates.begin(); other != candidates.end(); ++other) {
                if (wearable(*other) && dressingDrawsOf(*other) == dressingDrawsOf(cell) &&
                    (best == candidates.end() || order(*other) < order(*best)))
                    best = other;
            }
            if (best != candidates.end()) {
                cell = *best;
                standing.insert(cell);
            }
            return best != candidates.end();
        };
        const std::vector<std::string> starfish = {"starfish"};
        const std::vector<std::string> plants = {"seaweed1", "seaweed2"};
        if (!nearest(others) && !nearest(starfish) && !nearest(everyday))
            nearest(plants);
    };
    LevelLook result = look;
    for (std::string& cell : result.floor)
        replace(cell);
    for (std::string& cell : result.back)
        replace(cell);
    for (std::string& cell : result.tall)
        replace(cell);
    // The horizon takes the setting's other silhouettes, then shapes any coast may have far off; the
    // clouds of plankton the water's own specks.
    std::vector<std::string> skyline;
    for (const char* cell : setting.distant) {
        if (wearable(cell))
            skyline.push_back(cell);
    }
    for (const char* cell : {"farisland", "rock_middle2", "rock_middle1"}) {
        if (wearable(cell))
            skyline.push_back(cell);
    }
    for (std::size_t i = 0; i < 3 && !skyline.empty(); ++i) {
        if (!wearable(result.distant[i]))
            result.distant[i] = skyline[i % skyline.size()];
    }
    for (int i = 0; i < 2; ++i) {
        if (!wearable(result.drift[i]))
            result.drift[i] = kDriftingSpecks[i][1];
    }
    return result;
}

double LevelLayout::bedrockDepth() const
{
    const ThemeLook& look = themeLookFor(m_settings.family ? m_settings.family->theme : LevelTheme::Reef);
    return look.seabedDepth + look.seabedRoughness + 60.0;
}

double LevelLayout::waterLuminance() const
{
    float water[3];
    WaterArea::middleColour(waterClimateFor(m_settings.family ? m_settings.family->theme : LevelTheme::Reef), water);
    return luminance(water[0], water[1], water[2]);
}

void LevelLayout::dimBelow(const Layer& layer, const std::string& cell, double width, double most,
                           float colour[3]) const
{
    if (!m_settings.stones)
        return;
    // Its colours on the whole and in every patch of it, at about the size it is drawn: a patch is
    // whole pixels of the picture, which a level's width, kept to its files' precision, may round either
    // way.
    const std::string picture = distantPicture(cell);
    std::vector<std::array<double, 3>> shades;
    double mean[3];
    if (m_settings.stones->meanColour(picture, mean))
        shades.push_back({mean[0], mean[1], mean[2]});
    const int side = m_settings.stones->patchSide(picture, distantWidth(cell, width));
    for (int patch = std::max(1, side - 1); side > 0 && patch <= side + 1; ++patch) {
        const std::vector<std::array<double, 3>>& patches = m_settings.stones->lightestPatchColours(picture, patch);
        shades.insert(shades.end(), patches.begin(), patches.end());
    }
    float water[3];
    WaterArea::middleColour(waterClimateFor(m_settings.family ? m_settings.family->theme : LevelTheme::Reef), water);
    const double share = hazeBehind(layer.getParallaxX());
    auto brightness = [](const std::array<double, 3>& pixels, const double by[3]) {
        return luminance(pixels[0] * by[0], pixels[1] * by[1], pixels[2] * by[2]);
    };
    double tint[3];
    double waterOnly[3];
    for (int c = 0; c < 3; ++c) {
        const double far = std::min(1.0, water[c] / kDistantPictureBrightness);
        tint[c] = colour[c] + (far - colour[c]) * share;
        waterOnly[c] = far * share;
    }
    // The water's share of the tint stays; the thing's own colour dims, as far as its lightest part needs.
    double dim = 1.0;
    for (const std::array<double, 3>& shade : shades) {
        const double drawn = brightness(shade, tint);
        const double fromWater = brightness(shade, waterOnly);
        if (drawn > most && drawn > fromWater)
            dim = std::min(dim, std::max(0.0, (most - fromWater) / (drawn - fromWater)));
    }
    for (int c = 0; c < 3; ++c)
        colour[c] = static_cast<float>(colour[c] * dim);
}

// The dressing draws from the layout's generator exactly as many times as the creatures that
// follow expect, whatever the level's look keeps or adds; what it adds draws from its own.
bool LevelLayout::buildDressing(LevelWriter& writer)
{
    const ThemeLook& look = themeLookFor(m_settings.family ? m_settings.family->theme : LevelTheme::Reef);
    const LevelLook& level = m_look;
    Lcg extra(level.seed);
    float haze[3];
    for (int c = 0; c < 3; ++c)
        haze[c] = std::max(0.0f, std::min(1.0f, look.tint[c] + level.hazeShift[c]));
    // The colour of the water as a player sees it round what lies behind, as a tint of the pale
    // pictures of far stones.
    float water[3];
    float middle[3];
    WaterArea::middleColour(waterClimateFor(look.theme), middle);
    for (int c = 0; c < 3; ++c)
        water[c] = static_cast<float>(std::min(1.0, middle[c] / kDistantPictureBrightness));
    bool ok = true;
    // A player swims in front of what lies behind the plane the creatures swim in, so everything under
    // water there shows as far away at a glance, and as far as the layer it lies on: drawn from its
    // pale distant picture without an ink edge, as opaque as the stones it may lie on, and taking on
    // the colour of the water the more, the further back its layer lies.
    auto tintBehind = [&](const Layer* layer, const float colour[3], float tint[3]) {
        const auto share = static_cast<float>(hazeBehind(layer->getParallaxX()));
        for (int c = 0; c < 3; ++c)
            tint[c] = colour[c] + (water[c] - colour[c]) * share;
    };
    // The water's body is drawn over what the layers drawn before it show under the surface: in open
    // water over all of them, under a surface over what lies wholly below it. What it hides is not drawn.
    auto hiddenByTheWater = [&](const Layer* layer, const std::string& cell, const Vector2& at, double width) {
        const auto drawnBefore = m_layers + kFarBackWaterLayer + 1;
        return std::find(m_layers, drawnBefore, layer) != drawnBefore &&
               (!m_sideScroll || at.y - 0.5 * width * cellAspect(cell) > 0.0);
    };
    auto putBehind = [&](Layer* layer, const std::string& cell, const Vector2& at, double width, float,
                         const float colour[3], bool flip, int priority, float) {
        if (toldByItsColoursAlone(cell) || hiddenByTheWater(layer, cell, at, width))
            return;
        float own[3] = {colour[0], colour[1], colour[2]};
        dimBelow(*layer, cell, width, kMostLighterThanTheWater * waterLuminance(), own);
        float tint[3];
        tintBehind(layer, own, tint);
        ok = writer.addDecoration(layer, distantPicture(cell), at, distantWidth(cell, width), 0.0, flip, tint[0],
                                  tint[1], tint[2], 1.0f, priority) &&
             ok;
    };
    // What stands in the air, the specks drifting far behind and what lies on the plane the creatures
    // swim in take on the colour of the water by their depth in it (0 near, 1 far).
    auto put = [&](Layer* layer, const std::string& cell, const Vector2& at, double width, float depth,
                   const float colour[3], bool flip, int priority, float alpha) {
        // The horizon's silhouettes stand in the air, away from the water's colour.
        const bool underWater = !m_sideScroll || at.y > 0.0;
        if (hazeBehind(layer->getParallaxX()) > 0.0 && underWater && !isDriftingSpeck(cell)) {
            putBehind(layer, cell, at, width, depth, colour, flip, priority, alpha);
            return;
        }
        if (underWater && hiddenByTheWater(layer, cell, at, width))
            return;
        float tint[3];
        for (int c = 0; c < 3; ++c)
            tint[c] = colour[c] * (haze[c] + (1.0f - haze[c]) * (1.0f - depth));
        ok = writer.addDecoration(layer, cell, at, width, 0.0, flip, tint[0], tint[1], tint[2],
                                  alpha * (1.0f - 0.2f * depth), priority) &&
             ok;
    };
    // Stones of one level differ a little in colour, as stones do.
    auto stoneTint = [&](double shade, float out[3]) {
        const double light = shade * m_stoneDraws.range(0.88, 1.08);
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<float>(std::min(1.0, level.ground[c] * light));
    };
    // Where a decoration of that width stands with its foot a little below the ground at that height.
    auto standing = [](const std::string& cell, double ground, double width) {
        return ground - 0.42 * width * cellAspect(cell);
    };
    // The ground a stone of the seabed rests on: the lowest the floor lies under most of its width,
    // so that the sand in front hides its foot on a slope too.
    // Just behind the plane, on the nearest layer behind, the lowest the floor lies under most of its
    // width while a view shows it there, so that the sand in front hides its foot on a slope too.
    auto stoneGround = [&](double x, double width) {
        const Layer& near = *m_layers[kCharacterLayer - 1];
        const double at = x * near.getParallaxX();
        return seabedLowestSeenBehind(near, at - 0.4 * width, at + 0.4 * width);
    };
    // The foot of a picture drawn upright at that width; the whole lower edge of one not read.
    auto footOf = [&](const std::string& cell, double width, bool flip) {
        const double height = width * cellAspect(cell);
        StonePictures::Foot foot;
        if (m_settings.stones && m_settings.stones->foot(cell, width, flip, std::max(2.0, kFootRise * height), foot))
            return foot;
        foot = {-0.5 * width, 0.5 * width, 0.5 * height, {}};
        for (double across = foot.left; across <= foot.right; across += 1.0)
            foot.points.push_back(Vector2(across, foot.bottom));
        return foot;
    };
    // What stands on the seabed under a surface stands on the plane the creatures swim in, behind the
    // sand, with its foot under the floor beneath it all along, where the sand hides it: on a slope no
    // water shows under it. A plant grows upright; an everyday thing lies along the floor, turned to
    // the line between where the floor lies under the ends of its foot, as a log lies or a crate
    // settles in sand. What is drawn like a stone lies just behind the plane, which a player meets no
    // more than the stones of the seabed.
    auto putOnTheSeabed = [&](const std::string& cell, double x, double width, const float tint[3], bool flip,
                              int priority) {
        if (drawnLikeStone(cell)) {
            Layer* near = m_layers[kCharacterLayer - 1];
            const double ground = stoneGround(x, width);
            put(near, cell,
                Vector2(x * near->getParallaxX(),
                        std::max(standing(cell, ground, width), onTheFloorBehind(cell, width, flip, ground, ground))),
                width, 0.0f, tint, flip, priority, 1.0f);
            return;
        }
        // The foot as the picture is drawn unmirrored; the game turns a picture, then mirrors it.
        const StonePictures::Foot foot = footOf(cell, width, false);
        const double footLeft = flip ? -foot.right : foot.left;
        const double footRight = flip ? -foot.left : foot.right;
        double degrees = 0.0;
        if (propWidths(cell) > 0.0) {
            const double rise = seabedAt(x + footLeft) - seabedAt(x + footRight);
            degrees = detAtan2(rise, footRight - footLeft) * 180.0 / kPi;
        }
        const double angle = flip ? -degrees : degrees;
        const double c = cosTurns(angle / 360.0);
        const double s = sinTurns(angle / 360.0);
        double y = -1e18;
        for (const Vector2& point : foot.points) {
            const double across = c * point.x + s * point.y;
            const double down = -s * point.x + c * point.y;
            y = std::max(y, seabedAt(x + (flip ? -across : across)) + kFootSunk - down);
        }
        ok = writer.addDecoration(m_layers[kCharacterLayer], cell, Vector2(x, y), width, angle, flip, tint[0], tint[1],
                                  tint[2], 1.0f, priority + kBehindTheSand) &&
             ok;
    };
    // A plain rock of the setting's lists takes the shape of one of the level's stones; an
    // everyday thing its own size.
    auto itemCell = [&](const std::string& cell) {
        return cell == "rock_middle1" || cell == "rock_middle2" ? stoneFor(m_stoneDraws, false) : cell;
    };
    // A stone runs the level's stone size, larger than the plants it replaces.
    auto itemWidth = [&](const std::string& cell, double plain, double stoneBoost) {
        const double widths = propWidths(cell);
        if (widths > 0.0)
            return widths * m_settings.startWidth * m_stoneDraws.range(0.85, 1.15);
        if (isStone(cell))
            return stoneBoost * plain * stoneOf(cell).widthShare * level.stoneScale;
        return plain;
    };
    // A stone takes the seabed's shade; anything else its own colours.
    auto itemTint = [&](const std::string& cell, float out[3]) {
        if (isStone(cell)) {
            stoneTint(1.0, out);
            return;
        }
        std::copy(kUntinted, kUntinted + 3, out);
    };

    if (m_sideScroll) {
        // The ground itself, behind everything else: the sand of the floor, and on it the level's
        // stones, of many shapes and sizes and spaced unevenly.
        ok = buildFloorSand(writer) && ok;
        for (double x = m_left - 200.0; x <= m_right + 200.0; x += 170.0) {
            const double usual = randomRange(320.0, 420.0) * level.stoneScale;
            const bool darker = look.theme != LevelTheme::Ice && randomIndex(2) == 0;
            const int priority = -60 - randomIndex(10);
            const bool flipStone = randomIndex(2) == 0;
            // A draw that the creatures that follow expect.
            randomIndex(2);
            float tint[3];
            if (m_stoneDraws.unit() > 0.6)
                continue;
            const std::string cell = stoneFor(m_stoneDraws, false);
            const Stone& stone = stoneOf(cell);
            const double stoneX = x + m_stoneDraws.range(-70.0, 70.0);
            const double width = usual * stone.widthShare * m_stoneDraws.range(0.55, 1.15);
            const double height = width * cellAspect(cell);
            const double rise = m_stoneDraws.range(stone.riseLow, stone.riseHigh);
            stoneTint(darker ? 0.9 : 1.0, tint);
            // Just behind the plane the creatures swim in, so that the sand hides its foot and a
            // player sees the seabed it meets in front of it.
            Layer* near = m_layers[kCharacterLayer - 1];
            // Its foot at the least under the sand's edge, however little of it the stone sinks.
            const double ground = stoneGround(stoneX, width);
            put(near, cell,
                Vector2(
                    stoneX * near->getParallaxX(),
                    std::max(ground + (0.5 - rise) * height, onTheFloorBehind(cell, width, flipStone, ground, ground))),
                width, 0.1f, tint, flipStone, priority, 1.0f);
        }
    }
    // What lies on an outcrop behind rests with its foot, the middle fifth of its drawn columns, on the
    // top of the stone as drawn. One that would overlap a picture of the same thing at about its size
    // on its layer is left off, as one thing drawn twice, and so is a thing that would touch another
    // there, where a stroke of one would run on as part of the other (a blade along an anchor's arm
    // reads as a third, broken arm); one that would show much lighter than its stone, on the whole or
    // in any patch of it, is drawn darker, so that it reads as lying there, not as a hole or a glow.
    struct Carried {
        const Layer* layer;
        std::string picture;
        double width;
        double left;
        double top;
        double right;
        double bottom;
        bool stone;
        // The span of each of its drawn columns, a level unit apart, left to right; none where its
        // picture was not read.
        std::vector<StonePictures::Span> columns;
    };
    std::vector<Carried> carried;
    // Whether what a player sees of two things comes within `kFarThingsApart` of each other, read by
    // their drawn columns (or their extents, where a picture was not read).
    auto touching = [](const Carried& a, const Carried& b) {
        const double room = kFarThingsApart;
        if (a.left > b.right + room || b.left > a.right + room || a.top > b.bottom + room || b.top > a.bottom + room)
            return false;
        if (a.columns.empty() || b.columns.empty())
            return true;
        for (const StonePictures::Span& one : a.columns) {
            for (const StonePictures::Span& other : b.columns) {
                if (std::fabs(one.x - other.x) <= room && one.top <= other.bottom + room &&
                    other.top <= one.bottom + room)
                    return true;
            }
        }
        return false;
    };
    const Carry carry = [&](const Anchor& anchor, const std::string& cell, double across, double width,
                            const float colour[3], bool flip, int priority) {
        if (toldByItsColoursAlone(cell))
            return;
        const std::string picture = distantPicture(cell);
        const double drawnWidth = distantWidth(cell, width);
        // Where it rests at a place along its rock, and what a player sees of it there.
        auto resting = [&](double along, Vector2& at) {
            at = Vector2(anchor.centre.x + along, 0.0);
            std::vector<StonePictures::Span> columns;
            if (m_settings.stones)
                columns = m_settings.stones->spans({picture, at, drawnWidth, 0.0, flip});
            Carried drawn{anchor.layer, picture, drawnWidth, at.x - 0.5 * drawnWidth, 0.0,
                          at.x + 0.5 * drawnWidth, 0.0, isStone(cell), {}};
            if (columns.empty()) {
                at.y = standing(cell, anchor.topAt(along), width);
                drawn.top = at.y - 0.5 * width * cellAspect(cell);
                drawn.bottom = at.y + 0.5 * width * cellAspect(cell);
                return drawn;
            }
            const double middle = 0.5 * (columns.front().x + columns.back().x);
            const double fifth = 0.2 * (columns.back().x - columns.front().x);
            // Every column of its foot reaches a unit into the top at least, where the stone, drawn in
            // front of it, hides what goes into it: on a slope no side of it stands over the water.
            double sunk = -1e18;
            for (const StonePictures::Span& column : columns) {
                if (std::fabs(column.x - middle) <= 0.5 * fifth)
                    sunk = std::max(sunk, anchor.topAt(column.x - anchor.centre.x) - column.bottom);
            }
            at.y = sunk + 1.0;
            drawn.left = columns.front().x;
            drawn.right = columns.back().x;
            drawn.top = 1e18;
            drawn.bottom = -1e18;
            for (const StonePictures::Span& column : columns) {
                drawn.top = std::min(drawn.top, at.y + column.top);
                drawn.bottom = std::max(drawn.bottom, at.y + column.bottom);
                drawn.columns.push_back({column.x, at.y + column.top, at.y + column.bottom});
            }
            return drawn;
        };
        auto clashes = [&](const Carried& drawn) {
            // Its columns lie a level unit apart: a little room over that between two.
            const double room = 2.0;
            return std::any_of(carried.begin(), carried.end(), [&](const Carried& other) {
                if (other.layer != drawn.layer)
                    return false;
                const bool drawnTwice =
                    other.picture == drawn.picture &&
                    std::max(other.width, drawn.width) <= kDrawnTwiceWidths * std::min(other.width, drawn.width) &&
                    other.left < drawn.right + room && drawn.left < other.right + room &&
                    other.top < drawn.bottom + room && drawn.top < other.bottom + room;
                return drawnTwice || (!other.stone && !drawn.stone && touching(other, drawn));
            });
        };
        // An everyday thing lies within its rock's top: in every column of it the rock's top lies no lower
        // than where it rests, as a plank's end past a rock's side hangs over the water.
        const bool lies = liesAlong(cell);
        auto overTheRock = [&](const Carried& drawn) {
            if (!lies || drawn.columns.empty())
                return true;
            const double middle = 0.5 * (drawn.columns.front().x + drawn.columns.back().x);
            const double fifth = 0.2 * (drawn.columns.back().x - drawn.columns.front().x);
            double foot = -1e18;
            for (const StonePictures::Span& column : drawn.columns) {
                if (std::fabs(column.x - middle) <= 0.5 * fifth)
                    foot = std::max(foot, column.bottom);
            }
            return std::all_of(drawn.columns.begin(), drawn.columns.end(), [&](const StonePictures::Span& column) {
                const StonePictures::Span* rock = anchor.columnAt(column.x - anchor.centre.x);
                return rock && std::fabs(rock->x - column.x) <= 1.0 && rock->top <= foot;
            });
        };
        // Where it would clash or reach out so, it moves along the top of its rock to the nearest room, or
        // is left off.
        Vector2 at;
        Carried drawn = resting(across, at);
        bool roomy = !clashes(drawn) && overTheRock(drawn);
        for (int step = 1; !roomy && step <= 2 * kCarriedShifts; ++step) {
            const double along = across + (step % 2 == 1 ? 1.0 : -1.0) * ((step + 1) / 2) * 0.1 * anchor.radius;
            if (std::fabs(along) > kCarriedReach * anchor.radius)
                continue;
            drawn = resting(along, at);
            roomy = !clashes(drawn) && overTheRock(drawn);
        }
        if (!roomy)
            return;
        carried.push_back(drawn);
        float own[3] = {colour[0], colour[1], colour[2]};
        double rockShade[3];
        if (m_settings.stones && m_settings.stones->meanColour(anchor.picture, rockShade)) {
            float rockTint[3];
            tintBehind(anchor.layer, anchor.colour, rockTint);
            dimBelow(*anchor.layer, cell, width,
                     kMostLighterThanItsRock *
                         luminance(rockShade[0] * rockTint[0], rockShade[1] * rockTint[1], rockShade[2] * rockTint[2]),
                     own);
        }
        putBehind(anchor.layer, cell, at, width, anchor.depth, own, flip, priority, 1.0f);
    };
    // Floor plants and objects on the character layer, behind the creatures: on the seabed, or in
    // open water on the rocks and on outcrops further back.
    const Put putOnARock = put;
    const std::vector<Anchor> anchors =
        m_sideScroll ? std::vector<Anchor>() : buildOutcrops(level, extra, putBehind, carry);
    // Where the title's creatures sit on the rocks the player swims among, nothing else lies on
    // them, so that what sits there is what the title names, to be eaten.
    const bool seatedNamesakes = hasSeatedNamesakes();
    // Beside a start near the floor the floor is bare of plants and things, so that what the title
    // names there stands out from the start.
    auto bareBesideStart = [&](double x) {
        return m_settings.startDepth == StartDepth::NearFloor && std::fabs(x - m_start.x) < 0.5 * kStartViewWidth + 100.0;
    };
    const int floorCount = alongTheWidth(m_sideScroll ? 34 : 64);
    for (int i = 0; i < floorCount; ++i) {
        const std::string cell = itemCell(level.floor[static_cast<std::size_t>(randomIndex(8))]);
        const double x = randomRange(m_left + 50.0, m_right - 50.0);
        const double width = itemWidth(cell, randomRange(90.0, 240.0), 1.6);
        if (!m_sideScroll)
            randomRange(m_top + 100.0, m_bottom - 100.0);
        const int priority = -20 - randomIndex(10);
        const bool flip = randomIndex(2) == 0;
        if (extra.unit() >= level.floorKept)
            continue;
        float tint[3];
        itemTint(cell, tint);
        if (m_sideScroll) {
            if (!bareBesideStart(x))
                putOnTheSeabed(cell, x, width, tint, flip, priority);
            continue;
        }
        if (anchors.empty())
            continue;
        const Anchor& anchor = anchors[static_cast<std::size_t>(i) % anchors.size()];
        // On the rocks a player meets, a loose stone, or anything it takes for one, would be one it
        // swims through.
        if ((seatedNamesakes || drawnLikeStone(cell)) && anchor.layer == m_layers[kCharacterLayer])
            continue;
        double across = ((x - m_left) / (m_right - m_left) - 0.5) * 1.2 * anchor.radius;
        // Everyday things keep their size, smaller only for being further away; one too large for
        // its rock is left off rather than shrunk.
        const bool everyday = propWidths(cell) > 0.0;
        const double onAnchor = everyday ? width * (1.0 - 0.5 * anchor.depth) : std::min(width, 0.9 * anchor.radius);
        if (everyday && onAnchor > 1.1 * anchor.radius)
            continue;
        if (anchor.layer != m_layers[kCharacterLayer]) {
            carry(anchor, cell, across, onAnchor, tint, flip, anchor.priority - 10 + priority / 10);
            continue;
        }
        // On a rock a player meets it lies over the stone, nothing of it beside it, its foot under the
        // lowest the stone's top lies beneath it, where the stone drawn in front of it hides it.
        if (!anchor.spans.empty()) {
            const double left = anchor.spans.front().x - anchor.centre.x + 0.5 * onAnchor;
            const double right = anchor.spans.back().x - anchor.centre.x - 0.5 * onAnchor;
            across = left < right ? std::max(left, std::min(across, right)) : 0.5 * (left + right);
        }
        double y = -1e18;
        for (const Vector2& point : footOf(cell, onAnchor, flip).points)
            y = std::max(y, anchor.topAt(across + point.x) + kFootSunk - point.y);
        putOnARock(anchor.layer, cell, Vector2(anchor.centre.x + across, y), onAnchor, anchor.depth, tint, flip,
                   anchor.priority - 10 + priority / 10, 1.0f);
    }
    for (int i = 0; m_sideScroll && i < alongTheWidth(level.floorAdded); ++i) {
        const std::string cell = itemCell(level.floor[static_cast<std::size_t>(extra.below(8))]);
        const double x = extra.range(m_left + 50.0, m_right - 50.0);
        const double width = itemWidth(cell, extra.range(90.0, 200.0), 1.6);
        float tint[3];
        itemTint(cell, tint);
        if (bareBesideStart(x)) {
            // The draws that the thing would have taken, for those that follow.
            extra.below(2);
            extra.below(10);
            continue;
        }
        const bool flip = extra.below(2) == 0;
        putOnTheSeabed(cell, x, width, tint, flip, -30 - extra.below(10));
    }
    if (m_sideScroll)
        buildSeabedBackdrop(level, extra, put, carry);
    if (m_sideScroll && level.pier)
        ok = buildPier(writer, water, haze) && ok;
    buildDrifts(level, extra, put);
    // The middle distance on the layers behind, spread over what their parallax shows; in a
    // side-scrolling level they stand on the seabed, smaller the further back.
    for (int layerIndex = 3; layerIndex <= 6; ++layerIndex) {
        const double parallax = m_layers[layerIndex]->getParallaxX();
        const float depth = 0.25f * static_cast<float>(7 - layerIndex);
        const double distance = 1.0 - 0.1 * (6 - layerIndex);
        const int count = alongTheWidth(6 + randomIndex(4));
        for (int i = 0; i < count; ++i) {
            const std::string cell = itemCell(level.back[static_cast<std::size_t>(randomIndex(4))]);
            const double x = randomRange(m_left, m_right) * parallax;
            const double width = itemWidth(cell, randomRange(160.0, 380.0), 1.0) * distance;
            // Under a surface how far below the seabed's usual depth it stands; in open water, where
            // the outcrops stand in for it (nothing floats), a draw the creatures expect.
            const double sunk = m_sideScroll ? randomRange(0.0, 80.0) : randomRange(m_top, m_bottom);
            const int priority = randomIndex(20);
            const bool flip = randomIndex(2) == 0;
            if (!m_sideScroll)
                continue;
            float tint[3];
            itemTint(cell, tint);
            Layer* layer = m_layers[layerIndex];
            // Under the surface the water's body hides what the layers drawn before it show.
            if (layerIndex <= kFarBackWaterLayer)
                continue;
            // On the far ridge's layer it rests on the ridge; nearer, on the seabed behind the plane, where
            // the sand in front hides its foot in every view.
            if (layerIndex == kRidgeLayer) {
                const std::string onTheCrest =
                    isStone(cell) && !stoneOf(cell).dome ? stoneFor(m_stoneDraws, true) : cell;
                carry(ridgeAt(x, width, level.ground), onTheCrest, 0.0, width, tint, flip,
                      kOnTheRidge - 1 - priority / 10);
                continue;
            }
            const double floor = seabedLowestSeenBehind(*layer, x - 0.5 * width, x + 0.5 * width);
            put(layer, cell, Vector2(x, onTheFloorBehind(cell, width, flip, floor + sunk, floor)), width, depth, tint,
                flip, priority, 1.0f);
        }
    }
    // Silhouettes far away, on the horizon, each on a stretch of its own: seen through the haze, two
    // that overlapped would show as one thing drawn twice.
    const double distantParallax = m_layers[1]->getParallaxX();
    const int silhouettes = alongTheWidth(kHorizonSilhouettes);
    const double stretch = (m_right - m_left) * distantParallax / silhouettes;
    for (int i = 0; i < silhouettes; ++i) {
        const std::string& cell = m_look.distant[randomIndex(3)];
        const double along = random01();
        const double y = m_sideScroll ? randomRange(-70.0, -30.0) : randomRange(m_top, m_bottom) * distantParallax;
        const double width = randomRange(160.0, 300.0);
        const bool flip = randomIndex(2) == 0;
        const double room = std::max(0.0, stretch - width - kHorizonGap);
        const double x = m_left * distantParallax + stretch * i + 0.5 * (stretch - room) + along * room;
        if (m_sideScroll)
            put(m_layers[1], cell, Vector2(x, y), width, 0.9f, kUntinted, flip, i, 1.0f);
    }
    // A few plants in front of everything on the seabed, see-through so that nothing hides behind
    // them; in open water they would float over the creatures. Nearer than the floor, they stand on
    // ground lower on the screen than its sand: their stems rise from below the lowest any view of
    // the level shows, to where a plant of the width drawn reaches standing a little below the
    // seabed's usual depth.
    const double frontParallax = m_layers[8]->getParallaxX();
    for (int i = 0; i < alongTheWidth(6); ++i) {
        const double x = randomRange(m_left, m_right) * frontParallax;
        const double width = randomRange(180.0, 320.0);
        if (!m_sideScroll)
            randomRange(m_top, m_bottom);
        // Only plants: anything else in front would read as clutter, or as something to eat.
        const char* cell = randomIndex(2) == 0 ? "seaweed1" : "seaweed2";
        const bool flip = randomIndex(2) == 0;
        if (!m_sideScroll)
            continue;
        const double height = width * cellAspect(cell);
        const double top = look.seabedDepth + 60.0 - 0.5 * height;
        const double tall = (m_bottom + kFootSunk - top) / (0.5 + footOf(cell, width, flip).bottom / height);
        ok = writer.addDecoration(m_layers[8], cell, Vector2(x, top + 0.5 * tall), width * tall / height, 0.0, flip,
                                  0.8f, 0.9f, 0.9f, 0.55f, i) &&
             ok;
    }
    return ok;
}

// The sand a player sees on the floor is the floor it meets: pieces laid along each straight
// stretch between two bends, turned to it with their top line on it, so that no sand shows over the
// water and no floor stands in water that looks open; and under them a fill down past the foot of
// the level, which no view passes.
bool LevelLayout::buildFloorSand(LevelWriter& writer)
{
    Layer* characters = m_layers[kCharacterLayer];
    float tint[3];
    for (int c = 0; c < 3; ++c)
        tint[c] = static_cast<float>(0.95 * m_look.ground[c]);
    bool ok = true;
    // The band: a piece along each step of the floor, turned to it, its top line on the floor's, every
    // second one in front of its neighbours. Each picks one of the pictures of its kind, mirrored or
    // not, never the one before it; drawn apart from the layout's draws.
    const std::vector<Vector2>& steps = m_floorSteps;
    auto sideAt = [&](std::size_t point) {
        if (point == 0 || point + 1 >= steps.size())
            return SandSide::Straight;
        const Vector2 in = steps[point] - steps[point - 1];
        const Vector2 out = steps[point + 1] - steps[point];
        const double turn = (in.x * out.y - in.y * out.x) / (in.length() * out.length());
        if (std::fabs(turn) < kStraightTurn)
            return SandSide::Straight;
        return turn > 0.0 ? SandSide::Crest : SandSide::Dip;
    };
    Lcg sandDraws(m_look.seed ^ 0x5a4d3b17u);
    std::string previous;
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const Vector2& from = steps[i];
        const Vector2& to = steps[i + 1];
        const double length = (to - from).length();
        if (!(length > 0.0))
            continue;
        const Vector2 along = (to - from) * (1.0 / length);
        const Vector2 down(-along.y, along.x);
        const double degrees = detAtan2(from.y - to.y, to.x - from.x) * 180.0 / kPi;
        const bool inFront = i % 2 == 1;
        const SandSide left = inFront ? SandSide::Straight : sideAt(i);
        const SandSide right = inFront ? SandSide::Straight : sideAt(i + 1);
        const bool mirrored = sandDraws.below(2) == 0;
        const SandSide cellLeft = mirrored ? right : left;
        const SandSide cellRight = mirrored ? left : right;
        const int variants = floorSandVariants(cellLeft, cellRight);
        const int variant = sandDraws.below(variants);
        std::string cell = floorSandCell(cellLeft, cellRight, variant);
        if (cell == previous)
            cell = floorSandCell(cellLeft, cellRight, (variant + 1) % variants);
        previous = cell;
        const double shift =
            0.5 * kFloorSandRunOn * ((right == SandSide::Dip ? 1.0 : 0.0) - (left == SandSide::Dip ? 1.0 : 0.0));
        // From the middle of its top line down to the middle of the picture.
        const double toMiddle = 0.5 * kFloorSandHeight - kFloorSandClearAbove;
        const Vector2 at = (from + to) * 0.5 + along * shift + down * toMiddle;
        // A mirrored picture turns the other way before it is mirrored.
        ok = writer.addDecoration(characters, cell, at, floorSandWidth(left, right), mirrored ? -degrees : degrees,
                                  mirrored, tint[0], tint[1], tint[2], 1.0f, kFloorSandPriority + (inFront ? 1 : 0)) &&
             ok;
    }
    // The fill in columns, each with its top under the band all across it and over the band's
    // foot, down past the foot of the floor's wall. Where the floor slopes the columns narrow, so
    // that the band's depth spans the floor's rise over a column.
    const double foot = m_bottom + kFloorFootBelow;
    double left = steps.front().x;
    while (left < steps.back().x) {
        double right = left + kDeepSandNarrowest;
        while (right + kDeepSandNarrowest <= left + kDeepSandWidest &&
               seabedLowest(left - 1.0, right + kDeepSandNarrowest + 1.0) -
                       seabedHighest(left - 1.0, right + kDeepSandNarrowest + 1.0) <=
                   kDeepSandMostRise)
            right += kDeepSandNarrowest;
        // A unit over on each side, so that neighbours meet without a hairline between them; the
        // tallest pieces no taller than the most a renderer is asked to draw in one.
        const double width = right - left + 2.0;
        std::size_t cell = 0;
        while (cell + 1 < std::size(kDeepSandCells) &&
               width * kDeepSandHeight / kDeepSandWidths[cell + 1] <= kDeepSandTallest)
            ++cell;
        const double height = width * kDeepSandHeight / kDeepSandWidths[cell];
        const double top = std::max(seabedLowest(left - 1.0, right + 1.0) + kDeepSandBelow,
                                    seabedHighest(left - 1.0, right + 1.0) + kDeepSandUnderBand);
        for (double pieceTop = top; pieceTop < foot; pieceTop += height - 1.0) {
            ok = writer.addDecoration(characters, kDeepSandCells[cell],
                                      Vector2(0.5 * (left + right), pieceTop + 0.5 * height), width, 0.0, false,
                                      tint[0], tint[1], tint[2], 1.0f, kDeepSandPriority) &&
                 ok;
        }
        left = right;
    }
    return ok;
}

std::vector<LevelLayout::Anchor> LevelLayout::buildOutcrops(const LevelLook& level, Lcg& extra, const Put& putBehind,
                                                            const Carry& carry)
{
    // An outcrop seldom lies alone: a smaller stone or two of the level lean on its flank, before it
    // or behind it, their middles on its lower part, so that no two outcrops show one outline and none
    // hangs beside it in the open water. Two lean on either side, and the second is left off where it
    // is the first's stone at about its size, which would show as one stone drawn twice.
    auto companions = [&](const Anchor& rock, const float tint[3], const Put& put) {
        const int count = m_stoneDraws.below(3);
        std::string firstCell;
        double firstSide = 1.0;
        double firstWidth = 0.0;
        for (int k = 0; k < count; ++k) {
            const std::string cell = stoneFor(m_stoneDraws, false);
            double side = m_stoneDraws.below(2) == 0 ? -1.0 : 1.0;
            const double width = rock.radius * m_stoneDraws.range(0.8, 1.3) * stoneOf(cell).widthShare;
            const double low = m_stoneDraws.range(0.1, 0.4);
            const int priority = rock.priority + (m_stoneDraws.below(2) == 0 ? -1 : 1);
            const bool flip = m_stoneDraws.below(2) == 0;
            if (k == 0) {
                firstCell = cell;
                firstSide = side;
                firstWidth = width;
            } else {
                side = -firstSide;
                if (cell == firstCell && std::max(width, firstWidth) <= kDrawnTwiceWidths * std::min(width, firstWidth))
                    continue;
            }
            const double across = side * 0.5 * rock.radius;
            const StonePictures::Span* column = rock.columnAt(across);
            const double y =
                column ? column->top + (0.5 + low) * (column->bottom - column->top) : rock.centre.y + low * rock.radius;
            put(rock.layer, cell, Vector2(rock.centre.x + across, y), width, rock.depth, tint, flip, priority, 1.0f);
        }
    };
    // The rocks a player meets carry things on the top of the stone it sees; the maze's blocks on
    // the top of their pile.
    std::vector<Anchor> anchors;
    for (std::size_t i = 0; i < m_obstacles.size(); ++i) {
        std::vector<StonePictures::Span> top;
        if (i < m_rockSpans.size())
            top = m_rockSpans[i];
        else if (i < m_pileTops.size())
            top = m_pileTops[i];
        anchors.push_back({m_layers[kCharacterLayer], m_obstacles[i].centre, m_obstacles[i].radius, 0.0f, -5,
                           stoneCrown("rock_middle1"), top});
    }
    // Outcrops behind the creatures, hazier the further back, where nothing blocks the way; each
    // carries a few items of the level's floor, everyday things at their own size. The outcrops of one
    // layer stand apart, each a rock of its own with what it carries: one drawn over another would hang
    // from its side, or show it twice. One that falls on another moves along its row to the nearest
    // room, or is left off where the row has none; the draws stay as they were.
    const Put leftOff = [](auto&&...) {};
    for (int layerIndex = 2; level.outcrops > 0 && layerIndex <= 6; ++layerIndex) {
        Layer* layer = m_layers[layerIndex];
        const double parallax = layer->getParallaxX();
        const float depth = std::min(1.0f, 0.25f * static_cast<float>(7 - layerIndex));
        const double distance = 1.0 - 0.5 * depth;
        const int count = alongTheWidth(layerIndex >= 4 ? level.outcrops + 4 : level.outcrops);
        std::vector<std::pair<Vector2, double>> laid;
        for (int i = 0; i < count; ++i) {
            const double radius = extra.range(130.0, 260.0) * distance * level.stoneScale;
            const double left = (m_left + 200.0) * parallax;
            const double right = (m_right - 200.0) * parallax;
            Vector2 centre(extra.range(m_left + 200.0, m_right - 200.0) * parallax,
                           extra.range(m_top + 300.0, m_bottom - 200.0) * parallax);
            auto apart = [&](const Vector2& at) {
                return std::none_of(laid.begin(), laid.end(), [&](const std::pair<Vector2, double>& other) {
                    return (other.first - at).length() < kOutcropRoom * (other.second + radius);
                });
            };
            bool roomy = apart(centre);
            for (int step = 1; !roomy && step <= 2 * kOutcropShifts; ++step) {
                const double shift = (step % 2 == 1 ? 1.0 : -1.0) * ((step + 1) / 2) * 0.25 * radius;
                const Vector2 moved(centre.x + shift, centre.y);
                if (moved.x >= left && moved.x <= right && apart(moved)) {
                    centre = moved;
                    roomy = true;
                }
            }
            if (roomy)
                laid.push_back({centre, radius});
            const Put& put = roomy ? putBehind : leftOff;
            const std::string cell = stoneFor(m_stoneDraws, true);
            float tint[3];
            const double light = m_stoneDraws.range(0.88, 1.08);
            for (int c = 0; c < 3; ++c)
                tint[c] = static_cast<float>(std::min(1.0, level.ground[c] * light));
            const DrawnStone stone{cell, centre, radius * 2.3, 0.0, extra.below(2) == 0};
            // What rests on it is weighed against the stone as drawn, no lighter than the water.
            dimBelow(*layer, cell, stone.width, kMostLighterThanTheWater * waterLuminance(), tint);
            put(layer, cell, centre, stone.width, depth, tint, stone.flip, -10, 1.0f);
            // What it carries rests on the top of the stone as drawn, its distant picture, as on the
            // rocks a player meets.
            Anchor anchor{layer, centre, radius, depth, -10, stoneCrown(cell), {}};
            anchor.picture = distantPicture(cell);
            std::copy(tint, tint + 3, anchor.colour);
            if (m_settings.stones) {
                anchor.spans = m_settings.stones->spans(
                    {anchor.picture, centre, distantWidth(cell, stone.width), 0.0, stone.flip});
                if (anchor.spans.empty())
                    anchor.spans = m_settings.stones->spans(stone);
            }
            companions(anchor, tint, put);
            if (roomy)
                anchors.push_back(anchor);
            const int items = 1 + extra.below(3);
            for (int item = 0; item < items; ++item) {
                const std::string floorCell = level.floor[static_cast<std::size_t>(extra.below(8))];
                const std::string itemCell = floorCell == "rock_middle1" || floorCell == "rock_middle2"
                                                 ? stoneFor(m_stoneDraws, false)
                                                 : floorCell;
                const double across = extra.range(-0.6, 0.6) * radius;
                const double plain = extra.range(0.35, 0.8) * radius;
                const double widths = propWidths(itemCell);
                const double width = widths > 0.0 ? widths * m_settings.startWidth * distance : plain;
                if (width > 1.1 * radius)
                    continue;
                float itemTint[3] = {1.0f, 1.0f, 1.0f};
                if (isStone(itemCell)) {
                    for (int c = 0; c < 3; ++c)
                        itemTint[c] = static_cast<float>(std::min(1.0, level.ground[c] * m_stoneDraws.range(0.9, 1.1)));
                }
                const int priority = -20 - extra.below(10);
                const bool flip = extra.below(2) == 0;
                if (roomy)
                    carry(anchor, itemCell, across, width, itemTint, flip, priority);
            }
        }
    }
    return anchors;
}

void LevelLayout::buildSeabedBackdrop(const LevelLook& level, Lcg& extra, const Put& put, const Carry& carry)
{
    const ThemeLook& look = themeLookFor(m_settings.family ? m_settings.family->theme : LevelTheme::Reef);
    const double bedrock = bedrockDepth();
    // A ridge behind, hazy so that it looks far away, with a stone here and there.
    Layer* far = m_layers[kRidgeLayer];
    const double farParallax = far->getParallaxX();
    const double farLeft = m_left * farParallax - 400.0;
    const double farRight = m_right * farParallax + 400.0;
    struct RidgeStone {
        std::string cell;
        double x;
        double width;
        bool flip;
    };
    std::vector<RidgeStone> stones;
    m_ridgeTop.clear();
    std::map<long, StonePictures::Span> ridge;
    for (double x = farLeft; x <= farRight; x += 230.0) {
        const double wave = sinTurns(level.ridgeWaves * (x - farLeft) / (farRight - farLeft) + level.ridgePhase);
        const double top = look.seabedDepth - level.ridgeHeight * (0.55 + 0.45 * wave);
        const double width = extra.range(420.0, 580.0);
        // Sand piled down to the bedrock, so that none floats, in neighbours that overlap well.
        for (double centre = top + kSandDepthShare * width; centre - 0.5 * width < bedrock; centre += 0.8 * width) {
            const bool flip = extra.below(2) == 0;
            const Vector2 at(x + extra.range(-40.0, 40.0), centre);
            put(far, kSand, at, 1.4 * width, kRidgeDepth, level.ground, flip, -20, 1.0f);
            if (!m_settings.stones)
                continue;
            for (const StonePictures::Span& span :
                 m_settings.stones->spans({distantPicture(kSand), at, distantWidth(kSand, 1.4 * width), 0.0, flip})) {
                auto [column, fresh] = ridge.try_emplace(std::lround(span.x), span);
                if (!fresh) {
                    column->second.top = std::min(column->second.top, span.top);
                    column->second.bottom = std::max(column->second.bottom, span.bottom);
                }
            }
        }
        // Only round stones: far off, on the ridge's crest against the water, a pile of pebbles reads as
        // a cloud.
        if (m_stoneDraws.unit() < 0.3) {
            const std::string cell = stoneFor(m_stoneDraws, true);
            stones.push_back({cell, x, 0.6 * width * stoneOf(cell).widthShare, m_stoneDraws.below(2) == 0});
        }
    }
    for (const auto& column : ridge)
        m_ridgeTop.push_back(column.second);
    // Its stones rest on the ridge's drawn top, their feet in the sand.
    for (const RidgeStone& stone : stones)
        carry(ridgeAt(stone.x, stone.width, level.ground), stone.cell, 0.0, stone.width, level.ground, stone.flip,
              kOnTheRidge);
    // Tall things of the setting behind the player, their feet hidden by the ground in front;
    // everyday things among them keep their own size.
    for (int i = 0; i < alongTheWidth(level.tallCount); ++i) {
        const int layerIndex = 5 + extra.below(2);
        Layer* layer = m_layers[layerIndex];
        const std::string& cell =
            level.tall[static_cast<std::size_t>(extra.below(static_cast<int>(level.tall.size())))];
        const double aspect = cellAspect(cell);
        const double x = extra.range(m_left, m_right) * layer->getParallaxX();
        const float depth = 0.25f * static_cast<float>(7 - layerIndex);
        const bool flip = extra.below(2) == 0;
        const int priority = extra.below(20);
        // As tall as about half the water.
        const double height = extra.range(0.3, 0.55) * look.seabedDepth;
        const double widths = propWidths(cell);
        const double width =
            widths > 0.0 ? widths * m_settings.startWidth * (1.0 - 0.5 * depth) : std::min(height / aspect, 900.0);
        // A plant's foot in the bedrock, an everyday thing's where the sand in front hides it in every view.
        const double floor = seabedLowestSeenBehind(*layer, x - 0.5 * width, x + 0.5 * width);
        const double y =
            widths > 0.0 ? onTheFloorBehind(cell, width, flip, floor, floor) : bedrock - 0.5 * width * aspect;
        put(layer, cell, Vector2(x, y), width, depth, kUntinted, flip, priority, 1.0f);
    }
}

double LevelLayout::onTheFloorBehind(const std::string& cell, double width, bool flip, double ground,
                                     double floor) const
{
    // The lowest a player sees of the middle fifth of the columns of its distant picture drawn there,
    // where it stands, read back from the sheet; and the highest of those it stands on, those within the
    // foot's rise of it, which a floor in front no deeper than `floor` still hides: a foot sunk only
    // by its lowest point would show the rest of it over the water beyond.
    const double height = width * cellAspect(cell);
    double lowest = 0.5 * height;
    double standing = lowest;
    const std::vector<StonePictures::Span> spans =
        m_settings.stones
            ? m_settings.stones->spans({distantPicture(cell), Vector2(0.0, 0.0), distantWidth(cell, width), 0.0, flip})
            : std::vector<StonePictures::Span>();
    if (!spans.empty()) {
        const double middle = 0.5 * (spans.front().x + spans.back().x);
        const double fifth = 0.2 * (spans.back().x - spans.front().x);
        auto inTheMiddle = [&](const StonePictures::Span& span) { return std::fabs(span.x - middle) <= 0.5 * fifth; };
        lowest = -1e18;
        for (const StonePictures::Span& span : spans) {
            if (inTheMiddle(span))
                lowest = std::max(lowest, span.bottom);
        }
        const double rise = std::max(2.0, kFootRise * height);
        standing = lowest;
        for (const StonePictures::Span& span : spans) {
            if (inTheMiddle(span) && span.bottom >= lowest - rise)
                standing = std::min(standing, span.bottom);
        }
    }
    return std::max(ground + kFootSunk - lowest, floor - standing);
}

void LevelLayout::buildDrifts(const LevelLook& level, Lcg& extra, const Put& put)
{
    // Clouds of tiny plankton far behind the creatures, or of the water's own specks where the
    // plankton's picture is that of a creature here or of a meal in the chain.
    for (int i = 0; i < alongTheWidth(level.drifts); ++i) {
        const int layerIndex = 3 + extra.below(3);
        Layer* layer = m_layers[layerIndex];
        const double parallax = layer->getParallaxX();
        const float depth = std::min(1.0f, 0.25f * static_cast<float>(7 - layerIndex)) * 0.9f;
        const double top = m_sideScroll ? 200.0 : m_top + 200.0;
        const double bottom = m_sideScroll ? 1000.0 : m_bottom - 200.0;
        const Vector2 centre(extra.range(m_left, m_right) * parallax,
                             extra.range(top, bottom) * (m_sideScroll ? 1.0 : parallax));
        const double spread = extra.range(120.0, 320.0);
        const int specks = 8 + extra.below(10);
        for (int speck = 0; speck < specks; ++speck) {
            const Vector2 at = centre + Vector2(extra.range(-1.0, 1.0) * spread, extra.range(-0.6, 0.6) * spread);
            put(layer, level.drift[extra.below(2)], at, extra.range(10.0, 22.0), depth,
                kUntinted, extra.below(2) == 0, -40, 1.0f);
        }
    }
}

} // namespace contentgen
