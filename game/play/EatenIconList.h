#pragma once

#include "game/app/player/EatenIcon.h"
#include "game/app/player/LevelEatenList.h"

#include <memory>
#include <vector>

class ElementEntity;

// The kinds eaten in the level being played, one entry per kind in the order first eaten. The
// list owns its entries.
class EatenIconList : public LevelEatenList {
public:
    EatenIconList() = default;
    EatenIconList(const EatenIconList&) = delete;
    EatenIconList& operator=(const EatenIconList&) = delete;

    // Counts one more of the entity's kind; the first of a kind appends an entry showing a copy of
    // the kind's definition (none when its definition is not registered).
    void add(const std::shared_ptr<ElementEntity>& entity);
    void clear() { m_icons.clear(); }
    // Null when the index is negative or not below the count.
    EatenIcon* getAt(int index) const override;
    int getCount() const override { return static_cast<int>(m_icons.size()); }

private:
    std::vector<std::unique_ptr<EatenIcon>> m_icons;
};
