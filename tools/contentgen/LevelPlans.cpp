/*
 * Holds the constant tables of which sub-levels exist and how the level list strings them
 * together, and looks things up in them. A plan names its family by base name; findFamily turns
 * that name into the family, and subLevelName turns the family and an index into the name of one
 * sub-level. Nothing checks the two tables against each other, so a change to one has to be
 * carried over to the other by hand.
 */
#include "tools/contentgen/LevelPlans.h"

namespace contentgen {

namespace {

using T = LevelTheme;

// The long levels are chains of several sub-levels; the "part" entries of the level list play a
// stretch of the same files.
const std::vector<SubLevelFamily> kFamilies = {
    {"sink1", 9, T::Home, 2, true, ""},
    {"ducky1", 1, T::Home, 2, true, ""},
    {"lobster1", 1, T::Reef, 1, true, ""},
    {"jump1", 1, T::Shipping, 0, true, ""},
    {"paddlers1", 1, T::Island, 1, true, ""},
    {"barnacle2", 1, T::Pier, 1, false, ""},
    {"pier2", 1, T::Pier, 1, true, ""},
    {"crab1", 2, T::Reef, 1, true, ""},
    {"grass1", 1, T::Kelp, 2, false, ""},
    {"scuba1", 2, T::Reef, 1, true, ""},
    {"grass2", 2, T::Kelp, 2, true, ""},
    {"frog1", 1, T::River, 2, true, ""},
    {"attackhelicopter1", 1, T::Sky, 1, true, ""},
    {"salmon2", 1, T::River, 1, true, ""},
    {"fisherman1", 3, T::Shipping, 1, true, ""},
    {"moby1", 2, T::Deep, 1, true, ""},
    {"dolphin2", 5, T::Shipping, 0, true, ""},
    {"coral1", 1, T::Reef, 1, false, ""},
    {"treasure2", 1, T::Treasure, 1, false, "doubloon,goldbar,pearl"},
    {"anemone1", 1, T::Reef, 2, false, ""},
    {"coconut1", 1, T::Island, 0, true, ""},
    {"lifeguard1", 2, T::Island, 1, true, ""},
    {"flying1", 1, T::Sky, 0, true, ""},
    {"jellyfish1", 1, T::Deep, 2, false, ""},
    {"mermaid1", 2, T::Kelp, 1, true, ""},
    {"clampdown1", 1, T::Reef, 1, false, ""},
    {"octopus1", 1, T::Reef, 1, false, ""},
    {"anemone2", 1, T::Reef, 2, false, ""},
    {"treasure1", 1, T::Treasure, 1, false, "treasurechest,doubloon,goldbar"},
    {"clampdown2", 2, T::Reef, 1, false, ""},
    {"crocodile1", 1, T::River, 1, true, ""},
    {"barrel1", 1, T::Island, 0, true, ""},
    {"aircraftcarrier1", 2, T::Shipping, 1, true, ""},
    {"mines1", 1, T::Maze, 1, false, "yellow"},
    {"clampdown3", 1, T::Reef, 1, false, ""},
    {"fighterjet2", 1, T::Sky, 1, true, ""},
    {"ferry1", 2, T::Shipping, 1, true, ""},
    {"traffic1", 1, T::Shipping, 1, true, ""},
    {"plankton1", 12, T::Plankton, 2, true, ""},
    {"icecrate1", 1, T::Ice, 0, true, ""},
    {"slideeasy1", 1, T::Ice, 0, true, ""},
    {"garbage1", 1, T::Home, 1, true, "popcan,beerbottle,bottlecap"},
    {"iceburg1", 1, T::Ice, 0, true, ""},
    {"fighterjet1", 1, T::Sky, 1, true, ""},
    {"iceburg3", 1, T::Ice, 0, true, ""},
    {"hoopcourse1", 1, T::Sky, 0, true, ""},
    {"iceburg2", 2, T::Ice, 0, true, ""},
    {"slidehard2", 1, T::Ice, 0, true, ""},
    {"flying2", 1, T::Sky, 0, true, ""},
    {"pac1", 1, T::Maze, 1, false, "fish,yellow"},
    {"pac2", 1, T::Maze, 2, false, "fish,yellow"},
    {"torpedo1", 1, T::Deep, 1, false, ""},
    {"squid1", 1, T::Deep, 1, false, ""},
    {"pier1", 1, T::Pier, 1, true, ""},
    {"orca1", 1, T::Ice, 0, true, ""},
    {"salmon1", 1, T::River, 1, true, ""},
    {"lochness1", 1, T::River, 0, true, ""},
    {"coconut2", 1, T::Island, 0, true, ""},
    {"junk1", 1, T::Home, 1, false, "popcan,beerbottle,bottlecap"},
    {"manatee1", 1, T::River, 0, true, ""},
    {"manatee2", 1, T::River, 0, true, ""},
    {"flying3", 1, T::Sky, 0, true, ""},
    {"skullhoop1", 1, T::Treasure, 0, false, "humanskull,doubloon"},
    {"slideeasy2", 1, T::Ice, 0, true, ""},
    {"slidehard1", 1, T::Ice, 0, true, ""},
};

// Each row plays the sub-levels firstSub to firstSub + subCount - 1, which must lie within the
// family's count. The nine of sink1 are split into 0 to 2, 3 to 5 and 6 to 8, so sink1part2 with 3
// and 3 plays sink1d, sink1e and sink1f, while the row sink1 plays all nine. The rows with victory
// type 1 are those whose family lists specials, and the two must be changed together. The order
// counts as well: pacing treats the first ten levels of the list apart from the later ones.
const std::vector<MultiLevelPlan> kPlans = {
    {"sink1part1", "sink1", 0, 3, 0},
    {"ducky1", "ducky1", 0, 1, 0},
    {"lobster1", "lobster1", 0, 1, 0},
    {"jump1", "jump1", 0, 1, 0},
    {"sink1part2", "sink1", 3, 3, 0},
    {"paddlers1", "paddlers1", 0, 1, 0},
    {"barnacle2", "barnacle2", 0, 1, 0},
    {"pier2", "pier2", 0, 1, 0},
    {"crab1", "crab1", 0, 2, 0},
    {"grass1", "grass1", 0, 1, 0},
    {"scuba1", "scuba1", 0, 2, 0},
    {"grass2", "grass2", 0, 2, 0},
    {"frog1", "frog1", 0, 1, 0},
    {"sink1part3", "sink1", 6, 3, 0},
    {"attackhelicopter1", "attackhelicopter1", 0, 1, 0},
    {"salmon2", "salmon2", 0, 1, 0},
    {"fisherman1", "fisherman1", 0, 3, 0},
    {"moby1", "moby1", 0, 2, 0},
    {"sink1", "sink1", 0, 9, 0},
    {"dolphin2part1", "dolphin2", 0, 2, 0},
    {"coral1", "coral1", 0, 1, 0},
    {"treasure2", "treasure2", 0, 1, 1},
    {"anemone1", "anemone1", 0, 1, 0},
    {"coconut1", "coconut1", 0, 1, 0},
    {"lifeguard1", "lifeguard1", 0, 2, 0},
    {"flying1", "flying1", 0, 1, 0},
    {"jellyfish1", "jellyfish1", 0, 1, 0},
    {"mermaid1", "mermaid1", 0, 2, 0},
    {"clampdown1", "clampdown1", 0, 1, 0},
    {"octopus1", "octopus1", 0, 1, 0},
    {"dolphin2part2", "dolphin2", 2, 3, 0},
    {"anemone2", "anemone2", 0, 1, 0},
    {"treasure1", "treasure1", 0, 1, 1},
    {"clampdown2", "clampdown2", 0, 2, 0},
    {"crocodile1", "crocodile1", 0, 1, 0},
    {"barrel1", "barrel1", 0, 1, 0},
    {"aircraftcarrier1", "aircraftcarrier1", 0, 2, 0},
    {"mines1", "mines1", 0, 1, 1},
    {"clampdown3", "clampdown3", 0, 1, 0},
    {"fighterjet2", "fighterjet2", 0, 1, 0},
    {"ferry1", "ferry1", 0, 2, 0},
    {"traffic1", "traffic1", 0, 1, 0},
    {"dolphin2", "dolphin2", 0, 5, 0},
    {"plankton1part1", "plankton1", 0, 4, 0},
    {"icecrate1", "icecrate1", 0, 1, 0},
    {"slideeasy1", "slideeasy1", 0, 1, 0},
    {"plankton1part2", "plankton1", 4, 4, 0},
    {"garbage1", "garbage1", 0, 1, 1},
    {"iceburg1", "iceburg1", 0, 1, 0},
    {"fighterjet1", "fighterjet1", 0, 1, 0},
    {"plankton1part3", "plankton1", 8, 4, 0},
    {"iceburg3", "iceburg3", 0, 1, 0},
    {"hoopcourse1", "hoopcourse1", 0, 1, 0},
    {"iceburg2", "iceburg2", 0, 2, 0},
    {"slidehard2", "slidehard2", 0, 1, 0},
    {"plankton1", "plankton1", 0, 12, 0},
    {"flying2", "flying2", 0, 1, 0},
    {"pac1", "pac1", 0, 1, 1},
    {"pac2", "pac2", 0, 1, 1},
    {"torpedo1", "torpedo1", 0, 1, 0},
    {"squid1", "squid1", 0, 1, 0},
    {"pier1", "pier1", 0, 1, 0},
    {"orca1", "orca1", 0, 1, 0},
    {"salmon1", "salmon1", 0, 1, 0},
    {"lochness1", "lochness1", 0, 1, 0},
    {"coconut2", "coconut2", 0, 1, 0},
    {"junk1", "junk1", 0, 1, 1},
    {"manatee1", "manatee1", 0, 1, 0},
    {"manatee2", "manatee2", 0, 1, 0},
    {"flying3", "flying3", 0, 1, 0},
    {"skullhoop1", "skullhoop1", 0, 1, 1},
    {"slideeasy2", "slideeasy2", 0, 1, 0},
    {"slidehard1", "slidehard1", 0, 1, 0},
};

} // namespace

// Hands out the table itself, not a copy; it is constant, so references and pointers into it hold
// until the program ends. The vector is filled during static initialisation, so static
// initialisers in other source files must not rely on it.
const std::vector<SubLevelFamily>& subLevelFamilies()
{
    return kFamilies;
}

// The rows come in the order of the level list, and the same limits on lifetime and static
// initialisation hold as for the families.
const std::vector<MultiLevelPlan>& multiLevelPlans()
{
    return kPlans;
}

// Wants the exact base name, without a sub-level's letter: "sink1" is found, while "sink1a" and
// the plan name "sink1part1" are not. For a plan, pass its family field and not its name.
const SubLevelFamily* findFamily(const std::string& base)
{
    // The first match wins, so a second family with the same base would never be reached; base
    // names have to be unique.
    for (const SubLevelFamily& family : kFamilies) {
        if (base == family.base)
            return &family;
    }
    // An unknown or empty name ends here, so callers must test the pointer before they use it. A
    // pointer that is not null belongs to the table and must not be deleted.
    return nullptr;
}

// Index 0 gives "a", so the last of plankton1's twelve sub-levels, index 11, is plankton1l. The
// index is not checked against the family's count; it must be at least 0 and below that count.
std::string subLevelName(const SubLevelFamily& family, int index)
{
    // A single letter is all the name has room for, which limits a family to 26 sub-levels: index
    // 26 would give the character after 'z'. The sum is an int, and the cast back to char makes it
    // append as a letter.
    return std::string(family.base) + static_cast<char>('a' + index);
}

} // namespace contentgen
