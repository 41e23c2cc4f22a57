#pragma once

#include "tools/contentgen/ListedLevels.h"

#include <string>
#include <vector>

namespace contenttest {

// Every level the level lists name, once each, in list order: the levels a player can start.
inline std::vector<std::string> levelListNames()
{
    return contentgen::listedLevels();
}

} // namespace contenttest
