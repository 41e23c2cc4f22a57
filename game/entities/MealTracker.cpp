/*
 * Adds up the area of what a creature eats and lets the sum drain each update, so that only meals
 * taken close together reach the mark for the sound.
 */
#include "game/entities/MealTracker.h"

#include "game/entities/CreatureSoundSet.h"
#include "game/entities/ElementEntity.h"
#include "pzui/Timer.h"

#include <algorithm>

void MealTracker::addMeal(const ElementEntity& eaten)
{
    m_eaten += eaten.getArea();
}

void MealTracker::update(ElementEntity& entity)
{
    const double step = Timer::getFrameStep();
    const double ownArea = entity.getArea();
    m_sinceYumYum += step;
    if (m_eaten > kFullFactor * ownArea && !entity.isDead()) {
        if (m_sinceYumYum > kYumYumPause) {
            m_eaten = 0.0;
            m_sinceYumYum = 0.0;
            if (CreatureSoundSet* voices = entity.getSoundSet())
                voices->playYumYum(false);
        } else {
            // Held full, so the next yum-yum waits for the pause rather than for more meals.
            m_eaten = kFullFactor * ownArea;
        }
    }
    // Digestion scales with the creature: at area 100 it takes off 55 per second, so a full 150 is
    // gone in under three seconds.
    m_eaten = std::max(m_eaten - ownArea * kDigestPerSecond * step, 0.0);
}
