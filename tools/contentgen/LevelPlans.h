#pragma once

#include <string>
#include <vector>

namespace contentgen {

// The look and setting of a family of sub-levels: which object cells dress it, its tints and
// which everyday creatures feed the player besides the level's own catalogue entries.
enum class LevelTheme { Reef, Kelp, Pier, Ice, Treasure, Shipping, Home, River, Deep, Island, Sky, Plankton, Maze };

// A family of sub-levels that share a base name: files base + "a", base + "b", ...
struct SubLevelFamily {
    const char* base;
    int count;
    LevelTheme theme;
    // 0 dolphin, 1 shark, 2 goldfish.
    int playerKind;
    bool sideScroll;
    // Catalogue entries eaten for the count goal, most wanted first (type 1 levels), else empty.
    const char* specials;
};

// One entry of the level list: a run of sub-levels of one family.
struct MultiLevelPlan {
    const char* name;
    const char* family;
    int firstSub;
    int subCount;
    // 0: grow to the last trigger area; 1: eat the special creatures.
    int victoryType;
};

const std::vector<SubLevelFamily>& subLevelFamilies();
const std::vector<MultiLevelPlan>& multiLevelPlans();
const SubLevelFamily* findFamily(const std::string& base);

// Sub-level file name: family base + letter.
std::string subLevelName(const SubLevelFamily& family, int index);

} // namespace contentgen
