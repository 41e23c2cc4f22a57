#include "tests/tools/ContentGame.h"
#include "tests/tools/DrawnPictures.h"
#include "tests/tools/PictureCells.h"
#include "tests/tools/ShownNames.h"
#include "tests/tools/TitleNamesakes.h"
#include "tools/contentgen/DistantLook.h"
#include "tools/contentgen/ListedLevels.h"

#include "game/controllers/EntityController.h"
#include "game/entities/ElementEntity.h"
#include "game/world/Camera.h"
#include "game/world/ElementDecoration.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementWall.h"
#include "game/world/Layer.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "game/world/ShapeDefConPoly.h"
#include "game/world/ShapeDefs.h"
#include "pzui/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A level whose title names a creature places it in the view of the start, at a size the title says.
// The titles are matched word by word, a plural included.
namespace {

using contenttest::isOneOf;
using contenttest::Namesake;
using contenttest::namesakesOf;

TEST(LevelTitleContentTest, EveryLevelPlacesTheCreaturesItsTitleNamesAtTheSizeItGivesThem)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    int named = 0;
    for (const std::string& name : contentgen::listedLevels()) {
        const std::string title = LevelDefinitions::getInstance()->getDisplayName(name, false, false, false, 1);
        const std::vector<const Namesake*> namesakes = namesakesOf(title);
        if (namesakes.empty())
            continue;
        ASSERT_TRUE(game.window().startLevel(name, 1, false)) << name;
        const double playerArea = game.window().getPlayer(0)->getArea();
        const MultiLevelDef* multiLevel = game.window().getMultiLevel();
        for (const Namesake* namesake : namesakes) {
            ++named;
            if (namesake->kinds.empty()) {
                ADD_FAILURE() << name << " \"" << title << "\" names " << namesake->words << ", which no kind is";
                continue;
            }
            bool placed = false;
            for (int index = 0; index < multiLevel->getSubLevelCount(); ++index) {
                std::vector<std::shared_ptr<ElementEntity>> entities;
                multiLevel->getSubLevel(index)->getElementEngine()->collectEntities(entities);
                for (const auto& entity : entities) {
                    if (entity->isPlayer() || !isOneOf(*namesake, *entity))
                        continue;
                    placed = true;
                    if (namesake->giants && index == 0) {
                        EXPECT_GT(entity->getArea(), playerArea) << name << " \"" << title << "\" names "
                                                                 << namesake->words << " but places "
                                                                 << entity->getName() << " no larger than the player";
                    }
                }
            }
            EXPECT_TRUE(placed) << name << " \"" << title << "\" names " << namesake->words << " but places none";
        }
    }
    EXPECT_GT(named, 20) << "the titles name hardly a creature: are they read?";
}

// The names a title may name a kind by: the name the game shows for it, and the last word of a name
// of several words, which names any kind whose name ends in it ("Submarine" for a mini submarine).
std::vector<contenttest::ShownName> titleNames()
{
    std::vector<contenttest::ShownName> names = contenttest::shownNames();
    std::set<std::string> taken;
    for (const contenttest::ShownName& name : names)
        taken.insert(name.name);
    const std::size_t shown = names.size();
    for (std::size_t index = 0; index < shown; ++index) {
        const std::string name = names[index].name;
        const std::size_t space = name.rfind(' ');
        if (space == std::string::npos || !taken.insert(name.substr(space + 1)).second)
            continue;
        const std::vector<std::string> one = {names[index].one.back()};
        names.push_back({name.substr(space + 1), one, {names[index].many.back()}});
    }
    return names;
}

// Whether a kind shown by that name is one the title's name names: the same, or the same last word.
bool isNamedBy(const std::string& shown, const std::string& named)
{
    return shown == named || (shown.size() > named.size() && shown[shown.size() - named.size() - 1] == ' ' &&
                              shown.compare(shown.size() - named.size(), named.size(), named) == 0);
}

// By picture cell: the names the game shows for the kinds drawn from it.
std::map<std::string, std::set<std::string>> shownNamesByCell()
{
    std::map<std::string, std::set<std::string>> byCell;
    for (const auto& entry : ElementEntityDefs::getInstance()->getDefinitions()) {
        const std::string shown = entry.second->getDisplayName();
        if (shown.empty())
            continue;
        for (const std::string& cell : contenttest::pictureCellsOf(*entry.second))
            byCell[cell].insert(shown);
    }
    return byCell;
}

// The names of what a level shows in any of its sub-levels: its creatures and things (the player's
// own creature among them), and the kinds whose pictures its scenery wears (a pier's posts, the
// barrels and crates on the floor).
std::set<std::string> shownIn(const MultiLevelDef& multiLevel,
                              const std::map<std::string, std::set<std::string>>& namesByCell)
{
    std::set<std::string> shown;
    for (int index = 0; index < multiLevel.getSubLevelCount(); ++index) {
        ElementEngine& engine = *multiLevel.getSubLevel(index)->getElementEngine();
        std::vector<std::shared_ptr<ElementEntity>> entities;
        engine.collectEntities(entities);
        for (const auto& entity : entities)
            shown.insert(entity->getDisplayName());
        std::vector<Element*> elements;
        for (int layer = 0; layer < engine.getLayerCount(); ++layer)
            engine.getLayer(layer)->collectAll(elements);
        for (Element* element : elements) {
            if (element->getElementType() != Element::kDecoration)
                continue;
            // A thing further back wears the picture its distant one is made from.
            for (const std::string& cell : contenttest::pictureCellsOf(*element)) {
                const auto names = namesByCell.find(contentgen::solidPicture(cell));
                if (names != namesByCell.end())
                    shown.insert(names->second.begin(), names->second.end());
            }
        }
    }
    return shown;
}

// Every kind a level's title names, by the name the game shows for it (one or more than one, the
// longest where names overlap), is one the level shows: whatever its words, a title names no
// creature the level lacks. It may name the player's own creature.
TEST(LevelTitleContentTest, EveryKindATitleNamesByItsShownNameIsInTheLevel)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    const std::vector<contenttest::ShownName> names = titleNames();
    ASSERT_GT(names.size(), 100u);
    const std::map<std::string, std::set<std::string>> namesByCell = shownNamesByCell();
    int named = 0;
    for (const std::string& name : contentgen::listedLevels()) {
        const std::string title = LevelDefinitions::getInstance()->getDisplayName(name, false, false, false, 1);
        const std::vector<contenttest::Mention> mentions = contenttest::mentionsIn(title, names);
        if (mentions.empty())
            continue;
        ASSERT_TRUE(game.window().startLevel(name, 1, false)) << name;
        const std::set<std::string> shown = shownIn(*game.window().getMultiLevel(), namesByCell);
        for (const contenttest::Mention& mention : mentions) {
            ++named;
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                    [&](const std::string& kind) { return isNamedBy(kind, mention.name); }))
                << name << " \"" << title << "\" names " << mention.name << " but shows none";
        }
    }
    EXPECT_GT(named, 30) << "the titles name hardly a kind: are they read?";
}

// What a title names is drawn as itself: no picture it is drawn from is one the game also shows
// under another name, or a player sees that other kind where the title promised its own.
TEST(LevelTitleContentTest, WhatATitleNamesIsDrawnFromPicturesOfItsOwn)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    const std::map<std::string, std::set<std::string>> namesByCell = shownNamesByCell();
    int drawn = 0;
    for (const std::string& name : contentgen::listedLevels()) {
        const std::string title = LevelDefinitions::getInstance()->getDisplayName(name, false, false, false, 1);
        const std::vector<const Namesake*> namesakes = namesakesOf(title);
        if (namesakes.empty())
            continue;
        ASSERT_TRUE(game.window().startLevel(name, 1, false)) << name;
        const MultiLevelDef* multiLevel = game.window().getMultiLevel();
        // Each kind and each other name it is drawn as, once.
        std::set<std::pair<std::string, std::string>> shownAsAnother;
        for (int index = 0; index < multiLevel->getSubLevelCount(); ++index) {
            std::vector<std::shared_ptr<ElementEntity>> entities;
            multiLevel->getSubLevel(index)->getElementEngine()->collectEntities(entities);
            for (const auto& entity : entities) {
                const bool named = std::any_of(namesakes.begin(), namesakes.end(),
                                               [&](const Namesake* namesake) { return isOneOf(*namesake, *entity); });
                if (entity->isPlayer() || !named)
                    continue;
                ++drawn;
                for (const std::string& cell : contenttest::pictureCellsOf(*entity)) {
                    const auto names = namesByCell.find(cell);
                    if (names == namesByCell.end())
                        continue;
                    for (const std::string& other : names->second) {
                        if (other != entity->getDisplayName() &&
                            shownAsAnother.insert({entity->getName(), other}).second)
                            ADD_FAILURE() << name << " \"" << title << "\": " << entity->getName() << ", shown as "
                                          << entity->getDisplayName() << ", is drawn from " << cell
                                          << ", which the game shows as " << other << " too";
                    }
                }
            }
        }
    }
    EXPECT_GT(drawn, 60) << "hardly anything the titles name is placed: are they read?";
}

// Whether a wall of the level crosses the column at x anywhere from `from` down to `to`.
bool wallCrosses(const Level& level, double x, double from, double to)
{
    std::vector<Element*> elements;
    level.getElementEngine()->getLayer(level.getCharacterLayer())->collectAll(elements);
    for (const Element* element : elements) {
        if (element->getElementType() != Element::kWall)
            continue;
        const auto* wall = static_cast<const ElementWall*>(element);
        for (const auto& shape : wall->getShapes()->getShapes()) {
            if (shape->getShapeKind() != ShapeDef::kPolygon)
                continue;
            const std::vector<Vector2>& points = static_cast<const ShapeDefConPoly&>(*shape).getPoints();
            double high = 1e18;
            double low = -1e18;
            for (std::size_t i = 0; i < points.size(); ++i) {
                const Vector2 a = wall->getPosition() + points[i] * wall->getWidth();
                const Vector2 b = wall->getPosition() + points[(i + 1) % points.size()] * wall->getWidth();
                if ((a.x < x) == (b.x < x))
                    continue;
                const double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
                high = std::min(high, y);
                low = std::max(low, y);
            }
            if (high <= to && low >= from)
                return true;
        }
    }
    return false;
}

// What the title names that sits on the floor sits, in open water, on the top of a rock: its foot
// (the lowest point of its picture) on the stone a player sees there, neither in the open water over
// it nor sunk into it, and no wall of the rock stands over that stone where it sits, to keep a
// player's mouth off it. The stone under it is the one drawn highest in its column of those that
// reach below its foot.
TEST(LevelTitleContentTest, WhatTheTitleNamesOnTheRocksSitsOnTheStoneDrawnThere)
{
    // How far a foot may stand off the stone, for the pixels the two are drawn to; and how far into
    // it, as what sits there settles a little, in its own heights.
    constexpr double kMostAfloat = 3.0;
    constexpr double kMostSunkInHeights = 0.15;
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    contenttest::DrawnPictures stones;
    int seated = 0;
    for (const std::string& name : contentgen::listedLevels()) {
        const std::string title = LevelDefinitions::getInstance()->getDisplayName(name, false, false, false, 1);
        std::vector<const Namesake*> namesakes = namesakesOf(title);
        namesakes.erase(std::remove_if(namesakes.begin(), namesakes.end(),
                                       [](const Namesake* namesake) { return !namesake->sits; }),
                        namesakes.end());
        if (namesakes.empty())
            continue;
        ASSERT_TRUE(game.window().startLevel(name, 1, false)) << name;
        const MultiLevelDef* multiLevel = game.window().getMultiLevel();
        for (int index = 0; index < multiLevel->getSubLevelCount(); ++index) {
            const Level& level = *multiLevel->getSubLevel(index);
            if (level.isSideScroll())
                continue;
            std::vector<Element*> elements;
            level.getElementEngine()->getLayer(level.getCharacterLayer())->collectAll(elements);
            std::vector<std::pair<const ElementDecoration*, std::string>> drawn;
            for (const Element* element : elements) {
                if (element->getElementType() != Element::kDecoration)
                    continue;
                const std::string cell = element->getDebugName().substr(std::string("Decoration ").size());
                if (cell.compare(0, 5, "rock_") == 0)
                    drawn.push_back({static_cast<const ElementDecoration*>(element), cell});
            }
            std::vector<std::shared_ptr<ElementEntity>> entities;
            level.getElementEngine()->collectEntities(entities);
            for (const auto& entity : entities) {
                const bool named = std::any_of(namesakes.begin(), namesakes.end(),
                                               [&](const Namesake* namesake) { return isOneOf(*namesake, *entity); });
                if (!named)
                    continue;
                ++seated;
                double left = 0.0;
                double head = 0.0;
                double right = 0.0;
                double foot = 0.0;
                entity->getImageRect(left, head, right, foot);
                const Vector2 at = entity->getPosition();
                const double height = foot - head;
                foot += at.y;
                double stoneTop = 1e18;
                std::string stone;
                for (const auto& [decoration, cell] : drawn) {
                    double top = 0.0;
                    double bottom = 0.0;
                    if (stones.span(*decoration, cell, at.x, top, bottom) && bottom > foot && top < stoneTop) {
                        stoneTop = top;
                        stone = cell;
                    }
                }
                const std::string where = name + " " + level.getName() + ": " + entity->getName() + " at (" +
                                          std::to_string(std::lround(at.x)) + ", " + std::to_string(std::lround(at.y)) +
                                          ")";
                if (stone.empty()) {
                    ADD_FAILURE() << where << " sits over no stone";
                    continue;
                }
                EXPECT_LE(stoneTop - foot, kMostAfloat)
                    << where << " floats " << stoneTop - foot << " over the " << stone;
                EXPECT_LE(foot - stoneTop, kMostSunkInHeights * height)
                    << where << " is sunk " << foot - stoneTop << " into the " << stone << ", of its height " << height;
                EXPECT_FALSE(wallCrosses(level, at.x, at.y + head, stoneTop - kMostAfloat))
                    << where << " sits where a wall stands over the " << stone;
            }
        }
    }
    EXPECT_GT(seated, 60) << "hardly anything the titles name sits on a rock: are they read?";
}

// The moments of a start at which a player who holds still looks round for what the title names.
const double kLookSeconds[] = {1.0, 5.0, 7.0};

// Whether the creature flees the player as the two are now.
bool isShyOf(const ElementEntity& creature, const ElementEntity& player)
{
    for (int i = 0; i < creature.getControllerCount(); ++i) {
        const EntityController& controller = *creature.getController(i);
        if (controller.getTypeId() == EntityController::kEvade && controller.affects(player))
            return true;
    }
    return false;
}

class LevelTitleViewContentTest : public ::testing::TestWithParam<std::string> {
protected:
    contenttest::ContentGame m_game;
};

// What the title names is on the screen as the level starts: a 1366 x 768 window, the camera as the
// game moves it, the player holding still; a giant, or what the title makes large, larger than the
// player. What does not flee a player stays in view while the player waits; a shy creature may swim
// off. Each level a case.
TEST_P(LevelTitleViewContentTest, WhatTheTitleNamesIsInTheViewOfAPlayerHoldingStillAtTheStart)
{
    ASSERT_TRUE(m_game.isOpen());
    GameWindow& window = m_game.window();
    const std::string name = GetParam();
    const std::string title = LevelDefinitions::getInstance()->getDisplayName(name, false, false, false, 1);
    std::vector<const Namesake*> namesakes = namesakesOf(title);
    namesakes.erase(std::remove_if(namesakes.begin(), namesakes.end(),
                                   [](const Namesake* namesake) { return namesake->kinds.empty(); }),
                    namesakes.end());
    if (namesakes.empty())
        return;
    Options::getInstance()->setViewWidth(1366);
    Options::getInstance()->setViewHeight(768);
    MidLevelProgress::getInstance()->removeEntry(name, window.getDifficulty(), 1, false);
    ASSERT_TRUE(window.startLevel(name, 1, false)) << name;
    double played = 0.0;
    std::vector<bool> boldSeen(namesakes.size(), false);
    for (const double moment : kLookSeconds) {
        const bool first = moment == kLookSeconds[0];
        while (played + 0.5 * Timer::getFrameStep() < moment && !window.isVictoryReached() &&
               !window.isFailureReached()) {
            if (window.isTipActive())
                window.setTipActive(false);
            window.update();
            played += Timer::getFrameStep();
        }
        const std::shared_ptr<ElementEntity> player = window.getPlayer(0);
        ASSERT_NE(player, nullptr);
        LayerView view;
        view.compute(*window.getCamera(0), 1.0, 1.0, 0, 0, 1366, 768, false, initDrawRecord());
        std::vector<std::shared_ptr<ElementEntity>> entities;
        window.getLevel()->getElementEngine()->collectEntities(entities);
        for (std::size_t index = 0; index < namesakes.size(); ++index) {
            const Namesake& namesake = *namesakes[index];
            int seen = 0;
            int boldOnes = 0;
            int giantsSeen = 0;
            for (const auto& entity : entities) {
                const Vector2 at = entity->getPosition();
                if (entity->isPlayer() || entity->isRemoved() || !isOneOf(namesake, *entity) ||
                    at.x < view.getWorldLeft() || at.x > view.getWorldRight() || at.y < view.getWorldTop() ||
                    at.y > view.getWorldBottom())
                    continue;
                ++seen;
                boldOnes += isShyOf(*entity, *player) ? 0 : 1;
                giantsSeen += entity->getArea() > player->getArea() ? 1 : 0;
            }
            if (first) {
                boldSeen[index] = boldOnes > 0;
                EXPECT_GT(seen, 0) << name << " \"" << title << "\" names " << namesake.words << " but at " << moment
                                   << " s none is in the view (" << view.getWorldLeft() << ", " << view.getWorldTop()
                                   << ") to (" << view.getWorldRight() << ", " << view.getWorldBottom() << ")";
            } else if (boldSeen[index]) {
                EXPECT_GT(boldOnes, 0) << name << " \"" << title << "\" names " << namesake.words << " but at "
                                       << moment << " s none is in the view any longer";
            }
            if ((namesake.giants || namesake.large) && (first || boldSeen[index])) {
                EXPECT_GT(giantsSeen, 0) << name << " \"" << title << "\" names " << namesake.words << " but at "
                                         << moment << " s none in view is larger than the player";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, LevelTitleViewContentTest, ::testing::ValuesIn(contenttest::levelCases()),
                         contenttest::levelCaseName);

} // namespace
