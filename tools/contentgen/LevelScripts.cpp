#include "tools/contentgen/LevelScripts.h"

namespace contentgen {

namespace {

const std::vector<LevelTip> kTips = {
    {"sink1part1", "Eat and Grow",
     "Swim into creatures smaller than you to eat them. Every meal makes you bigger. Grow large enough and the "
     "world opens up around you."},
    {"ducky1", "Bath Time",
     "Little shrimp and fish drift between the toys. Keep eating and stay clear of anything bigger than you."},
    {"lobster1", "Claws on the Reef", "Lobsters guard the rocks. Start with the small ones and work your way up."},
    {"jump1", "Leap!", "Swim fast toward the surface to jump out of the water. Seabirds make a tasty catch in the air."},
    {"sink1part2", "Bigger Waters", "The fish get larger as you do. Watch for whales and sea lions looking for a meal."},
    {"paddlers1", "Beach Day", "Swimmers splash at the surface. Feed below them and keep an eye on the big shapes."},
    {"barnacle2", "Barnacle Rocks", "Weave between the rocks. Larger hunters lurk in the far corners."},
    {"pier2", "Under the Pier", "Fishermen lean over the railing. Grow fat on the fish that gather in the shade."},
    {"treasure1", "Sunken Gold", "Find and swallow the treasure scattered around the wreck. The counter shows how much is left."},
    {"treasure2", "Glitter on the Sand", "Gold coins and pearls lie on the seabed. Collect them all."},
    {"garbage1", "Clean Sweep", "Cans, bottles and caps litter the water. Gobble up every bit of junk to win."},
    {"mines1", "Minefield", "Catch the yellow fish that hide among the mines, and never touch a mine."},
    {"pac1", "The Maze", "Eat every fish in the maze. The sharks patrol the corridors."},
    {"pac2", "The Maze Again", "More fish, more corridors, more teeth. Eat them all."},
    {"junk1", "Junkyard Shark", "One bite from the great white ends it. Collect the junk and keep your distance."},
    {"skullhoop1", "Skulls and Coins", "Old skulls and coins lie among the rocks. Collect them to win."},
    {"torpedo1", "Torpedo Run", "Submarines fire at anything that moves. One hit and it is over."},
    {"plankton1part1", "The Plankton Fields", "Start tiny among the plankton. Every mouthful counts."},
};

const LevelTip kBoostTip = {"boost", "Boost",
                            "Press the boost button to dash forward. It helps you catch quick prey and escape danger."};
const LevelTip kGrownTip = {"grown", "You Grew!",
                            "The world looks smaller now. Bigger creatures are on the menu, and bigger hunters too."};

} // namespace

const std::vector<LevelTip>& levelTips()
{
    return kTips;
}

const LevelTip& boostTip()
{
    return kBoostTip;
}

const LevelTip& grownTip()
{
    return kGrownTip;
}

std::string tipKey(const std::string& level)
{
    return "tip_" + level;
}

std::string tipFunction(const std::string& level)
{
    return "tip_" + level;
}

std::string musicFunction(LevelTheme theme)
{
    switch (theme) {
    case LevelTheme::Deep:
    case LevelTheme::Ice:
    case LevelTheme::Plankton:
        return "levelmusic_calm";
    case LevelTheme::Sky:
    case LevelTheme::Shipping:
    case LevelTheme::Maze:
        return "levelmusic_lively";
    default:
        return "levelmusic_default";
    }
}

} // namespace contentgen
