#pragma once

#include <set>
#include <string>

namespace contentgen {

// Sorts that a player takes for harmless however large they are: the gentle giants of the sea (an
// orca is none), and what is no hunter at all (people, vessels, craft, aircraft, buildings and
// things, shells, corals and plants). The sort is the part of a catalogue name before its first '_'.
inline bool looksGentle(const std::string& kind)
{
    // clang-format off
    static const std::set<std::string> gentle = {
        "bluewhale", "spermwhale", "beluga", "narwhal", "manatee", "turtle",
        "biologist", "kid", "fisherman", "swimmermale", "swimmerfemale", "snorkle", "scuba", "mermaid", "merman",
        "aircraftcarrier", "destroyer", "tallship", "yacht", "ferry", "steamboat", "oilplatform", "oiltanker",
        "cruise", "rowboat", "canoe", "kayak", "aluminumfishingboat", "sailboat", "hovercraft", "windsurfer",
        "raft", "jetski", "iceburg", "pier", "underwatercar", "personalsubmarine", "nuclearsubmarine",
        "floatplane", "jumbojet", "fighterjet", "helicopter", "attackhelicopter",
        "house", "house2", "house3", "lighthouse", "lifeguardtower", "aquariumbuilding", "palmtree",
        "rubberducky", "log", "woodenbarrel", "woodencrate", "woodencratesquare", "lifering", "lifevest",
        "beachball", "buoy", "bucket", "coconut", "treasurechest", "sunkenpiratesship",
        "clam", "oyster", "barnacle2", "barnacle4", "starfish", "anemone", "seaweed", "seaweed2",
        "phytoplankton1", "phytoplankton2", "pillarcoral1", "pillarcoral2", "redcoral1", "redcoral2",
        "braincoral1", "braincoral2", "staghorncoral1", "staghorncoral2"};
    // clang-format on
    return gentle.count(kind) != 0;
}

// A sort is gentle in a level when it looks it and no creature of it that the level places eats
// or bites a player or another creature, or fires at a player: a player tells creatures apart by
// their look, so one look has one behaviour. harming holds the sorts of which one does.
inline bool isGentleKind(const std::string& kind, const std::set<std::string>& harming)
{
    return looksGentle(kind) && harming.count(kind) == 0;
}

// Sorts that a player takes for hunters on sight: one that leaves a player alone would mislead it
// unless it is smaller than the player, or the title says what it is.
inline bool looksLikeAHunter(const std::string& kind)
{
    static const std::set<std::string> hunters = {"killerwhale", "greatwhiteshark", "whitetipshark", "barracuda",
                                                  "crocodile"};
    return hunters.count(kind) != 0;
}

} // namespace contentgen
