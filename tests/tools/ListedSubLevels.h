#pragma once

#include "game/world/MultiLevelDef.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"
#include "tools/contentgen/ListedLevels.h"

#include <set>
#include <string>
#include <vector>

namespace contenttest {

struct SubLevelEntry {
    std::string name;
    double triggerArea = 0.0;
};

// The "level" children of a multi-level file, read as the game's multi-level reader reads them.
inline std::vector<SubLevelEntry> subLevelsOf(const std::string& path)
{
    std::vector<SubLevelEntry> entries;
    XmlDocument document;
    if (!document.loadFile(path))
        return entries;
    XmlElement root = document.rootElement();
    root.resetIteration();
    for (XmlElement child = root.nextChildElement("level"); child.isValid(); child = root.nextChildElement("level")) {
        SubLevelEntry entry;
        child.getString("name", entry.name);
        int trigger = 0;
        child.getInt("triggerarea", trigger);
        entry.triggerArea = trigger;
        entries.push_back(entry);
    }
    return entries;
}

// The multi-level file of a level of the lists, in the levels folder given.
inline std::string multiLevelPath(const std::string& levels, const std::string& name)
{
    return levels + "multilevels/" + MultiLevelDef::getFileName(name) + ".xml";
}

// Every sub-level of the listed levels, once each, in list order.
inline std::vector<SubLevelEntry> listedSubLevels(const std::string& levels)
{
    std::vector<SubLevelEntry> entries;
    std::set<std::string> seen;
    for (const std::string& name : contentgen::listedLevels()) {
        for (const SubLevelEntry& entry : subLevelsOf(multiLevelPath(levels, name))) {
            if (seen.insert(entry.name).second)
                entries.push_back(entry);
        }
    }
    return entries;
}

} // namespace contenttest
