/*
 * Holds the fixed level tables and turns them into the catalogue that callers search or walk. The
 * first getInstance builds the object and runs init, which sends each table row through addLevel
 * and applyTimes twice, once per player count. Gold times come straight from the tables; silver,
 * bronze and the time limit are computed from them. Lookups scan the lists by name, player count
 * and deadly flag, and medalFor ranks a time against limits in the milliseconds that getTimesMs
 * gives.
 */
#include "game/app/levels/LevelDefinitions.h"

#include "pzui/Utilities.h"

#include <cassert>

namespace {

LevelDefinitions* instance = nullptr;

struct OwnTime {
    int difficulty;
    int seconds; // 0: no own time in this place
};

// One catalogued level for both player counts: T for every difficulty, then the difficulties that
// get their own value.
struct CatalogueEntry {
    const char* name;
    bool deadly;
    int onePlayerSeconds;
    // Places left out are zero-filled, so {} means that no difficulty differs. There is room for
    // three exceptions per player count.
    OwnTime onePlayerOwn[3];
    int twoPlayerSeconds;
    OwnTime twoPlayerOwn[3];
};

// Row order becomes list order, so moving a row moves the level in both the one-player and the
// two-player list.
const CatalogueEntry kMainLevels[] = {
    {"sink1part1", false, 82, {}, 74, {}},
    {"ducky1", false, 32, {}, 30, {}},
    {"lobster1", false, 45, {{3, 47}, {4, 49}}, 36, {}},
    {"jump1", false, 20, {}, 20, {}},
    {"sink1part2", false, 126, {}, 114, {}},
    {"paddlers1", false, 49, {}, 33, {}},
    {"barnacle2", false, 40, {}, 30, {}},
    {"pier2", false, 30, {}, 20, {}},
    {"crab1", false, 110, {}, 90, {}},
    {"grass1", false, 80, {}, 58, {}},
    {"scuba1", false, 190, {}, 135, {}},
    {"grass2", false, 106, {}, 73, {}},
    {"frog1", false, 54, {}, 50, {}},
    {"sink1part3", false, 64, {}, 45, {}},
    {"attackhelicopter1", false, 54, {}, 38, {}},
    {"salmon2", false, 78, {}, 66, {}},
    {"fisherman1", false, 320, {}, 260, {}},
    {"moby1", false, 118, {}, 102, {}},
    {"sink1", false, 310, {}, 260, {}},
    {"dolphin2part1", false, 66, {}, 64, {}},
    {"coral1", false, 65, {}, 44, {}},
    {"treasure2", false, 20, {}, 16, {}},
    {"anemone1", false, 46, {}, 36, {}},
    {"coconut1", false, 78, {}, 68, {}},
    {"lifeguard1", false, 122, {}, 90, {}},
    {"flying1", false, 85, {}, 82, {}},
    {"jellyfish1", false, 48, {}, 42, {}},
    {"mermaid1", false, 162, {}, 140, {}},
    {"clampdown1", false, 116, {}, 108, {}},
    {"octopus1", false, 73, {}, 65, {}},
    {"dolphin2part2", false, 113, {{2, 116}, {3, 119}, {4, 121}}, 85, {{2, 90}, {3, 95}, {4, 100}}},
    {"anemone2", false, 93, {}, 55, {}},
    {"treasure1", false, 106, {}, 92, {}},
    {"clampdown2", false, 148, {}, 130, {}},
    {"crocodile1", false, 45, {{2, 46}, {3, 47}, {4, 48}}, 41, {{2, 43}, {3, 45}, {4, 47}}},
    {"barrel1", false, 43, {}, 37, {}},
    {"aircraftcarrier1", false, 140, {{2, 170}, {3, 220}, {4, 260}}, 110, {{2, 160}, {3, 210}, {4, 250}}},
    {"mines1", false, 27, {}, 27, {}},
    {"clampdown3", false, 110, {}, 80, {}},
    {"fighterjet2", false, 85, {}, 63, {}},
    {"ferry1", false, 196, {}, 125, {}},
    {"traffic1", false, 73, {}, 62, {}},
    {"dolphin2", false, 258, {{2, 280}, {3, 300}, {4, 310}}, 230, {{2, 260}, {3, 280}, {4, 290}}},
    {"plankton1part1", false, 433, {{2, 440}, {3, 450}, {4, 480}}, 360, {{2, 400}, {3, 410}, {4, 440}}},
    {"icecrate1", false, 42, {}, 32, {}},
    {"slideeasy1", false, 40, {}, 40, {}},
    {"plankton1part2", false, 127, {{2, 130}, {3, 133}, {4, 135}}, 127, {{2, 130}, {3, 133}, {4, 135}}},
    {"garbage1", false, 160, {}, 140, {}},
    {"iceburg1", false, 133, {}, 108, {}},
    {"fighterjet1", false, 82, {}, 76, {}},
    {"plankton1part3", false, 196, {}, 160, {}},
    {"iceburg3", false, 78, {}, 55, {}},
    {"hoopcourse1", false, 24, {}, 24, {}},
    {"iceburg2", false, 206, {}, 180, {}},
    {"slidehard2", false, 40, {}, 40, {}},
    {"plankton1", false, 834, {}, 720, {}},
};

// The deadly flag is part of the lookup key: torpedo1 and junk1 are found only with deadly true.
const CatalogueEntry kBonusLevels[] = {
    {"flying2", false, 74, {}, 78, {}},
    {"pac1", false, 50, {}, 52, {}},
    {"pac2", false, 88, {}, 80, {}},
    {"torpedo1", true, 10, {}, 7, {}},
    {"squid1", false, 69, {}, 69, {}},
    {"pier1", false, 45, {}, 40, {}},
    {"orca1", false, 81, {}, 63, {}},
    {"salmon1", false, 70, {{3, 72}, {4, 74}}, 52, {{3, 55}, {4, 60}}},
    {"lochness1", false, 35, {}, 30, {}},
    {"coconut2", false, 176, {}, 176, {}},
    {"junk1", true, 35, {}, 25, {}},
    {"manatee1", false, 13, {}, 10, {}},
    {"manatee2", false, 14, {}, 10, {}},
    {"flying3", false, 60, {}, 60, {}},
    {"skullhoop1", false, 40, {}, 34, {}},
    {"slideeasy2", false, 113, {}, 113, {}},
    {"slidehard1", false, 33, {}, 30, {}},
};

// The common times must go first, because setTimes overwrites every difficulty and would wipe out
// the exceptions.
void applyTimes(LevelDefinition* entry, int seconds, const OwnTime (&own)[3])
{
    LevelDefinitions::setTimes(entry, seconds);
    for (const OwnTime& time : own) {
        // Tested on the seconds, since 0 is a valid difficulty and cannot mark an unused place.
        if (time.seconds > 0)
            LevelDefinitions::setTime(time.difficulty, entry, time.seconds);
    }
}

bool isDifficulty(int difficulty)
{
    return difficulty >= 0 && difficulty < LevelDefinition::kDifficultyCount;
}

} // namespace

LevelDefinitions* LevelDefinitions::getInstance()
{
    if (!instance) {
        instance = new LevelDefinitions();
        instance->init();
    }
    return instance;
}

// Frees the entries along with the lists, so entry pointers and list references obtained earlier
// become invalid. The next getInstance builds the catalogue anew.
void LevelDefinitions::deleteInstance()
{
    delete instance;
    instance = nullptr;
}

// Appends without clearing, so a second call on the same object would list each level twice.
void LevelDefinitions::init()
{
    for (const CatalogueEntry& level : kMainLevels) {
        applyTimes(addLevel(kOnePlayer, level.name, level.deadly, 1), level.onePlayerSeconds, level.onePlayerOwn);
        applyTimes(addLevel(kTwoPlayer, level.name, level.deadly, 2), level.twoPlayerSeconds, level.twoPlayerOwn);
    }
    for (const CatalogueEntry& level : kBonusLevels) {
        applyTimes(addLevel(kOnePlayerBonus, level.name, level.deadly, 1), level.onePlayerSeconds,
                   level.onePlayerOwn);
        applyTimes(addLevel(kTwoPlayerBonus, level.name, level.deadly, 2), level.twoPlayerSeconds,
                   level.twoPlayerOwn);
    }
}

// Does not look for duplicates: with an equal key in the same list, findLevel keeps returning the
// earlier entry. The new entry has default times until setTimes or setTime fills them.
LevelDefinition* LevelDefinitions::addLevel(int list, const std::string& name, bool deadly, int numPlayers)
{
    assert(list >= 0 && list < kListCount);
    if (list < 0 || list >= kListCount)
        return nullptr;
    auto entry = std::make_unique<LevelDefinition>();
    entry->name = name;
    entry->deadly = deadly;
    entry->numPlayers = numPlayers;
    // The list owns the entry through a pointer, so the address returned below stays valid when
    // the vector grows.
    m_lists[list].push_back(std::move(entry));
    return m_lists[list].back().get();
}

// For jump1, T = 20 gives gold 20, silver 23 + 2 = 25, bronze 30 + 5 = 35 and limit 38 + 8 = 46. A
// null entry, as addLevel returns for a bad list, is ignored.
void LevelDefinitions::setTimes(LevelDefinition* entry, int seconds)
{
    if (!entry)
        return;
    const double t = seconds;
    for (LevelTimes& times : entry->times) {
        times.gold = seconds;
        times.silver = roundToInt(1.15 * t) + 2;
        times.bronze = roundToInt(1.5 * t) + 5;
        times.timeLimit = roundToInt(1.9 * t) + 8;
    }
}

// Replaces all four values of one difficulty, without the fixed extras of setTimes. For
// aircraftcarrier1 with one player, difficulty 3 has T = 220: silver 253, bronze 330, limit 418;
// its difficulties 0 and 1 keep the values made from 140.
void LevelDefinitions::setTime(int difficulty, LevelDefinition* entry, int seconds)
{
    assert(isDifficulty(difficulty));
    if (!entry || !isDifficulty(difficulty))
        return;
    const double t = seconds;
    LevelTimes& times = entry->times[difficulty];
    times.gold = seconds;
    times.silver = roundToInt(1.15 * t);
    times.bronze = roundToInt(1.5 * t);
    times.timeLimit = roundToInt(1.9 * t);
}

// A linear scan, in ListIndex order. The catalogue keeps ownership of the result, which is not
// const: writing through it changes the shared entry.
LevelDefinition* LevelDefinitions::findLevel(const std::string& name, int numPlayers, bool deadly) const
{
    for (const LevelDefinitionList& list : m_lists) {
        for (const auto& entry : list) {
            if (entry->name == name && entry->numPlayers == numPlayers && entry->deadly == deadly)
                return entry.get();
        }
    }
    return nullptr;
}

void LevelDefinitions::getTimesMs(int difficulty, const std::string& name, int numPlayers, bool deadly,
                                  int& goldMs, int& silverMs, int& bronzeMs) const
{
    const LevelDefinition* entry = findLevel(name, numPlayers, deadly);
    // Callers must preset the outputs, or they cannot tell a missing level from a found one.
    if (!entry)
        return;
    // A difficulty outside 0..4 is clamped by timesAt rather than refused.
    goldMs = entry->getGoldTime(difficulty) * 1000;
    silverMs = entry->getSilverTime(difficulty) * 1000;
    bronzeMs = entry->getBronzeTime(difficulty) * 1000;
}

// The limits must rise from gold to bronze, because the first one met decides. With gold 20000 and
// silver 25000, a time of 20000 earns gold and 20010 earns silver (2001 against 2000).
int LevelDefinitions::medalFor(int timeMs, int goldMs, int silverMs, int bronzeMs)
{
    // Time and limits go through the same conversion, so differences finer than the centisecond
    // unit do not decide a medal by themselves.
    const int time = millisecondsToCentiseconds(timeMs);
    if (time <= millisecondsToCentiseconds(goldMs))
        return kGold;
    if (time <= millisecondsToCentiseconds(silverMs))
        return kSilver;
    if (time <= millisecondsToCentiseconds(bronzeMs))
        return kBronze;
    return kNoMedal;
}

const LevelDefinitionList& LevelDefinitions::getList(int list) const
{
    assert(list >= 0 && list < kListCount);
    // With asserts compiled out, a bad index yields the one-player main list, so the caller still
    // gets a valid reference.
    if (list < 0 || list >= kListCount)
        return m_lists[kOnePlayer];
    return m_lists[list];
}
