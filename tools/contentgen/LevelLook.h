#pragma once

#include "tools/contentgen/LevelPlans.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace contentgen {

// How one level dresses within its setting, so that two levels of the same setting are told apart
// at a glance: which object cells lie on its floor and how many, the colour of its seabed and of
// the water's haze, what stands tall behind the player, and the shape of the far ridge. Derived
// from the level's name and its creatures only, so every run of the generator makes the same.
struct LevelLook {
    // The eight floor cells that the layout's draws pick among; the level's own motif comes first.
    std::vector<std::string> floor;
    // Added to the setting's haze, the colour far things take on from the water; and what the
    // seabed's rock is tinted with.
    float hazeShift[3] = {0.0f, 0.0f, 0.0f};
    float ground[3] = {0.8f, 0.8f, 0.8f};
    // Share of the usual floor dressing kept (0.55 .. 1), and how many items are added to it.
    double floorKept = 1.0;
    int floorAdded = 0;
    // Tall things standing behind the player in side-scrolling levels, and how many of them.
    std::vector<std::string> tall;
    int tallCount = 0;
    // A pier stands behind the player in side-scrolling levels of its setting.
    bool pier = false;
    // The four things the middle distance picks among: the setting's, with a stone in the place of
    // any that no decoration here may wear.
    std::string back[4];
    // The three silhouettes the horizon picks among: the setting's, but none that is one of its
    // creatures, which floats at the surface close by and would show twice.
    std::string distant[3];
    // The far ridge: its height above the seabed, how many waves it makes across the level, and
    // where they start.
    double ridgeHeight = 0.0;
    double ridgeWaves = 1.0;
    double ridgePhase = 0.0;
    // Clouds of plankton drifting far behind, and the two specks they are made of: plankton, or the
    // water's own specks where no decoration may wear the plankton's picture.
    int drifts = 0;
    std::string drift[2];
    // Rock outcrops behind the creatures, dressed with floor items, in levels without a seabed;
    // how many on the nearer layers behind, and none at all when it is 0.
    int outcrops = 0;
    // The stones of its seabed, outcrops and rocks, the commonest first, and how large they run
    // against the setting's usual size.
    std::vector<std::string> stones;
    double stoneScale = 1.0;
    // Seeds the draws of the added dressing, apart from the layout's own generator.
    std::uint32_t seed = 1;
};

// The dressing of a theme: plants and objects on the floor, larger shapes further back, and the
// tint that the water lends to what lies far away.
struct ThemeLook {
    LevelTheme theme;
    const char* floor[8];
    const char* back[4];
    const char* distant[3];
    float tint[3];
    double seabedDepth;
    double seabedRoughness;
};

// The setting's dressing; the reef's for a setting without one.
const ThemeLook& themeLookFor(LevelTheme theme);

// Every cell that a look of any setting, name or creatures may lay on a floor, stand in the middle
// distance or raise tall behind the player.
std::set<std::string> dressingCells();

// The look of the sub-level of that name and setting, given the setting's floor cells, the base
// names (before the first '_') of the creatures that live in it, whose words bring their motifs, and
// the cells no decoration may wear (their pictures, and those of what a player eats in the chain):
// no decoration is drawn from one, so that creatures stand out from the background and nothing in
// it passes for food.
LevelLook lookOfLevel(LevelTheme theme, const std::string& subLevel, const std::vector<std::string>& creatureBases,
                      const std::set<std::string>& avoided, const char* const themeFloor[8]);

} // namespace contentgen
