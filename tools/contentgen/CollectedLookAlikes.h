#pragma once

#include <algorithm>
#include <string>
#include <vector>

// What a player takes for what a level collects, shared by the generator and the content tests: in
// a level where a player collects things, whatever lies about looking like them is swum to in vain.
namespace contentgen {

struct CollectedLookAlikes {
    // The sorts a level may collect (the part of a kind's name before its first '_').
    std::vector<std::string> collected;
    // The picture cells that read as one of them. A cell is one of these when its name is one or
    // starts with one and '_' (the bones of the chests, the pieces of armour).
    std::vector<std::string> pictures;
};

// Treasure: coins, bars, pearls, chests and skulls, the swords, hats, helmets and armour of the
// drowned, and the wooden box, which a player hunting chests takes for one. Junk: the everyday litter
// a player hunting cans, bottles and caps swims to, what is thrown away and what drifts off a beach.
inline const std::vector<CollectedLookAlikes>& collectedLookAlikes()
{
    static const std::vector<CollectedLookAlikes> groups = {
        {{"doubloon", "goldbar", "pearl", "treasurechest", "humanskull"},
         {"doubloon", "goldbar", "pearl", "treasurechest", "humanskull", "cutlass", "tricorn", "helmet", "armour",
          "woodencrate"}},
        {{"popcan", "beerbottle", "bottlecap"},
         {"popcan", "beerbottle", "bottlecap", "spoon", "mug", "tyre", "oldboot", "lifevest", "lifering", "beachball",
          "bucket", "toyblock", "rubberducky", "woodenbarrel", "woodencrate"}},
    };
    return groups;
}

// Whether a player collecting those sorts takes the picture cell for one of them.
inline bool readsAsCollected(const std::string& cell, const std::vector<std::string>& collectedSorts)
{
    auto names = [&](const std::string& name) { return cell == name || cell.compare(0, name.size() + 1, name + "_") == 0; };
    for (const CollectedLookAlikes& group : collectedLookAlikes()) {
        const bool collects = std::any_of(collectedSorts.begin(), collectedSorts.end(), [&](const std::string& sort) {
            return std::find(group.collected.begin(), group.collected.end(), sort) != group.collected.end();
        });
        if (collects && std::any_of(group.pictures.begin(), group.pictures.end(), names))
            return true;
    }
    return false;
}

} // namespace contentgen
