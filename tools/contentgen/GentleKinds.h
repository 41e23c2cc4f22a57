#pragma once

#include <set>
#include <string>

namespace contentgen {

// Kinds that plainly leave a player alone however large they are: the gentle giants of the sea,
// and what is no hunter at all (people, vessels, craft, aircraft, buildings and things, shells,
// corals and plants). A giant of any other kind that cannot hurt a player would only mislead one.
// The kind is the part of a catalogue name before its first '_'.
inline bool isGentleKind(const std::string& kind)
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

} // namespace contentgen
