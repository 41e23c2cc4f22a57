#pragma once

#include <string>

class ElementEntity;

// One record of a movement controller's target filter: which type (or all) and which relative
// size it matches, and whether the controller reacts to a match. Shared, not copied, between a
// prototype's controller and its level copies.
class AffectEntity {
public:
    AffectEntity() = default;

    // Type first (unless all is set), then the size condition of the other against the owner.
    bool matches(const ElementEntity& owner, const ElementEntity& other) const;
    // The type id of the name, -1 when unknown; nothing for an all record.
    void resolveTypeId();

    bool all = false;
    std::string name;
    int typeId = -1;
    bool affect = true;
    int sizeCondition = 1;
};
