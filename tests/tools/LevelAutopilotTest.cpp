#include "tools/contentgen/Autopilot.h"
#include "tests/tools/ContentGame.h"
#include "tests/tools/SubLevelArrival.h"
#include "tools/contentgen/ListedLevels.h"

#include "game/app/levels/LevelDefinition.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "pzui/StringTable.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

// The autopilot plays every level of the list headless through the game window, sub-level after
// sub-level, until the level is won, lost, or ten minutes of game time have passed. Its simple rule
// earns the gold medal in every level; a level where it no longer does has grown harder or slower
// than its medal times say. Every level starts from the same random draws. The whole list takes
// seconds, so CI plays all of it, one case per family of levels (the numbered levels of one name,
// and the "partN" entries that play stretches of a level) so the cases run side by side;
// ZOLVANE_AUTOPILOT_LEVEL=name plays one level instead, and ZOLVANE_AUTOPILOT_TRACE=1 prints the
// player's course.
namespace {

constexpr std::uint32_t kLevelSeed = 2;

struct LevelFamily {
    std::string name;
    std::vector<std::string> levels;
};

void PrintTo(const LevelFamily& family, std::ostream* out)
{
    *out << family.name;
}

// The name without its numbers: "clampdown2" -> "clampdown", "sink1part2" -> "sink".
std::string familyOf(const std::string& level)
{
    std::string family = level;
    const std::size_t part = family.rfind("part");
    if (part != std::string::npos && part > 0 && part + 4 < family.size() &&
        family.find_first_not_of("0123456789", part + 4) == std::string::npos)
        family.erase(part);
    const std::size_t lastLetter = family.find_last_not_of("0123456789");
    if (lastLetter == std::string::npos)
        return level;
    return family.substr(0, lastLetter + 1);
}

// The level list's levels by family, in list order; only the named level when
// ZOLVANE_AUTOPILOT_LEVEL names one.
std::vector<LevelFamily> levelFamilies()
{
    if (const char* named = std::getenv("ZOLVANE_AUTOPILOT_LEVEL"))
        return {LevelFamily{familyOf(named), {named}}};
    std::vector<LevelFamily> families;
    for (const std::string& level : contentgen::listedLevels()) {
        const std::string family = familyOf(level);
        auto found = std::find_if(families.begin(), families.end(),
                                  [&](const LevelFamily& known) { return known.name == family; });
        if (found == families.end())
            found = families.insert(families.end(), LevelFamily{family, {}});
        found->levels.push_back(level);
    }
    // Each case starts from a fresh game.
    LevelDefinitions::deleteInstance();
    return families;
}

contentgen::AutopilotOutcome play(contenttest::ContentGame& game, const std::string& name)
{
    // The same draws for every level, whichever levels its case played before it.
    seedRandomDraw(kLevelSeed);
    contentgen::Autopilot autopilot(game.window());
    if (!autopilot.start(name)) {
        ADD_FAILURE() << name << " does not start";
        return autopilot.outcome();
    }
    autopilot.play();
    std::printf("%s\n", autopilot.report().c_str());
    return autopilot.outcome();
}

class LevelAutopilotTest : public ::testing::TestWithParam<LevelFamily> {};

TEST_P(LevelAutopilotTest, TheAutopilotWinsEveryLevelWithinItsGoldTime)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    ASSERT_EQ(contentgen::listedLevels().size(), 73u);
    for (const std::string& name : GetParam().levels) {
        SCOPED_TRACE(name);
        const contentgen::AutopilotOutcome outcome = play(game, name);
        EXPECT_TRUE(outcome.won) << (outcome.lost ? "lost" : "out of time") << " after " << outcome.seconds << " s in "
                                 << outcome.subLevel << " at area " << outcome.area << " of " << outcome.goal << ", "
                                 << outcome.specialsEaten << " of " << outcome.specialsWanted << " special eaten";
        const LevelDefinition* entry = contentgen::findListedLevel(name);
        const int gold = entry ? entry->getGoldTime(game.window().getDifficulty()) : 0;
        EXPECT_GT(gold, 0) << "no medal times";
        if (outcome.won && gold > 0) {
            EXPECT_LE(outcome.seconds, gold) << "won after the gold time";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, LevelAutopilotTest, ::testing::ValuesIn(levelFamilies()),
                         [](const ::testing::TestParamInfo<LevelFamily>& info) { return info.param.name; });

// The draws the first levels are played from: a hunter met under one seed only is luck.
const std::uint32_t kLessonSeeds[] = {1, 2, 3};

// The hunter the tip of a first level warns of, by the name the game shows for it; the levels whose
// tips name none teach with whatever can hurt a player.
struct Warning {
    const char* level;
    const char* hunter;
};

const Warning kWarnings[] = {
    {"ducky1", "Fish"},          {"lobster1", "Lobster"},           {"jump1", "Sea Lion"},
    {"sink1part2", "Sea Lion"}, {"paddlers1", "Great White Shark"}, {"crab1", "Barracuda"},
};

std::string warnedOf(const std::string& level)
{
    for (const Warning& warning : kWarnings) {
        if (level == warning.level)
            return warning.hunter;
    }
    return {};
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// What one game of a first level showed the autopilot: how it ended, when the hunter the tip warns of
// (or, where it warns of none, anything that can hurt the player) first came on its 1366 x 768 screen
// while it could hurt it, which one, and when the player was hurt.
struct Lesson {
    contentgen::AutopilotOutcome outcome;
    double hunterSeen = -1.0;
    std::string hunter;
    std::vector<std::string> hurts;
};

Lesson playForTheLesson(GameWindow& window, const std::string& name, std::uint32_t seed, const std::string& warned)
{
    Lesson lesson;
    seedRandomDraw(seed);
    contentgen::Autopilot autopilot(window);
    if (!autopilot.start(name)) {
        ADD_FAILURE() << name << " does not start";
        return lesson;
    }
    window.resetInjuryFlashes();
    const int updates = static_cast<int>(contentgen::Autopilot::kGameSeconds / Timer::getFrameStep());
    for (int update = 0; update < updates; ++update) {
        autopilot.steer();
        window.update();
        const bool goesOn = autopilot.afterUpdate();
        const std::shared_ptr<ElementEntity> player = window.getPlayer(0);
        if (!player || !window.getLevel())
            break;
        const double now = window.getElapsedLevelTime();
        if (window.getInjuryFlash(0) > 0.0 || window.isFailureReached()) {
            char when[64];
            std::snprintf(when, sizeof when, "after %.1f s in %s", now, window.getLevel()->getName().c_str());
            lesson.hurts.push_back(when);
            window.resetInjuryFlashes();
        }
        if (!goesOn)
            break;
        if (lesson.hunterSeen >= 0.0)
            continue;
        const LayerView view = contenttest::screenOf(window);
        std::vector<std::shared_ptr<ElementEntity>> entities;
        window.getLevel()->getElementEngine()->collectEntities(entities);
        for (const auto& creature : entities) {
            if (creature->isPlayer() || creature->isRemoved() ||
                !contenttest::isInView(view, creature->getPosition()) ||
                (!warned.empty() && creature->getDisplayName() != warned) ||
                contenttest::harmTo(*creature, *player).empty())
                continue;
            lesson.hunterSeen = now;
            lesson.hunter = creature->getName();
            break;
        }
    }
    lesson.outcome = autopilot.finish();
    return lesson;
}

class FirstLevelsLessonTest : public ::testing::TestWithParam<std::string> {};

// A new player learns to flee in the first levels: one who eats what is in reach on its way meets the
// hunter the level's tip warns of, on its screen while it can still hurt it, before it can win, and
// gets away unhurt. Each level after the first a case, played from three seeds, each from a fresh game
// as a new player starts it.
TEST_P(FirstLevelsLessonTest, TheHunterTheTipWarnsOfComesOnScreenBeforeTheAutopilotWinsAndNeverHurtsIt)
{
    const std::string name = GetParam();
    const std::string warned = warnedOf(name);
    for (const std::uint32_t seed : kLessonSeeds) {
        SCOPED_TRACE(name + " seed " + std::to_string(seed));
        contenttest::ContentGame game;
        ASSERT_TRUE(game.isOpen());
        Options::getInstance()->setViewWidth(1366);
        Options::getInstance()->setViewHeight(768);
        if (!warned.empty()) {
            EXPECT_NE(lowered(StringTable::getInstance()->getText("tip_" + name + "_text")).find(lowered(warned)),
                      std::string::npos)
                << "the tip does not warn of the " << warned;
        }
        const Lesson lesson = playForTheLesson(game.window(), name, seed, warned);
        std::printf("%s seed %u: %s after %.1f s, %s first on screen at %.1f s\n", name.c_str(), seed,
                    lesson.outcome.won ? "won" : "not won", lesson.outcome.seconds,
                    lesson.hunter.empty() ? "no hunter" : lesson.hunter.c_str(), lesson.hunterSeen);
        EXPECT_TRUE(lesson.outcome.won) << (lesson.outcome.lost ? "lost" : "out of time");
        EXPECT_GE(lesson.hunterSeen, 0.0) << "won after " << lesson.outcome.seconds << " s with no "
                                          << (warned.empty() ? "hunter" : warned) << " on screen";
        EXPECT_LT(lesson.hunterSeen, lesson.outcome.seconds);
        EXPECT_TRUE(lesson.hurts.empty()) << "hurt " << ::testing::PrintToString(lesson.hurts);
    }
}

std::vector<std::string> levelsAfterTheFirst()
{
    std::vector<std::string> names = contenttest::firstLevelCases();
    if (!names.empty())
        names.erase(names.begin());
    return names;
}

INSTANTIATE_TEST_SUITE_P(, FirstLevelsLessonTest, ::testing::ValuesIn(levelsAfterTheFirst()),
                         contenttest::levelCaseName);

} // namespace
