#include "tests/tools/ContentGame.h"
#include "tests/tools/TitleNamesakes.h"
#include "tools/contentgen/ListedLevels.h"

#include "game/controllers/EntityController.h"
#include "game/entities/ElementEntity.h"
#include "game/world/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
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
