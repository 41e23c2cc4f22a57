#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/Options.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/controllers/ContVarMoveDirection.h"
#include "game/controllers/ContVarPathFollow.h"
#include "game/controllers/ContVarRandomArea.h"
#include "game/controllers/ControllerAttack.h"
#include "game/controllers/ControllerPathFollow.h"
#include "game/controllers/ControllerRandomArea.h"
#include "game/controllers/EntityController.h"
#include "game/effects/WaterArea.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonManager.h"
#include "game/play/ScriptableEntities.h"
#include "game/world/Camera.h"
#include "game/world/ElementDecoration.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementGooStart.h"
#include "game/world/ElementPath.h"
#include "game/world/ElementWall.h"
#include "game/world/ElementWater.h"
#include "game/world/Layer.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "game/world/PhysicsScale.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/AnimationDefs.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Path.h"
#include "pzui/Paths.h"
#include "pzui/Shapes.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/tools/DrawnPictures.h"
#include "tests/tools/FloorOutlines.h"
#include "tests/tools/LargestGrowth.h"
#include "tests/tools/ListedSubLevels.h"
#include "tests/tools/PictureCells.h"
#include "tests/tools/SubLevelArrival.h"
#include "tests/tools/SubLevelFilesTest.h"
#include "tests/tools/SurfaceBand.h"
#include "tools/contentgen/CollectedLookAlikes.h"
#include "tools/contentgen/DistantLook.h"
#include "tools/contentgen/FloorSand.h"
#include "tools/contentgen/LevelLayout.h"
#include "tools/contentgen/ListedLevels.h"

#include "KEngine.h"
#include "KGraphic.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The committed levels read through the game's own readers with the game's own catalogue and
// pictures: every level of the level list has its chain of sub-levels, each loads without a log
// line, can be started by one and by two players, and holds what its goal needs.
namespace {

const std::string kAssets = ZOLVANE_ASSETS_DIR;
const std::string kLevels = kAssets + "editabledirect/levels/";

using contenttest::SubLevelEntry;
using contenttest::subLevelsOf;

std::string multiLevelPath(const std::string& name) { return contenttest::multiLevelPath(kLevels, name); }

std::vector<SubLevelEntry> listedSubLevels() { return contenttest::listedSubLevels(kLevels); }

// The middle colour of the water the plane the creatures swim in holds; white where it holds none.
void waterColourOf(const std::vector<Element*>& plane, float water[3])
{
    water[0] = water[1] = water[2] = 1.0f;
    for (const Element* element : plane) {
        if (element->getElementType() == Element::kWater)
            WaterArea::middleColour(static_cast<const ElementWater*>(element)->getClimate(), water);
    }
}

class LevelContentTest : public contenttest::SubLevelFilesTest {
protected:
    LevelContentTest() { m_log.clear(); }

    // The sub-level as above, with every log line of its load reported as a failure.
    std::unique_ptr<Level> loadSubLevelCleanly(const std::string& name)
    {
        m_log.clear();
        std::unique_ptr<Level> level = loadSubLevel(name);
        for (const std::string& line : m_log.lines())
            ADD_FAILURE() << line;
        return level;
    }

    testsupport::LogCapture m_log;
};

TEST_F(LevelContentTest, EveryLevelOfTheListLoadsEachSubLevelCleanlyAndHoldsWhatItsGoalNeeds)
{
    ASSERT_TRUE(m_window.isOpen());
    const std::vector<std::string> names = contentgen::listedLevels();
    ASSERT_EQ(names.size(), 73u);

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = multiLevelPath(name);
        MultiLevelDef definition(nullptr);
        definition.readXML(path);
        const std::vector<SubLevelEntry> entries = subLevelsOf(path);
        ASSERT_FALSE(entries.empty()) << "no multi-level file or no sub-level in it";
        ASSERT_EQ(definition.getSubLevelCount(), static_cast<int>(entries.size()));
        const bool countGoal = definition.getVictoryType() == 1;
        int specials = 0;

        for (std::size_t index = 0; index < entries.size(); ++index) {
            const SubLevelEntry& entry = entries[index];
            SCOPED_TRACE(entry.name);
            EXPECT_GT(definition.getSubLevel(static_cast<int>(index))->getTriggerArea(), 0.0);
            std::unique_ptr<Level> level = loadSubLevelCleanly(entry.name);
            ASSERT_NE(level, nullptr);

            bool nextKind = false;
            const auto single = ElementGooStart::findStartFor(level->getGooStarts(), 1, 0, nextKind);
            ASSERT_NE(single, nullptr) << "no start for one player";
            const auto first = ElementGooStart::findStartFor(level->getGooStarts(), 2, 0, nextKind);
            const auto second = ElementGooStart::findStartFor(level->getGooStarts(), 2, 1, nextKind);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            EXPECT_FALSE(nextKind) << "the second player has a start of its own";
            for (const auto& start : {single, first, second}) {
                EXPECT_TRUE(ElementGooStart::isKnownEntityType(start->getEntityType()));
                EXPECT_NE(start->createPlayerCreature(false), nullptr);
            }
            const double startArea = single->getArea();
            EXPECT_GT(entry.triggerArea, startArea);

            bool hasLane = false;
            for (const auto& lane : level->getPaths())
                hasLane = hasLane || (lane->getName() == "lane" && lane->getPath()->getLength() > 0.0);
            EXPECT_TRUE(hasLane);
            bool hasWaterArea = false;
            for (const auto& area : level->getDefinedAreas()) {
                if (area->getName() != "water")
                    continue;
                hasWaterArea = true;
                // Scripts pick points in it to place creatures.
                const Vector2 point = area->getRandomPoint();
                EXPECT_TRUE(point.x >= area->getLeft() && point.x <= area->getRight() && point.y >= area->getTop() &&
                            point.y <= area->getBottom());
                EXPECT_FALSE(point.x == area->getX() && point.y == area->getY()) << "the area has no outline";
            }
            EXPECT_TRUE(hasWaterArea);

            std::vector<std::shared_ptr<ElementEntity>> entities;
            level->getElementEngine()->collectEntities(entities);
            double food = 0.0;
            // What stays larger than the player as it grows: giants, gentle or not (whether they hurt
            // is the arrival tests' concern).
            int larger = 0;
            for (const auto& entity : entities) {
                const bool edible = entity->getEatenDefIndex() != -1;
                if (edible && entity->getArea() < entry.triggerArea)
                    food += entity->getArea() * level->getGrowthRate();
                larger += entity->getArea() > (countGoal ? 2.0 * startArea : entry.triggerArea) ? 1 : 0;
                if (entity->getSpecial() > 0) {
                    ++specials;
                    EXPECT_TRUE(edible) << entity->getName() << " counts for the goal but cannot be eaten";
                    EXPECT_LT(entity->getArea(), startArea) << entity->getName() << " is too large to eat at once";
                }
            }
            if (!countGoal) {
                EXPECT_GT(food, 1.5 * (entry.triggerArea - startArea)) << "too little food to reach the trigger";
            }
            EXPECT_GE(larger, 2) << "nothing stays larger than the player as it grows";

            std::vector<Element*> elements;
            for (int layer = 0; layer < level->getElementEngine()->getLayerCount(); ++layer)
                level->getElementEngine()->getLayer(layer)->collectAll(elements);
            int decorations = 0;
            for (const Element* element : elements) {
                if (element->getElementType() != Element::kDecoration)
                    continue;
                ++decorations;
                EXPECT_TRUE(static_cast<const ElementDecoration*>(element)->hasImage());
            }
            EXPECT_GT(decorations, 20);
        }
        if (countGoal) {
            EXPECT_GE(specials, definition.getNumSpecialEntities());
        }
    }
}

// The level kept out of the lists to show the water: its sub-levels, in order, hold the water of
// the tropical, the temperate and the arctic climate, and each loads and starts as a level does.
TEST_F(LevelContentTest, TheClimateLevelShowsEachClimatesWaterInTurn)
{
    ASSERT_TRUE(m_window.isOpen());
    const std::string path = kLevels + "multilevels/" + MultiLevelDef::getFileName("waterclimates") + ".xml";
    const std::vector<SubLevelEntry> entries = subLevelsOf(path);
    ASSERT_EQ(entries.size(), 3u);
    for (int climate = 0; climate < 3; ++climate) {
        const SubLevelEntry& entry = entries[static_cast<std::size_t>(climate)];
        SCOPED_TRACE(entry.name);
        std::unique_ptr<Level> level = loadSubLevelCleanly(entry.name);
        ASSERT_NE(level, nullptr);
        bool nextKind = false;
        EXPECT_NE(ElementGooStart::findStartFor(level->getGooStarts(), 1, 0, nextKind), nullptr);

        std::vector<Element*> elements;
        for (int layer = 0; layer < level->getElementEngine()->getLayerCount(); ++layer)
            level->getElementEngine()->getLayer(layer)->collectAll(elements);
        std::set<int> climates;
        for (const Element* element : elements) {
            if (element->getElementType() == Element::kWater)
                climates.insert(static_cast<const ElementWater*>(element)->getClimate());
        }
        EXPECT_EQ(climates, std::set<int>{climate});
    }
}

// What a wary player keeps away from: a creature it can never outgrow in the sub-level, where it
// lies when the sub-level begins, with the distance the player keeps from its middle.
struct Danger {
    Vector2 at;
    double keepAway = 0.0;
};

// Half the bounding diameter of a creature of this kind and area. The fixture measures the base
// kinds only; a level's own kinds share the outline of their base.
double radiusOf(const ElementEntity& entity, double area)
{
    const std::string baseName = entity.getName().substr(0, entity.getName().find('_')) + "_base";
    const ElementEntity* base = ElementEntityDefs::getInstance()->getDefinitionPointer(baseName);
    const ElementEntity& shape = base ? *base : entity;
    if (shape.getNaturalWidth() <= 0)
        return 0.0;
    return 0.5 * shape.getNaturalDiameter() * shape.widthFromArea(area) / shape.getNaturalWidth();
}

// The dangers of a sub-level; with carriedOnly, those of the sub-level before as the game carries
// them over: scaled by the ratio of the two scales and moved by the earlier one's offset.
std::vector<Danger> dangersIn(const Level& level, double triggerArea, double ratio, const Vector2& offset,
                              bool carriedOnly)
{
    constexpr double kWaryDistance = 350.0;
    std::vector<Danger> dangers;
    std::vector<std::shared_ptr<ElementEntity>> entities;
    level.getElementEngine()->collectEntities(entities);
    for (const auto& entity : entities) {
        if (entity->isInanimate() || (carriedOnly && entity->getTranLevs() < 1) ||
            entity->getArea() * ratio * ratio <= triggerArea)
            continue;
        const Vector2 at = entity->getPosition() * ratio + offset;
        dangers.push_back({at, kWaryDistance + radiusOf(*entity, entity->getArea() * ratio * ratio)});
    }
    return dangers;
}

// Every meal of a sub-level lies in the water, or flies over it where a player leaping out reaches
// it, and outside the water that its threats guard, those carried over from the sub-level before
// included, so a player who keeps clear of what it cannot eat still finds all of its food. A meal
// that flies keeps plainly above the surface as a player swimming there sees it: its figure, as it
// wanders its haunt, never comes down into the band of surface the game draws under the horizon,
// where it would look as if it sat on the sea, nor rises out of a boosted leap's reach.
TEST_F(LevelContentTest, EveryMealLiesInTheWaterAndOutOfReachOfTheThreats)
{
    // A dolphin leaping out lifts the top of its figure about 126 units over the surface at its cruise
    // on a slant and about 195 straight up, at the size it starts at, and 240 or more with a boost.
    constexpr double kLeapReach = 170.0;
    constexpr double kBoostedLeapReach = 240.0;
    // How far a wanderer swings past the edge of its haunt as it turns there.
    constexpr double kHauntSwing = 15.0;
    ASSERT_TRUE(m_window.isOpen());
    int flyers = 0;
    for (const std::string& name : contentgen::listedLevels()) {
        SCOPED_TRACE(name);
        const std::string path = multiLevelPath(name);
        MultiLevelDef definition(nullptr);
        definition.readXML(path);
        const std::vector<SubLevelEntry> entries = subLevelsOf(path);
        ASSERT_EQ(definition.getSubLevelCount(), static_cast<int>(entries.size()));
        std::unique_ptr<Level> previous;
        for (std::size_t index = 0; index < entries.size(); ++index) {
            const SubLevelEntry& entry = entries[index];
            SCOPED_TRACE(entry.name);
            std::unique_ptr<Level> level = loadSubLevel(entry.name);
            ASSERT_NE(level, nullptr);
            std::vector<Danger> dangers = dangersIn(*level, entry.triggerArea, 1.0, Vector2(), false);
            if (previous) {
                const Level* earlier = definition.getSubLevel(static_cast<int>(index) - 1);
                const double ratio = earlier->getScale() / definition.getSubLevel(static_cast<int>(index))->getScale();
                for (const Danger& carried : dangersIn(*previous, entry.triggerArea, ratio, earlier->getOffset(), true))
                    dangers.push_back(carried);
            }
            std::vector<std::shared_ptr<ElementEntity>> entities;
            level->getElementEngine()->collectEntities(entities);
            for (const auto& meal : entities) {
                if (meal->getEatenDefIndex() == -1 || meal->getArea() >= entry.triggerArea)
                    continue;
                const Vector2 at = meal->getPosition();
                const double radius = radiusOf(*meal, meal->getArea());
                if (level->isSideScroll()) {
                    EXPECT_GT(at.y + radius, level->getWaterLevel() - kLeapReach)
                        << meal->getName() << " at (" << at.x << ", " << at.y << ") is out of a leap's reach";
                }
                const WaterArea* water = level->isSideScroll() ? contenttest::surfaceAreaUnder(*level, at.x) : nullptr;
                if (water && at.y + radius < water->getRestSurfaceY()) {
                    ++flyers;
                    // The highest and the lowest its middle comes, over its haunt.
                    double highest = at.y;
                    double lowest = at.y;
                    if (const auto block = meal->getRandomAreaVars()) {
                        for (const auto& haunt : level->getDefinedAreas()) {
                            if (haunt->getName() != block->getDefinedAreaName())
                                continue;
                            highest = std::min(highest, haunt->getTop() - kHauntSwing);
                            lowest = std::max(lowest, haunt->getBottom() + kHauntSwing);
                        }
                    }
                    const double bandTop = contenttest::drawnBandTop(*water, at.x);
                    EXPECT_LT(lowest + radius, bandTop)
                        << meal->getName() << " at (" << at.x << ", " << at.y << ") comes down to "
                        << std::lround(water->getRestSurfaceY() - lowest - radius)
                        << " units over the surface, into the band drawn "
                        << std::lround(water->getRestSurfaceY() - bandTop) << " units high";
                    EXPECT_GT(highest + radius, water->getRestSurfaceY() - kBoostedLeapReach)
                        << meal->getName() << " at (" << at.x << ", " << at.y
                        << ") rises out of a boosted leap's reach";
                }
                for (const Danger& danger : dangers) {
                    EXPECT_GE((at - danger.at).length(), danger.keepAway)
                        << meal->getName() << " at (" << at.x << ", " << at.y << ") lies by a threat at ("
                        << danger.at.x << ", " << danger.at.y << ")";
                }
            }
            previous = std::move(level);
        }
    }
    // The seagulls of Leap of Faith fly.
    EXPECT_GE(flyers, 2);
}

// Each catalogue entry named for a level ("_junk1" for "junk1", "_sink1b" for the second sub-level
// of "sink1") lives in that level, but for the shots that other creatures fire.
TEST_F(LevelContentTest, EveryCatalogueEntryNamedForALevelAppearsInIt)
{
    ASSERT_TRUE(m_window.isOpen());
    std::map<std::string, std::set<std::string>> placed;
    std::vector<std::string> files;
    Paths::listFiles(kLevels, files);
    for (const std::string& file : files) {
        if (file.size() < 5 || file.compare(file.size() - 4, 4, ".xml") != 0)
            continue;
        const std::string name = file.substr(0, file.size() - 4);
        std::unique_ptr<Level> level = loadSubLevel(name);
        ASSERT_NE(level, nullptr) << name;
        std::vector<std::shared_ptr<ElementEntity>> entities;
        level->getElementEngine()->collectEntities(entities);
        // The family is the sub-level's name without its letter.
        for (const auto& entity : entities)
            placed[name.substr(0, name.size() - 1)].insert(entity->getName());
    }
    ASSERT_FALSE(placed.empty());

    for (const auto& entry : ElementEntityDefs::getInstance()->getDefinitions()) {
        const std::string& kind = entry.first;
        const std::size_t underscore = kind.rfind('_');
        if (underscore == std::string::npos)
            continue;
        std::string suffix = kind.substr(underscore + 1);
        if (!placed.count(suffix) && !suffix.empty() && suffix.back() >= 'a' && suffix.back() <= 'z')
            suffix.pop_back();
        const std::string base = kind.substr(0, kind.find('_'));
        // Shots come from the creatures that fire them.
        if (!placed.count(suffix) || base == "missile" || base == "bullet" || base == "torpedo")
            continue;
        EXPECT_TRUE(placed[suffix].count(kind)) << kind << " is named for '" << suffix << "' but not placed in it";
    }
}

// A count goal is a race past its specials: a decent player, swimming from the start to the
// nearest special left until the goal is met at about the cruise it starts with, covers the way
// within the gold time. How long a steady player takes over it is the autopilot test's concern.
TEST_F(LevelContentTest, EveryCountGoalLaysItsSpecialsOnAWayThatFitsTheGoldTime)
{
    ASSERT_TRUE(m_window.isOpen());
    constexpr double kDecentSpeed = 500.0;
    constexpr double kSwimmingShareOfGold = 1.0;
    int countGoals = 0;
    for (const std::string& name : contentgen::listedLevels()) {
        const std::string path = multiLevelPath(name);
        MultiLevelDef definition(nullptr);
        definition.readXML(path);
        const std::vector<SubLevelEntry> entries = subLevelsOf(path);
        if (definition.getVictoryType() != 1 || entries.size() != 1)
            continue;
        SCOPED_TRACE(name);
        ++countGoals;
        std::unique_ptr<Level> level = loadSubLevel(entries.front().name);
        ASSERT_NE(level, nullptr);
        bool nextKind = false;
        const auto start = ElementGooStart::findStartFor(level->getGooStarts(), 1, 0, nextKind);
        ASSERT_NE(start, nullptr);
        std::vector<std::shared_ptr<ElementEntity>> entities;
        level->getElementEngine()->collectEntities(entities);
        std::vector<Vector2> left;
        for (const auto& entity : entities) {
            if (entity->getSpecial() > 0)
                left.push_back(entity->getPosition());
        }
        ASSERT_GE(static_cast<int>(left.size()), definition.getNumSpecialEntities());

        Vector2 at = start->getPosition();
        double way = 0.0;
        for (int eaten = 0; eaten < definition.getNumSpecialEntities(); ++eaten) {
            std::size_t nearest = 0;
            for (std::size_t i = 1; i < left.size(); ++i) {
                if ((left[i] - at).length() < (left[nearest] - at).length())
                    nearest = i;
            }
            way += (left[nearest] - at).length();
            at = left[nearest];
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(nearest));
        }
        EXPECT_LE(way / kDecentSpeed, kSwimmingShareOfGold * definition.getGoldTime())
            << "a way of " << way << " units for a gold time of " << definition.getGoldTime() << " s";
    }
    EXPECT_GE(countGoals, 8);
}

// What moves a level's creatures when nothing threatens them: every movement block a sub-level
// gives a creature names a path or area of that sub-level and becomes the creature's controller,
// bidding above nothing and below every controller with which the creature reacts to others, so
// that it steers while the creature is left alone and yields to a chase or a flight. Every
// sub-level of the list sets creatures moving in each of the three ways, and across the list the
// level-given controllers move most of the creatures.
TEST_F(LevelContentTest, EveryMovementBlockMakesAControllerThatYieldsToReactions)
{
    ASSERT_TRUE(m_window.isOpen());
    const int levelGiven[] = {EntityController::kMoveDirection, EntityController::kPathFollow,
                              EntityController::kRandomArea};
    std::map<int, int> controllers;
    int creatures = 0;
    int setMoving = 0;
    const std::vector<SubLevelEntry> subLevels = listedSubLevels();
    for (const SubLevelEntry& entry : subLevels) {
        SCOPED_TRACE(entry.name);
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        ASSERT_NE(level, nullptr);
        std::vector<std::shared_ptr<ElementEntity>> entities;
        level->getElementEngine()->collectEntities(entities);
        std::set<int> ways;
        for (const auto& entity : entities) {
            ++creatures;
            std::map<int, const EntityController*> given;
            double lowestReaction = 1.0;
            for (int i = 0; i < entity->getControllerCount(); ++i) {
                const EntityController* controller = entity->getController(i).get();
                const int type = controller->getTypeId();
                ++controllers[type];
                if (type == EntityController::kMoveDirection || type == EntityController::kPathFollow ||
                    type == EntityController::kRandomArea)
                    given[type] = controller;
                else if (type != EntityController::kContinueDirection)
                    lowestReaction = std::min(lowestReaction, controller->getCurrentPriority());
            }
            setMoving += given.empty() ? 0 : 1;
            for (const auto& way : given) {
                ways.insert(way.first);
                EXPECT_GT(way.second->getCurrentPriority(), 0.0) << entity->getName();
                EXPECT_LT(way.second->getCurrentPriority(), lowestReaction) << entity->getName();
            }
            if (const auto block = entity->getPathFollowVars()) {
                const auto* follower =
                    dynamic_cast<const ControllerPathFollow*>(given[EntityController::kPathFollow]);
                ASSERT_NE(follower, nullptr)
                    << entity->getName() << " follows '" << block->getPathName() << "', which the level lacks";
                EXPECT_EQ(follower->getPath()->getName(), block->getPathName());
            }
            if (const auto block = entity->getRandomAreaVars()) {
                const auto* wanderer =
                    dynamic_cast<const ControllerRandomArea*>(given[EntityController::kRandomArea]);
                ASSERT_NE(wanderer, nullptr) << entity->getName() << " wanders in '" << block->getDefinedAreaName()
                                             << "', which the level lacks";
                EXPECT_EQ(wanderer->getArea()->getName(), block->getDefinedAreaName());
            }
            EXPECT_EQ(entity->getMoveDirectionVars() != nullptr, given.count(EntityController::kMoveDirection) == 1)
                << entity->getName();
        }
        for (const int way : levelGiven)
            EXPECT_TRUE(ways.count(way)) << "nothing moves by controller " << way;
    }
    for (const auto& count : controllers)
        std::printf("controller %d: %d\n", count.first, count.second);
    std::printf("%d of %d creatures set moving by their level\n", setMoving, creatures);
    EXPECT_EQ(subLevels.size(), 100u);
    EXPECT_GT(setMoving, creatures * 3 / 4);
    // Paths and areas move most of them; a few in every sub-level keep a heading.
    EXPECT_GT(controllers[EntityController::kPathFollow], creatures / 4);
    EXPECT_GT(controllers[EntityController::kRandomArea], creatures / 4);
    EXPECT_GE(controllers[EntityController::kMoveDirection], 3 * static_cast<int>(subLevels.size()));
}

// The sea floor is no row of one dome: every sub-level lays stones of several shapes on its
// seabed (just behind the creatures, where the sand hides their foot) or round its rocks, and the
// everyday things lying about keep one size against the creatures, wherever they lie.
TEST_F(LevelContentTest, EverySeabedMixesItsStonesAndKeepsEverydayThingsAtOneSize)
{
    ASSERT_TRUE(m_window.isOpen());
    const std::set<std::string> everyday = {"bucket",    "woodencrate", "woodenbarrel", "popcan",
                                            "beachball", "lifering",    "anchor",       "humanskull"};
    constexpr double kMostSpread = 1.4;
    const std::vector<SubLevelEntry> subLevels = listedSubLevels();
    for (const SubLevelEntry& entry : subLevels) {
        SCOPED_TRACE(entry.name);
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        ASSERT_NE(level, nullptr);
        std::vector<Element*> behind;
        level->getElementEngine()->getLayer(level->getCharacterLayer() - 1)->collectAll(behind);
        std::set<std::string> stones;
        for (const Element* element : behind) {
            const std::string cell = element->getDebugName().substr(std::string("Decoration ").size());
            if (element->getElementType() == Element::kDecoration && cell.compare(0, 5, "rock_") == 0)
                stones.insert(cell.substr(0, cell.rfind("_far")));
        }
        std::vector<Element*> elements;
        level->getElementEngine()->getLayer(level->getCharacterLayer())->collectAll(elements);
        std::map<std::string, std::pair<double, double>> widths;
        for (const Element* element : elements) {
            if (element->getElementType() != Element::kDecoration)
                continue;
            const std::string cell = element->getDebugName().substr(std::string("Decoration ").size());
            if (cell.compare(0, 5, "rock_") == 0)
                stones.insert(cell);
            if (!everyday.count(cell))
                continue;
            auto found = widths.find(cell);
            if (found == widths.end())
                found = widths.insert({cell, {element->getWidth(), element->getWidth()}}).first;
            found->second.first = std::min(found->second.first, element->getWidth());
            found->second.second = std::max(found->second.second, element->getWidth());
        }
        EXPECT_GE(stones.size(), 3u) << "the floor is built of too few stones";
        for (const auto& cell : widths) {
            EXPECT_LE(cell.second.second, kMostSpread * cell.second.first)
                << cell.first << " lies at widths from " << cell.second.first << " to " << cell.second.second;
        }
    }
    EXPECT_EQ(subLevels.size(), 100u);
}

// The silhouettes on the horizon are seen through the haze: two that overlap show as one thing
// drawn twice, so each stands on open sky of its own; and none is the picture of a creature of its
// sub-level, which floats at the surface close by.
TEST_F(LevelContentTest, EverySilhouetteOnTheHorizonStandsOnItsOwn)
{
    ASSERT_TRUE(m_window.isOpen());
    int silhouettes = 0;
    for (const SubLevelEntry& entry : listedSubLevels()) {
        SCOPED_TRACE(entry.name);
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        ASSERT_NE(level, nullptr);
        const ElementEngine& engine = *level->getElementEngine();
        std::vector<std::shared_ptr<ElementEntity>> entities;
        level->getElementEngine()->collectEntities(entities);
        std::set<std::string> creatures;
        for (const auto& entity : entities)
            creatures.insert(entity->getName().substr(0, entity->getName().find('_')));
        for (int index = 0; index < engine.getLayerCount(); ++index) {
            if (engine.getLayer(index)->getName() != "distant")
                continue;
            std::vector<Element*> elements;
            engine.getLayer(index)->collectAll(elements);
            std::vector<std::pair<double, double>> spans;
            for (const Element* element : elements) {
                if (element->getElementType() != Element::kDecoration)
                    continue;
                spans.push_back({element->getPosition().x - 0.5 * element->getWidth(),
                                 element->getPosition().x + 0.5 * element->getWidth()});
                const std::string cell = element->getDebugName().substr(std::string("Decoration ").size());
                EXPECT_EQ(creatures.count(cell), 0u) << "the horizon shows a " << cell << ", a creature of its own";
            }
            std::sort(spans.begin(), spans.end());
            for (std::size_t i = 1; i < spans.size(); ++i) {
                EXPECT_GE(spans[i].first, spans[i - 1].second)
                    << "the silhouette from " << spans[i].first << " to " << spans[i].second
                    << " overlaps the one from " << spans[i - 1].first << " to " << spans[i - 1].second;
            }
            silhouettes += static_cast<int>(spans.size());
        }
    }
    EXPECT_GT(silhouettes, 100);
}

using contenttest::pictureCellsOf;

// The box of a picture's seen pixels on its sheet, and how many of them it holds.
struct SeenBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    int seen = 0;

    double width() const { return right - left + 1; }
    double height() const { return bottom - top + 1; }
    // Whether the seen pixels fill most of an upright column at least `aspect` times as tall as wide.
    bool isAColumn(double fill, double aspect) const
    {
        return seen > 0 && seen >= fill * width() * height() && height() >= aspect * width();
    }
};

SeenBox seenBoxOf(const ImageMapCell& cell, const contenttest::PicturePixels& sheet)
{
    SeenBox box{cell.x2, cell.y2, cell.x1 - 1, cell.y1 - 1, 0};
    for (int y = cell.y1; y < cell.y2; ++y) {
        for (int x = cell.x1; x < cell.x2; ++x) {
            if (sheet.at(x, y)[3] < 128)
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
            ++box.seen;
        }
    }
    return box;
}

// Whether a picture reads as a post: its seen pixels fill most of an upright column several times as
// tall as it is wide. The floor's sand and its fill stand in columns of their own, under the floor.
class PostPictures {
public:
    explicit PostPictures(contenttest::DrawnPictures& pictures) : m_pictures(pictures)
    {
        for (const std::string& cell : contentgen::floorSandCells())
            m_known[cell] = false;
        for (const char* cell : contentgen::kDeepSandCells)
            m_known[cell] = false;
    }

    bool isAPost(const std::string& cell)
    {
        constexpr double kColumnFill = 0.6;
        constexpr double kColumnAspect = 4.0;
        auto known = m_known.find(cell);
        if (known != m_known.end())
            return known->second;
        const ImageMapCell* found = nullptr;
        const contenttest::PicturePixels* sheet = nullptr;
        bool post = false;
        if (m_pictures.find(cell, found, sheet))
            post = seenBoxOf(*found, *sheet).isAColumn(kColumnFill, kColumnAspect);
        return m_known.emplace(cell, post).first->second;
    }

private:
    contenttest::DrawnPictures& m_pictures;
    std::map<std::string, bool> m_known;
};

// How light what a player sees of a picture is drawn, tint and all: its seen pixels summed from its
// cell's corner (a count and the three channels), read once for each picture, so that any patch of it
// is read at once.
class LightPatches {
public:
    // The mean luminance of the lightest patch of the picture as drawn: a square `kLightPatch` level
    // units across, wherever enough of it is seen, looked for a quarter of its side apart.
    double lightest(const std::string& name, const contenttest::DrawnPictures::Placed& placed, const Colour& tint)
    {
        const Sums& sums = sumsFor(name, *placed.cell, *placed.sheet);
        const int side = contentgen::lightPatchPixels(placed.zoom, sums.width, sums.height);
        double lightest = 0.0;
        for (const std::array<double, 3>& patch : patchesOf(name, sums, side))
            lightest =
                std::max(lightest, contentgen::luminance(patch[0] * tint.r, patch[1] * tint.g, patch[2] * tint.b));
        return lightest;
    }

    // The mean luminance of the whole of what a player sees of the picture as drawn.
    double mean(const std::string& name, const contenttest::DrawnPictures::Placed& placed, const Colour& tint)
    {
        const Sums& sums = sumsFor(name, *placed.cell, *placed.sheet);
        const double* all = sums.at(sums.width, sums.height);
        return all[0] > 0.0 ? contentgen::luminance(all[1] * tint.r, all[2] * tint.g, all[3] * tint.b) / all[0] : 0.0;
    }

private:
    struct Sums {
        int width = 0;
        int height = 0;
        std::vector<double> sums;
        const double* at(int x, int y) const { return &sums[(static_cast<std::size_t>(y) * (width + 1) + x) * 4]; }
    };

    const Sums& sumsFor(const std::string& name, const ImageMapCell& cell, const contenttest::PicturePixels& sheet)
    {
        auto known = m_sums.find(name);
        if (known != m_sums.end())
            return known->second;
        Sums sums;
        sums.width = cell.x2 - cell.x1;
        sums.height = cell.y2 - cell.y1;
        sums.sums.assign(static_cast<std::size_t>(sums.width + 1) * (sums.height + 1) * 4, 0.0);
        for (int y = 0; y < sums.height; ++y) {
            for (int x = 0; x < sums.width; ++x) {
                const unsigned char* pixel = sheet.at(cell.x1 + x, cell.y1 + y);
                double* here = &sums.sums[(static_cast<std::size_t>(y + 1) * (sums.width + 1) + x + 1) * 4];
                const double* left = sums.at(x, y + 1);
                const double* up = sums.at(x + 1, y);
                const double* corner = sums.at(x, y);
                const bool seen = pixel[3] >= 128;
                const double own[4] = {seen ? 1.0 : 0.0, seen ? pixel[0] / 255.0 : 0.0, seen ? pixel[1] / 255.0 : 0.0,
                                       seen ? pixel[2] / 255.0 : 0.0};
                for (int c = 0; c < 4; ++c)
                    here[c] = own[c] + left[c] + up[c] - corner[c];
            }
        }
        return m_sums.emplace(name, std::move(sums)).first->second;
    }

    // The mean colours of the patches of that side, those no other outshines in every channel: whatever
    // the tint, the lightest is among them.
    const std::vector<std::array<double, 3>>& patchesOf(const std::string& name, const Sums& sums, int side)
    {
        auto [known, fresh] = m_patches.try_emplace({name, side});
        if (!fresh)
            return known->second;
        const int stride = std::max(1, side / 4);
        const double least = std::max(1.0, contentgen::kLeastSeenOfAPatch * side * side);
        std::vector<std::array<double, 3>> colours;
        for (int y = 0; y + side <= sums.height; y += stride) {
            for (int x = 0; x + side <= sums.width; x += stride) {
                const double* corners[4] = {sums.at(x + side, y + side), sums.at(x, y + side), sums.at(x + side, y),
                                            sums.at(x, y)};
                const double seen = corners[0][0] - corners[1][0] - corners[2][0] + corners[3][0];
                if (seen < least)
                    continue;
                std::array<double, 3> patch;
                for (int c = 0; c < 3; ++c)
                    patch[static_cast<std::size_t>(c)] =
                        (corners[0][c + 1] - corners[1][c + 1] - corners[2][c + 1] + corners[3][c + 1]) / seen;
                colours.push_back(patch);
            }
        }
        std::sort(colours.begin(), colours.end(), std::greater<>());
        for (const std::array<double, 3>& colour : colours) {
            const bool outshone = std::any_of(known->second.begin(), known->second.end(), [&](const auto& other) {
                return other[0] >= colour[0] && other[1] >= colour[1] && other[2] >= colour[2];
            });
            if (!outshone)
                known->second.push_back(colour);
        }
        return known->second;
    }

    std::map<std::string, Sums> m_sums;
    std::map<std::pair<std::string, int>, std::vector<std::array<double, 3>>> m_patches;
};

// One look means one behaviour in every level: a player who has eaten a rubber duck in one level
// swims to the next one it sees, and one who has been hurt by a mine keeps away from every mine
// after it. So no decoration of any level the lists play is drawn from a cell that a kind acting in
// any of them is drawn from: one that hurts a player there, one that the mouth of a creature a
// player plays there (one player, or either of two) eats at the largest it grows to in some
// sub-level the level plays, by the game's own rules, or one a count goal collects.
TEST_F(LevelContentTest, NoSceneryWearsThePictureOfAKindThatActsInAnyLevel)
{
    ASSERT_TRUE(m_window.isOpen());
    // What a kind does to a player, as a player learns it.
    auto harmsAPlayer = [](const ElementEntity& kind) {
        if (contenttest::hasHarmfulRule(kind))
            return true;
        for (int i = 0; i < kind.getControllerCount(); ++i) {
            const auto* attack = dynamic_cast<const ControllerAttack*>(kind.getController(i).get());
            const ElementEntity* shot =
                attack && !attack->getProjectileName().empty()
                    ? ElementEntityDefs::getInstance()->getDefinitionPointer(attack->getProjectileName())
                    : nullptr;
            if (shot && contenttest::hasHarmfulRule(*shot))
                return true;
        }
        return false;
    };
    struct Acting {
        std::string kind;
        std::string does;
        std::string level;
    };
    struct Pictures {
        // By cell: the first acting kind drawn from it, and what it does.
        std::map<std::string, Acting> acting;
        // By cell: how many decorations are drawn from it.
        std::map<std::string, int> scenery;
    };
    // A sub-level that several levels of the list play is read once.
    std::map<std::string, Pictures> bySubLevel;
    auto picturesOf = [&](const SubLevelEntry& entry) -> const Pictures* {
        const auto known = bySubLevel.find(entry.name);
        if (known != bySubLevel.end())
            return &known->second;
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        if (!level)
            return nullptr;
        Pictures& pictures = bySubLevel[entry.name];
        std::vector<std::shared_ptr<ElementEntity>> entities;
        level->getElementEngine()->collectEntities(entities);
        std::vector<std::shared_ptr<ElementEntity>> players;
        for (const auto& [count, index] : {std::pair(1, 0), std::pair(2, 0), std::pair(2, 1)}) {
            bool nextKind = false;
            const auto start = ElementGooStart::findStartFor(level->getGooStarts(), count, index, nextKind);
            if (!start)
                continue;
            const std::shared_ptr<ElementEntity> creature = start->createPlayerCreature(nextKind);
            if (!creature)
                continue;
            creature->setArea(contenttest::largestGrowth(*level, start->getArea(), entry.triggerArea));
            players.push_back(creature);
        }
        for (const auto& entity : entities) {
            const bool eaten = std::any_of(players.begin(), players.end(), [&](const auto& player) {
                return InteractionRuleLists::getCode(*player, *entity, 1) == InteractionRule::kEat;
            });
            const char* does = harmsAPlayer(*entity)      ? "hurts a player"
                               : entity->getSpecial() > 0 ? "a count goal collects"
                               : eaten                    ? "a player eats"
                                                          : nullptr;
            if (!does)
                continue;
            for (const std::string& cell : pictureCellsOf(*entity))
                pictures.acting.insert({cell, {entity->getName(), does, ""}});
        }
        std::vector<Element*> elements;
        for (int layer = 0; layer < level->getElementEngine()->getLayerCount(); ++layer)
            level->getElementEngine()->getLayer(layer)->collectAll(elements);
        for (Element* element : elements) {
            if (element->getElementType() != Element::kDecoration)
                continue;
            // A thing further back wears the picture its distant one is made from.
            for (const std::string& cell : pictureCellsOf(*element))
                ++pictures.scenery[contentgen::solidPicture(cell)];
        }
        return &pictures;
    };

    std::vector<std::pair<std::string, std::vector<std::pair<std::string, const Pictures*>>>> levels;
    std::map<std::string, Acting> acting;
    for (const std::string& name : contentgen::listedLevels()) {
        SCOPED_TRACE(name);
        const std::vector<SubLevelEntry> entries = subLevelsOf(multiLevelPath(name));
        ASSERT_FALSE(entries.empty());
        levels.push_back({name, {}});
        for (const SubLevelEntry& entry : entries) {
            const Pictures* pictures = picturesOf(entry);
            ASSERT_NE(pictures, nullptr) << entry.name;
            levels.back().second.push_back({entry.name, pictures});
            for (const auto& [cell, kind] : pictures->acting)
                acting.insert({cell, {kind.kind, kind.does, name}});
        }
    }

    int decoys = 0;
    int decorations = 0;
    for (const auto& [level, played] : levels) {
        for (const auto& [subLevel, pictures] : played) {
            for (const auto& [cell, count] : pictures->scenery) {
                decorations += count;
                const auto worn = acting.find(cell);
                if (worn == acting.end())
                    continue;
                decoys += count;
                ADD_FAILURE() << level << ": " << count << " decorations of " << subLevel << " are drawn from " << cell
                              << ", the picture of " << worn->second.kind << ", which " << worn->second.does << " in "
                              << worn->second.level;
            }
        }
    }
    EXPECT_EQ(decoys, 0);
    // The pictures of every kind that acts, skeletons and cells, were read.
    EXPECT_GT(acting.size(), 200u);
    EXPECT_GT(decorations, 10000);
}

// In a level where a player collects things, nothing lying about looks like what it collects: no
// decoration of any of its layers (one further back by the picture its distant one is made from) is
// drawn from a picture of a kind it asks for, nor from one that a player collecting those takes for
// one: where it asks for treasure, a coin, a bar, a chest, a skull, a sword, a hat or a helmet; where
// it asks for cans, bottles and caps, a spoon, a mug, a tyre, a boot, a life vest, a beach ball.
TEST_F(LevelContentTest, NoSceneryOfALevelThatCollectsLooksLikeWhatItCollects)
{
    ASSERT_TRUE(m_window.isOpen());
    int collecting = 0;
    int decorations = 0;
    int lookAlikes = 0;
    for (const std::string& name : contentgen::listedLevels()) {
        const std::string path = multiLevelPath(name);
        MultiLevelDef definition(nullptr);
        definition.readXML(path);
        if (definition.getVictoryType() != 1)
            continue;
        SCOPED_TRACE(name);
        ++collecting;
        for (const SubLevelEntry& entry : subLevelsOf(path)) {
            std::unique_ptr<Level> level = loadSubLevel(entry.name);
            ASSERT_NE(level, nullptr) << entry.name;
            ElementEngine& engine = *level->getElementEngine();
            std::vector<std::shared_ptr<ElementEntity>> entities;
            engine.collectEntities(entities);
            std::map<std::string, std::string> collected;
            std::vector<std::string> sorts;
            for (const auto& entity : entities) {
                if (entity->getSpecial() <= 0)
                    continue;
                for (const std::string& cell : pictureCellsOf(*entity))
                    collected.insert({cell, entity->getName()});
                sorts.push_back(entity->getName().substr(0, entity->getName().find('_')));
            }
            EXPECT_FALSE(collected.empty()) << entry.name << " collects nothing";
            std::vector<Element*> elements;
            for (int layer = 0; layer < engine.getLayerCount(); ++layer)
                engine.getLayer(layer)->collectAll(elements);
            std::map<std::string, int> worn;
            for (Element* element : elements) {
                if (element->getElementType() != Element::kDecoration)
                    continue;
                ++decorations;
                for (const std::string& cell : pictureCellsOf(*element)) {
                    const std::string solid = contentgen::solidPicture(cell);
                    if (collected.count(solid) > 0 || contentgen::readsAsCollected(solid, sorts))
                        ++worn[solid];
                }
            }
            for (const auto& [cell, count] : worn) {
                lookAlikes += count;
                const auto kind = collected.find(cell);
                ADD_FAILURE() << entry.name << ": " << count << " decorations are drawn from " << cell << ", "
                              << (kind != collected.end() ? "the picture of " + kind->second + ", which it collects"
                                                          : std::string("which reads as what it collects"));
            }
        }
    }
    EXPECT_EQ(lookAlikes, 0);
    EXPECT_GE(collecting, 8);
    EXPECT_GT(decorations, 1000);
}

// A stretch of a level cut into square cells, each holding how far it lies from something marked:
// what a player sees of the stones, or the solid walls.
class DistanceGrid {
public:
    static constexpr double kCell = 4.0;

    DistanceGrid(double left, double top, double right, double bottom)
        : m_left(left), m_top(top), m_columns(std::max(1, static_cast<int>(std::ceil((right - left) / kCell)))),
          m_rows(std::max(1, static_cast<int>(std::ceil((bottom - top) / kCell)))),
          m_marks(static_cast<std::size_t>(m_columns) * m_rows, 0)
    {
    }

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    double x(int column) const { return m_left + (column + 0.5) * kCell; }
    double y(int row) const { return m_top + (row + 0.5) * kCell; }
    bool marked(int column, int row) const { return m_marks[index(column, row)] != 0; }
    void mark(int column, int row) { m_marks[index(column, row)] = 1; }
    // Whether a cell within `cells` of this one, across or down, is marked.
    bool markedWithin(int column, int row, int cells) const
    {
        for (int r = std::max(0, row - cells); r <= std::min(m_rows - 1, row + cells); ++r) {
            for (int c = std::max(0, column - cells); c <= std::min(m_columns - 1, column + cells); ++c) {
                if (m_marks[index(c, r)])
                    return true;
            }
        }
        return false;
    }

    // Marks every cell whose middle the picture shows at.
    void markPicture(const contenttest::DrawnPictures::Placed& picture)
    {
        const auto [first, last] = columnsOf(picture.middle.x - picture.reach, picture.middle.x + picture.reach);
        const auto [top, bottom] = rowsOf(picture.middle.y - picture.reach, picture.middle.y + picture.reach);
        for (int row = top; row <= bottom; ++row) {
            for (int column = first; column <= last; ++column) {
                if (picture.shows(x(column), y(row)))
                    mark(column, row);
            }
        }
    }

    // Marks every cell whose middle lies inside the outline.
    void markOutline(const std::vector<Vector2>& outline)
    {
        double high = 1e18;
        double low = -1e18;
        for (const Vector2& point : outline) {
            high = std::min(high, point.y);
            low = std::max(low, point.y);
        }
        const auto [top, bottom] = rowsOf(high, low);
        for (int row = top; row <= bottom; ++row) {
            const double atY = y(row);
            std::vector<double> crossings;
            for (std::size_t i = 0; i < outline.size(); ++i) {
                const Vector2& a = outline[i];
                const Vector2& b = outline[(i + 1) % outline.size()];
                if ((a.y <= atY) != (b.y <= atY))
                    crossings.push_back(a.x + (b.x - a.x) * (atY - a.y) / (b.y - a.y));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
                const auto [first, last] = columnsOf(crossings[i], crossings[i + 1]);
                for (int column = first; column <= last; ++column) {
                    if (x(column) >= crossings[i] && x(column) <= crossings[i + 1])
                        mark(column, row);
                }
            }
        }
    }

    // How far each cell lies from the nearest marked one, in level units (a chamfer measure, within
    // a tenth of the true distance); far beyond the grid where nothing is marked.
    std::vector<float> distances() const
    {
        constexpr float kFar = 1e9f;
        const float straight = static_cast<float>(kCell);
        const float diagonal = static_cast<float>(kCell * std::sqrt(2.0));
        std::vector<float> distance(m_marks.size());
        for (std::size_t i = 0; i < m_marks.size(); ++i)
            distance[i] = m_marks[i] ? 0.0f : kFar;
        auto relax = [&](int column, int row, int dc, int dr, float step) {
            const int c = column + dc;
            const int r = row + dr;
            if (c < 0 || r < 0 || c >= m_columns || r >= m_rows)
                return;
            float& here = distance[index(column, row)];
            here = std::min(here, distance[index(c, r)] + step);
        };
        for (int row = 0; row < m_rows; ++row) {
            for (int column = 0; column < m_columns; ++column) {
                relax(column, row, -1, 0, straight);
                relax(column, row, 0, -1, straight);
                relax(column, row, -1, -1, diagonal);
                relax(column, row, 1, -1, diagonal);
            }
        }
        for (int row = m_rows - 1; row >= 0; --row) {
            for (int column = m_columns - 1; column >= 0; --column) {
                relax(column, row, 1, 0, straight);
                relax(column, row, 0, 1, straight);
                relax(column, row, 1, 1, diagonal);
                relax(column, row, -1, 1, diagonal);
            }
        }
        return distance;
    }

    std::size_t index(int column, int row) const { return static_cast<std::size_t>(row) * m_columns + column; }

private:
    std::pair<int, int> columnsOf(double from, double to) const
    {
        return {std::max(0, static_cast<int>(std::floor((from - m_left) / kCell))),
                std::min(m_columns - 1, static_cast<int>(std::ceil((to - m_left) / kCell)))};
    }
    std::pair<int, int> rowsOf(double from, double to) const
    {
        return {std::max(0, static_cast<int>(std::floor((from - m_top) / kCell))),
                std::min(m_rows - 1, static_cast<int>(std::ceil((to - m_top) / kCell)))};
    }

    double m_left;
    double m_top;
    int m_columns;
    int m_rows;
    std::vector<unsigned char> m_marks;
};

// The rocks a player sees are the rocks it meets: every stone drawn in the plane where the player
// swims, and whatever is drawn like one (the brain corals' domes) or else reads as a wall (a tall
// post, a pile), is solid where it is drawn, and no wall there stands where no stone is drawn, so a
// player neither stops in open water beside a stone nor passes into one. Under a surface the seabed
// is its own wall, drawn as sand (SeabedSandContentTest holds the two together): a stone sunk into it
// is solid where it is sunk. Each sub-level the levels of the list play, each stone and wall read
// once.
TEST_F(LevelContentTest, EveryStoneOfThePlayPlaneIsSolidWhereItIsDrawnAndOnlyThere)
{
    ASSERT_TRUE(m_window.isOpen());
    // How far a wall and its stone may part, for the pixels they are drawn to and the straight sides
    // of the strips a wall follows its stone with.
    constexpr double kMostApart = 8.0;
    contenttest::DrawnPictures pictures;
    // Beside the stones, whatever a player takes for a wall: a picture whose seen pixels fill most of
    // an upright column (a post, a pile) rising over half the height of its view at the start walls
    // off the way. The floor's sand is the seabed's own wall (SeabedSandContentTest).
    constexpr double kColumnFill = 0.6;
    constexpr double kColumnAspect = 2.5;
    std::set<std::string> sand;
    for (const std::string& cell : contentgen::floorSandCells())
        sand.insert(cell);
    sand.insert(std::begin(contentgen::kDeepSandCells), std::end(contentgen::kDeepSandCells));
    // By cell, how tall its column of seen pixels is drawn for each unit of its width; 0 for no column.
    std::map<std::string, double> columnHeights;
    auto readsAsAWall = [&](const std::string& cell, double width) {
        if (contentgen::LevelLayout::drawnLikeStone(cell))
            return true;
        if (sand.count(cell) > 0)
            return false;
        auto known = columnHeights.find(cell);
        if (known == columnHeights.end()) {
            const ImageMapCell* found = nullptr;
            const contenttest::PicturePixels* sheet = nullptr;
            double height = 0.0;
            if (pictures.find(cell, found, sheet)) {
                const SeenBox box = seenBoxOf(*found, *sheet);
                if (box.isAColumn(kColumnFill, kColumnAspect))
                    height = box.height() / found->imageWidth;
            }
            known = columnHeights.emplace(cell, height).first;
        }
        return known->second * width > 0.5 * contentgen::LevelLayout::kStartViewHeight;
    };
    int stonesRead = 0;
    int rockWalls = 0;
    for (const SubLevelEntry& entry : listedSubLevels()) {
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        ASSERT_NE(level, nullptr) << entry.name;
        std::vector<Element*> elements;
        level->getElementEngine()->getLayer(level->getCharacterLayer())->collectAll(elements);
        std::vector<std::pair<contenttest::DrawnPictures::Placed, std::string>> stones;
        std::vector<std::vector<Vector2>> rocks;
        std::vector<std::vector<Vector2>> floor;
        double lowestWall = -1e18;
        for (const Element* element : elements) {
            if (element->getElementType() != Element::kWall)
                continue;
            for (const auto& shape : static_cast<const ElementWall*>(element)->getShapes()->getShapes()) {
                if (shape->getShapeKind() != ShapeDef::kPolygon)
                    continue;
                for (const Vector2& point : static_cast<const ShapeDefConPoly&>(*shape).getPoints())
                    lowestWall = std::max(lowestWall, element->getPosition().y + point.y * element->getWidth());
            }
        }
        double left = 1e18;
        double top = 1e18;
        double right = -1e18;
        double bottom = -1e18;
        auto take = [&](double x0, double y0, double x1, double y1) {
            left = std::min(left, x0 - 2.0 * kMostApart);
            top = std::min(top, y0 - 2.0 * kMostApart);
            right = std::max(right, x1 + 2.0 * kMostApart);
            bottom = std::max(bottom, y1 + 2.0 * kMostApart);
        };
        for (const Element* element : elements) {
            if (element->getElementType() == Element::kDecoration) {
                const std::string cell = element->getDebugName().substr(std::string("Decoration ").size());
                contenttest::DrawnPictures::Placed placed;
                if (!readsAsAWall(cell, element->getWidth()) ||
                    !pictures.place(*static_cast<const ElementDecoration*>(element), cell, placed))
                    continue;
                take(placed.middle.x - placed.reach, placed.middle.y - placed.reach, placed.middle.x + placed.reach,
                     placed.middle.y + placed.reach);
                stones.push_back({placed, cell});
                continue;
            }
            if (element->getElementType() != Element::kWall)
                continue;
            const auto* wall = static_cast<const ElementWall*>(element);
            if (wall->getWallType() == ElementWall::kEdge)
                continue;
            for (const auto& shape : wall->getShapes()->getShapes()) {
                if (shape->getShapeKind() != ShapeDef::kPolygon)
                    continue;
                std::vector<Vector2> outline;
                double lowest = -1e18;
                for (const Vector2& point : static_cast<const ShapeDefConPoly&>(*shape).getPoints()) {
                    outline.push_back(wall->getPosition() + point * wall->getWidth());
                    lowest = std::max(lowest, outline.back().y);
                }
                // The seabed's walls reach down to the foot of the level's sides.
                if (level->isSideScroll() && lowest >= lowestWall - 1.0) {
                    floor.push_back(outline);
                    continue;
                }
                double x0 = 1e18;
                double y0 = 1e18;
                double x1 = -1e18;
                double y1 = -1e18;
                for (const Vector2& point : outline) {
                    x0 = std::min(x0, point.x);
                    y0 = std::min(y0, point.y);
                    x1 = std::max(x1, point.x);
                    y1 = std::max(y1, point.y);
                }
                take(x0, y0, x1, y1);
                rocks.push_back(outline);
            }
        }
        stonesRead += static_cast<int>(stones.size());
        rockWalls += static_cast<int>(rocks.size());
        if (stones.empty() && rocks.empty())
            continue;
        DistanceGrid seen(left, top, right, bottom);
        DistanceGrid solid(left, top, right, bottom);
        for (const auto& stone : stones)
            seen.markPicture(stone.first);
        for (const auto* outlines : {&rocks, &floor}) {
            for (const std::vector<Vector2>& outline : *outlines)
                solid.markOutline(outline);
        }
        DistanceGrid rockOnly(left, top, right, bottom);
        for (const std::vector<Vector2>& outline : rocks)
            rockOnly.markOutline(outline);
        // Most cells have what they are checked against within reach; the distances, which take
        // longer, are measured only where one has not.
        const int reach = static_cast<int>(kMostApart / DistanceGrid::kCell);
        bool apart = false;
        for (int row = 0; row < seen.rows() && !apart; ++row) {
            for (int column = 0; column < seen.columns() && !apart; ++column) {
                apart = (seen.marked(column, row) && !solid.markedWithin(column, row, reach)) ||
                        (rockOnly.marked(column, row) && !seen.markedWithin(column, row, reach));
            }
        }
        if (!apart)
            continue;
        const std::vector<float> fromSeen = seen.distances();
        const std::vector<float> fromSolid = solid.distances();
        // The furthest a stone is drawn from any wall, and a wall stands from any stone, and where.
        double loose = 0.0;
        Vector2 looseAt;
        double bare = 0.0;
        Vector2 bareAt;
        for (int row = 0; row < seen.rows(); ++row) {
            for (int column = 0; column < seen.columns(); ++column) {
                const std::size_t index = seen.index(column, row);
                if (seen.marked(column, row) && fromSolid[index] > loose) {
                    loose = fromSolid[index];
                    looseAt = Vector2(seen.x(column), seen.y(row));
                }
                if (rockOnly.marked(column, row) && fromSeen[index] > bare) {
                    bare = fromSeen[index];
                    bareAt = Vector2(seen.x(column), seen.y(row));
                }
            }
        }
        auto near = [&](const Vector2& at) {
            for (const auto& stone : stones) {
                if ((stone.first.middle - at).length() <= stone.first.reach)
                    return " (near a " + stone.second + " at (" + std::to_string(std::lround(stone.first.middle.x)) +
                           ", " + std::to_string(std::lround(stone.first.middle.y)) + "))";
            }
            return std::string();
        };
        EXPECT_LE(loose, kMostApart) << entry.name << ": a stone is drawn " << std::lround(loose)
                                     << " units from any wall, at (" << std::lround(looseAt.x) << ", "
                                     << std::lround(looseAt.y) << ")" << near(looseAt);
        EXPECT_LE(bare, kMostApart) << entry.name << ": a wall stands " << std::lround(bare)
                                    << " units from any stone drawn, at (" << std::lround(bareAt.x) << ", "
                                    << std::lround(bareAt.y) << ")" << near(bareAt);
    }
    // The open-water levels' rocks were read.
    EXPECT_GT(stonesRead, 200);
    EXPECT_GT(rockWalls, 200);
}

// A decoration as a layer draws it, in the order of its priority; its picture's cell is null where
// the picture cannot be read.
struct DrawnDecoration {
    Element* element = nullptr;
    std::string cell;
    int priority = 0;
    contenttest::DrawnPictures::Placed placed;
};

std::vector<DrawnDecoration> decorationsOf(const Layer& layer, contenttest::DrawnPictures& pictures)
{
    std::vector<Element*> elements;
    layer.collectAll(elements);
    std::vector<DrawnDecoration> drawn;
    for (Element* element : elements) {
        if (element->getElementType() != Element::kDecoration)
            continue;
        DrawnDecoration picture{element, element->getDebugName().substr(std::string("Decoration ").size()),
                                element->getPriority(), {}};
        if (!pictures.place(*static_cast<const ElementDecoration*>(element), picture.cell, picture.placed))
            picture.placed.cell = nullptr;
        drawn.push_back(picture);
    }
    return drawn;
}

// Whether a picture the layer draws after that one shows at the level point, hiding it.
bool coveredThere(const std::vector<DrawnDecoration>& drawn, const DrawnDecoration& picture, const Vector2& at)
{
    return std::any_of(drawn.begin(), drawn.end(), [&](const DrawnDecoration& other) {
        return other.placed.cell && other.priority > picture.priority &&
               (other.placed.middle - at).length() <= other.placed.reach && other.placed.shows(at.x, at.y);
    });
}

// Every picture a level draws is drawn whole. What a picture draws past its cell the game cuts off
// straight along the cell's side: a stone shows as a dome standing on a box, a swimmer's hair as
// flat as a lid, and where the cut edge lies over another picture, filtered against the clear space
// round the cell, as a dark seam. So no side of a cell carries seen pixels in a run longer than a point
// or a thin tip touching it, read from the sheets for the stones near and far, every picture the
// levels place as scenery and every picture of every kind of the catalogue.
// The plants stand on their lower edge, where the game holds them as it bends the rest and where they
// go into the ground: that edge of theirs (and of their distant twins) is cut on purpose, and so
// nothing of it shows where a level draws one on the plane the creatures swim in or in front of it,
// read from the pixels as the game draws it: a picture drawn after it on its layer covers it (the
// sand in front of the seabed, the stone of the rock it grows on), or it lies below the lowest any
// view of the level shows. The floor's sand is made to tile along the floor and into the fill under
// it, so its sides and foot are cut on purpose too; the ridge's pieces of sand blend with their
// neighbours by fading out at their sides, and so keep clear of them.
TEST_F(LevelContentTest, EveryPictureALevelDrawsIsWhole)
{
    ASSERT_TRUE(m_window.isOpen());
    // An eighth opaque: a player makes it out against the water.
    constexpr int kSeenAlpha = 32;
    constexpr int kLongestTouch = 3;
    const std::set<std::string> standing = {"seaweed1", "seaweed2", "anemone", "palmtree"};
    std::set<std::string> tiling;
    for (const std::string& cell : contentgen::floorSandCells())
        tiling.insert(cell);
    tiling.insert(std::begin(contentgen::kDeepSandCells), std::end(contentgen::kDeepSandCells));
    std::set<std::string> cells;
    for (const std::string& stone : contentgen::LevelLayout::stoneCells()) {
        cells.insert(stone);
        cells.insert(contentgen::distantPicture(stone));
    }
    for (const auto& kind : ElementEntityDefs::getInstance()->getDefinitions()) {
        for (const std::string& cell : contenttest::pictureCellsOf(*kind.second))
            cells.insert(cell);
    }
    const std::size_t kindCells = cells.size();
    contenttest::DrawnPictures pictures;
    int plantsRead = 0;
    for (const SubLevelEntry& entry : listedSubLevels()) {
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        ASSERT_NE(level, nullptr) << entry.name;
        const ElementEngine& engine = *level->getElementEngine();
        int feetShown = 0;
        std::string firstShown;
        for (int index = 0; index < engine.getLayerCount(); ++index) {
            const std::vector<DrawnDecoration> drawn = decorationsOf(*engine.getLayer(index), pictures);
            for (const DrawnDecoration& picture : drawn) {
                for (const std::string& cell : contenttest::pictureCellsOf(*picture.element))
                    cells.insert(cell);
            }
            if (index < level->getCharacterLayer())
                continue;
            // A layer that moves up and down with the plane shows nothing below the level's bottom edge,
            // where every view stops.
            const double lowestSeen = engine.getLayer(index)->getParallaxY() == 1.0 ? level->getEdgeBottom() : 1e18;
            for (const DrawnDecoration& plant : drawn) {
                if (!plant.placed.cell || standing.count(plant.cell) == 0)
                    continue;
                ++plantsRead;
                const ImageMapCell& cell = *plant.placed.cell;
                const int footRow = cell.y2 - cell.y1 - 1;
                int shown = 0;
                Vector2 shownAt;
                for (int px = 0; px < cell.x2 - cell.x1; ++px) {
                    const Vector2 at = plant.placed.levelPoint(px, footRow);
                    if (plant.placed.sheet->at(cell.x1 + px, cell.y2 - 1)[3] < kSeenAlpha || at.y > lowestSeen)
                        continue;
                    if (!coveredThere(drawn, plant, at) && shown++ == 0)
                        shownAt = at;
                }
                if (shown == 0)
                    continue;
                if (feetShown++ == 0)
                    firstShown = plant.cell + " on layer " + std::to_string(index) + " at (" +
                                 std::to_string(std::lround(shownAt.x)) + ", " +
                                 std::to_string(std::lround(shownAt.y)) + "), " + std::to_string(shown) + " px of it";
            }
        }
        EXPECT_EQ(feetShown, 0) << entry.name << ": " << feetShown
                                << " plants on the plane the creatures swim in or in front of it show their cut foot, "
                                << "the first a " << firstShown;
    }
    // The plants of the seabeds, the rocks and the layer in front were read.
    EXPECT_GT(plantsRead, 1000);
    for (const std::string& name : cells) {
        const ImageMapCell* cell = nullptr;
        const contenttest::PicturePixels* sheet = nullptr;
        ASSERT_TRUE(pictures.find(name, cell, sheet)) << name;
        // The longest run of seen pixels along a side, from (x, y) a step of (dx, dy) at a time.
        auto longestRun = [&](int x, int y, int dx, int dy, int count) {
            int longest = 0;
            int current = 0;
            for (int i = 0; i < count; ++i) {
                current = sheet->at(x + dx * i, y + dy * i)[3] >= kSeenAlpha ? current + 1 : 0;
                longest = std::max(longest, current);
            }
            return longest;
        };
        const int width = cell->x2 - cell->x1;
        const int height = cell->y2 - cell->y1;
        if (tiling.count(name) > 0)
            continue;
        const bool stands = standing.count(name.substr(0, name.rfind("_far"))) > 0;
        const struct {
            const char* side;
            int run;
        } sides[] = {
            {"left", longestRun(cell->x1, cell->y1, 0, 1, height)},
            {"right", longestRun(cell->x2 - 1, cell->y1, 0, 1, height)},
            {"top", longestRun(cell->x1, cell->y1, 1, 0, width)},
            {"bottom", stands ? 0 : longestRun(cell->x1, cell->y2 - 1, 1, 0, width)},
        };
        for (const auto& side : sides) {
            EXPECT_LE(side.run, kLongestTouch)
                << name << " is cut off straight along its " << side.side << " side, " << side.run << " px long";
        }
    }
    EXPECT_GT(kindCells, 300u);
    EXPECT_GT(cells.size(), kindCells + 20u);
}

// What stands on the seabed under a surface stands in it. The stretch of its lower edge it rests on,
// read from its pixels as the game draws it (each column's lowest seen pixel, where it lies within a
// few pixels of the lowest of all: a plant's cut stem, a crate's base, a ball's underside), lies
// behind the sand drawn in front of it all along, so that no foot shows cut off and no water shows
// under a base on a slope. What stands there is each picture of the plane the creatures swim in whose
// foot lies below the sand's top or just over it.
TEST_F(LevelContentTest, WhatStandsOnTheSeabedStandsInIt)
{
    ASSERT_TRUE(m_window.isOpen());
    // How far over the sand a foot may lie and still rest on it, in level units; how far the columns
    // of a foot rise over its lowest pixel at the most, as a share of the picture's height.
    constexpr double kResting = 24.0;
    constexpr double kFootRise = 0.03;
    contenttest::DrawnPictures pictures;
    int seabeds = 0;
    int standingRead = 0;
    for (const SubLevelEntry& entry : listedSubLevels()) {
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        ASSERT_NE(level, nullptr) << entry.name;
        if (!level->isSideScroll())
            continue;
        ++seabeds;
        const std::vector<DrawnDecoration> drawn =
            decorationsOf(*level->getElementEngine()->getLayer(level->getCharacterLayer()), pictures);
        auto isSand = [](const DrawnDecoration& picture) { return picture.cell.compare(0, 6, "seabed") == 0; };
        // The highest seen point of the sand in the column at x; the level's bottom edge where none is.
        auto sandTop = [&](double x) {
            double top = level->getEdgeBottom();
            for (const DrawnDecoration& piece : drawn) {
                double high = 0.0;
                double low = 0.0;
                if (piece.placed.cell && isSand(piece) && std::fabs(piece.placed.middle.x - x) <= piece.placed.reach &&
                    piece.placed.columnSpan(x, high, low))
                    top = std::min(top, high);
            }
            return top;
        };
        int feetShown = 0;
        std::string firstShown;
        for (const DrawnDecoration& thing : drawn) {
            if (!thing.placed.cell || isSand(thing))
                continue;
            const ImageMapCell& cell = *thing.placed.cell;
            const contenttest::PicturePixels& sheet = *thing.placed.sheet;
            std::vector<int> lowest(static_cast<std::size_t>(cell.x2 - cell.x1), -1);
            int lowestOfAll = -1;
            for (int px = 0; px < cell.x2 - cell.x1; ++px) {
                for (int py = cell.y2 - cell.y1 - 1; py >= 0 && lowest[px] < 0; --py) {
                    if (sheet.at(cell.x1 + px, cell.y1 + py)[3] >= 128)
                        lowest[px] = py;
                }
                lowestOfAll = std::max(lowestOfAll, lowest[px]);
            }
            std::vector<Vector2> foot;
            for (int px = 0; px < cell.x2 - cell.x1; ++px) {
                if (lowest[px] >= 0 && lowestOfAll - lowest[px] <= kFootRise * cell.imageHeight)
                    foot.push_back(thing.placed.levelPoint(px, lowest[px]));
            }
            if (std::none_of(foot.begin(), foot.end(),
                             [&](const Vector2& at) { return at.y > sandTop(at.x) - kResting; }))
                continue;
            ++standingRead;
            const auto shown = std::count_if(foot.begin(), foot.end(),
                                             [&](const Vector2& at) { return !coveredThere(drawn, thing, at); });
            if (shown == 0 || feetShown++ > 0)
                continue;
            const auto at = std::find_if(foot.begin(), foot.end(),
                                         [&](const Vector2& point) { return !coveredThere(drawn, thing, point); });
            firstShown = thing.cell + " at (" + std::to_string(std::lround(at->x)) + ", " +
                         std::to_string(std::lround(at->y)) + "), " + std::to_string(shown) + " of the " +
                         std::to_string(foot.size()) + " columns of its foot in sight";
        }
        EXPECT_EQ(feetShown, 0) << entry.name << ": " << feetShown
                                << " things on the seabed show their foot over the sand or water under it, the first a "
                                << firstShown;
    }
    // Every setting under a surface was read, and what stands on its seabeds.
    EXPECT_GT(seabeds, 70);
    EXPECT_GT(standingRead, 1000);
}

// What a player can swim in front of reads as further back at a glance, and what rests on a stone
// there as far back as the stone. Everything under water behind the plane the creatures swim in (but
// the specks drifting in clouds, too small to show an edge or shading) is drawn from its distant
// picture, which has no ink edge, at most half the contrast of the solid one, and about the brightness
// that a tint brings to the water's colour; it is tinted toward the colour of the water round it, the
// more the further back its layer lies (each channel of the tint within `1 - haze` of the water's, for
// the share of the water's colour that layer takes on), and drawn as opaque as the stones there, so
// that nothing shows further back or nearer than the stone it lies on. The horizon's silhouettes stand
// in the air.
TEST_F(LevelContentTest, EverythingUnderWaterBehindThePlayPlaneShowsFarAwayAtAGlance)
{
    ASSERT_TRUE(m_window.isOpen());
    // The luminance of a picture's seen pixels: their mean, their spread, and the mean of those on its
    // edge (beside an unseen one) against the mean of the rest, where it has both.
    struct Look {
        double brightness = 0.0;
        double contrast = 0.0;
        double edgeShare = 1.0;
    };
    contenttest::DrawnPictures pictures;
    auto lookOf = [&](const std::string& cellName, Look& look) {
        const ImageMapCell* found = nullptr;
        const contenttest::PicturePixels* sheet = nullptr;
        if (!pictures.find(cellName, found, sheet))
            return false;
        const ImageMapCell& cell = *found;
        auto seen = [&](int x, int y) {
            return x >= cell.x1 && y >= cell.y1 && x < cell.x2 && y < cell.y2 && sheet->at(x, y)[3] >= 128;
        };
        double sum = 0.0;
        double squares = 0.0;
        double edge = 0.0;
        double inner = 0.0;
        int count = 0;
        int edges = 0;
        for (int y = cell.y1; y < cell.y2; ++y) {
            for (int x = cell.x1; x < cell.x2; ++x) {
                if (!seen(x, y))
                    continue;
                const unsigned char* pixel = sheet->at(x, y);
                const double luminance = (0.2126 * pixel[0] + 0.7152 * pixel[1] + 0.0722 * pixel[2]) / 255.0;
                sum += luminance;
                squares += luminance * luminance;
                ++count;
                // The ink of a solid picture lies within a few pixels of its edge.
                bool onEdge = false;
                for (int d = 1; d <= 3 && !onEdge; ++d)
                    onEdge = !seen(x - d, y) || !seen(x + d, y) || !seen(x, y - d) || !seen(x, y + d);
                (onEdge ? edge : inner) += luminance;
                edges += onEdge ? 1 : 0;
            }
        }
        if (count == 0)
            return false;
        look.brightness = sum / count;
        look.contrast = std::sqrt(std::max(0.0, squares / count - look.brightness * look.brightness));
        // A thin picture is all edge: its ink shows in its contrast alone.
        if (edges > 0 && edges < count)
            look.edgeShare = (edge / edges) / (inner / (count - edges));
        return true;
    };
    const std::vector<std::string> stoneCells = contentgen::LevelLayout::stoneCells();

    std::set<std::string> checkedPictures;
    int stonesChecked = 0;
    int behind = 0;
    for (const SubLevelEntry& entry : listedSubLevels()) {
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        ASSERT_NE(level, nullptr) << entry.name;
        const ElementEngine& engine = *level->getElementEngine();
        std::vector<Element*> characters;
        engine.getLayer(level->getCharacterLayer())->collectAll(characters);
        float water[3];
        waterColourOf(characters, water);
        for (int index = 0; index < level->getCharacterLayer(); ++index) {
            const Layer& layer = *engine.getLayer(index);
            const double haze = contentgen::hazeBehind(layer.getParallaxX());
            std::vector<Element*> elements;
            engine.getLayer(index)->collectAll(elements);
            for (const Element* element : elements) {
                if (element->getElementType() != Element::kDecoration ||
                    (level->isSideScroll() && element->getPosition().y < level->getWaterLevel()))
                    continue;
                const std::string cell = element->getDebugName().substr(std::string("Decoration ").size());
                if (contentgen::isDriftingSpeck(cell))
                    continue;
                // A picture the decoration clips to its rows above the surface stands in the air; a
                // pier's pile keeps its wood down to the foam line a player at the surface sees.
                contenttest::DrawnPictures::Placed placed;
                const bool pier = contentgen::solidPicture(cell) == contentgen::LevelLayout::pierCells().front();
                if (level->isSideScroll() &&
                    pictures.place(*static_cast<const ElementDecoration*>(element), cell, placed) &&
                    placed.toLevel(0, placed.cell->y2 - placed.cell->y1 - placed.clipBottom).y <=
                        level->getWaterLevel() + (pier ? contentgen::LevelLayout::kPileWaterline : 0.0))
                    continue;
                ++behind;
                const std::string where = entry.name + " " + layer.getName() + ": " + cell + " at (" +
                                          std::to_string(std::lround(element->getPosition().x)) + ", " +
                                          std::to_string(std::lround(element->getPosition().y)) + ")";
                const std::string solid = contentgen::solidPicture(cell);
                if (cell != contentgen::distantPicture(solid)) {
                    ADD_FAILURE() << where << " is drawn from its solid picture";
                    continue;
                }
                const Colour tint = static_cast<const ElementDecoration*>(element)->getColour();
                const float channels[3] = {tint.r, tint.g, tint.b};
                for (int c = 0; c < 3; ++c) {
                    const double wanted = std::min(1.0, water[c] / contentgen::kDistantPictureBrightness);
                    // Colours are kept to 255ths in the level files.
                    EXPECT_LE(std::fabs(channels[c] - wanted), 1.0 - haze + 1.0 / 255.0)
                        << where << " is tinted " << channels[c] << " in channel " << c << ", the water " << wanted;
                }
                EXPECT_GE(tint.a, 1.0 - 1.0 / 255.0) << where << " is faded to " << tint.a;
                if (!checkedPictures.insert(cell).second)
                    continue;
                const bool stone = std::find(stoneCells.begin(), stoneCells.end(), solid) != stoneCells.end();
                stonesChecked += stone ? 1 : 0;
                Look far;
                Look near;
                ASSERT_TRUE(lookOf(cell, far)) << cell;
                ASSERT_TRUE(lookOf(solid, near)) << solid;
                EXPECT_LE(far.contrast, contentgen::kDistantContrast * near.contrast)
                    << cell << " has the contrast of its solid picture";
                EXPECT_NEAR(far.brightness, contentgen::kDistantPictureBrightness, 0.15)
                    << cell << " is too dark or too light for its tint to bring it to the water's colour";
                EXPECT_GT(far.edgeShare, 0.9) << cell << " is drawn with a dark edge";
                // The measure sees the ink of the stones a player meets.
                if (stone) {
                    EXPECT_LT(near.edgeShare, 0.8) << solid << " is drawn without its ink edge";
                }
            }
        }
    }
    EXPECT_GT(behind, 10000);
    EXPECT_EQ(stonesChecked, static_cast<int>(stoneCells.size()));
    // Fourteen pictures and more besides the stones: far off, no life ring, tyre or buoy is drawn, and
    // a collecting level lays nothing that looks like what it collects.
    EXPECT_GE(checkedPictures.size() - stonesChecked, 14u);
}

// What lies on a rock far behind rests on it and reads as what it is, as on the rocks a player
// meets. In open water, everything behind the plane the creatures swim in but the drifting specks
// lies on the rocks there or is one: a thing other than a stone stands with its foot on the drawn top
// of a wider stone of its layer, and a stone that meets a wider one leans on it, its foot or its middle
// on that stone's pixels, so that nothing hangs beside a rock in the open water. Two pictures of one
// thing at about one size on one layer never overlap, where the haze would show one thing drawn twice;
// and nothing is drawn much lighter than the rock it rests on, where it would read as a hole in it or a
// glow, nor is any patch of what a player sees of it, where a light stripe or blade shows as a glow of
// its own. No two things resting there touch, where a stroke of one runs on as part of the other (a
// blade along an anchor's arm reads as a third, broken arm). Read from the sheets' pixels as the game
// draws them, every open-water sub-level the lists play.
TEST_F(LevelContentTest, WhatRestsOnAFarRockRestsOnItAndReadsAsWhatItIs)
{
    ASSERT_TRUE(m_window.isOpen());
    // How far a foot may stand from the top it rests on, for the pixels the pictures are drawn to and
    // their softened edges.
    constexpr double kFootTolerance = 4.0;
    // What the game draws of a picture, in its own pixels from its cell's corner, read once for each.
    struct Seen {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        // The lowest seen pixel of the middle fifth of its columns.
        int footX = 0;
        int footY = 0;
        double colour[3] = {0.0, 0.0, 0.0};
    };
    contenttest::DrawnPictures pictures;
    std::map<std::string, Seen> seenOf;
    auto seenPicture = [&](const std::string& name, const ImageMapCell& cell,
                           const contenttest::PicturePixels& sheet) -> const Seen& {
        auto known = seenOf.find(name);
        if (known != seenOf.end())
            return known->second;
        Seen seen;
        seen.left = cell.x2 - cell.x1;
        seen.top = cell.y2 - cell.y1;
        int count = 0;
        for (int y = 0; y < cell.y2 - cell.y1; ++y) {
            for (int x = 0; x < cell.x2 - cell.x1; ++x) {
                const unsigned char* pixel = sheet.at(cell.x1 + x, cell.y1 + y);
                if (pixel[3] < 128)
                    continue;
                seen.left = std::min(seen.left, x);
                seen.top = std::min(seen.top, y);
                seen.right = std::max(seen.right, x);
                seen.bottom = std::max(seen.bottom, y);
                for (int c = 0; c < 3; ++c)
                    seen.colour[c] += pixel[c] / 255.0;
                ++count;
            }
        }
        for (int c = 0; c < 3 && count > 0; ++c)
            seen.colour[c] /= count;
        const int fifth = (seen.right - seen.left) / 5;
        const int middle = (seen.left + seen.right) / 2;
        seen.footX = middle;
        seen.footY = -1;
        for (int x = middle - fifth / 2; x <= middle + fifth / 2; ++x) {
            for (int y = seen.bottom; y > seen.footY; --y) {
                if (sheet.at(cell.x1 + x, cell.y1 + y)[3] >= 128) {
                    seen.footX = x;
                    seen.footY = y;
                    break;
                }
            }
        }
        return seenOf.emplace(name, seen).first->second;
    };
    LightPatches patches;
    // The pixels a player sees of each picture, from its cell's corner.
    std::map<std::string, std::vector<std::pair<int, int>>> seenPixelsOf;
    auto seenPixels = [&](const std::string& name, const ImageMapCell& cell,
                          const contenttest::PicturePixels& sheet) -> const std::vector<std::pair<int, int>>& {
        auto known = seenPixelsOf.find(name);
        if (known != seenPixelsOf.end())
            return known->second;
        std::vector<std::pair<int, int>> seen;
        for (int y = 0; y < cell.y2 - cell.y1; ++y) {
            for (int x = 0; x < cell.x2 - cell.x1; ++x) {
                if (sheet.at(cell.x1 + x, cell.y1 + y)[3] >= 128)
                    seen.push_back({x, y});
            }
        }
        return seenPixelsOf.emplace(name, std::move(seen)).first->second;
    };
    // A picture behind as drawn in the level.
    struct Far {
        std::string cell;
        contenttest::DrawnPictures::Placed placed;
        bool stone = false;
        double width = 0.0;
        double left = 0.0;
        double top = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        Vector2 foot;
        int priority = 0;
        double brightness = 0.0;
        double lightestPatch = 0.0;

        // The level point of a pixel of the picture, from its cell's corner.
        Vector2 at(double x, double y) const
        {
            const double across = (x - placed.cell->halfImageWidth + placed.cell->cropOffsetX) * placed.zoom;
            return Vector2(placed.flip ? placed.middle.x - across : placed.middle.x + across,
                           placed.middle.y +
                               (y - placed.cell->halfImageHeight + placed.cell->cropOffsetY) * placed.zoom);
        }
        bool meets(const Far& other, double margin) const
        {
            return left < other.right + margin && other.left < right + margin && top < other.bottom + margin &&
                   other.top < bottom + margin;
        }
        // Whether the point lies in the picture's column at its x, or up to `above` over its top (below
        // it, where `above` is less than 0).
        bool holds(const Vector2& point, double above) const
        {
            double high = 0.0;
            double low = 0.0;
            return placed.columnSpan(std::round(point.x), high, low) && point.y >= high - above && point.y <= low;
        }
        // Whether the picture shows within that distance of the point.
        bool near(const Vector2& point, double distance) const
        {
            for (double dx = -distance; dx <= distance; dx += 1.0) {
                const double reach = std::sqrt(distance * distance - dx * dx);
                double high = 0.0;
                double low = 0.0;
                if (placed.columnSpan(std::round(point.x) + dx, high, low) && point.y >= high - reach &&
                    point.y <= low + reach)
                    return true;
            }
            return false;
        }
    };
    const std::vector<std::string> stoneCells = contentgen::LevelLayout::stoneCells();
    std::set<std::string> read;
    int passengers = 0;
    int lighterPatches = 0;
    int touchingPairs = 0;
    for (const SubLevelEntry& entry : listedSubLevels()) {
        if (!read.insert(entry.name).second)
            continue;
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        ASSERT_NE(level, nullptr) << entry.name;
        if (level->isSideScroll())
            continue;
        const ElementEngine& engine = *level->getElementEngine();
        for (int index = 0; index < level->getCharacterLayer(); ++index) {
            const Layer& layer = *engine.getLayer(index);
            std::vector<Element*> elements;
            engine.getLayer(index)->collectAll(elements);
            std::vector<Far> far;
            for (const Element* element : elements) {
                if (element->getElementType() != Element::kDecoration)
                    continue;
                Far thing;
                thing.cell = element->getDebugName().substr(std::string("Decoration ").size());
                const auto& decoration = *static_cast<const ElementDecoration*>(element);
                if (contentgen::isDriftingSpeck(thing.cell))
                    continue;
                ASSERT_TRUE(pictures.place(decoration, thing.cell, thing.placed)) << thing.cell;
                ASSERT_EQ(decoration.getAngle(), 0.0) << entry.name << ": " << thing.cell << " is turned";
                const Seen& seen = seenPicture(thing.cell, *thing.placed.cell, *thing.placed.sheet);
                const std::string solid = contentgen::solidPicture(thing.cell);
                thing.stone = std::find(stoneCells.begin(), stoneCells.end(), solid) != stoneCells.end();
                thing.width = decoration.getWidth();
                thing.priority = decoration.getPriority();
                const Vector2 corners[2] = {thing.at(seen.left, seen.top), thing.at(seen.right + 1, seen.bottom + 1)};
                thing.left = std::min(corners[0].x, corners[1].x);
                thing.right = std::max(corners[0].x, corners[1].x);
                thing.top = corners[0].y;
                thing.bottom = corners[1].y;
                thing.foot = thing.at(seen.footX + 0.5, seen.footY + 0.5);
                const Colour tint = decoration.getColour();
                thing.brightness =
                    contentgen::luminance(seen.colour[0] * tint.r, seen.colour[1] * tint.g, seen.colour[2] * tint.b);
                thing.lightestPatch = patches.lightest(thing.cell, thing.placed, tint);
                far.push_back(thing);
            }
            for (const Far& thing : far) {
                const std::string where = entry.name + " " + layer.getName() + ": " + thing.cell + " at (" +
                                          std::to_string(std::lround(thing.placed.middle.x)) + ", " +
                                          std::to_string(std::lround(thing.placed.middle.y)) + ")";
                // Of the wider stones it meets, the widest its foot stands on, or that holds its middle.
                bool meetsARock = false;
                const Far* rock = nullptr;
                for (const Far& other : far) {
                    if (!other.stone || other.width <= thing.width || !thing.meets(other, kFootTolerance))
                        continue;
                    meetsARock = true;
                    // Drawn in front of the stone, its foot stands on the top, not on the stone's face.
                    const bool onTop = other.near(thing.foot, kFootTolerance) &&
                                       (thing.priority < other.priority || !other.holds(thing.foot, -kFootTolerance));
                    if ((onTop || (thing.stone && other.holds(thing.placed.middle, 0.0))) &&
                        (!rock || other.width > rock->width))
                        rock = &other;
                }
                if (thing.stone && !meetsARock)
                    continue;
                ++passengers;
                if (!rock) {
                    ADD_FAILURE() << where << (meetsARock ? " hangs beside its rock" : " rests on no rock")
                                  << ", its foot at (" << std::lround(thing.foot.x) << ", " << std::lround(thing.foot.y)
                                  << ")";
                    continue;
                }
                // Colours are kept to 255ths in the level files.
                const double most = contentgen::kMostLighterThanItsRock * rock->brightness + 1.0 / 255.0;
                EXPECT_LE(thing.brightness, most) << where << " is drawn lighter than the " << rock->cell
                                                  << " it rests on";
                if (thing.lightestPatch > most) {
                    ++lighterPatches;
                    ADD_FAILURE() << where << " is drawn " << thing.lightestPatch / rock->brightness
                                  << " times as light as the " << rock->cell << " it rests on in a patch of it";
                }
            }
            // What a player sees of each thing other than a stone, on a grid of squares half as wide as
            // the room they keep: two in one square or in neighbouring ones touch. Read only for things
            // whose extents come that near.
            const double grid = 0.5 * contentgen::kFarThingsApart;
            auto key = [](long x, long y) { return (static_cast<long long>(x) << 32) + (y + (1LL << 31)); };
            std::map<std::size_t, std::vector<long long>> squaresOf;
            auto squares = [&](std::size_t index) -> const std::vector<long long>& {
                auto known = squaresOf.find(index);
                if (known != squaresOf.end())
                    return known->second;
                const Far& thing = far[index];
                // Each seen pixel, in steps no longer than a level unit where it is drawn larger.
                const int steps = std::max(1, static_cast<int>(std::ceil(thing.placed.zoom)));
                std::vector<long long> keys;
                for (const auto& [px, py] : seenPixels(thing.cell, *thing.placed.cell, *thing.placed.sheet)) {
                    for (int sy = 0; sy < steps; ++sy) {
                        for (int sx = 0; sx < steps; ++sx) {
                            const Vector2 at = thing.placed.toLevel(px + (sx + 0.5) / steps, py + (sy + 0.5) / steps);
                            keys.push_back(key(std::lround(std::floor(at.x / grid)), std::lround(std::floor(at.y / grid))));
                        }
                    }
                }
                std::sort(keys.begin(), keys.end());
                keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
                return squaresOf.emplace(index, std::move(keys)).first->second;
            };
            int touching = 0;
            for (std::size_t a = 0; a < far.size(); ++a) {
                for (std::size_t b = a + 1; b < far.size(); ++b) {
                    if (far[a].stone || far[b].stone || !far[a].meets(far[b], contentgen::kFarThingsApart))
                        continue;
                    const std::vector<long long>& near = squares(a);
                    const std::vector<long long>& other = squares(b);
                    bool touches = false;
                    for (auto square = other.begin(); square != other.end() && !touches; ++square) {
                        for (long long dx = -1; dx <= 1 && !touches; ++dx) {
                            for (long long dy = -1; dy <= 1 && !touches; ++dy)
                                touches = std::binary_search(near.begin(), near.end(), *square + (dx << 32) + dy);
                        }
                    }
                    if (!touches)
                        continue;
                    ++touching;
                    ADD_FAILURE() << entry.name << " " << layer.getName() << ": " << far[a].cell << " at ("
                                  << std::lround(far[a].placed.middle.x) << ", "
                                  << std::lround(far[a].placed.middle.y) << ") touches " << far[b].cell << " at ("
                                  << std::lround(far[b].placed.middle.x) << ", "
                                  << std::lround(far[b].placed.middle.y) << ")";
                }
            }
            touchingPairs += touching;
            for (std::size_t i = 0; i < far.size(); ++i) {
                for (std::size_t j = i + 1; j < far.size(); ++j) {
                    const Far& a = far[i];
                    const Far& b = far[j];
                    if (a.cell != b.cell ||
                        std::max(a.width, b.width) > contentgen::kDrawnTwiceWidths * std::min(a.width, b.width) ||
                        !a.meets(b, 0.0))
                        continue;
                    ADD_FAILURE() << entry.name << " " << layer.getName() << ": two " << a.cell << " overlap, at ("
                                  << std::lround(a.placed.middle.x) << ", " << std::lround(a.placed.middle.y)
                                  << ") and (" << std::lround(b.placed.middle.x) << ", "
                                  << std::lround(b.placed.middle.y) << ")";
                }
            }
        }
    }
    EXPECT_EQ(lighterPatches, 0);
    EXPECT_EQ(touchingPairs, 0);
    // The rocks carry well over a thousand things on the layers the water's body leaves in sight.
    EXPECT_GT(passengers, 1500);
}

// Nothing far away floats that would not, and nothing far glows. On every layer behind the plane the
// creatures swim in that a player sees under water, a far thing that neither swims nor drifts rests
// wholly on the ground: under a surface its foot (the stretch of its lower edge it stands on) lies in the
// ground of its layer (the far ridge's sand or a stone) or under the floor in front in every column of
// the plane it can show over, as a pile of pebbles over open water reads as a cloud; in open water every
// column of a thing other than a stone lies over a stone of its layer, as the end of a plank past its
// rock's side hangs over nothing. No picture there is drawn much lighter than the water round it, on the
// whole or in any patch of it (the bound a thing on a far rock keeps against its rock), as a pale sheet
// reads as a glowing shell or a cloud. And far life rings and buoys, told from hoops and bells by their
// colours alone, which the distance takes, are not drawn. Read from the sheets' pixels as the game
// draws them, every sub-level the lists play (what a picture clips off is not drawn).
TEST_F(LevelContentTest, NothingFarAwayFloatsOrGlows)
{
    ASSERT_TRUE(m_window.isOpen());
    // How far from the ground a foot may stand, for the pixels the pictures are drawn to and their
    // softened edges; and of the middle fifth of a thing's columns, those it stands on: those whose lowest
    // seen point lies within this share of its height, or two units, of their lowest.
    constexpr double kFootTolerance = 4.0;
    constexpr double kFootRise = 0.04;
    constexpr double kFarthestInView = contentgen::LevelLayout::kFarthestSeen;
    contenttest::DrawnPictures pictures;
    LightPatches patches;
    const std::vector<std::string> stoneCells = contentgen::LevelLayout::stoneCells();
    const std::vector<std::string> groundCells = contentgen::LevelLayout::farGroundCells();
    const std::vector<std::string> pierCells = contentgen::LevelLayout::pierCells();
    auto isOneOf = [](const std::vector<std::string>& cells, const std::string& cell) {
        return std::find(cells.begin(), cells.end(), contentgen::solidPicture(cell)) != cells.end();
    };
    std::map<std::string, SeenBox> seenBoxes;
    int thingsRead = 0;
    int floating = 0;
    int overOpenWater = 0;
    int glowing = 0;
    int ringsAndBuoys = 0;
    std::set<std::string> read;
    for (const SubLevelEntry& entry : listedSubLevels()) {
        if (!read.insert(entry.name).second)
            continue;
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        ASSERT_NE(level, nullptr) << entry.name;
        const ElementEngine& engine = *level->getElementEngine();
        std::vector<Element*> plane;
        engine.getLayer(level->getCharacterLayer())->collectAll(plane);
        float water[3];
        waterColourOf(plane, water);
        const double brightest =
            contentgen::kMostLighterThanItsRock * contentgen::luminance(water[0], water[1], water[2]) + 1.0 / 255.0;
        // The floor's top in the plane, every 8 units across the level, where it has one.
        const contenttest::FloorTop floor(contenttest::floorOutlines(plane));
        constexpr double kFloorStep = 8.0;
        std::vector<double> floorTops;
        for (double x = level->getEdgeLeft(); level->isSideScroll() && x <= level->getEdgeRight(); x += kFloorStep) {
            double top = -1e18;
            floor.at(x, top);
            floorTops.push_back(top);
        }
        // The deepest the floor's top lies over the plane's columns from left to right.
        auto deepestFloor = [&](double left, double right) {
            double deepest = -1e18;
            const double first = std::max(0.0, std::floor((left - level->getEdgeLeft()) / kFloorStep));
            for (std::size_t i = static_cast<std::size_t>(first);
                 i < floorTops.size() && level->getEdgeLeft() + i * kFloorStep <= right; ++i)
                deepest = std::max(deepest, floorTops[i]);
            return deepest;
        };
        for (int index = 0; index < level->getCharacterLayer(); ++index) {
            // Under a surface the water's body hides what the layers drawn before it show under water.
            if (level->isSideScroll() && index <= level->getFarBackWaterLayer())
                continue;
            const Layer& layer = *engine.getLayer(index);
            const double behind = 1.0 - layer.getParallaxX();
            struct Far {
                std::string cell;
                const ElementDecoration* decoration = nullptr;
                contenttest::DrawnPictures::Placed placed;
                double left = 0.0;
                double right = 0.0;
                double bottom = 0.0;
                bool stone = false;
                bool ground = false;
                // Its seen span in each column it covers, read once: top, bottom, and whether it was read.
                mutable std::vector<std::array<double, 3>> columns;

                // Its seen span in the level's column at x; false where it shows nothing there.
                bool spanAt(double x, double& top, double& bottom) const
                {
                    if (x < left - 1.0 || x > right + 1.0)
                        return false;
                    const auto index = static_cast<std::size_t>(std::lround(x - left + 1.0));
                    if (columns.size() <= index)
                        columns.resize(static_cast<std::size_t>(right - left) + 4, {0.0, 0.0, -1.0});
                    std::array<double, 3>& column = columns[index];
                    if (column[2] < 0.0)
                        column[2] = placed.columnSpan(x, column[0], column[1]) ? 1.0 : 0.0;
                    top = column[0];
                    bottom = column[1];
                    return column[2] > 0.0;
                }
            };
            std::vector<Far> far;
            std::vector<Element*> elements;
            layer.collectAll(elements);
            for (const Element* element : elements) {
                if (element->getElementType() != Element::kDecoration)
                    continue;
                Far thing;
                thing.cell = element->getDebugName().substr(std::string("Decoration ").size());
                thing.decoration = static_cast<const ElementDecoration*>(element);
                if (contentgen::isDriftingSpeck(thing.cell) || isOneOf(pierCells, thing.cell))
                    continue;
                ASSERT_TRUE(pictures.place(*thing.decoration, thing.cell, thing.placed)) << thing.cell;
                const ImageMapCell& cell = *thing.placed.cell;
                const Vector2 corners[2] = {thing.placed.toLevel(0, 0),
                                            thing.placed.toLevel(cell.x2 - cell.x1, cell.y2 - cell.y1)};
                thing.left = std::floor(std::min(corners[0].x, corners[1].x));
                thing.right = std::ceil(std::max(corners[0].x, corners[1].x));
                thing.bottom = thing.placed.toLevel(0, cell.y2 - cell.y1 - thing.placed.clipBottom).y;
                // What stands in the air over a surface is no thing under water.
                if (level->isSideScroll() && thing.bottom <= level->getWaterLevel())
                    continue;
                thing.stone = isOneOf(stoneCells, thing.cell);
                thing.ground = isOneOf(groundCells, thing.cell);
                far.push_back(thing);
            }
            for (const Far& thing : far) {
                ++thingsRead;
                const std::string where = entry.name + " " + layer.getName() + ": " + thing.cell + " at (" +
                                          std::to_string(std::lround(thing.placed.middle.x)) + ", " +
                                          std::to_string(std::lround(thing.placed.middle.y)) + ")";
                const Colour tint = thing.decoration->getColour();
                const double light = std::max(patches.mean(thing.cell, thing.placed, tint),
                                              patches.lightest(thing.cell, thing.placed, tint));
                if (light > brightest) {
                    ++glowing;
                    ADD_FAILURE() << where << " is drawn "
                                  << light / contentgen::luminance(water[0], water[1], water[2])
                                  << " times as light as the water round it";
                }
                const std::string solid = contentgen::solidPicture(thing.cell);
                if (solid == "lifering" || solid == "buoy") {
                    ++ringsAndBuoys;
                    ADD_FAILURE() << where << " is a far " << solid << ", which the distance takes its colours from";
                }
                if (!level->isSideScroll() && thing.stone)
                    continue;
                // Its lowest seen point in a column, the rows it clips off included: only what the floor in
                // front hides is clipped off there.
                contenttest::DrawnPictures::Placed whole = thing.placed;
                whole.clipBottom = 0;
                auto lowestAt = [&](double x, double& low) {
                    double top = 0.0;
                    return whole.columnSpan(x, top, low);
                };
                // Its seen columns, a level unit apart: the first and the last, looked for from about where
                // its cell's seen box has them, and in open water each.
                const SeenBox& box =
                    seenBoxes.try_emplace(thing.cell, seenBoxOf(*whole.cell, *whole.sheet)).first->second;
                if (box.seen == 0)
                    continue;
                const double ends[2] = {whole.levelPoint(box.left - whole.cell->x1, 0).x,
                                        whole.levelPoint(box.right - whole.cell->x1, 0).x};
                double first = std::floor(std::min(ends[0], ends[1]) - whole.zoom) - 1.0;
                double last = std::ceil(std::max(ends[0], ends[1]) + whole.zoom) + 1.0;
                double low = 0.0;
                while (first <= last && !lowestAt(first, low))
                    first += 1.0;
                while (last >= first && !lowestAt(last, low))
                    last -= 1.0;
                if (first > last)
                    continue;
                const double fifth = 0.2 * (last - first);
                const double middle = 0.5 * (first + last);
                std::vector<std::pair<double, double>> lowest;
                for (double x = std::ceil(middle - 0.5 * fifth); x <= middle + 0.5 * fifth; x += 1.0) {
                    if (lowestAt(x, low))
                        lowest.push_back({x, low});
                }
                // Where it rests: the lowest of the middle fifth of its columns.
                double footBottom = -1e18;
                for (const auto& column : lowest)
                    footBottom = std::max(footBottom, column.second);
                if (!level->isSideScroll()) {
                    // An everyday thing lies within its rock's top: in every column of it a stone of its layer
                    // rises as high as where it rests (a plant's leaves may spread past its rock).
                    if (!contentgen::LevelLayout::liesAlong(thing.cell))
                        continue;
                    for (double x = first; x <= last; x += 1.0) {
                        const bool overARock = std::any_of(far.begin(), far.end(), [&](const Far& rock) {
                            double top = 0.0;
                            double bottom = 0.0;
                            return rock.stone && rock.spanAt(x, top, bottom) && top <= footBottom + kFootTolerance;
                        });
                        if (overARock)
                            continue;
                        ++overOpenWater;
                        ADD_FAILURE() << where << " reaches over open water past its rock at x = " << std::lround(x);
                        break;
                    }
                    continue;
                }
                // Under a surface its foot, the lowest of the middle fifth of its columns, rests in the
                // ground of its layer or under the floor in front: in each of them its lowest seen point lies behind
                // ground drawn in front of it, on the top of ground drawn behind it, or under the floor's
                // top in every column of the plane it shows over while a view shows it, a layer's point at x
                // showing over the plane's x + (1 - its parallax) x the view's middle. (Ground drawn with it
                // or in front of it, as the ridge's sand piled on its sand, holds it too.)
                // Of its middle fifth, the columns it stands on: a plant on its stem, not on a leaf over it.
                const double footRise = std::max(
                    2.0, kFootRise * (whole.toLevel(0, whole.cell->y2 - whole.cell->y1).y - whole.toLevel(0, 0).y));
                const double seenFrom = thing.placed.middle.x / layer.getParallaxX();
                const double hidden = deepestFloor(
                    middle - 0.5 * fifth + behind * std::max(level->getEdgeLeft(), seenFrom - kFarthestInView),
                    middle + 0.5 * fifth + behind * std::min(level->getEdgeRight(), seenFrom + kFarthestInView));
                for (const auto& [x, low] : lowest) {
                    if (low < footBottom - footRise || low + kFootTolerance >= hidden)
                        continue;
                    const bool onGround = std::any_of(far.begin(), far.end(), [&](const Far& ground) {
                        if (&ground == &thing || !ground.ground || x < ground.left - 1.0 || x > ground.right + 1.0)
                            return false;
                        if (ground.decoration->getPriority() >= thing.decoration->getPriority() &&
                            ground.placed.shows(x, low))
                            return true;
                        double top = 0.0;
                        double bottom = 0.0;
                        return ground.spanAt(x, top, bottom) && std::fabs(top - low) <= kFootTolerance;
                    });
                    if (onGround)
                        continue;
                    ++floating;
                    ADD_FAILURE() << where << " hangs over open water, its foot at (" << std::lround(x) << ", "
                                  << std::lround(low) << "), the floor in front as deep as " << std::lround(hidden);
                    break;
                }
            }
        }
    }
    EXPECT_EQ(floating, 0);
    EXPECT_EQ(overOpenWater, 0);
    EXPECT_EQ(glowing, 0);
    EXPECT_EQ(ringsAndBuoys, 0);
    EXPECT_GT(thingsRead, 5000);
}

// A pier reads as a pier: a deck on piles. Every post a player sees (a picture whose seen pixels fill
// most of an upright column several times as tall as it is wide), on a layer drawn in front of the
// water or where it shows above the surface, is a pile of the level's one pier: one picture for every
// post of the level, as a second kind of post beside the piles reads as something else, standing in an
// unbroken column of pieces on its layer whose foot lies under the floor's top in every column of the
// plane it can show over while the view's middle stays over the level, whose head lies behind the deck
// drawn over it there, as one that ends with its rounded top in the air or in mid-water reads as a
// shaft of light, and drawn in the air in one tint of wood, not of the water, and under water in one no
// paler than the water round it; open water, which has neither a surface nor a floor, has no post.
// Read from the sheets' pixels as the game draws them, every sub-level the lists play.
TEST_F(LevelContentTest, EveryPostIsAPileOfItsPierFromUnderTheFloorUpToTheDeck)
{
    ASSERT_TRUE(m_window.isOpen());
    // The most a column of pieces may open between two of them, for the pixels they are drawn to.
    constexpr double kLeastGap = 2.0;
    // How far under the surface the part of a post in the air may reach: where a player at the surface
    // sees the water's near face meet the plane, at most.
    constexpr double kWaterline = 40.0;
    contenttest::DrawnPictures pictures;
    PostPictures posts(pictures);
    // By cell, the mean colour of its seen pixels.
    std::map<std::string, std::array<double, 3>> meanColours;
    auto colourOf = [&](const std::string& cell, const Colour& tint) {
        auto known = meanColours.find(cell);
        if (known == meanColours.end()) {
            std::array<double, 3> mean = {0.0, 0.0, 0.0};
            const ImageMapCell* found = nullptr;
            const contenttest::PicturePixels* sheet = nullptr;
            int seen = 0;
            if (pictures.find(cell, found, sheet)) {
                for (int y = found->y1; y < found->y2; ++y) {
                    for (int x = found->x1; x < found->x2; ++x) {
                        const unsigned char* pixel = sheet->at(x, y);
                        if (pixel[3] < 128)
                            continue;
                        for (int c = 0; c < 3; ++c)
                            mean[static_cast<std::size_t>(c)] += pixel[c] / 255.0;
                        ++seen;
                    }
                }
            }
            for (double& channel : mean)
                channel /= std::max(1, seen);
            known = meanColours.emplace(cell, mean).first;
        }
        const std::array<double, 3>& mean = known->second;
        return std::array<double, 3>{mean[0] * tint.r, mean[1] * tint.g, mean[2] * tint.b};
    };
    auto luminanceOf = [](const std::array<double, 3>& colour) {
        return contentgen::luminance(colour[0], colour[1], colour[2]);
    };
    auto sameTint = [](const Colour& a, const Colour& b) {
        return std::fabs(a.r - b.r) <= 1.0 / 255.0 && std::fabs(a.g - b.g) <= 1.0 / 255.0 &&
               std::fabs(a.b - b.b) <= 1.0 / 255.0 && std::fabs(a.a - b.a) <= 1.0 / 255.0;
    };
    int postsRead = 0;
    int brokenPosts = 0;
    for (const SubLevelEntry& entry : listedSubLevels()) {
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        ASSERT_NE(level, nullptr) << entry.name;
        ElementEngine& engine = *level->getElementEngine();
        // The floor's top in a column of the plane: the highest its walls, which reach down to the foot
        // of the level, lie there.
        std::vector<Element*> plane;
        engine.getLayer(level->getCharacterLayer())->collectAll(plane);
        const contenttest::FloorTop floor(contenttest::floorOutlines(plane));
        float water[3];
        waterColourOf(plane, water);
        const double waterLuminance = contentgen::luminance(water[0], water[1], water[2]);
        const double surface = level->getWaterLevel();
        std::set<std::string> postPictures;
        for (int index = 0; index < engine.getLayerCount(); ++index) {
            const Layer& layer = *engine.getLayer(index);
            // Below the surface the water hides the layers it is drawn in front of.
            const bool hiddenUnderWater = !layer.getDrawAbove() && index <= level->getFarBackWaterLayer();
            struct Piece {
                std::string cell;
                Colour tint;
                double width = 0.0;
                int priority = 0;
                contenttest::DrawnPictures::Placed placed;
            };
            std::vector<std::vector<Piece>> stacks;
            std::vector<Piece> drawn;
            std::vector<Element*> elements;
            layer.collectAll(elements);
            for (const Element* element : elements) {
                if (element->getElementType() != Element::kDecoration)
                    continue;
                const auto& decoration = *static_cast<const ElementDecoration*>(element);
                Piece piece{element->getDebugName().substr(std::string("Decoration ").size()),
                            decoration.getColour(),
                            decoration.getWidth(),
                            decoration.getPriority(),
                            {}};
                ASSERT_TRUE(pictures.place(decoration, piece.cell, piece.placed)) << piece.cell;
                drawn.push_back(piece);
                if (std::fabs(decoration.getAngle()) > 30.0 || !posts.isAPost(piece.cell))
                    continue;
                double top = 0.0;
                double bottom = 0.0;
                if (hiddenUnderWater &&
                    (!piece.placed.columnSpan(std::round(piece.placed.middle.x), top, bottom) || top >= surface))
                    continue;
                // The pieces of one post stand on one middle, whatever picture each is drawn from.
                auto stack = std::find_if(stacks.begin(), stacks.end(), [&](const std::vector<Piece>& pieces) {
                    return std::fabs(pieces.front().placed.middle.x - piece.placed.middle.x) <= 1.0;
                });
                if (stack == stacks.end())
                    stacks.push_back({piece});
                else
                    stack->push_back(piece);
            }
            for (const std::vector<Piece>& stack : stacks) {
                ++postsRead;
                const Piece& first = stack.front();
                const double x = std::round(first.placed.middle.x);
                const std::string where = entry.name + " " + layer.getName() + ": the post of " + first.cell +
                                          " at x = " + std::to_string(std::lround(x));
                std::vector<std::string> faults;
                // Each piece's span in the post's column, its tint and whether it lies in the air.
                struct Span {
                    double top;
                    double bottom;
                    const Piece* piece;
                };
                std::vector<Span> spans;
                for (const Piece& piece : stack) {
                    postPictures.insert(contentgen::solidPicture(piece.cell));
                    if (piece.cell != first.cell)
                        faults.push_back("is drawn as " + first.cell + " and as " + piece.cell + ", as two things");
                    double top = 0.0;
                    double bottom = 0.0;
                    if (piece.placed.columnSpan(x, top, bottom))
                        spans.push_back({top, bottom, &piece});
                }
                std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.top < b.top; });
                const double top = spans.empty() ? 0.0 : spans.front().top;
                double bottom = top;
                const Piece* inAir = nullptr;
                const Piece* underWater = nullptr;
                for (const Span& span : spans) {
                    if (span.top > bottom + kLeastGap)
                        faults.push_back("opens between y = " + std::to_string(std::lround(bottom)) + " and " +
                                         std::to_string(std::lround(span.top)));
                    bottom = std::max(bottom, span.bottom);
                    // A piece in the air ends about at the surface, as a player at the surface sees it meet
                    // the water; the pieces under it lie under water.
                    const Piece*& kind = span.bottom <= surface + kWaterline ? inAir : underWater;
                    if (kind && !sameTint(kind->tint, span.piece->tint))
                        faults.push_back("is drawn in more than one tint " +
                                         std::string(&kind == &inAir ? "in the air" : "under water"));
                    if (!kind)
                        kind = span.piece;
                }
                if (!level->isSideScroll()) {
                    faults.push_back("stands in open water, which has no surface nor floor");
                } else {
                    if (top >= surface)
                        faults.push_back("ends in mid-water at y = " + std::to_string(std::lround(top)));
                    const double behind = 1.0 - layer.getParallaxX();
                    const double half = 0.5 * first.width;
                    for (double at = x - half + behind * level->getEdgeLeft();
                         at <= x + half + behind * level->getEdgeRight(); at += 8.0) {
                        double ground = 0.0;
                        if (floor.at(at, ground) && bottom < ground) {
                            faults.push_back("ends in mid-water at y = " + std::to_string(std::lround(bottom)) +
                                             ", over the floor at (" + std::to_string(std::lround(at)) + ", " +
                                             std::to_string(std::lround(ground)) + ")");
                            break;
                        }
                    }
                    // Its head lies behind a deck: pictures drawn after it on its layer show just below its top,
                    // across its middle half.
                    auto covered = [&](double across) {
                        return std::any_of(drawn.begin(), drawn.end(), [&](const Piece& over) {
                            return over.priority > first.priority && over.placed.shows(x + across, top + 2.0);
                        });
                    };
                    const bool underADeck = covered(-0.25 * first.width) && covered(0.0) && covered(0.25 * first.width);
                    if (!underADeck)
                        faults.push_back("ends at y = " + std::to_string(std::lround(top)) + " with no deck over it");
                }
                // Wood in the air, not the colour of the water; under water, behind the creatures, no paler
                // than the water round it, where it reads as a shaft of light.
                if (inAir) {
                    const std::array<double, 3> colour = colourOf(inAir->cell, inAir->tint);
                    if (colour[0] <= colour[2])
                        faults.push_back("is drawn in the air in the water's colour, not in wood's");
                }
                if (underWater && layer.getParallaxX() < 1.0 &&
                    luminanceOf(colourOf(underWater->cell, underWater->tint)) > waterLuminance)
                    faults.push_back("is lighter than the water round it, as a shaft of light");
                brokenPosts += faults.empty() ? 0 : 1;
                for (const std::string& fault : faults)
                    ADD_FAILURE() << where << " " << fault;
            }
        }
        if (postPictures.size() > 1) {
            std::string names;
            for (const std::string& name : postPictures)
                names += " " + name;
            ADD_FAILURE() << entry.name << " shows posts of more than one kind:" << names;
        }
    }
    EXPECT_EQ(brokenPosts, 0);
    // The piers' posts were read.
    EXPECT_GT(postsRead, 10);
}

// Where a pier's pile passes the surface it shows whole, as above it: the water's near face, which the
// game draws over all that lies behind the creatures there, would leave a faint stretch of it between
// its part in the air and its part under water, and it would read as two things. Drawn as the game
// draws a view of the level (the creatures taken out) with the surface in view from two heights of the
// camera, which raise the band of the near face differently: in the middle columns of each pile in view,
// from the top of the view down to the foam line along the water's edge, every pixel shows as much of
// the pile as it does with no water drawn at all, read from drawings with the piles tinted black and
// white (what lies over a pile, its deck, shows alike in both and is left out).
TEST_F(LevelContentTest, EveryPileShowsWholeWhereItPassesTheSurface)
{
    ASSERT_TRUE(m_window.isOpen());
    // The least share of the pile a pixel there shows against the same pixel drawn with no water, and
    // how much of the pile must show there with no water for the pixel to be judged.
    constexpr double kWholeShare = 0.85;
    constexpr double kJudged = 0.25;
    Options* options = Options::getInstance();
    const int savedWidth = options->getViewWidth();
    const int savedHeight = options->getViewHeight();
    const int width = 1366;
    const int height = 768;
    options->setViewWidth(width);
    options->setViewHeight(height);
    for (const auto& entry : ImageMaps::getInstance()->getMaps())
        entry.second->load();
    std::unique_ptr<KGraphic> target(KEngine::createKGraphic());
    ASSERT_TRUE(target && target->makeRenderTarget(width, height, true, true, false));
    contenttest::DrawnPictures pictures;
    PostPictures posts(pictures);
    int pilesRead = 0;
    std::set<std::string> read;
    for (const SubLevelEntry& entry : listedSubLevels()) {
        if (!read.insert(entry.name).second)
            continue;
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        ASSERT_NE(level, nullptr) << entry.name;
        if (!level->isSideScroll())
            continue;
        ElementEngine& engine = *level->getElementEngine();
        // The piles: the pieces of the posts on the layers behind, by layer and middle.
        struct Pile {
            int layer;
            double x;
            double width;
            std::vector<ElementDecoration*> pieces;
        };
        std::vector<Pile> piles;
        for (int index = 0; index < level->getCharacterLayer(); ++index) {
            std::vector<Element*> elements;
            engine.getLayer(index)->collectAll(elements);
            for (Element* element : elements) {
                const std::string cell = element->getDebugName().substr(std::string("Decoration ").size());
                if (element->getElementType() != Element::kDecoration || !posts.isAPost(cell))
                    continue;
                auto* decoration = static_cast<ElementDecoration*>(element);
                auto pile = std::find_if(piles.begin(), piles.end(), [&](const Pile& other) {
                    return other.layer == index && std::fabs(other.x - decoration->getPosition().x) <= 1.0;
                });
                if (pile == piles.end())
                    piles.push_back({index, decoration->getPosition().x, decoration->getWidth(), {decoration}});
                else
                    pile->pieces.push_back(decoration);
            }
        }
        if (piles.empty())
            continue;
        std::vector<std::shared_ptr<ElementEntity>> entities;
        engine.collectEntities(entities);
        for (const std::shared_ptr<ElementEntity>& entity : entities)
            entity->removeQuietly();
        level->refreshSprites();
        WaterAreas* waters = level->getWaterAreas();
        const WaterArea* water = waters ? waters->getArea(0) : nullptr;
        ASSERT_NE(water, nullptr) << entry.name;
        // How much of the piles each pixel shows: the view drawn with them black and with them white.
        auto shown = [&](const Camera& camera) {
            std::vector<uint32_t> drawings[2];
            for (int shade = 0; shade < 2; ++shade) {
                for (const Pile& pile : piles) {
                    for (ElementDecoration* piece : pile.pieces)
                        piece->setColour(static_cast<float>(shade), static_cast<float>(shade),
                                         static_cast<float>(shade), 1.0f);
                }
                target->beginRenderToTarget();
                Shapes::getInstance()->fillRect(nullptr, 0, 0, width, height, 0.0, 0.0, 0.0, 1.0);
                engine.drawLayers(camera, 0, 0, width, height, LayerDrawState());
                target->endRenderToTarget();
                uint32_t* pixels = nullptr;
                target->readPixels(&pixels);
                if (pixels)
                    drawings[shade].assign(pixels, pixels + static_cast<std::size_t>(width) * height);
                delete[] pixels;
            }
            std::vector<double> difference(static_cast<std::size_t>(width) * height, 0.0);
            for (std::size_t i = 0; i < difference.size() && drawings[0].size() == difference.size() &&
                                    drawings[1].size() == difference.size();
                 ++i) {
                auto luminanceOf = [](uint32_t pixel) {
                    return contentgen::luminance((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
                };
                difference[i] = luminanceOf(drawings[1][i]) - luminanceOf(drawings[0][i]);
            }
            return difference;
        };
        // Views at the surface across the level, with the camera over it and under it.
        std::vector<std::unique_ptr<Camera>> cameras;
        for (const double y : {-150.0, 100.0}) {
            for (const double across : {0.25, 0.5, 0.75}) {
                cameras.push_back(std::make_unique<Camera>());
                cameras.back()->setLevel(level.get());
                cameras.back()->setPosition(
                    Vector2(level->getEdgeLeft() + across * (level->getEdgeRight() - level->getEdgeLeft()), y));
            }
        }
        std::vector<std::vector<double>> withWater;
        std::vector<std::vector<int>> foamTops;
        for (const std::unique_ptr<Camera>& each : cameras) {
            const Camera& camera = *each;
            withWater.push_back(shown(camera));
            // The top of the foam line along the water's edge in each column of the screen: four units
            // over the wave there, lowered by the surface's offset.
            LayerView view;
            view.compute(camera, 1.0, 1.0, 0, 0, width, height, false, initDrawRecord());
            const Matrix2x3& transform = view.getTransform();
            bool below = false;
            const double offset = water->computeSurfaceOffset(transform, LayerDrawState(), below);
            std::vector<int> tops;
            for (int column = 0; column < width; ++column) {
                const double x = transform.inverse().transform(Vector2(column + 0.5, 0.0)).x;
                const double along = (x - water->getStripLeftX()) / WaterArea::kSegment;
                const int k = std::clamp(static_cast<int>(std::floor(along)), 0, water->getPointCount() - 2);
                const double t = std::clamp(along - k, 0.0, 1.0);
                const double wave = water->getPoint(k).height * (1.0 - t) + water->getPoint(k + 1).height * t;
                tops.push_back(static_cast<int>(
                    std::floor(transform.transform(Vector2(x, water->getRestSurfaceY() + wave - offset - 4.0)).y)));
            }
            foamTops.push_back(tops);
        }
        waters->clear();
        for (std::size_t i = 0; i < cameras.size(); ++i) {
            const Camera& camera = *cameras[i];
            const std::vector<double> dry = shown(camera);
            for (const Pile& pile : piles) {
                LayerView view;
                view.computeForLayer(camera, *engine.getLayer(pile.layer), 0, 0, width, height, LayerDrawState());
                const int middle = static_cast<int>(std::lround(view.getTransform().transform(Vector2(pile.x, 0.0)).x));
                const int columns = std::max(1, static_cast<int>(0.125 * pile.width / camera.getZoom()));
                if (middle - columns < 0 || middle + columns >= width)
                    continue;
                ++pilesRead;
                int faint = 0;
                int firstFaintRow = -1;
                for (int x = middle - columns; x <= middle + columns; ++x) {
                    double most = 0.0;
                    for (int y = 0; y < height; ++y)
                        most = std::max(most, dry[static_cast<std::size_t>(y) * width + x]);
                    for (int y = 0; y < std::min(height, foamTops[i][static_cast<std::size_t>(x)] - 1); ++y) {
                        const std::size_t at = static_cast<std::size_t>(y) * width + x;
                        if (dry[at] < kJudged * most || withWater[i][at] >= kWholeShare * dry[at])
                            continue;
                        firstFaintRow = faint++ == 0 ? y : firstFaintRow;
                    }
                }
                EXPECT_EQ(faint, 0) << entry.name << ": the pile at x = " << std::lround(pile.x) << " seen from ("
                                    << camera.getPosition().x << ", " << camera.getPosition().y << ") shows faintly in "
                                    << faint << " pixels over the water's edge, the first in row " << firstFaintRow;
            }
        }
    }
    options->setViewWidth(savedWidth);
    options->setViewHeight(savedHeight);
    // The piers of the levels with one were read.
    EXPECT_GT(pilesRead, 10);
}

} // namespace
