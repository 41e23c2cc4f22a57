#include "game/entities/MealTracker.h"

#include "game/entities/ElementEntity.h"

void MealTracker::addMeal(const ElementEntity& eaten)
{
    m_eaten += eaten.getArea();
}
