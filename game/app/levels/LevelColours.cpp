/*
 * Answers from the sub-level's name alone; matching is exact and case-sensitive, so "Dino10" or
 * "dino10 " is not in the set.
 */
#include "game/app/levels/LevelColours.h"

Colour levelColourFor(const std::string& levelName)
{
    // No level has a colour of its own yet.
    (void)levelName;
    return Colour(0.5f, 0.5f, 0.5f, 1.0f);
}

bool levelNameInSetA(const std::string& levelName)
{
    static const char* const kSetA[] = {"dino10", "romeglad1b", "romegladcas1b", "future1l",
                                        "romemosaik1a", "egypt1d", "egypt1e"};
    for (const char* name : kSetA) {
        // A std::string on the left makes this compare text, not pointers.
        if (levelName == name)
            return true;
    }
    return false;
}

bool levelNameIsDino10(const std::string& levelName)
{
    return levelName == "dino10";
}
