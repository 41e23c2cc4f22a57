#pragma once

#include "game/app/levels/LevelDefinitions.h"

#include <set>
#include <string>
#include <vector>

namespace contentgen {

// Every level the level lists name, once each, in list order: the levels a player can start.
inline std::vector<std::string> listedLevels()
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (int list = 0; list < LevelDefinitions::kListCount; ++list) {
        for (const auto& entry : LevelDefinitions::getInstance()->getList(list)) {
            if (seen.insert(entry->name).second)
                names.push_back(entry->name);
        }
    }
    return names;
}

} // namespace contentgen
