#pragma once

#include <set>
#include <string>

namespace contentgen {

// Sorts whose picture has a clear up: the creatures and people the generator rigs, the craft it
// draws (vessels, submarines, aircraft), the rubber duck and the oil platform. Drawn far from upright
// for long, any of them looks broken. What tumbles as it drifts has none (litter, food pellets,
// barrels, crates, logs, rings, balls, icebergs, mines, shells, treasure), and the zooplankton that
// the catalogue lets roll are left out. The sort is the part of a catalogue name before its first '_'.
inline bool showsItsUp(const std::string& sort)
{
    // clang-format off
    static const std::set<std::string> upright = {
        // Fishes, sea mammals, reptiles and legends, invertebrates, birds.
        "fish", "goldfish", "clownfish", "yellow", "dory", "salmon", "mackerel", "seahorse", "swordfish",
        "barracuda", "greatwhiteshark", "whitetipshark", "dolphin", "bluewhale", "spermwhale", "beluga",
        "narwhal", "killerwhale", "manatee", "sealion", "walrus", "polarbear", "penguin", "turtle", "frog",
        "crocodile", "lochness", "kraken", "squid", "jumbosquid", "octopus", "jellyfish", "crab", "lobster",
        "shrimp", "krill", "seagull", "pelican", "puffin",
        // People and merfolk.
        "biologist", "kid", "fisherman", "swimmermale", "swimmerfemale", "snorkle", "scuba", "mermaid", "merman",
        // Craft.
        "aircraftcarrier", "destroyer", "tallship", "yacht", "ferry", "steamboat", "oiltanker", "cruise",
        "rowboat", "canoe", "kayak", "aluminumfishingboat", "sailboat", "hovercraft", "windsurfer", "raft",
        "jetski", "underwatercar", "personalsubmarine", "nuclearsubmarine", "floatplane", "jumbojet",
        "fighterjet", "helicopter", "attackhelicopter",
        // What floats on the surface with a top and a bottom.
        "rubberducky", "oilplatform"};
    // clang-format on
    return upright.count(sort) != 0;
}

} // namespace contentgen
