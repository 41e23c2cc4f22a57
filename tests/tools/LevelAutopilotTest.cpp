#include "tools/contentgen/Autopilot.h"
#include "tests/tools/ContentGame.h"
#include "tests/tools/DrawnLength.h"
#include "tests/tools/ShownNames.h"
#include "tests/tools/SubLevelArrival.h"
#include "tests/tools/TitleNamesakes.h"
#include "tools/contentgen/LevelPacing.h"
#include "tools/contentgen/ListedLevels.h"
#include "tools/contentgen/TruthfulSizes.h"

#include "game/app/levels/LevelDefinition.h"
#include "game/app/player/Options.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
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
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The autopilot plays every level of the list headless through the game window, sub-level after
// sub-level, until the level is won, lost, or ten minutes of game time have passed. Its simple rule
// earns the gold medal in every level; a level where it no longer does has grown harder or slower
// than its medal times say. After the first levels of the list, which a new player learns on, a
// level also lasts about as long as its medal times say: a level that it wins sooner than the paced
// share of its gold time is over before a player meets what it holds. Every level starts from a
// fresh game and the same random draws, so that what one level does tips no other; a case a level,
// so the cases run side by side. ZOLVANE_AUTOPILOT_LEVEL=name plays one level only, and
// ZOLVANE_AUTOPILOT_TRACE=1 prints the player's course.
namespace {

constexpr std::uint32_t kLevelSeed = 2;

// The listed levels, or only the named one when ZOLVANE_AUTOPILOT_LEVEL names one.
std::vector<std::string> autopilotLevels()
{
    if (const char* named = std::getenv("ZOLVANE_AUTOPILOT_LEVEL"))
        return {named};
    return contenttest::levelCases();
}

bool isAFirstLevel(const std::string& name)
{
    const std::vector<std::string> first = contenttest::firstLevelCases();
    return std::find(first.begin(), first.end(), name) != first.end();
}

// The draws the first levels are played from: a hunter met under one seed only is luck.
const std::uint32_t kLessonSeeds[] = {1, 2, 3};

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// How a new player's game of a first level ended, and when it was hurt.
struct NewPlayersGame {
    contentgen::AutopilotOutcome outcome;
    // The autopilot's line on how the game went.
    std::string report;
    std::vector<std::string> hurts;
};

using Watch = std::function<void(GameWindow& window, ElementEntity& player, double now)>;

// Plays a first level as a new player eats its way through it, from the draws of the seed: watch sees
// every update while the level goes on, with the player and the time into the level.
NewPlayersGame playAsANewPlayer(GameWindow& window, const std::string& name, std::uint32_t seed, const Watch& watch)
{
    NewPlayersGame game;
    seedRandomDraw(seed);
    contentgen::Autopilot autopilot(window);
    if (!autopilot.start(name)) {
        ADD_FAILURE() << name << " does not start";
        return game;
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
            game.hurts.push_back(when);
            window.resetInjuryFlashes();
        }
        if (!goesOn)
            break;
        watch(window, *player, now);
    }
    game.outcome = autopilot.finish();
    game.report = autopilot.report();
    return game;
}

std::vector<std::shared_ptr<ElementEntity>> creaturesOnScreen(GameWindow& window)
{
    const LayerView view = contenttest::screenOf(window);
    std::vector<std::shared_ptr<ElementEntity>> entities;
    window.getLevel()->getElementEngine()->collectEntities(entities);
    entities.erase(std::remove_if(entities.begin(), entities.end(),
                                  [&](const auto& entity) {
                                      return entity->isPlayer() || entity->isRemoved() ||
                                             !contenttest::isInView(view, entity->getPosition());
                                  }),
                   entities.end());
    return entities;
}

// The hunter the tip of a first level, or of a later level that warns of one, warns of, by the name the
// game shows for it; the first levels whose tips name none teach with whatever can hurt a player.
struct Warning {
    const char* level;
    const char* hunter;
};

const Warning kWarnings[] = {
    {"ducky1", "Fish"},         {"lobster1", "Lobster"}, {"jump1", "Sea Lion"}, {"sink1part2", "Sea Lion"},
    {"paddlers1", "Barracuda"}, {"crab1", "Barracuda"},  {"grass1", "Fish"},
    {"pac1", "Great White Shark"}, {"junk1", "Great White Shark"}, {"torpedo1", "Jumbo Squid"},
    {"plankton1part1", "Zooplankton"},
};

std::string warnedOf(const std::string& level)
{
    for (const Warning& warning : kWarnings) {
        if (level == warning.level)
            return warning.hunter;
    }
    return {};
}

// What a title names and the hunter a tip warns of, by the name a player reads, and when each first
// came on the player's screen; -1 until then.
struct Meeting {
    std::string what;
    const contenttest::Namesake* namesake = nullptr;
    std::string shownName;
    double seen = -1.0;
};

std::vector<Meeting> meetingsOf(const std::string& level)
{
    std::vector<Meeting> meetings;
    for (const contenttest::Namesake* namesake :
         contenttest::namesakesOf(StringTable::getInstance()->getText(level + "_level"))) {
        if (!namesake->kinds.empty())
            meetings.push_back({std::string("the title's ") + namesake->words, namesake, "", -1.0});
    }
    const std::string hunter = warnedOf(level);
    if (!hunter.empty())
        meetings.push_back({"the " + hunter + " the tip warns of", nullptr, hunter, -1.0});
    return meetings;
}

// Notes what of the meetings the creatures on the player's screen are.
void notice(std::vector<Meeting>& meetings, GameWindow& window, double now)
{
    for (const auto& creature : creaturesOnScreen(window)) {
        for (Meeting& meeting : meetings) {
            const bool named = meeting.namesake ? contenttest::isOneOf(*meeting.namesake, *creature)
                                                : creature->getDisplayName() == meeting.shownName;
            if (named && meeting.seen < 0.0)
                meeting.seen = now;
        }
    }
}

class LevelAutopilotTest : public ::testing::TestWithParam<std::string> {};

// How often the player's screen is looked at for what the title and tip name.
constexpr double kMeetingLookSeconds = 0.25;

// After the first levels, what the title names and the hunters the tip warns of come on the player's
// 1366 x 768 screen before it wins.
TEST_P(LevelAutopilotTest, TheAutopilotWinsTheLevelWithinItsGoldTimeNoSoonerThanItsPaceHavingMetWhatItsTitleAndTipName)
{
    const std::string name = GetParam();
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    ASSERT_EQ(contentgen::listedLevels().size(), 73u);
    ASSERT_EQ(game.window().getDifficulty(), contentgen::kPacedDifficulty);
    Options::getInstance()->setViewWidth(1366);
    Options::getInstance()->setViewHeight(768);
    const bool later = !isAFirstLevel(name);
    std::vector<Meeting> meetings = later ? meetingsOf(name) : std::vector<Meeting>();
    double nextLook = 0.0;
    const NewPlayersGame played =
        playAsANewPlayer(game.window(), name, kLevelSeed, [&](GameWindow& window, ElementEntity&, double now) {
            if (meetings.empty() || now < nextLook)
                return;
            nextLook = now + kMeetingLookSeconds;
            notice(meetings, window, now);
        });
    const contentgen::AutopilotOutcome& outcome = played.outcome;
    std::printf("%s\n", played.report.c_str());
    EXPECT_TRUE(outcome.won) << (outcome.lost ? "lost" : "out of time") << " after " << outcome.seconds << " s in "
                             << outcome.subLevel << " at area " << outcome.area << " of " << outcome.goal << ", "
                             << outcome.specialsEaten << " of " << outcome.specialsWanted << " special eaten";
    const LevelDefinition* entry = contentgen::findListedLevel(name);
    const int gold = entry ? entry->getGoldTime(game.window().getDifficulty()) : 0;
    ASSERT_GT(gold, 0) << "no medal times";
    if (!outcome.won)
        return;
    EXPECT_LE(outcome.seconds, gold) << "won after the gold time";
    if (!later)
        return;
    EXPECT_GE(outcome.seconds, contentgen::kSoonestShareOfGold * gold)
        << "won after " << outcome.seconds << " s, sooner than " << contentgen::kSoonestShareOfGold
        << " of the gold time " << gold << " s";
    for (const Meeting& meeting : meetings)
        EXPECT_GE(meeting.seen, 0.0) << meeting.what << " never came on the player's screen before it won";
}

INSTANTIATE_TEST_SUITE_P(, LevelAutopilotTest, ::testing::ValuesIn(autopilotLevels()), contenttest::levelCaseName);

// What one game of a first level showed the autopilot: how it ended, the stretch the tip is shown for
// (the first sub-level the level plays) and how long the player was in it, when the hunter the tip
// warns of (or, where it warns of none, anything that can hurt the player) first came on its
// 1366 x 768 screen in that stretch while it could hurt it, which one, and how many times the player's
// length and area it was as the player first saw it (once neither was turning round or swallowing).
struct Lesson {
    NewPlayersGame game;
    std::string stretch;
    double stretchLeft = -1.0;
    double hunterSeen = -1.0;
    std::string hunter;
    double lengthTimes = 0.0;
    double areaTimes = 0.0;
};

Lesson playForTheLesson(GameWindow& window, const std::string& name, std::uint32_t seed, const std::string& warned)
{
    Lesson lesson;
    std::shared_ptr<ElementEntity> seen;
    lesson.game = playAsANewPlayer(window, name, seed, [&](GameWindow&, ElementEntity& player, double now) {
        const Level* stretch = window.getMultiLevel()->getSubLevel(0);
        lesson.stretch = stretch ? stretch->getName() : "";
        const bool inTheStretch = window.getLevel() == stretch;
        if (!inTheStretch && lesson.stretchLeft < 0.0)
            lesson.stretchLeft = now;
        if (lesson.lengthTimes > 0.0)
            return;
        if (!seen && inTheStretch) {
            for (const auto& creature : creaturesOnScreen(window)) {
                if ((!warned.empty() && creature->getDisplayName() != warned) ||
                    contenttest::harmTo(*creature, player).empty())
                    continue;
                seen = creature;
                lesson.hunterSeen = now;
                lesson.hunter = creature->getName();
                break;
            }
        }
        if (!seen || !contenttest::isDrawnAtItsLength(*seen) || !contenttest::isDrawnAtItsLength(player))
            return;
        const double zoom = window.getCamera(0)->getZoom();
        const double playerLength = contenttest::drawnLength(player, zoom);
        if (playerLength > 0.0)
            lesson.lengthTimes = contenttest::drawnLength(*seen, zoom) / playerLength;
        lesson.areaTimes = seen->getArea() / player.getArea();
    });
    return lesson;
}

class FirstLevelsLessonTest : public ::testing::TestWithParam<std::string> {};

// A new player learns to flee in the first levels: one who eats what is in reach on its way meets the
// hunter the level's tip warns of, on its screen while it can still hurt it, plainly bigger than it,
// in the stretch the tip is shown for (before it moves up into the next sub-level or wins), and gets
// away unhurt. Each level after the first a case, played from three seeds, each from a fresh game as
// a new player starts it.
TEST_P(FirstLevelsLessonTest, TheHunterTheTipWarnsOfComesOnScreenPlainlyBiggerBeforeTheAutopilotWinsAndNeverHurtsIt)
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
        const contentgen::AutopilotOutcome& outcome = lesson.game.outcome;
        std::printf("%s seed %u: %s after %.1f s, left %s at %.1f s, %s first on screen there at %.1f s, %.2f times "
                    "the player's length, %.2f its area\n",
                    name.c_str(), seed, outcome.won ? "won" : "not won", outcome.seconds, lesson.stretch.c_str(),
                    lesson.stretchLeft, lesson.hunter.empty() ? "no hunter" : lesson.hunter.c_str(), lesson.hunterSeen,
                    lesson.lengthTimes, lesson.areaTimes);
        EXPECT_TRUE(outcome.won) << (outcome.lost ? "lost" : "out of time");
        EXPECT_GE(lesson.hunterSeen, 0.0)
            << (lesson.stretchLeft >= 0.0 ? "left " : "won in ") << lesson.stretch << " after "
            << (lesson.stretchLeft >= 0.0 ? lesson.stretchLeft : outcome.seconds) << " s with no "
            << (warned.empty() ? "hunter" : warned) << " on screen there";
        EXPECT_LT(lesson.hunterSeen, outcome.seconds);
        if (lesson.hunterSeen >= 0.0) {
            EXPECT_GE(lesson.lengthTimes, contentgen::kLessonHunterLength)
                << lesson.hunter << " first seen at " << lesson.hunterSeen << " s";
            EXPECT_GE(lesson.areaTimes, contentgen::kLessonHunterArea)
                << lesson.hunter << " first seen at " << lesson.hunterSeen << " s";
        }
        EXPECT_TRUE(lesson.game.hurts.empty()) << "hurt " << ::testing::PrintToString(lesson.game.hurts);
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

// How often the growing player's screen is looked at, from how long into each sub-level: every figure
// unfolds from the pose it is loaded in into those of its animations over the first moments.
constexpr double kGrowthLookSeconds = 0.25;
constexpr double kPosedSeconds = 0.5;

// A creature that told the player a wrong size: what it is and what it was to it, the furthest its
// drawn length went from the player's, and when that was.
struct Lie {
    std::string what;
    double times = 0.0;
    double seconds = 0.0;
};

class FirstLevelsGrowthContentTest : public ::testing::TestWithParam<std::string> {};

// Size tells the truth while a new player grows, not only as it enters: the autopilot eats its way
// through each first level, and every quarter second from half a second into each sub-level, what is
// on its 1366 x 768 screen is drawn alone by the game's own body drawing beside the player drawn the
// same way (but for a moment when either is turning round or swallowing). What can hurt the player is
// drawn no shorter than it, and what it can eat at most a fifth longer. A level in which it measured no
// meal, or (but for the first level, which places nothing that can hurt a player) nothing that can hurt
// the player, has shown it nothing to judge, and fails. Each level a case, played from three seeds, each
// from a fresh game.
TEST_P(FirstLevelsGrowthContentTest, WhatCanHurtAGrowingPlayerIsDrawnNoShorterThanItAndWhatItCanEatAtMostAFifthLonger)
{
    const std::string name = GetParam();
    const bool firstLevel = name == contenttest::firstLevelCases().front();
    std::vector<Lie> lies;
    int mealsMeasured = 0;
    int harmsMeasured = 0;
    for (const std::uint32_t seed : kLessonSeeds) {
        contenttest::ContentGame game;
        ASSERT_TRUE(game.isOpen());
        Options::getInstance()->setViewWidth(1366);
        Options::getInstance()->setViewHeight(768);
        // Each offending creature once, at its worst; each creature measured once.
        std::map<std::shared_ptr<ElementEntity>, Lie> liars;
        std::set<std::shared_ptr<ElementEntity>> meals;
        std::set<std::shared_ptr<ElementEntity>> harms;
        double nextLook = 0.0;
        const Level* lookedIn = nullptr;
        const NewPlayersGame played =
            playAsANewPlayer(game.window(), name, seed, [&](GameWindow& window, ElementEntity& player, double now) {
                if (window.getLevel() != lookedIn) {
                    lookedIn = window.getLevel();
                    nextLook = now + kPosedSeconds;
                }
                if (now < nextLook || !contenttest::isDrawnAtItsLength(player))
                    return;
                nextLook = now + kGrowthLookSeconds;
                const double zoom = window.getCamera(0)->getZoom();
                const double slack = contenttest::kLengthSlackPixels * zoom;
                const double playerLength = contenttest::drawnLength(player, zoom);
                ASSERT_GT(playerLength, 0.0);
                for (const auto& creature : creaturesOnScreen(window)) {
                    if (!contenttest::isDrawnAtItsLength(*creature))
                        continue;
                    const bool meal = InteractionRuleLists::getCode(player, *creature, 1) == InteractionRule::kEat;
                    const bool hurts = !contenttest::harmTo(*creature, player).empty();
                    if (!meal && !hurts)
                        continue;
                    if (meal)
                        meals.insert(creature);
                    if (hurts)
                        harms.insert(creature);
                    const double length = contenttest::drawnLength(*creature, zoom);
                    const bool tooLong = meal && length > contentgen::kLongestMealLength * playerLength + slack;
                    const bool tooShort = hurts && length < playerLength - slack;
                    if (!tooLong && !tooShort)
                        continue;
                    const double times = length / playerLength;
                    Lie& lie = liars[creature];
                    if (!lie.what.empty() && (tooLong ? times <= lie.times : times >= lie.times))
                        continue;
                    char what[160];
                    std::snprintf(what, sizeof what, "seed %u, %s: a %s %s", seed, window.getLevel()->getName().c_str(),
                                  creature->getName().c_str(), tooLong ? "it can eat" : "that can hurt it");
                    lie = {what, times, now};
                }
            });
        EXPECT_TRUE(played.outcome.won) << "seed " << seed << ": " << (played.outcome.lost ? "lost" : "out of time");
        for (const auto& liar : liars)
            lies.push_back(liar.second);
        mealsMeasured += static_cast<int>(meals.size());
        harmsMeasured += static_cast<int>(harms.size());
    }
    for (const Lie& lie : lies) {
        char figures[96];
        std::snprintf(figures, sizeof figures, " drawn %.2f times the player's length %.1f s into the level", lie.times,
                      lie.seconds);
        ADD_FAILURE() << lie.what << figures;
    }
    EXPECT_TRUE(lies.empty()) << lies.size() << " creatures told a growing player a wrong size";
    std::printf("%s: measured %d meals and %d creatures that can hurt the player over the three games\n", name.c_str(),
                mealsMeasured, harmsMeasured);
    EXPECT_GT(mealsMeasured, 0) << "no meal was measured on the player's screen";
    if (!firstLevel) {
        EXPECT_GT(harmsMeasured, 0) << "nothing that can hurt the player was measured on its screen";
    }
}

INSTANTIATE_TEST_SUITE_P(, FirstLevelsGrowthContentTest, ::testing::ValuesIn(contenttest::firstLevelCases()),
                         contenttest::levelCaseName);

} // namespace
