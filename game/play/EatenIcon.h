#pragma once

#include <cstdint>
#include <memory>

class ElementEntity;

// One kind of a level's eaten list (or one record of the eaten totals): an entity of the kind,
// the kind's edible-kind index and how many were eaten.
class EatenIcon {
public:
    EatenIcon() = default;

    std::shared_ptr<ElementEntity> entity;
    // The index in EatenEntityDefs; -1 for none.
    int32_t kindIndex = -1;
    int32_t count = 0;
};
