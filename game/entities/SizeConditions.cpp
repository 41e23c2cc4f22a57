/*
 * Evaluates the size conditions shared by rules and filters. The entity version only fetches the
 * two areas and passes them on, so callers with plain numbers get the same answers.
 */
#include "game/entities/SizeConditions.h"

#include "game/entities/ElementEntity.h"

bool compareSizes(int condition, const ElementEntity& owner, const ElementEntity& other)
{
    return compareSizeValues(condition, owner.getArea(), other.getArea());
}

bool compareSizeValues(int condition, double reference, double value)
{
    // With equal areas, all, smallerequal and largerequal hold while smaller and larger do not.
    // The owner's area is the reference: smaller with 10 and 1 holds.
    switch (condition) {
    case SizeCondition::kAll:
        return true;
    case SizeCondition::kSmaller:
        return value < reference;
    case SizeCondition::kSmallerEqual:
        return value <= reference;
    case SizeCondition::kLarger:
        return value > reference;
    case SizeCondition::kLargerEqual:
        return value >= reference;
    default:
        return false;
    }
}

std::string sizeConditionName(int condition)
{
    switch (condition) {
    case SizeCondition::kAll:
        return "all";
    case SizeCondition::kSmaller:
        return "smaller";
    case SizeCondition::kSmallerEqual:
        return "smallerequal";
    case SizeCondition::kLarger:
        return "larger";
    case SizeCondition::kLargerEqual:
        return "largerequal";
    default:
        return "none";
    }
}
