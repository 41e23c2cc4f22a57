/*
 * Tests one filter record against another entity; resolveTypeId must have run first, or a record
 * not set to all compares with whatever typeId held before.
 */
#include "game/entities/AffectEntity.h"

#include "game/entities/ElementEntity.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/SizeConditions.h"

bool AffectEntity::matches(const ElementEntity& owner, const ElementEntity& other) const
{
    if (!all && other.getTypeId() != typeId)
        return false;
    return compareSizes(sizeCondition, owner, other);
}

void AffectEntity::resolveTypeId()
{
    if (!all)
        typeId = EntityAICategories::getInstance()->find(name);
}
