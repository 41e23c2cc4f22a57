#pragma once

#include <string>

// The animation kinds every skeleton track set is indexed by: 0 "idle", 1 "walk", 2 "swim",
// 3 "fly", 4 to 8 the mouth openings from "mouth_open_super_wide" to "mouth_open_small",
// 9 "attack", 10 "custom1".
constexpr int kAnimKindCount = 11;

// "error" for a number outside 0..10.
std::string animKindName(int kind);
// Exact and case-sensitive; -1 for a name that is not one of the eleven.
int animKindFromName(const std::string& name);
