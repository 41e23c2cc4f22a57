#pragma once

#include <string>

class ElementEntity;

// How interaction rules and controller filters compare another entity's area with the owner's:
// 0 "none" never holds, 1 "all" always, 2 "smaller", 3 "smallerequal", 4 "larger",
// 5 "largerequal"; any other value never holds.
namespace SizeCondition {
constexpr int kNone = 0;
constexpr int kAll = 1;
constexpr int kSmaller = 2;
constexpr int kSmallerEqual = 3;
constexpr int kLarger = 4;
constexpr int kLargerEqual = 5;
} // namespace SizeCondition

// The other's area tested against the owner's.
bool compareSizes(int condition, const ElementEntity& owner, const ElementEntity& other);
// value tested against reference.
bool compareSizeValues(int condition, double reference, double value);
// "none" for every value without a name of its own.
std::string sizeConditionName(int condition);
