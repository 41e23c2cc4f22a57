#pragma once

#include <cstddef>
#include <set>
#include <string>

namespace contentgen {

// Of the kinds that fly (birds and aircraft), by catalogue name, those that also rest on the water: the
// birds, which swim, the floatplane on its floats, and the toys of the sink (what the catalogue names
// for it), which float whatever they are. An aircraft that does not float keeps to the air, plainly
// above the band of surface the game draws under the horizon, where whatever is low over the water
// reads as lying in it far off.
inline bool restsAfloat(const std::string& name)
{
    static const std::set<std::string> afloat = {"seagull", "pelican", "puffin", "floatplane"};
    const std::size_t underscore = name.rfind('_');
    const bool toy = underscore != std::string::npos && name.compare(underscore + 1, 4, "sink") == 0;
    return toy || afloat.count(name.substr(0, name.find('_'))) != 0;
}

} // namespace contentgen
