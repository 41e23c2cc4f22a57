#pragma once

#include "game/entities/ElementEntity.h"
#include "game/entities/Skeleton.h"
#include "game/world/Element.h"
#include "pzui/ImageMaps.h"

#include <map>
#include <set>
#include <string>

namespace contenttest {

// The names of the picture cells an element is drawn from: a decoration's cell, or a creature's own
// cell, sprite or swaying plant and the cells on every bone of its skeleton.
inline std::set<std::string> pictureCellsOf(Element& element)
{
    std::map<ImageMapCellRef*, int> uses;
    element.countImageMapUse(uses);
    if (element.getElementType() == Element::kEntity) {
        if (const Skeleton* skeleton = static_cast<ElementEntity&>(element).getSkeleton())
            skeleton->countImageMapUses(uses);
    }
    std::set<std::string> cells;
    for (const auto& use : uses) {
        const std::string name = ImageMaps::getInstance()->getCellName(use.first);
        if (!name.empty())
            cells.insert(name);
    }
    return cells;
}

} // namespace contenttest
