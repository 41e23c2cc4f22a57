#pragma once

// How long a level lasts against its medal times: the rule the generator lays the levels out by,
// and the one the autopilot test holds them to.
namespace contentgen {

// The difficulty a new player plays at, whose medal times the levels are paced for.
constexpr int kPacedDifficulty = 1;

// A level after the first ten of the list is won by a steady player (the autopilot) within its gold
// time and no sooner than this share of it: the share the first ten take, the range in which a
// player who plays by hand needs about the gold time.
constexpr double kSoonestShareOfGold = 0.3;

// The share of its gold time that the generator lays each sub-level of those levels out for, well
// inside that range, so that a small change elsewhere tips no level over either bound.
constexpr double kPacedShareOfGold = 0.55;

// How much further off a meal that flies over the water lies than the straight way to it: a player
// dives this far under it, and leaps out straight up after it at a boost. The steady player goes after
// it so, and the generator counts the same.
constexpr double kLeapDepth = 220.0;
constexpr double kLeapWay = 2.0 * kLeapDepth;

// How long the steady player takes over a sub-level paced for that much gold time.
inline double pacedSeconds(double goldSeconds) { return kPacedShareOfGold * goldSeconds; }

} // namespace contentgen
