#pragma once

#include "pzui/Colour.h"

#include <string>

// Per-level settings that level play keys on the sub-level's name.

// The colour of the level-colour table for the name; grey (0.5, 0.5, 0.5, 1) for a name it lacks.
Colour levelColourFor(const std::string& levelName);
// True for "dino10", "romeglad1b", "romegladcas1b", "future1l", "romemosaik1a", "egypt1d" and "egypt1e".
bool levelNameInSetA(const std::string& levelName);
bool levelNameIsDino10(const std::string& levelName);
