#pragma once

#include "game/app/player/Wobble.h"

#include <cstdint>
#include <memory>

class ElementEntity;

// One kind of a level's eaten list (or one record of the eaten totals): an entity of the kind,
// the kind's edible-kind index, how many were eaten and the rocking of its icon.
class EatenIcon {
public:
    EatenIcon() = default;

    // Advances the icon's rocking by one frame step; the victory screen calls it every frame.
    void update();

    std::shared_ptr<ElementEntity> entity;
    // The index in EatenEntityDefs; -1 for none.
    int32_t kindIndex = -1;
    int32_t count = 0;
    // Drawn as the icon's offset and angle.
    Wobble wobble;
};
