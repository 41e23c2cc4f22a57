#pragma once

#include "game/app/player/EatenIcon.h"

#include <map>
#include <memory>
#include <string>

// One record per edible kind of the registry (EdibleKinds), keyed by the kind's name in bytewise
// order: the kind's own entity, its index and a count. Made from the registry, which must be
// complete by then; without one, the table is empty.
class EatenTable {
public:
    using Entries = std::map<std::string, std::unique_ptr<EatenIcon>>;

    // Every kind of the registry with count 0.
    EatenTable();
    EatenTable(const EatenTable&) = delete;
    EatenTable& operator=(const EatenTable&) = delete;

    const Entries& getEntries() const { return m_entries; }
    // Null for a name that is not a kind.
    EatenIcon* find(const std::string& kindName) const;

private:
    Entries m_entries;
};
