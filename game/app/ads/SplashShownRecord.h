#pragma once

#include <cstdint>
#include <string>

// How often one advertisement was shown, kept in "splashads.xml" in the per-user folder.
struct SplashShownRecord {
    std::string name;
    int32_t timesShown = 0;
    int32_t runsSinceLastShown = 0;
};
