#include "tests/tools/ContentGame.h"
#include "tests/tools/SubLevelArrival.h"
#include "tools/contentgen/ListedLevels.h"

#include "game/catalogue/ElementEntityDefs.h"
#include "game/controllers/ControllerAttack.h"
#include "game/controllers/ControllerGreyGoo.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
#include "game/world/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include "KInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Every sub-level of the list as a level that plays it brings a player into it: from the level's
// start, with no progress saved, straight on through the sub-levels before it. A threat is seen
// before it strikes: nothing that can hurt the player lies within a view of where it comes in, and
// a player who holds still is not hurt in the first seconds; in the first levels of the list, nor
// is one who holds any of the eight headings. Further in, every level after the first gives a player
// something to flee that it can escape.
namespace {

constexpr double kFirstSeconds = 10.0;

using contenttest::comeInto;
using contenttest::kFirstLevels;
using contenttest::harmTo;
using contenttest::isInView;
using contenttest::screenOf;
using contenttest::subLevelNamesOf;

// The arrow keys of one of the eight headings held down, or none for (0, 0).
void holdHeading(int dx, int dy)
{
    KInput::setKeyDown(kKeyRight, dx > 0);
    KInput::setKeyDown(kKeyLeft, dx < 0);
    KInput::setKeyDown(kKeyDown, dy > 0);
    KInput::setKeyDown(kKeyUp, dy < 0);
}

// When a player holding the keys through the first seconds is hurt; a sub-level won on the way
// hands it to the next one, which counts too.
std::vector<std::string> hurtsHolding(GameWindow& window, int dx, int dy)
{
    std::vector<std::string> hurts;
    const int updates = static_cast<int>(kFirstSeconds / Timer::getFrameStep() + 0.5);
    window.resetInjuryFlashes();
    for (int update = 0; update < updates && !window.isVictoryReached(); ++update) {
        if (window.isTipActive())
            window.setTipActive(false);
        holdHeading(dx, dy);
        window.update();
        if (window.getInjuryFlash(0) > 0.0 || window.isFailureReached()) {
            char when[64];
            std::snprintf(when, sizeof when, "after %.1f s", (update + 1) * Timer::getFrameStep());
            hurts.push_back(when);
            window.resetInjuryFlashes();
            if (window.isFailureReached())
                break;
        }
    }
    contenttest::ContentGame::releaseKeys();
    return hurts;
}

class LevelArrivalContentTest : public ::testing::TestWithParam<std::string> {
protected:
    contenttest::ContentGame m_game;
};

TEST_P(LevelArrivalContentTest, NothingThatCanHurtAPlayerLiesInViewWhereItComesInNorHurtsOneHoldingStill)
{
    ASSERT_TRUE(m_game.isOpen());
    GameWindow& window = m_game.window();
    const std::string level = GetParam();
    const std::vector<std::string> subLevels = subLevelNamesOf(level);
    ASSERT_FALSE(subLevels.empty()) << level;
    for (const std::string& subLevel : subLevels) {
        SCOPED_TRACE(level + " " + subLevel);
        ASSERT_NO_FATAL_FAILURE(comeInto(window, level, subLevel));
        const std::shared_ptr<ElementEntity> player = window.getPlayer(0);
        ASSERT_NE(player, nullptr);
        // A 1366 x 768 view at the zoom the sub-level starts with, either way across and up or down.
        const double zoom = window.getCamera(0)->getZoom();
        const Vector2 view(1366.0 * zoom, 768.0 * zoom);
        std::vector<std::shared_ptr<ElementEntity>> entities;
        window.getLevel()->getElementEngine()->collectEntities(entities);
        for (const auto& creature : entities) {
            if (creature->isPlayer())
                continue;
            const std::string harm = harmTo(*creature, *player);
            const Vector2 apart = creature->getPosition() - player->getPosition();
            const double reach = creature->getRadius();
            if (!harm.empty() && std::fabs(apart.x) < view.x + reach && std::fabs(apart.y) < view.y + reach)
                ADD_FAILURE() << creature->getName() << " " << harm << ", " << apart.x << " across and " << apart.y
                              << " down from where the player comes in at (" << player->getPosition().x << ", "
                              << player->getPosition().y << ")";
        }
        const std::vector<std::string> hurts = hurtsHolding(window, 0, 0);
        EXPECT_TRUE(hurts.empty()) << "a player holding still is hurt " << ::testing::PrintToString(hurts);
    }
}

// How fast the creature chases the player, in level units a second; 0 when it goes for no player.
double chaseSpeedTo(const ElementEntity& creature, const ElementEntity& player)
{
    double speed = 0.0;
    for (int i = 0; i < creature.getControllerCount(); ++i) {
        const auto* attack = dynamic_cast<const ControllerAttack*>(creature.getController(i).get());
        if (attack && attack->affects(player))
            speed = std::max(speed, attack->getMaxSpeed() * creature.getWidth());
    }
    return speed;
}

// How fast the player swims as it comes in: without a boost, and with one.
void speedsOf(const ElementEntity& player, double& cruise, double& boosted)
{
    const auto* steering =
        player.getControllerCount() > 0 ? dynamic_cast<const ControllerGreyGoo*>(player.getController(0).get()) : nullptr;
    double accel = 0.0;
    cruise = 0.0;
    boosted = 0.0;
    if (!steering)
        return;
    steering->getSteeringLimits(accel, cruise);
    boosted = cruise * steering->getBoostFactor();
}

// Every level after the first gives a player something to flee: a creature that can hurt the player
// as it comes in, by its kind's rules at the size it is placed or by its shots. Whatever can hurt it
// there can be escaped: the player outgrows it before it moves on, or it chases slower than the
// player swims, in the first levels without the boost that the second one teaches. The first level
// holds nothing of the kind.
TEST_P(LevelArrivalContentTest, EveryLevelAfterTheFirstHoldsSomethingToFleeThatAPlayerCanEscape)
{
    ASSERT_TRUE(m_game.isOpen());
    GameWindow& window = m_game.window();
    const std::string level = GetParam();
    const std::vector<std::string> levels = contentgen::listedLevels();
    const auto place = std::find(levels.begin(), levels.end(), level);
    ASSERT_NE(place, levels.end());
    const bool first = place == levels.begin();
    const bool early = place - levels.begin() < static_cast<std::ptrdiff_t>(kFirstLevels);
    int toFlee = 0;
    for (const std::string& subLevel : subLevelNamesOf(level)) {
        SCOPED_TRACE(level + " " + subLevel);
        ASSERT_NO_FATAL_FAILURE(comeInto(window, level, subLevel));
        const std::shared_ptr<ElementEntity> player = window.getPlayer(0);
        ASSERT_NE(player, nullptr);
        double cruise = 0.0;
        double boosted = 0.0;
        speedsOf(*player, cruise, boosted);
        ASSERT_GT(cruise, 0.0);
        const double escape = early ? cruise : boosted;
        // A count goal asks for no growth.
        const bool growthGoal = window.getMultiLevel()->getVictoryType() != 1;
        const double goal = window.getLevel()->getTriggerArea();
        std::vector<std::shared_ptr<ElementEntity>> entities;
        window.getLevel()->getElementEngine()->collectEntities(entities);
        for (const auto& creature : entities) {
            if (creature->isPlayer() || harmTo(*creature, *player).empty())
                continue;
            ++toFlee;
            const double chase = chaseSpeedTo(*creature, *player);
            EXPECT_TRUE(chase < escape || (growthGoal && creature->getArea() < goal))
                << creature->getName() << " of " << creature->getArea() / player->getArea()
                << " times the player's area chases it at " << chase << " units a second, the player swims " << escape
                << (growthGoal ? " and grows to " + std::to_string(goal / player->getArea()) + " times its area here"
                               : std::string(" and needs not grow"));
        }
    }
    if (first)
        EXPECT_EQ(toFlee, 0) << "the first level holds something that can hurt a player";
    else
        EXPECT_GT(toFlee, 0) << "nothing there can hurt a player as it comes in";
}

INSTANTIATE_TEST_SUITE_P(, LevelArrivalContentTest, ::testing::ValuesIn(contenttest::levelCases()),
                         contenttest::levelCaseName);

class FirstLevelsArrivalContentTest : public ::testing::TestWithParam<std::string> {
protected:
    contenttest::ContentGame m_game;
};

// A new player learns to eat before it learns to flee: wherever the first levels bring it in, the
// start of every stretch shows it something to eat on a 1366 x 768 screen. Each level a case.
TEST_P(FirstLevelsArrivalContentTest, EveryStartShowsAPlayerSomethingToEat)
{
    ASSERT_TRUE(m_game.isOpen());
    GameWindow& window = m_game.window();
    Options::getInstance()->setViewWidth(1366);
    Options::getInstance()->setViewHeight(768);
    const std::string level = GetParam();
    for (const std::string& subLevel : subLevelNamesOf(level)) {
        ASSERT_NO_FATAL_FAILURE(comeInto(window, level, subLevel));
        const std::shared_ptr<ElementEntity> player = window.getPlayer(0);
        ASSERT_NE(player, nullptr);
        const LayerView view = screenOf(window);
        std::vector<std::shared_ptr<ElementEntity>> entities;
        window.getLevel()->getElementEngine()->collectEntities(entities);
        const auto meals = std::count_if(entities.begin(), entities.end(), [&](const auto& creature) {
            return !creature->isPlayer() && !creature->isRemoved() && isInView(view, creature->getPosition()) &&
                   InteractionRuleLists::getCode(*player, *creature, 1) == InteractionRule::kEat;
        });
        EXPECT_GT(meals, 0) << subLevel << " starts with nothing to eat in the view (" << view.getWorldLeft() << ", "
                            << view.getWorldTop() << ") to (" << view.getWorldRight() << ", " << view.getWorldBottom()
                            << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(, FirstLevelsArrivalContentTest, ::testing::ValuesIn(contenttest::firstLevelCases()),
                         contenttest::levelCaseName);

struct Heading {
    const char* name;
    int dx;
    int dy;
};

void PrintTo(const Heading& heading, std::ostream* out) { *out << heading.name; }

const Heading kHeadings[] = {{"N", 0, -1}, {"NE", 1, -1}, {"E", 1, 0},  {"SE", 1, 1},
                             {"S", 0, 1},  {"SW", -1, 1}, {"W", -1, 0}, {"NW", -1, -1}};

// A player holding a heading is not hurt this soon, and whatever hurts it later was on its screen
// this long before: about what a creature standing at the edge of the screen takes to reach one
// swimming at it on a diagonal, and time enough to turn away.
constexpr double kUnhurtSeconds = 2.5;
constexpr double kWarningSeconds = 0.5;

// When a player holding the keys through the first seconds is hurt without warning: within the
// first seconds, or by nothing that can hurt it that it has seen on a 1366 x 768 screen for a
// moment before (what is beside it then, or for a shot what is in view).
std::vector<std::string> unwarnedHurtsHolding(GameWindow& window, int dx, int dy)
{
    std::vector<std::string> hurts;
    std::map<const ElementEntity*, double> firstSeen;
    const int updates = static_cast<int>(kFirstSeconds / Timer::getFrameStep() + 0.5);
    window.resetInjuryFlashes();
    for (int update = 0; update < updates && !window.isVictoryReached(); ++update) {
        if (window.isTipActive())
            window.setTipActive(false);
        holdHeading(dx, dy);
        window.update();
        const double now = (update + 1) * Timer::getFrameStep();
        const std::shared_ptr<ElementEntity> player = window.getPlayer(0);
        if (!player)
            break;
        const LayerView view = screenOf(window);
        std::vector<std::shared_ptr<ElementEntity>> entities;
        window.getLevel()->getElementEngine()->collectEntities(entities);
        std::vector<const ElementEntity*> beside;
        std::vector<const ElementEntity*> seen;
        for (const auto& creature : entities) {
            if (creature->isPlayer() || creature->isRemoved() || harmTo(*creature, *player).empty())
                continue;
            if (isInView(view, creature->getPosition())) {
                firstSeen.emplace(creature.get(), now);
                seen.push_back(creature.get());
            }
            if ((creature->getPosition() - player->getPosition()).length() <
                player->getRadius() + creature->getRadius() + 100.0)
                beside.push_back(creature.get());
        }
        if (window.getInjuryFlash(0) <= 0.0 && !window.isFailureReached())
            continue;
        const std::vector<const ElementEntity*>& suspects = beside.empty() ? seen : beside;
        const bool warned = std::any_of(suspects.begin(), suspects.end(), [&](const ElementEntity* creature) {
            const auto found = firstSeen.find(creature);
            return found != firstSeen.end() && found->second <= now - kWarningSeconds;
        });
        if (now <= kUnhurtSeconds || !warned) {
            char when[96];
            std::snprintf(when, sizeof when, "after %.1f s%s", now, warned ? "" : ", by nothing seen a moment before");
            hurts.push_back(when);
        }
        window.resetInjuryFlashes();
        if (window.isFailureReached())
            break;
    }
    contenttest::ContentGame::releaseKeys();
    return hurts;
}

// A new player tries every way out. The first levels give it things to flee, but each is seen before
// it strikes: none reaches a player who holds one heading through the first seconds, and one met
// later has been on the screen a moment first. Each heading a case of its own, over every sub-level
// of the first levels.
class FirstLevelsHeadingContentTest : public ::testing::TestWithParam<Heading> {
protected:
    contenttest::ContentGame m_game;
};

TEST_P(FirstLevelsHeadingContentTest, APlayerHoldingOneHeadingIsNotHurtInTheFirstSecondsNorUnwarned)
{
    ASSERT_TRUE(m_game.isOpen());
    GameWindow& window = m_game.window();
    Options::getInstance()->setViewWidth(1366);
    Options::getInstance()->setViewHeight(768);
    const Heading heading = GetParam();
    const std::vector<std::string> levels = contentgen::listedLevels();
    ASSERT_GE(levels.size(), kFirstLevels);
    for (std::size_t index = 0; index < kFirstLevels; ++index) {
        const std::string& level = levels[index];
        for (const std::string& subLevel : subLevelNamesOf(level)) {
            SCOPED_TRACE(level + " " + subLevel);
            ASSERT_NO_FATAL_FAILURE(comeInto(window, level, subLevel));
            const std::vector<std::string> hurts = unwarnedHurtsHolding(window, heading.dx, heading.dy);
            EXPECT_TRUE(hurts.empty()) << "a player holding " << heading.name << " is hurt "
                                       << ::testing::PrintToString(hurts);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, FirstLevelsHeadingContentTest, ::testing::ValuesIn(kHeadings),
                         [](const ::testing::TestParamInfo<Heading>& info) { return std::string(info.param.name); });

} // namespace
