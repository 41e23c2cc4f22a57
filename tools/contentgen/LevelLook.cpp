/*
 * Works out how one sub-level is dressed, from constant tables and a generator seeded with the
 * hash of its name, so that equal arguments give an equal look. lookOfLevel drives the rest: it
 * searches the name and creatures for motif words, fills the floor up with the caller's setting
 * cells, then takes colours, tall shapes, silhouettes and stones from the two tables keyed by
 * theme. Cells that are creatures or avoided are filtered out on the way, except where a last
 * resort keeps a place from standing empty. The tables are constant, so one call leaves nothing
 * behind for the next.
 */
#include "tools/contentgen/LevelLook.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/DistantLook.h"

#include <algorithm>
#include <set>

namespace contentgen {

namespace {

using T = LevelTheme;

// What a word in a level's name or creatures brings to its floor.
struct Motif {
    // Matched as a case-sensitive substring: "slide" serves both slideeasy1a and slidehard2a, and
    // skullhoop1a holds two words, "skull" and "hoop". A short word therefore also catches longer
    // names that happen to contain its letters.
    const char* word;
    const char* cells[3];
};

// Earlier words win; a level takes the motifs of the first two words it contains.
const Motif kMotifs[] = {
    {"anemone", {"anemone", "seafan2", "anemone"}},
    {"coral", {"spongevase", "seafan1", "spongetubes"}},
    {"lobster", {"rock_middle2", "barnacle_body2", "rock_middle1"}},
    {"crab", {"barnacle_body4", "rock_middle1", "seafan1"}},
    {"clampdown", {"spongevase", "spongetubes", "spongevase"}},
    {"octopus", {"rock_middle2", "seafan2", "rock_middle1"}},
    {"scuba", {"anchor", "wrecktimber", "woodencrate"}},
    {"grass", {"seaweed1", "seaweed2", "seaweed1"}},
    {"mermaid", {"seaweed1", "spongevase", "seafan1"}},
    {"frog", {"branch", "seaweed2", "seaweed2"}},
    {"salmon", {"rock_middle1", "rock_middle2", "branch"}},
    {"crocodile", {"branch", "branch", "seaweed1"}},
    {"manatee", {"seaweed1", "seaweed1", "rock_middle2"}},
    {"lochness", {"rock_middle2", "rock_middle2", "branch"}},
    {"pier", {"barnacle_body2", "barnacle_body4", "rock_middle2"}},
    {"barnacle", {"barnacle_body2", "barnacle_body4", "barnacle_body2"}},
    {"treasure", {"wrecktimber", "seafan1", "rock_middle2"}},
    {"skull", {"seaweed2", "wrecktimber", "rock_middle1"}},
    {"junk", {"tyre", "woodencrate", "lifering"}},
    {"garbage", {"tyre", "oldboot", "lifevest"}},
    {"ducky", {"beachball", "toyblock", "lifering"}},
    {"sink", {"mug", "woodencrate", "lifering"}},
    {"coconut", {"coconut", "seafan1", "spongevase"}},
    {"lifeguard", {"lifering", "lifevest", "beachball"}},
    {"barrel", {"woodenbarrel", "woodencrate", "anchor"}},
    {"paddlers", {"lifevest", "spongevase", "seafan2"}},
    {"icecrate", {"woodencrate", "woodencrate", "rock_middle1"}},
    {"slide", {"rock_middle1", "rock_middle1", "starfish"}},
    {"orca", {"rock_middle2", "rock_middle2", "seaweed2"}},
    {"jellyfish", {"seaweed2", "rock_middle2", "seafan1"}},
    {"torpedo", {"mine", "anchor", "rock_middle2"}},
    {"squid", {"rock_middle1", "rock_middle2", "seaweed2"}},
    {"moby", {"rock_middle2", "anchor", "rock_middle2"}},
    {"fisherman", {"anchor", "woodenbarrel", "lifering"}},
    {"ferry", {"lifering", "lifevest", "anchor"}},
    {"traffic", {"anchor", "woodenbarrel", "buoy"}},
    {"aircraftcarrier", {"anchor", "mine", "rock_middle2"}},
    {"dolphin", {"seaweed2", "starfish", "seafan1"}},
    {"jump", {"buoy", "seaweed2", "anchor"}},
    {"helicopter", {"buoy", "anchor", "rock_middle1"}},
    {"fighterjet", {"mine", "anchor", "rock_middle2"}},
    {"flying", {"buoy", "seaweed1", "starfish"}},
    {"hoop", {"buoy", "lifering", "seaweed2"}},
    {"plankton", {"seaweed2", "seaweed1", "seafan1"}},
    {"mines", {"mine", "anchor", "rock_middle2"}},
    {"pac", {"braincoral2", "seaweed1", "rock_middle1"}},
};

// The setting's seabed colour, the tall things that stand behind in it, and the stones its floor
// is built of (a level takes most of them).
struct SettingLook {
    LevelTheme theme;
    // Base colour, each channel in 0 to 1; lookOfLevel scales it by the level's own light and
    // warmth and clamps the result, so a channel already near 1 has little room to get brighter.
    float ground[3];
    const char* tall[3];
    const char* stones[5];
};

// The reef's tall corals are food in Coral Garden: where it is played they stand nowhere, and in
// every other level each gives way to one of the reef's sea fans and sponges.
const SettingLook kSettings[] = {
    {T::Reef,
     {1.0f, 0.86f, 0.66f},
     {"pillarcoral1", "staghorncoral1", "braincoral1"},
     {"rock_boulder1", "rock_flat1", "rock_ledge1", "rock_middle2", "rock_pebbles1"}},
    {T::Kelp,
     {0.55f, 0.62f, 0.45f},
     {"seaweed1", "seaweed1", "seaweed2"},
     {"rock_mossy1", "rock_boulder1", "rock_middle1", "rock_flat1", "rock_pebbles1"}},
    {T::Pier,
     {0.72f, 0.68f, 0.62f},
     {"seaweed1", "seaweed2", "seaweed1"},
     {"rock_middle1", "rock_flat1", "rock_pebbles1", "rock_mossy1", "rock_boulder1"}},
    {T::Ice,
     {0.86f, 0.95f, 1.0f},
     {"rock_middle1", "rock_spire1", "rock_boulder1"},
     {"rock_middle1", "rock_boulder1", "rock_spire1", "rock_flat1", "rock_ledge1"}},
    {T::Treasure,
     {0.8f, 0.7f, 0.52f},
     {"sunkenpiratesship", "rock_ledge1", "anchor"},
     {"rock_flat1", "rock_ledge1", "rock_middle2", "rock_boulder1", "rock_pebbles1"}},
    {T::Shipping,
     {0.68f, 0.7f, 0.74f},
     {"seaweed2", "rock_spire1", "seaweed1"},
     {"rock_middle1", "rock_flat1", "rock_boulder1", "rock_ledge1", "rock_pebbles1"}},
    {T::Home,
     {0.85f, 0.8f, 0.7f},
     {"seaweed2", "seaweed1", "seaweed2"},
     {"rock_pebbles1", "rock_flat1", "rock_boulder1", "rock_middle2", "rock_mossy1"}},
    {T::River,
     {0.58f, 0.48f, 0.34f},
     {"seaweed1", "branch", "seaweed2"},
     {"rock_pebbles1", "rock_boulder1", "rock_mossy1", "rock_flat1", "rock_middle2"}},
    {T::Deep,
     {0.36f, 0.36f, 0.46f},
     {"rock_spire1", "rock_ledge1", "rock_spire1"},
     {"rock_spire1", "rock_ledge1", "rock_middle2", "rock_boulder1", "rock_flat1"}},
    {T::Island,
     {1.0f, 0.94f, 0.78f},
     {"seafan1", "spongetubes", "seaweed1"},
     {"rock_flat1", "rock_boulder1", "rock_pebbles1", "rock_middle2", "rock_ledge1"}},
    {T::Sky,
     {0.8f, 0.78f, 0.74f},
     {"seaweed2", "rock_spire1", "seaweed1"},
     {"rock_middle1", "rock_flat1", "rock_boulder1", "rock_pebbles1", "rock_ledge1"}},
    {T::Plankton,
     {0.55f, 0.68f, 0.6f},
     {"seaweed1", "seaweed2", "seaweed1"},
     {"rock_mossy1", "rock_ledge1", "rock_middle2", "rock_spire1", "rock_flat1"}},
    {T::Maze,
     {0.6f, 0.6f, 0.66f},
     {"seaweed1", "rock_middle2", "seaweed2"},
     {"rock_middle1", "rock_boulder1", "rock_middle2", "rock_mossy1", "rock_flat1"}},
};

// The first entry doubles as the fallback for a theme without a row, so the reef must stay at the
// head of the table. The reference points into constant data and stays valid for the whole run.
const SettingLook& settingOf(LevelTheme theme)
{
    for (const SettingLook& look : kSettings) {
        if (look.theme == theme)
            return look;
    }
    return kSettings[0];
}

std::uint32_t hashOf(const std::string& text)
{
    // FNV-1a: the same number on every machine.
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // Where char is signed, a byte of 0x80 or more would be sign-extended without the cast and
        // change the upper bits too, giving another hash, and so another look, on that platform.
        hash ^= static_cast<unsigned char>(c);
        // Overflow is wanted here: unsigned arithmetic wraps modulo 2^32, which is part of the
        // hash.
        hash *= 16777619u;
    }
    return hash;
}

// Keeps a scaled colour channel valid: the ice's blue of 1.0 at light 1.12 and warmth -0.1 comes
// to 1.232 and is cut to 1.
float clampUnit(double value)
{
    return static_cast<float>(std::max(0.0, std::min(1.0, value)));
}

// Rows are filled by position, so their values must follow the order of ThemeLook's fields. A cell
// may be repeated within a list to take up more of its places, as the ice does with its three
// equal silhouettes.
const ThemeLook kLooks[] = {
    {LevelTheme::Reef,
     {"spongevase", "seafan1", "seafan2", "spongetubes", "spongevase", "seafan2", "seafan1", "seaweed2"},
     {"spongetubes", "rock_middle1", "spongevase", "rock_middle2"},
     {"rock_middle1", "rock_middle2", "rock_middle1"},
     {0.55f, 0.75f, 0.85f},
     1250.0,
     160.0},
    {LevelTheme::Kelp,
     {"seaweed1", "seaweed2", "seaweed1", "rock_middle1", "seaweed2", "starfish", "seaweed1", "rock_middle2"},
     {"seaweed1", "seaweed2", "rock_middle1", "seaweed2"},
     {"seaweed2", "rock_middle2", "seaweed1"},
     {0.45f, 0.7f, 0.55f},
     1300.0,
     120.0},
    {LevelTheme::Pier,
     {"barnacle_body2", "barnacle_body4", "seaweed1", "rock_middle2", "starfish", "seaweed2", "barnacle_body2",
      "rock_middle1"},
     {"rock_middle2", "rock_middle1", "seaweed2", "seaweed1"},
     {"lighthouse", "house", "rock_middle2"},
     {0.5f, 0.65f, 0.7f},
     1150.0,
     100.0},
    {LevelTheme::Ice,
     {"rock_middle1", "rock_middle2", "seaweed2", "rock_middle1", "starfish", "rock_middle2", "rock_middle2",
      "rock_middle1"},
     {"iceshelf", "rock_middle2", "iceshelf", "rock_middle1"},
     {"iceshelf", "iceshelf", "iceshelf"},
     {0.6f, 0.8f, 0.95f},
     1400.0,
     200.0},
    {LevelTheme::Treasure,
     {"anchor", "seaweed2", "wrecktimber", "rock_middle2", "seafan2", "rock_middle1", "seafan1", "seaweed1"},
     {"sunkenpiratesship", "rock_middle2", "anchor", "wrecktimber"},
     {"sunkenpiratesship", "rock_middle1", "rock_middle2"},
     {0.4f, 0.55f, 0.65f},
     1300.0,
     140.0},
    {LevelTheme::Shipping,
     {"rock_middle1", "seaweed2", "anchor", "rock_middle2", "seaweed1", "starfish", "woodenbarrel", "rock_middle1"},
     {"rock_middle2", "seaweed2", "rock_middle1", "anchor"},
     {"tallship", "cruise", "oiltanker"},
     {0.45f, 0.6f, 0.8f},
     1400.0,
     120.0},
    {LevelTheme::Home,
     {"tyre", "mug", "oldboot", "spoon", "woodencrate", "toyblock", "beachball", "lifevest"},
     {"woodencrate", "tyre", "oldboot", "lifering"},
     {"house3", "house", "lighthouse"},
     {0.6f, 0.7f, 0.75f},
     1200.0,
     90.0},
    {LevelTheme::River,
     {"branch", "rock_middle1", "seaweed1", "rock_middle2", "seaweed2", "branch", "rock_middle2", "seaweed1"},
     {"branch", "rock_middle1", "seaweed1", "rock_middle2"},
     {"palmtree", "house2", "palmtree"},
     {0.5f, 0.6f, 0.45f},
     1100.0,
     150.0},
    {LevelTheme::Deep,
     {"rock_middle1", "rock_middle2", "seaweed2", "rock_middle2", "seaweed2", "rock_middle1", "starfish",
      "rock_middle1"},
     {"rock_middle1", "rock_middle2", "rock_middle2", "rock_middle1"},
     {"rock_middle2", "rock_middle1", "rock_middle1"},
     {0.25f, 0.3f, 0.5f},
     1450.0,
     220.0},
    {LevelTheme::Island,
     {"starfish", "spongevase", "coconut", "seaweed2", "seafan2", "beachball", "seafan1", "rock_middle1"},
     {"seafan1", "spongevase", "seaweed2", "rock_middle2"},
     {"lighthouse", "palmtree", "house"},
     {0.55f, 0.8f, 0.85f},
     1150.0,
     110.0},
    {LevelTheme::Sky,
     {"rock_middle1", "seaweed2", "rock_middle2", "seaweed1", "starfish", "rock_middle1", "seaweed2", "buoy"},
     {"rock_middle2", "seaweed1", "buoy", "rock_middle1"},
     {"aircraftcarrier", "lighthouse", "tallship"},
     {0.5f, 0.65f, 0.85f},
     1400.0,
     130.0},
    {LevelTheme::Plankton,
     {"seaweed2", "seafan1", "seaweed2", "rock_middle1", "seaweed1", "seaweed1", "starfish", "rock_middle2"},
     {"rock_middle2", "seaweed2", "seaweed1", "rock_middle1"},
     {"iceshelf", "oilplatform", "rock_middle2"},
     {0.4f, 0.65f, 0.7f},
     1450.0,
     170.0},
    {LevelTheme::Maze,
     {"mine", "rock_middle1", "seaweed1", "anchor", "rock_middle2", "mine", "seaweed2", "starfish"},
     {"rock_middle1", "mine", "rock_middle2", "mine"},
     {"rock_middle2", "rock_middle1", "rock_middle1"},
     {0.4f, 0.5f, 0.6f},
     1300.0,
     100.0},
};

} // namespace

// Falls back to the first row, which must therefore stay the reef's, as the header promises.
// Callers get a reference into the constant table, not a copy of their own.
const ThemeLook& themeLookFor(LevelTheme theme)
{
    for (const ThemeLook& look : kLooks) {
        if (look.theme == theme)
            return look;
    }
    return kLooks[0];
}

// Gathers the cells from the tables, the set dropping repeats. The cells written out in
// lookOfLevel as floor and middle-distance fallbacks are not added here; they are covered because
// each also stands in one of these tables, so a new fallback must too. Silhouettes and seabed
// stones are not gathered as such.
std::set<std::string> dressingCells()
{
    std::set<std::string> cells;
    for (const ThemeLook& look : kLooks) {
        cells.insert(std::begin(look.floor), std::end(look.floor));
        cells.insert(std::begin(look.back), std::end(look.back));
    }
    for (const SettingLook& setting : kSettings)
        cells.insert(std::begin(setting.tall), std::end(setting.tall));
    for (const Motif& motif : kMotifs)
        cells.insert(std::begin(motif.cells), std::end(motif.cells));
    return cells;
}

LevelLook lookOfLevel(LevelTheme theme, const std::string& subLevel, const std::vector<std::string>& creatureBases,
                      const std::set<std::string>& avoided, const char* const themeFloor[8])
{
    LevelLook look;
    // Setting the lowest bit makes the seed odd, so it can never be 0. Renaming a sub-level
    // changes its seed and with it the drawn values.
    look.seed = hashOf(subLevel) | 1u;
    // The draws below share this one generator, so their order is part of the result: adding,
    // dropping or moving one changes what the later ones yield, and so the look of existing
    // levels.
    Lcg random(look.seed);
    // Creature names are compared whole and come without anything after a '_', so they can match
    // "starfish" but not "rock_middle1"; a cell with an underscore is kept out through avoided
    // alone.
    auto usable = [&](const std::string& cell) {
        return avoided.count(cell) == 0 &&
               std::find(creatureBases.begin(), creatureBases.end(), cell) == creatureBases.end();
    };

    // The motif of the first two words found in the name, then among the creatures.
    std::vector<std::string> motif;
    int motifs = 0;
    // Name and creatures are tested together in a single pass, so the table's order decides: a
    // word found only in a creature beats a word of the name that stands further down.
    for (const Motif& candidate : kMotifs) {
        bool found = subLevel.find(candidate.word) != std::string::npos;
        for (const std::string& creature : creatureBases)
            found = found || creature.find(candidate.word) != std::string::npos;
        if (!found)
            continue;
        for (const char* cell : candidate.cells) {
            if (usable(cell))
                motif.push_back(cell);
        }
        // A found word counts even when none of its cells was usable, so such a word still takes
        // one of the two places and no third word steps in.
        if (++motifs == 2)
            break;
    }
    // The setting's cells fill the rest, starting at a place of the level's own.
    std::vector<std::string> rest;
    // An offset of 3 reads entries 3 to 7 and then 0 to 2: each of the eight is tried once, and
    // just the start differs. The start matters because motif cells may leave room for only the
    // first few.
    const int offset = random.below(8);
    for (int i = 0; i < 8; ++i) {
        const std::string cell = themeFloor[(i + offset) % 8];
        if (usable(cell))
            rest.push_back(cell);
    }
    // Where none of the setting's may lie (the litter of home where a player collects litter), the
    // floor takes what grows and lies on any seabed.
    if (rest.empty()) {
        for (const char* cell : {"seaweed1", "starfish", "rock_middle1", "barnacle_body2", "seaweed2", "branch"}) {
            if (usable(cell))
                rest.push_back(cell);
        }
    }
    // The last resort skips the filter on purpose of the loop below, which takes a remainder by
    // rest.size() and would divide by zero on an empty list.
    if (rest.empty())
        rest.push_back("rock_middle1");
    // Appends one cell a pass until there are eight, at most five of them from the motif, so the
    // setting stays visible. Three motif cells take places 0 to 2, and rest[0] to rest[4] follow;
    // a shorter rest starts over. Of six motif cells the last is left out.
    for (std::size_t i = 0; look.floor.size() < 8; ++i) {
        if (i < motif.size() && look.floor.size() < 5)
            look.floor.push_back(motif[i]);
        else
            look.floor.push_back(rest[(i - std::min(i, motif.size())) % rest.size()]);
    }

    const SettingLook& setting = settingOf(theme);
    // Warmer or cooler, lighter or darker, within what keeps the setting recognisable.
    const double warmth = random.range(-0.1, 0.1);
    const double light = random.range(0.88, 1.12);
    // Warmth moves red and blue in opposite directions by the same share and leaves green alone,
    // while light scales all three. The deep's 0.36, 0.36, 0.46 at warmth 0.1 and light 1 becomes
    // about 0.396, 0.36, 0.414.
    look.ground[0] = clampUnit(setting.ground[0] * light * (1.0 + warmth));
    look.ground[1] = clampUnit(setting.ground[1] * light);
    look.ground[2] = clampUnit(setting.ground[2] * light * (1.0 - warmth));
    // The haze reuses the seabed's warmth, so that water and ground lean the same way; only its
    // green has a draw of its own.
    look.hazeShift[0] = static_cast<float>(warmth);
    look.hazeShift[1] = static_cast<float>(random.range(-0.06, 0.06));
    look.hazeShift[2] = static_cast<float>(-warmth);

    look.floorKept = random.range(0.55, 1.0);
    // The second number is drawn only when the first comes out as 0, so levels differ in how many
    // draws they have used from here on.
    look.floorAdded = random.below(3) == 0 ? 8 + random.below(12) : 0;
    for (const char* cell : setting.tall) {
        if (usable(cell))
            look.tall.push_back(cell);
    }
    // Without a usable cell the count is 0, so nobody is told to pick from an empty list. The draw
    // is skipped as well, which means that a change to avoided can alter the later values of a
    // level.
    look.tallCount = look.tall.empty() ? 0 : 4 + random.below(10);
    look.pier = theme == T::Pier;
    // Stand-ins for a silhouette that is one of the creatures: the setting's others first, then
    // shapes any coast may have far off.
    std::vector<std::string> skyline;
    for (const char* cell : themeLookFor(theme).distant) {
        if (usable(cell))
            skyline.push_back(cell);
    }
    for (const char* cell : {"farisland", "rock_middle2", "rock_middle1"}) {
        if (usable(cell))
            skyline.push_back(cell);
    }
    for (int i = 0; i < 3; ++i) {
        const char* cell = themeLookFor(theme).distant[i];
        look.distant[i] = usable(cell) || skyline.empty() ? cell : skyline[i % skyline.size()];
    }
    // The middle distance stands on the seabed: the setting's other shapes there, then its stones.
    std::vector<std::string> backdrop;
    for (const char* cell : themeLookFor(theme).back) {
        if (usable(cell))
            backdrop.push_back(cell);
    }
    for (const char* cell : {"rock_middle2", "rock_middle1"}) {
        if (usable(cell))
            backdrop.push_back(cell);
    }
    for (int i = 0; i < 4; ++i) {
        const char* cell = themeLookFor(theme).back[i];
        // Same rule as for the silhouettes. With mine ruled out in the maze, backdrop starts
        // rock_middle1, rock_middle2, rock_middle2, rock_middle1, so place 1 becomes rock_middle2
        // and place 3 rock_middle1.
        look.back[i] = usable(cell) || backdrop.empty() ? cell : backdrop[i % backdrop.size()];
    }
    look.ridgeHeight = random.range(160.0, 460.0);
    look.ridgeWaves = random.range(0.6, 3.2);
    look.ridgePhase = random.unit();
    // In a maze a rock that does not block would mislead.
    look.outcrops = theme == T::Maze ? 0 : 4 + random.below(5);
    // Plankton fields and the deep glitter with it.
    const bool plankton = theme == T::Plankton || subLevel.find("plankton") != std::string::npos ||
                          subLevel.find("jellyfish") != std::string::npos;
    // The name is tested before the deep setting, so jellyfish1a, which is set in the deep, gets
    // the larger count. Creatures play no part here, unlike in the motifs.
    look.drifts = plankton ? 30 + random.below(20) : (theme == T::Deep ? 10 + random.below(8) : 0);
    for (int i = 0; i < 2; ++i)
        look.drift[i] = usable(kDriftingSpecks[i][0]) ? kDriftingSpecks[i][0] : kDriftingSpecks[i][1];
    // Four of the setting's five stones, starting at a place of the level's own.
    const int firstStone = random.below(5);
    // The list is read as a ring: a start of 3 takes stones 3, 4, 0 and 1 and leaves out 2. The
    // start thus also decides which stone comes first, the place of the commonest.
    for (int i = 0; i < 4; ++i) {
        const char* stone = setting.stones[(firstStone + i) % 5];
        // An unusable stone is dropped without a replacement, so the list can end up shorter than
        // four.
        if (usable(stone))
            look.stones.push_back(stone);
    }
    look.stoneScale = random.range(0.8, 1.25);
    return look;
}

} // namespace contentgen
