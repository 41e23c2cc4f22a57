#include "tests/tools/ContentGame.h"
#include "tests/tools/DrawnLength.h"
#include "tests/tools/SubLevelArrival.h"
#include "tests/tools/TitleNamesakes.h"
#include "tools/contentgen/GentleKinds.h"
#include "tools/contentgen/ListedLevels.h"

#include "game/catalogue/ElementEntityDefs.h"
#include "game/controllers/ControllerAttack.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// What a player reads from a creature's size is true. What a level places larger than the player
// and that eats or bites other creatures hurts the player too, and so does what a player takes for a
// hunter; a giant that leaves it alone is a plainly gentle kind, or what the level's title names,
// and one look has one behaviour: no creature of its kind in the level bites. In the first levels of
// the list, what the player can eat is drawn no longer than the player, and what it cannot eat no
// shorter: the rules compare areas, a player compares lengths.
namespace {

// A giant: this many times the player's area, or more.
constexpr double kGiantArea = 3.0;
// How long into a sub-level, and how often, the lengths are looked at: long enough for the creatures
// to swim, turn and eat in front of a player who has just come in.
constexpr double kLookSeconds = 5.0;
constexpr double kLookStep = 0.25;
// Every figure unfolds from the pose it is loaded in into those of its animations over the first
// moments of a sub-level: it is looked at as it comes in, and again once it has.
constexpr double kPosedSeconds = 0.5;

using contenttest::comeInto;
using contenttest::drawnLength;
using contenttest::harmTo;
using contenttest::subLevelNamesOf;

// Whether the named kind is a creature: something that lives and moves, not a plant or a thing.
bool isACreature(const std::string& kind)
{
    const ElementEntity* prototype = ElementEntityDefs::getInstance()->getDefinitionPointer(kind);
    return prototype && !prototype->isInanimate() && !prototype->getPlantSway();
}

// What the kind's rules eat or bite at some size, a player or another creature; empty when nothing.
std::string preyOf(const ElementEntity& creature)
{
    const InteractionRuleLists* rules = creature.getInteractionRules();
    if (!rules)
        return {};
    for (int list = 0; list < InteractionRuleLists::kListCount; ++list) {
        for (const std::unique_ptr<InteractionRule>& rule : rules->getList(list)) {
            if (!contenttest::isHarmfulCode(rule->code))
                continue;
            if (rule->any)
                return "any creature";
            if (rule->typeId == InteractionRule::getPlayerTypeId() || isACreature(rule->targetName))
                return rule->targetName;
        }
    }
    return {};
}

std::vector<std::shared_ptr<ElementEntity>> creaturesIn(GameWindow& window)
{
    std::vector<std::shared_ptr<ElementEntity>> entities;
    window.getLevel()->getElementEngine()->collectEntities(entities);
    entities.erase(std::remove_if(entities.begin(), entities.end(),
                                  [](const auto& entity) { return entity->isPlayer() || entity->isRemoved(); }),
                   entities.end());
    return entities;
}

// The creatures of one kind that break a rule in a level, with the sizes they come in at.
struct Offence {
    int count = 0;
    double smallest = 1e18;
    double largest = 0.0;

    // How many seconds after the player comes in the first of them is seen, where that matters.
    double earliest = 1e18;

    void add(double value)
    {
        ++count;
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
};

std::string range(const Offence& offence)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f to %.2f", offence.smallest, offence.largest);
    return text;
}

// A creature of a level as the level brings a player into its sub-level: its kind, its size against
// the player's, and whether it can hurt the player there.
struct Placed {
    std::string name;
    std::string kind;
    double times = 0.0;
    bool hurts = false;
    // What its rules eat or bite at some size; empty when nothing.
    std::string prey;
};

// Every sub-level of every level as the level brings a player into it. A creature larger than the
// player whose kind eats or bites other creatures can hurt the player; a giant that cannot is of a
// plainly gentle kind or one the title names, and no other creature of its kind in the level eats,
// bites or fires: a player tells them apart by their look. One a player takes for a hunter is no
// larger than the player unless it can hurt it, or the title names it. Smaller creatures, and
// larger ones that only bump and are no giants, are free to.
TEST(CreatureSizeContentTest, WhatIsLargerThanAPlayerAndBitesHurtsItAndEveryGiantThatLeavesItAloneIsGentle)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    GameWindow& window = game.window();
    // By the level and the offending kind: what it does, and the sizes against the player's.
    std::map<std::string, Offence> offences;
    std::set<std::string> kinds;
    int creatures = 0;
    for (const std::string& level : contentgen::listedLevels()) {
        const std::string title = LevelDefinitions::getInstance()->getDisplayName(level, false, false, false, 1);
        const std::vector<const contenttest::Namesake*> namesakes = contenttest::namesakesOf(title);
        std::vector<Placed> placed;
        // The kinds of which a creature here eats, bites or fires.
        std::set<std::string> harming;
        for (const std::string& subLevel : subLevelNamesOf(level)) {
            ASSERT_NO_FATAL_FAILURE(comeInto(window, level, subLevel));
            const std::shared_ptr<ElementEntity> player = window.getPlayer(0);
            ASSERT_NE(player, nullptr);
            for (const auto& creature : creaturesIn(window)) {
                const Placed one{creature->getName(), contenttest::kindOf(*creature),
                                 creature->getArea() / player->getArea(), !harmTo(*creature, *player).empty(),
                                 preyOf(*creature)};
                if (one.hurts || !one.prey.empty())
                    harming.insert(one.kind);
                placed.push_back(one);
            }
        }
        for (const Placed& creature : placed) {
            if (creature.times <= 1.0 || creature.hurts)
                continue;
            const bool named = std::any_of(namesakes.begin(), namesakes.end(), [&](const auto* namesake) {
                return contenttest::isOneOf(*namesake, creature.kind);
            });
            std::string fault;
            if (!creature.prey.empty())
                fault = "eats or bites " + creature.prey + " but leaves the player alone";
            else if (contentgen::looksLikeAHunter(creature.kind) && !named)
                fault = "looks like a hunter but leaves the player alone";
            else if (creature.times >= kGiantArea && harming.count(creature.kind) != 0)
                fault = "is a giant that leaves the player alone where others of its kind bite or fire";
            else if (creature.times >= kGiantArea && !contentgen::looksGentle(creature.kind) && !named)
                fault = "is a giant that leaves the player alone";
            if (fault.empty())
                continue;
            ++creatures;
            kinds.insert(creature.name);
            offences[level + " \"" + title + "\": " + creature.name + " " + fault].add(creature.times);
        }
    }
    for (const auto& offence : offences)
        ADD_FAILURE() << offence.first << ", " << offence.second.count << " of them at " << range(offence.second)
                      << " times the player's area";
    EXPECT_EQ(creatures, 0) << "creatures of " << kinds.size() << " kinds";
}

class FirstLevelsLengthContentTest : public ::testing::TestWithParam<std::string> {
protected:
    contenttest::ContentGame m_game;
};

// Each sub-level as the level brings a player in, and through the first seconds of a player holding
// still there: every creature drawn alone by the game's own body drawing at the start zoom, in the
// pose it is in, beside the player drawn the same way; but for one turning round or swallowing.
// Each level a case.
TEST_P(FirstLevelsLengthContentTest, WhatAPlayerCanEatIsDrawnNoLongerThanItAndWhatItCannotNoShorter)
{
    ASSERT_TRUE(m_game.isOpen());
    GameWindow& window = m_game.window();
    const std::string level = GetParam();
    // Each offending creature once: what it is, the length furthest from the player's against it,
    // and when that was first seen.
    struct Offender {
        std::string what;
        double times = 0.0;
        double seconds = 0.0;
    };
    std::map<std::shared_ptr<ElementEntity>, Offender> offenders;
    for (const std::string& subLevel : subLevelNamesOf(level)) {
        ASSERT_NO_FATAL_FAILURE(comeInto(window, level, subLevel));
        const double zoom = window.getCamera(0)->getZoom();
        const double slack = contenttest::kLengthSlackPixels * zoom;
        double played = 0.0;
        for (double look = 0.0; look <= kLookSeconds + 1e-9; look = std::max(look + kLookStep, kPosedSeconds)) {
            while (played + 0.5 * Timer::getFrameStep() < look && !window.isVictoryReached()) {
                if (window.isTipActive())
                    window.setTipActive(false);
                window.update();
                played += Timer::getFrameStep();
            }
            if (window.isVictoryReached() || window.getLevel()->getName() != subLevel)
                break;
            const std::shared_ptr<ElementEntity> player = window.getPlayer(0);
            ASSERT_NE(player, nullptr);
            const double playerLength = drawnLength(*player, zoom);
            ASSERT_GT(playerLength, 0.0);
            for (const auto& creature : creaturesIn(window)) {
                if (!contenttest::isDrawnAtItsLength(*creature))
                    continue;
                const bool meal = InteractionRuleLists::getCode(*player, *creature, 1) == InteractionRule::kEat;
                const double length = drawnLength(*creature, zoom);
                if (meal ? length <= playerLength + slack : length >= playerLength - slack)
                    continue;
                const double times = length / playerLength;
                const auto known = offenders.find(creature);
                if (known == offenders.end()) {
                    offenders[creature] = {subLevel + ": " + creature->getName() + (meal ? ", a meal," : ", no meal,"),
                                           times, look};
                } else if (meal ? times > known->second.times : times < known->second.times) {
                    known->second.times = times;
                }
            }
        }
    }
    std::map<std::string, Offence> offences;
    std::set<std::string> kinds;
    for (const auto& offender : offenders) {
        Offence& offence = offences[offender.second.what];
        offence.add(offender.second.times);
        offence.earliest = std::min(offence.earliest, offender.second.seconds);
        kinds.insert(offender.first->getName());
    }
    for (const auto& offence : offences)
        ADD_FAILURE() << offence.first << " drawn " << range(offence.second) << " times the player's length, "
                      << offence.second.count << " of them, the first " << offence.second.earliest
                      << " s after the player comes in";
    EXPECT_EQ(offenders.size(), 0u) << "creatures of " << kinds.size() << " kinds";
}

INSTANTIATE_TEST_SUITE_P(, FirstLevelsLengthContentTest, ::testing::ValuesIn(contenttest::firstLevelCases()),
                         contenttest::levelCaseName);

} // namespace
