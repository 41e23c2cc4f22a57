#pragma once

#include <algorithm>
#include <iterator>
#include <string>

// What reads as treasure, shared by the generator and the content tests: in a level where a player
// collects things, whatever lies about looking like loot is taken for something to collect.
namespace contentgen {

// Coins, bars, pearls, chests and skulls, the swords, hats, helmets and armour of the drowned, and
// the wooden box, which a player hunting chests takes for one. A picture cell is treasure-like when
// its name is one of these or starts with one and '_' (the bones of the chests, the pieces of armour).
constexpr const char* kTreasureLikePictures[] = {"doubloon", "goldbar", "pearl",  "treasurechest", "humanskull",
                                                 "cutlass",  "tricorn", "helmet", "armour",        "woodencrate"};

inline bool looksLikeTreasure(const std::string& cell)
{
    return std::any_of(std::begin(kTreasureLikePictures), std::end(kTreasureLikePictures), [&](const std::string& name) {
        return cell == name || cell.compare(0, name.size() + 1, name + "_") == 0;
    });
}

} // namespace contentgen
