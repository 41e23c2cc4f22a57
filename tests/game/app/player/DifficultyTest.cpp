/*
 * Checks that difficulty levels 0 to 4 convert to their keywords and back, and that out-of-range
 * levels and inexact keywords, such as "Normal" or one with a trailing space, fall back to level
 * 0.
 */
#include "game/app/player/Difficulty.h"

#include <gtest/gtest.h>

TEST(DifficultyTest, KeywordsRoundTripAndOddInputFallsBackToVeryEasy)
{
    const char* const keywords[] = {"veryeasy", "easy", "normal", "hard", "veryhard"};
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(difficultyToString(level), keywords[level]);
        EXPECT_EQ(difficultyFromString(keywords[level]), level);
    }
    for (int level : {-1, 5, 1000})
        EXPECT_EQ(difficultyToString(level), "veryeasy") << level;
    for (const char* name : {"", "Normal", "very hard", "normal "})
        EXPECT_EQ(difficultyFromString(name), 0) << '"' << name << '"';
}
