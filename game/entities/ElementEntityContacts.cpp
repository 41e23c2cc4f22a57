#include "game/entities/ElementEntity.h"

#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
#include "game/play/GameWindow.h"
#include "game/world/Level.h"
#include "pzui/Utilities.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

int ElementEntity::getInteractionCode(const ElementEntity& other, int list) const
{
    return InteractionRuleLists::getCode(*this, other, list);
}

void ElementEntity::addInteractionRule(const std::string& targetName, int sizeCondition, int code, bool deadlyFlag,
                                       int list)
{
    auto rule = std::make_unique<InteractionRule>();
    rule->targetName = targetName;
    rule->sizeCondition = sizeCondition;
    rule->code = code;
    rule->deadlyFlag = deadlyFlag;
    m_interactionRules->insert(std::move(rule), list);
}

void ElementEntity::addInteractionRuleAny(int sizeCondition, int code, int list)
{
    auto rule = std::make_unique<InteractionRule>();
    rule->any = true;
    rule->sizeCondition = sizeCondition;
    rule->code = code;
    m_interactionRules->insert(std::move(rule), list);
}

void ElementEntity::createInteractionRules()
{
    m_interactionRules = std::make_unique<InteractionRuleLists>();
}

void ElementEntity::resolveInteractionRules()
{
    m_interactionRules->resolveTypeIds();
}

bool ElementEntity::cacheRuleFlag()
{
    m_ruleFlagCache = m_interactionRules->doesNotEatSmallerPlayer();
    return m_ruleFlagCache;
}

void ElementEntity::eat(const std::shared_ptr<ElementEntity>& eaten, const std::shared_ptr<ElementEntity>& self)
{
    if (!eaten || eaten->m_dead || m_dead)
        return;
    GameWindow* gameWindow = GameWindow::getRunning();
    if (m_isPlayer && gameWindow && gameWindow->getOverridePlayerEating())
        return;

    eaten->startBeingSwallowed(self);
    eaten->setRemoved(true);
    eaten->destroyBody();
    m_swallowed.push_back(eaten);

    if (m_growsByEating) {
        double rate = m_level ? m_level->getGrowthRate() : Level::kDefaultGrowthRate;
        if (gameWindow)
            rate = m_isPlayer ? gameWindow->getPlayerGrowthRate(m_area) : gameWindow->getLevelGrowthRate();
        double newArea = m_area + eaten->getExtraValue() * rate * eaten->getArea();
        if (m_level)
            newArea = std::min(newArea, 1.25 * m_level->getTriggerArea());
        if (m_isPlayer && gameWindow)
            gameWindow->addEatenValue(eaten->getArea() * gameWindow->getLevelGrowthRate());
        setArea(newArea);
        m_pendingArea = std::max(m_pendingArea, m_area + 0.5 * eaten->getArea());
    }
    m_timeSinceMeal = 0.0;
}

void ElementEntity::startBeingSwallowed(const std::shared_ptr<ElementEntity>& eater)
{
    m_beingSwallowed = true;
    m_eater = eater;
    m_swallowElapsed = 0.0;
    m_swallowStartPosition = getBodyPosition();
    m_swallowStartArea = m_displayedArea;
    m_swallowBurstDone = false;
    m_dead = true;
    stopLoopSounds();
}

void ElementEntity::inflictDamage(ElementEntity& other)
{
    other.takeDamage(*this);
}

void ElementEntity::takeDamage(const ElementEntity& attacker)
{
    if (!(m_hitTimer > 1.5))
        return;
    m_hitTimer = 0.0;
    const double area = m_area;
    const double loss = attacker.getDamageTo(area) * area + attacker.getDamage();
    setArea(std::max(area - loss, m_startArea));
}

void ElementEntity::die()
{
    if (m_beingSwallowed || m_dead)
        return;
    stopLoopSounds();
    setRemoved(true);
    destroyBody();
    markDead();
}

void ElementEntity::randomSpinOnHit(const std::shared_ptr<ElementEntity>& other)
{
    if (!(m_hitSpinRange > 0.0f) || !other || !other->isPlayer() || !m_body)
        return;
    const float spin = m_body->GetAngularVelocity();
    if (std::fabs(spin) < 0.5f * m_hitSpinRange)
        m_body->SetAngularVelocity(spin + randomRangeF(-m_hitSpinRange, m_hitSpinRange));
}

double ElementEntity::getDifficultyDamageFactor() const
{
    const GameWindow* gameWindow = GameWindow::getRunning();
    return gameWindow ? gameWindow->getDifficultyDamageFactor() : 1.0;
}

double ElementEntity::getDamage() const
{
    return m_damage * getDifficultyDamageFactor();
}

void ElementEntity::setDamageScale(double factor)
{
    setDamageAtLow(factor, 1.0);
    setDamageAtHigh(factor, 1.0);
}

void ElementEntity::setDamageAtLow(double factor, double ratio)
{
    m_damageAtLowFactor = factor;
    m_damageAtLowRatio = ratio;
}

void ElementEntity::setDamageAtHigh(double factor, double ratio)
{
    m_damageAtHighFactor = factor;
    m_damageAtHighRatio = ratio;
}

double ElementEntity::getDamageTo(double targetArea) const
{
    const double ratio = m_area * m_damageRatioScale / targetArea;
    double factor = m_damageAtHighFactor;
    if (std::fabs(m_damageAtLowRatio - m_damageAtHighRatio) >= 1e-8) {
        double along = (ratio - m_damageAtHighRatio) / (m_damageAtLowRatio - m_damageAtHighRatio);
        // A target of area 0 makes the ratio infinite (or undefined); it takes the end value.
        if (along != along)
            along = 1.0;
        clampDouble(along, 0.0, 1.0);
        factor = m_damageAtHighFactor + along * (m_damageAtLowFactor - m_damageAtHighFactor);
    }
    return factor * getDifficultyDamageFactor();
}
