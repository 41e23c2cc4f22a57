#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/Options.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/controllers/ContVarMoveDirection.h"
#include "game/controllers/ContVarPathFollow.h"
#include "game/controllers/ContVarRandomArea.h"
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
#include "tests/support/HeadlessWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/tools/DrawnPictures.h"
#include "tests/tools/LargestGrowth.h"
#include "tests/tools/ListedSubLevels.h"
#include "tests/tools/PictureCells.h"
#include "tests/tools/SubLevelFilesTest.h"
#include "tools/contentgen/DistantLook.h"
#include "tools/contentgen/FloorSand.h"
#include "tools/contentgen/LevelLayout.h"
#include "tools/contentgen/ListedLevels.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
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

// Where the game draws the top of the surface's band (its texture, up to the horizon) over the water
// of the area for a player swimming at the surface about x: a 1366 x 768 screen at the start zoom,
// centred on the surface line. The band grows as the view rises out of the water and shrinks as it
// sinks, so this is the most of it a player in the water sees.
double drawnBandTop(const WaterArea& area, double x)
{
    constexpr int kScreenWidth = 1366;
    constexpr int kScreenHeight = 768;
    constexpr double kStartZoom = 0.8;
    // The water finds the middle of the view by the game's view size.
    Options* options = Options::getInstance();
    const int viewWidth = options->getViewWidth();
    const int viewHeight = options->getViewHeight();
    options->setViewWidth(kScreenWidth);
    options->setViewHeight(kScreenHeight);
    Camera camera;
    camera.setPosition(Vector2(x, area.getRestSurfaceY()));
    camera.setZoom(kStartZoom);
    LayerView view;
    view.compute(camera, 1.0, 1.0, 0, 0, kScreenWidth, kScreenHeight, false, initDrawRecord());
    bool below = false;
    const double top = area.offsetToSurfaceY(area.computeSurfaceOffset(view.getTransform(), initDrawRecord(), below));
    options->setViewWidth(viewWidth);
    options->setViewHeight(viewHeight);
    return top;
}

// The water area under x whose surface shows; null for none.
const WaterArea* surfaceAreaUnder(const Level& level, double x)
{
    const WaterAreas& areas = *level.getWaterAreas();
    for (int index = 0; index < areas.getAreaCount(); ++index) {
        const WaterArea* area = areas.getArea(index);
        if (area->hasSurface() && x > area->getTopLeft().x && x < area->getBottomRight().x)
            return area;
    }
    return nullptr;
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
                const WaterArea* water = level->isSideScroll() ? surfaceAreaUnder(*level, at.x) : nullptr;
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
                    const double bandTop = drawnBandTop(*water, at.x);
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
// nearest special left until the goal is met, covers the way within half the gold time; the rest
// of it goes to turns, detours and the creatures in between.
TEST_F(LevelContentTest, EveryCountGoalLaysItsSpecialsOnAWayThatFitsTheGoldTime)
{
    ASSERT_TRUE(m_window.isOpen());
    constexpr double kDecentSpeed = 400.0;
    constexpr double kSwimmingShareOfGold = 0.5;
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

// Scenery never wears the picture of something a player can eat: a player who sees a barnacle on a
// rock swims to it to eat it. What a player can eat in a level is what the mouth of a creature it
// plays there (one player, or either of two) eats at the largest it grows to in some sub-level the
// level plays, by the game's own rules; no decoration of any of those sub-levels is drawn from a
// cell that such a creature is drawn from. The first ten levels of the list are a new player's first
// lessons, one after another: none of their sub-levels wears the picture of what a player eats in
// any of them (the rubber ducks of Rubber Duck Pond are food on every seabed after it).
TEST_F(LevelContentTest, NoSceneryWearsThePictureOfAKindAPlayerCanEatInItsLevel)
{
    ASSERT_TRUE(m_window.isOpen());
    struct Pictures {
        // By cell: the first edible kind drawn from it.
        std::map<std::string, std::string> edible;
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
            const bool edible = std::any_of(players.begin(), players.end(), [&](const auto& player) {
                return InteractionRuleLists::getCode(*player, *entity, 1) == InteractionRule::kEat;
            });
            if (!edible)
                continue;
            for (const std::string& cell : pictureCellsOf(*entity))
                pictures.edible.insert({cell, entity->getName()});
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

    // What a level feeds a player, by cell: the first edible kind drawn from it, and where it is eaten.
    struct Eaten {
        std::string kind;
        std::string level;
    };
    struct LevelPictures {
        std::string name;
        std::vector<std::pair<std::string, const Pictures*>> played;
        std::map<std::string, Eaten> edible;
    };
    std::vector<LevelPictures> levels;
    for (const std::string& name : contentgen::listedLevels()) {
        SCOPED_TRACE(name);
        const std::vector<SubLevelEntry> entries = subLevelsOf(multiLevelPath(name));
        ASSERT_FALSE(entries.empty());
        LevelPictures level{name, {}, {}};
        for (const SubLevelEntry& entry : entries) {
            const Pictures* pictures = picturesOf(entry);
            ASSERT_NE(pictures, nullptr) << entry.name;
            level.played.push_back({entry.name, pictures});
            for (const auto& [cell, kind] : pictures->edible)
                level.edible.insert({cell, {kind, name}});
        }
        levels.push_back(level);
    }
    // A new player's first lessons: what it learns to eat in one of the first levels of the list it
    // takes for food in all of them.
    constexpr std::size_t kFirstLevels = 10;
    std::map<std::string, Eaten> firstLevelsEdible;
    for (std::size_t index = 0; index < std::min(kFirstLevels, levels.size()); ++index)
        firstLevelsEdible.insert(levels[index].edible.begin(), levels[index].edible.end());

    int decoys = 0;
    int decorations = 0;
    std::set<std::string> edibleCells;
    for (std::size_t index = 0; index < levels.size(); ++index) {
        const LevelPictures& level = levels[index];
        const std::map<std::string, Eaten>& edible = index < kFirstLevels ? firstLevelsEdible : level.edible;
        for (const auto& cell : level.edible)
            edibleCells.insert(cell.first);
        for (const auto& [subLevel, pictures] : level.played) {
            for (const auto& [cell, count] : pictures->scenery) {
                decorations += count;
                const auto worn = edible.find(cell);
                if (worn == edible.end())
                    continue;
                decoys += count;
                ADD_FAILURE() << level.name << ": " << count << " decorations of " << subLevel << " are drawn from "
                              << cell << ", the picture of " << worn->second.kind << ", which a player eats in "
                              << worn->second.level;
            }
        }
    }
    EXPECT_EQ(decoys, 0);
    // The pictures of every creature the levels feed a player, skeletons and cells, were read.
    EXPECT_GT(edibleCells.size(), 200u);
    EXPECT_GT(decorations, 10000);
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
// swims, and whatever is drawn like one (the brain corals' domes), is solid where it is drawn, and no
// wall there stands where no stone is drawn, so a player neither stops in open water beside a stone
// nor passes into one. Under a surface the seabed is its own wall, drawn as sand (SeabedSandContentTest
// holds the two together): a stone sunk into it is solid where it is sunk. Each sub-level the levels
// of the list play, each stone and wall read once.
TEST_F(LevelContentTest, EveryStoneOfThePlayPlaneIsSolidWhereItIsDrawnAndOnlyThere)
{
    ASSERT_TRUE(m_window.isOpen());
    // How far a wall and its stone may part, for the pixels they are drawn to and the straight sides
    // of the strips a wall follows its stone with.
    constexpr double kMostApart = 8.0;
    contenttest::DrawnPictures pictures;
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
                if (!contentgen::LevelLayout::drawnLikeStone(cell) ||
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

// Every picture a level draws is drawn whole. What a picture draws past its cell the game cuts off
// straight along the cell's side: a stone shows as a dome standing on a box, a swimmer's hair as
// flat as a lid, and where the cut edge lies over another picture, filtered against the clear space
// round the cell, as a dark seam. So no side of a cell carries seen pixels in a run longer than a point
// or a thin tip touching it, read from the sheets for the stones near and far, every picture the
// levels place as scenery and every picture of every kind of the catalogue.
// The plants stand on their lower edge, where the game holds them as it bends the rest and where they
// go into the ground: that edge of theirs (and of their distant twins) is cut on purpose. The floor's
// sand is made to tile along the floor and into the fill under it, so its sides and foot are cut on
// purpose too; the ridge's pieces of sand blend with their neighbours by fading out at their sides,
// and so keep clear of them.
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
    for (const SubLevelEntry& entry : listedSubLevels()) {
        std::unique_ptr<Level> level = loadSubLevel(entry.name);
        ASSERT_NE(level, nullptr) << entry.name;
        const ElementEngine& engine = *level->getElementEngine();
        for (int index = 0; index < engine.getLayerCount(); ++index) {
            std::vector<Element*> elements;
            engine.getLayer(index)->collectAll(elements);
            for (Element* element : elements) {
                if (element->getElementType() != Element::kDecoration)
                    continue;
                for (const std::string& cell : contenttest::pictureCellsOf(*element))
                    cells.insert(cell);
            }
        }
    }
    contenttest::DrawnPictures pictures;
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

// What a player can swim in front of reads as further back at a glance, and what rests on a stone
// there as far back as the stone. Everything under water behind the plane the creatures swim in (but
// the specks drifting in clouds, too small to show an edge or shading) is drawn from its distant
// picture, which has no ink edge, at most half the contrast of the solid one, and about the brightness
// that a tint brings to the water's colour; it is tinted toward the colour of the water round it, the
// more the further back its layer lies (each channel of the tint within `1 - haze` of the water's, for
// the share of the water's colour that layer takes on), and drawn as opaque as the stones there, so
// that nothing shows further back or nearer than the stone it lies on. The horizon's silhouettes and a
// pier's posts above the surface stand in the air.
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
        float water[3] = {1.0f, 1.0f, 1.0f};
        for (const Element* element : characters) {
            if (element->getElementType() == Element::kWater)
                WaterArea::middleColour(static_cast<const ElementWater*>(element)->getClimate(), water);
        }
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
    EXPECT_GT(checkedPictures.size() - stonesChecked, 20u);
}

} // namespace
