/*
 * Holds the wording of the tips and turns a tip into what a generator needs: string keys paired
 * with texts, and a Lua body that picks one of those keys while the game runs. The suffixes for
 * two players and for click to swim are spelled both where the texts are listed and where the
 * script is built, and the two have to agree. A separate switch picks the Lua music function from
 * a level's theme. The tables are constant and the functions keep no state, so they can be called
 * in any order.
 */
#include "tools/contentgen/LevelScripts.h"

namespace contentgen {

namespace {

// The first level tells how to swim and the second how to boost, in the words of the way it is
// played: the one-player text for a mouse, the keys or a game controller, all of which steer.
const std::vector<LevelTip> kTips = {
    {"sink1part1", "Eat and Grow",
     "Move the mouse to swim: the way you move it steers, not where the pointer is. The arrow keys, W A S D or a "
     "game controller steer too. Swim into creatures smaller than you to eat them and grow. Keep clear of bigger "
     "ones.",
     "Player 1 swims with the mouse: the way it moves steers, not where the pointer is. Player 2 steers with the "
     "arrow keys or W A S D. Swim into creatures smaller than you to eat them and grow. Keep clear of bigger ones.",
     "Hold a mouse button down and you swim toward the pointer; press on a creature to chase it. Swim into "
     "creatures smaller than you to eat them and grow. Keep clear of bigger ones."},
    {"ducky1", "Bath Time",
     "Hold a mouse button or Space to boost: a dash that catches quick prey and escapes danger. A game controller "
     "boosts with A. Little shrimp and fish drift between the toys, but a big fish hunts further out: its bite "
     "shrinks you. Dash away from it.",
     "Player 1 boosts with a mouse button and player 2 with Space: a dash that catches quick prey and escapes "
     "danger. Little shrimp and fish drift between the toys, but a big fish hunts further out: its bite shrinks you. "
     "Dash away from it.",
     "Little shrimp and fish drift between the toys, but a big fish hunts further out: its bite shrinks you. Swim away "
     "from it."},
    {"lobster1", "Claws on the Reef",
     "Small lobsters make a fine meal, but a big one pinches: keep clear of it."},
    {"jump1", "Leap!",
     "Swim fast toward the surface to jump out of the water. Seagulls make a tasty catch in the air. Keep away from "
     "the big sea lions: they bite."},
    {"sink1part2", "Bigger Waters", "The fish get larger as you do. Watch for the sea lion looking for a meal."},
    {"paddlers1", "Beach Day",
     "Swimmers splash at the surface, and fish feed below them. Keep away from the barracuda further out: it bites "
     "anything smaller."},
    {"barnacle2", "Barnacle Rocks", "Weave between the rocks. Larger hunters prowl among them: keep away from their bite."},
    {"pier2", "Under the Pier", "Fishermen wade at the surface. Grow fat on the fish that swim below them."},
    {"crab1", "Snapping Reef",
     "Crabs scuttle over the seabed: snap up the small ones. A barracuda cruises further along the reef: give it a "
     "wide berth."},
    {"grass1", "Seagrass Meadow",
     "Shrimp and small fish make a fine meal, but big round fish hunt in the meadow: their bite shrinks you. Keep "
     "away from them."},
    {"treasure1", "Sunken Gold",
     "Find and swallow the treasure chests, doubloons and gold bars scattered through the water. The counter shows "
     "how much is left."},
    {"treasure2", "Glitter in the Water", "Doubloons, gold bars and pearls lie scattered through the water. Collect them all."},
    {"garbage1", "Clean Sweep", "Pop cans, bottles and bottle caps litter the water. Gobble up every bit of junk to win."},
    {"mines1", "Minefield", "Catch the yellow fish that hide among the mines, and never touch a mine."},
    {"pac1", "The Maze", "Eat every fish in the maze. Great white sharks patrol the corridors."},
    {"pac2", "The Maze Again", "More fish, more corridors, more teeth. Eat them all."},
    {"junk1", "Junkyard Shark", "One bite from the great white shark ends it. Collect the junk and keep your distance."},
    {"skullhoop1", "Skulls and Coins", "Old skulls and doubloons lie scattered through the water. Collect them to win."},
    {"torpedo1", "Mini Submarines",
     "Mini submarines cruise the deep: the small ones make a meal. Keep away from the jumbo squid: their bite shrinks "
     "you."},
    {"plankton1part1", "The Plankton Fields",
     "Start tiny among the zooplankton. Every mouthful counts, but the larger zooplankton bite: keep clear until you "
     "outgrow them."},
};

// The game offers it only to players who steer with the keys or a game controller and never
// boost; while a mouse button only swims, nothing boosts.
const LevelTip kBoostTip = {"boost", "Boost",
                            "Hold Space, a mouse button or A on a game controller to dash forward. It helps you catch "
                            "quick prey and escape danger.",
                            "Player 1 holds a mouse button and player 2 holds Space to dash forward; on a game "
                            "controller, hold A. It helps you catch quick prey and escape danger."};
// With no wording for two players or click to swim, both pointers keep their null default and the
// script is a single showTip call. The first field, "grown", serves as a key and is not the name
// of a level.
const LevelTip kGrownTip = {"grown", "You Grew!",
                            "The world looks smaller now, and bigger creatures are on the menu."};

} // namespace

// Hands out the table itself, not a copy. The multi-level writer compares each entry's level with
// a plan's name and writes a tipscriptfunction attribute on a match, so a level may have one entry
// at most: a second would repeat the attribute in one element, which XML forbids.
const std::vector<LevelTip>& levelTips()
{
    return kTips;
}

// Stands outside levelTips(), so a loop over that table does not meet it and its strings and
// script have to be asked for separately.
const LevelTip& boostTip()
{
    return kBoostTip;
}

const LevelTip& grownTip()
{
    return kGrownTip;
}

// "ducky1" gives "tip_ducky1". A variant's suffix is added to this before "_title" or "_text", as
// in "tip_ducky1_twoplayers_text".
std::string tipKey(const std::string& level)
{
    return "tip_" + level;
}

// Gives the same text as tipKey(), though here it names a Lua function. The multi-level file
// carries it as tipscriptfunction, so the script must define a function of exactly this name.
std::string tipFunction(const std::string& level)
{
    return "tip_" + level;
}

// ducky1 yields three variants, boost two and lobster1 one. Each key is a string of its own, but
// the text is the tip's own pointer and has to outlive the variant; the literals in the tables
// above do.
std::vector<TipVariant> tipVariants(const LevelTip& tip)
{
    std::vector<TipVariant> variants = {{tipKey(tip.level), tip.text}};
    // A null pointer means the tip has no such wording, and no key is listed for it.
    // tipScriptBody() makes the same test, so it asks only for keys that are listed here.
    if (tip.twoPlayerText)
        variants.push_back({tipKey(tip.level) + "_twoplayers", tip.twoPlayerText});
    if (tip.clickToSwimText)
        variants.push_back({tipKey(tip.level) + "_clicktoswim", tip.clickToSwimText});
    return variants;
}

// Returns the statements alone, without the lines that open and close the function. The tests run
// in order, so two players get their own words even when the control method is touch. For ducky1
// this gives an if, an elseif and an else; for boost, which has no click-to-swim text, an if and
// an else.
std::string tipScriptBody(const LevelTip& tip)
{
    const std::string own = "showTip(\"" + tipKey(tip.level) + "\")\n";
    // Without this early return the last line would write an else with no if before it, which Lua
    // refuses to load.
    if (!tip.twoPlayerText && !tip.clickToSwimText)
        return "    " + own;
    std::string body;
    // Opens whichever test is written first. After the two-player test it becomes elseif, so that
    // the one end in the last line closes the whole chain.
    const char* branch = "    if ";
    if (tip.twoPlayerText) {
        body += std::string(branch) + "getNumPlayers() > 1 then\n        showTip(\"" + tipKey(tip.level) +
                "_twoplayers\")\n";
        branch = "    elseif ";
    }
    if (tip.clickToSwimText) {
        // The options' "click to swim" is the touch control method on a desktop.
        body += std::string(branch) + "getEffectiveControlMethod() == \"touch\" then\n        showTip(\"" +
                tipKey(tip.level) + "_clicktoswim\")\n";
    }
    return body + "    else\n        " + own + "    end\n";
}

// A theme without a case, such as Reef, gets levelmusic_default, so a new theme works before a
// case is added for it. The names returned go into the multi-level file as levelmusicscript.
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
