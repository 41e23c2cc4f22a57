#include "tests/tools/ContentGame.h"
#include "tools/contentgen/ListedLevels.h"

#include "game/catalogue/ElementEntityDefs.h"
#include "game/controllers/ControllerAttack.h"
#include "game/controllers/EntityController.h"
#include "game/entities/AffectEntity.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
#include "game/entities/SizeConditions.h"
#include "game/world/ElementEngine.h"
#include "game/world/ElementPath.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Path.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include "KInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The first level a player meets, played as the level select starts it. A new player has not yet
// learnt to flee: nothing there may hurt it or go for it, whatever its size and wherever the player
// swims; what stays there only bumps.
namespace {

const int kHarmfulCodes[] = {InteractionRule::kEat, InteractionRule::kDamage, InteractionRule::kDamageAndDie};

bool isHarmful(int code)
{
    for (int harmful : kHarmfulCodes) {
        if (code == harmful)
            return true;
    }
    return false;
}

// What the kind's rules do to a player on contact, at any size: the first harmful rule that can
// reach a player before one that takes every size ends the list; empty when none.
std::string harmfulRuleOn(const InteractionRuleLists* rules)
{
    if (!rules)
        return {};
    const int player = InteractionRule::getPlayerTypeId();
    for (int list = 0; list < InteractionRuleLists::kListCount; ++list) {
        for (const std::unique_ptr<InteractionRule>& rule : rules->getList(list)) {
            if (!rule->any && rule->typeId != player)
                continue;
            if (isHarmful(rule->code))
                return "rule of list " + std::to_string(list) + " with code " + std::to_string(rule->code) + " on " +
                       (rule->any ? "any" : "the player");
            if (rule->sizeCondition == SizeCondition::kAll)
                break;
        }
    }
    return {};
}

// Whether the controller's target filter takes a player of some size.
bool takesAPlayer(const EntityController& controller)
{
    const int player = InteractionRule::getPlayerTypeId();
    for (const std::shared_ptr<AffectEntity>& record : controller.getAffectList()) {
        if (!record->all && record->typeId != player)
            continue;
        if (record->affect)
            return true;
        if (record->sizeCondition == SizeCondition::kAll)
            return false;
    }
    return false;
}

// Every way the creature can hurt or go for a player: its rules, an attack whose target filter
// takes a player, and the rules of the shots it fires.
std::vector<std::string> harmTo(const ElementEntity& creature)
{
    std::vector<std::string> harm;
    const std::string rule = harmfulRuleOn(creature.getInteractionRules());
    if (!rule.empty())
        harm.push_back(rule);
    for (int i = 0; i < creature.getControllerCount(); ++i) {
        const EntityController& controller = *creature.getController(i);
        if (controller.getTypeId() != EntityController::kAttack)
            continue;
        if (takesAPlayer(controller))
            harm.push_back("an attack on the player");
        const auto* attack = dynamic_cast<const ControllerAttack*>(&controller);
        const std::string shot = attack ? attack->getProjectileName() : std::string();
        if (shot.empty())
            continue;
        const ElementEntity* projectile = ElementEntityDefs::getInstance()->getDefinitionPointer(shot);
        if (!projectile)
            harm.push_back("shots of the unknown kind " + shot);
        else if (!harmfulRuleOn(projectile->getInteractionRules()).empty() || !harmTo(*projectile).empty())
            harm.push_back("shots of " + shot + " that hurt the player");
    }
    return harm;
}

class FirstLevelContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_game.isOpen());
        m_name = contentgen::listedLevels().front();
        ASSERT_TRUE(m_game.window().startLevel(m_name, 1, false));
        const MultiLevelDef* multiLevel = m_game.window().getMultiLevel();
        for (int index = 0; index < multiLevel->getSubLevelCount(); ++index)
            m_subLevels.push_back(multiLevel->getSubLevel(index)->getName());
        ASSERT_FALSE(m_subLevels.empty());
    }

    contenttest::ContentGame m_game;
    std::string m_name;
    std::vector<std::string> m_subLevels;
};

TEST_F(FirstLevelContentTest, NothingThereCanHurtOrGoForThePlayerAtAnySize)
{
    for (const std::string& subLevel : m_subLevels) {
        m_game.window().startSubLevel(subLevel);
        const Level* level = m_game.window().getLevel();
        ASSERT_EQ(level->getName(), subLevel);
        std::vector<std::shared_ptr<ElementEntity>> entities;
        level->getElementEngine()->collectEntities(entities);
        int creatures = 0;
        for (const auto& creature : entities) {
            if (creature->isPlayer())
                continue;
            ++creatures;
            for (const std::string& harm : harmTo(*creature))
                ADD_FAILURE() << m_name << " " << subLevel << ": " << creature->getName() << " at ("
                              << creature->getPosition().x << ", " << creature->getPosition().y << ") has " << harm;
        }
        EXPECT_GT(creatures, 20) << subLevel << " is all but empty";
    }
}

// A heading held from the start: keys as a player presses them; the arrow's case takes the keys
// nearest the way the tutorial arrow of the first sub-level points.
struct Heading {
    const char* name;
    int dx;
    int dy;
};

void PrintTo(const Heading& heading, std::ostream* out) { *out << heading.name; }

const Heading kHeadings[] = {{"Arrow", 0, 0}, {"N", 0, -1},  {"NE", 1, -1}, {"E", 1, 0},   {"SE", 1, 1},
                             {"S", 0, 1},     {"SW", -1, 1}, {"W", -1, 0},  {"NW", -1, -1}};

constexpr double kHeldSeconds = 120.0;
constexpr std::uint32_t kSeed = 20260101;

class FirstLevelHeadingTest : public FirstLevelContentTest, public ::testing::WithParamInterface<Heading> {
protected:
    // The keys nearest the way from the first point of the sub-level's arrow path to its last.
    static Heading arrowKeys(const Level& level)
    {
        const std::shared_ptr<ElementPath> guide = findNamedElement(level.getPaths(), "guide");
        if (!guide || !guide->getPath())
            return {"Arrow", 0, 0};
        const Vector2 way = guide->getPath()->getPositionAt(1.0) - guide->getPath()->getPositionAt(0.0);
        const double length = way.length();
        if (length <= 0.0)
            return {"Arrow", 0, 0};
        // Within 22.5 degrees of an axis the other key stays up.
        const double lean = std::sin(M_PI / 8.0);
        auto key = [&](double share) { return share > lean ? 1 : (share < -lean ? -1 : 0); };
        return {"Arrow", key(way.x / length), key(way.y / length)};
    }
};

// Held from the moment each sub-level starts, for two minutes of game time or until the level is
// won; a sub-level won on the way hands the player to the next one, which counts too.
TEST_P(FirstLevelHeadingTest, APlayerHoldingOneHeadingIsNeverHurt)
{
    GameWindow& window = m_game.window();
    Heading heading = GetParam();
    if (heading.dx == 0 && heading.dy == 0) {
        const MultiLevelDef* multiLevel = window.getMultiLevel();
        heading = arrowKeys(*multiLevel->getSubLevel(0));
        ASSERT_TRUE(heading.dx != 0 || heading.dy != 0) << m_subLevels.front() << " has no arrow to follow";
    }
    const int updates = static_cast<int>(kHeldSeconds / Timer::getFrameStep());
    for (const std::string& subLevel : m_subLevels) {
        // From the level's start, not where the run before reached, and with the same draws each time.
        MidLevelProgress::getInstance()->removeEntry(m_name, window.getDifficulty(), 1, false);
        seedRandomDraw(kSeed);
        ASSERT_TRUE(window.startLevel(m_name, 1, false));
        window.startSubLevel(subLevel);
        ASSERT_EQ(window.getLevel()->getName(), subLevel);
        std::vector<std::string> hurts;
        window.resetInjuryFlashes();
        for (int update = 0; update < updates && !window.isVictoryReached(); ++update) {
            if (window.isTipActive())
                window.setTipActive(false);
            KInput::setKeyDown(kKeyRight, heading.dx > 0);
            KInput::setKeyDown(kKeyLeft, heading.dx < 0);
            KInput::setKeyDown(kKeyDown, heading.dy > 0);
            KInput::setKeyDown(kKeyUp, heading.dy < 0);
            window.update();
            if (window.getInjuryFlash(0) > 0.0) {
                char when[64];
                std::snprintf(when, sizeof when, " after %.1f s", (update + 1) * Timer::getFrameStep());
                hurts.push_back(window.getLevel()->getName() + when);
                window.resetInjuryFlashes();
            }
            ASSERT_FALSE(window.isFailureReached())
                << "from " << subLevel << ", lost in " << window.getLevel()->getName();
        }
        contenttest::ContentGame::releaseKeys();
        EXPECT_TRUE(hurts.empty()) << "from the start of " << subLevel << ", hurt " << hurts.size()
                                   << " times: " << ::testing::PrintToString(hurts);
    }
}

INSTANTIATE_TEST_SUITE_P(, FirstLevelHeadingTest, ::testing::ValuesIn(kHeadings),
                         [](const ::testing::TestParamInfo<Heading>& info) { return std::string(info.param.name); });

} // namespace
