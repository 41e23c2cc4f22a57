/*
 * Tracks what an entity's mouth is busy with and the blood that runs from it. The area the jaws
 * open for comes from contacts, from meals being swallowed and from a held state taken over from
 * another entity. Blood from meals gathers in m_mouthBlood and leaves bit by bit through
 * emitBloodParticles. When one entity follows another, blood and held mouth are handed on, with
 * areas scaled by the square of the length scale.
 */
#include "game/entities/ElementEntity.h"

#include "game/effects/BloodyMouth.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <algorithm>

namespace {

// The share of the mouth blood that runs out per update, and its bounds as shares of the area.
constexpr double kBleedShare = 0.05;
constexpr double kLeastBleed = 0.02;
constexpr double kMostBleed = 0.1;

} // namespace

void ElementEntity::addMouthContact(const std::weak_ptr<ElementEntity>& entity)
{
    // Contacts are weak references, so they do not keep an entity alive; one that has gone is
    // skipped in getMouthTargetArea.
    m_mouthContacts.push_back(entity);
}

double ElementEntity::getMouthTargetArea() const
{
    double area = 0.0;
    for (const std::weak_ptr<ElementEntity>& contact : m_mouthContacts) {
        if (const std::shared_ptr<ElementEntity> entity = contact.lock())
            area = std::max(area, entity->getArea());
    }
    // The jaws stay open for a meal through the first half of its swallow.
    for (const std::shared_ptr<ElementEntity>& meal : m_swallowed) {
        if (meal->m_swallowElapsed < 0.5 * meal->m_swallowDuration)
            area = std::max(area, meal->m_swallowStartArea);
    }
    if (m_mouthHeld && m_mouthHeldTime > 0.0)
        area = std::max(area, m_mouthHeldArea);
    return area;
}

void ElementEntity::releaseBiteBlood()
{
    // Ten rounds of 2 percent pass on a fifth of the bite blood, so 1000 gives ten rounds of 20.
    // The rest is discarded with the reset.
    emitBloodParticles(10, 0.02 * m_biteBlood);
    m_biteBlood = 0.0;
}

void ElementEntity::addMouthBlood(const std::shared_ptr<ElementEntity>& swallowed)
{
    if (!swallowed)
        return;
    const double blood = swallowed->getBloodFactor() * swallowed->m_swallowStartArea;
    m_mouthBlood += blood;
    if (m_bloodyMouth)
        m_bloodyMouth->addBlood(blood);
}

void ElementEntity::bleedFromMouth()
{
    if (!(m_mouthBlood > 0.0))
        return;
    double amount = kBleedShare * m_mouthBlood;
    // The floor lets the mouth run dry instead of fading for ever, and the second clamp keeps the
    // store from going negative. With area 1000, a store of 100 asks for 5 and loses 20, while a
    // store of 10 loses all 10.
    clampDouble(amount, kLeastBleed * m_area, kMostBleed * m_area);
    clampDouble(amount, 0.0, m_mouthBlood);
    m_mouthBlood -= amount;
    emitBloodParticles(1, amount);
}

double ElementEntity::getBloodVolume() const
{
    return m_area * getBloodFactor();
}

void ElementEntity::createBloodyMouth(const std::string& upperJaw, const std::string& lowerJaw,
                                      const std::string& upperImage, const std::string& lowerImage)
{
    m_bloodyMouth = std::make_unique<BloodyMouth>();
    m_bloodyMouth->setJointNames(upperJaw, lowerJaw, upperImage, lowerImage);
}

void ElementEntity::createBloodyMouthDefault()
{
    m_bloodyMouth = std::make_unique<BloodyMouth>();
}

// This changes other as well: its meals are added to its mouth blood before the copy, so a second
// call would count them again.
void ElementEntity::inheritMouthBlood(ElementEntity& other, double scale)
{
    // The old creature's pending meals pour their blood into its mouth first.
    for (const std::shared_ptr<ElementEntity>& meal : other.m_swallowed)
        other.addMouthBlood(meal);
    m_bloodyMouth.reset();
    if (other.m_bloodyMouth)
        m_bloodyMouth = std::make_unique<BloodyMouth>(*other.m_bloodyMouth);
    // Blood is measured like an area, so scale 2 turns 300 into 1200.
    const double areaScale = scale * scale;
    m_biteBlood = areaScale * other.m_biteBlood;
    m_mouthBlood = areaScale * other.m_mouthBlood;
    m_bloodAccumulator = areaScale * other.m_bloodAccumulator;
}

void ElementEntity::copyMouthState(const ElementEntity& other, double scale)
{
    double heldTime = 0.0;
    double heldArea = 0.0;
    for (const std::shared_ptr<ElementEntity>& meal : other.m_swallowed) {
        const double firstHalfLeft = 0.5 * meal->m_swallowDuration - meal->m_swallowElapsed;
        if (firstHalfLeft > 0.0) {
            // Longest time and largest area are sought separately and may come from different
            // meals. A swallow of 1.0 that is 0.2 along has 0.3 of its first half left.
            heldTime = std::max(heldTime, firstHalfLeft);
            heldArea = std::max(heldArea, meal->m_swallowStartArea * scale * scale);
        }
    }
    m_mouthHeld = heldTime > 0.0 && heldArea > 0.0;
    if (m_mouthHeld) {
        m_mouthHeldTime = heldTime;
        m_mouthHeldArea = heldArea;
    }
}

void ElementEntity::updateHeldMouth()
{
    if (!m_mouthHeld)
        return;
    m_mouthHeldTime -= Timer::getFrameStep();
    if (m_mouthHeldTime < 0.0)
        m_mouthHeld = false;
}
