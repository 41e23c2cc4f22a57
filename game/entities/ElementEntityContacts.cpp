/*
 * Decides how entities react to each other and how much a hit costs. Rules are stored in lists:
 * createInteractionRules must run before they are added, resolved or cached. Damage flows from
 * inflictDamage to the victim's takeDamage, which asks the attacker for a share of the victim's
 * area plus a fixed amount, both scaled by the running level's difficulty.
 */
#include "game/entities/ElementEntity.h"

#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
#include "game/world/Level.h"
#include "game/world/LevelPlay.h"
#include "pzui/Utilities.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace {

// An entity is hurt at most once in this many seconds.
constexpr double kHitInterval = 1.5;

} // namespace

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

// Stores a snapshot that isThreatToPlayers reads, so it must be called again if the rules change.
bool ElementEntity::cacheRuleFlag()
{
    m_ruleFlagCache = m_interactionRules->doesNotEatSmallerPlayer();
    return m_ruleFlagCache;
}

void ElementEntity::inflictDamage(ElementEntity& other)
{
    other.takeDamage(*this);
}

// m_alwaysThreat wins over the cached flag and m_inanimate. Otherwise one player that either list
// 0 or list 1 says to eat is enough.
bool ElementEntity::isThreatToPlayers() const
{
    if (m_alwaysThreat)
        return true;
    if (m_ruleFlagCache || m_inanimate)
        return false;
    const LevelPlay* gameWindow = LevelPlay::getRunning();
    if (!gameWindow)
        return false;
    for (int i = 0; i < gameWindow->getNumPlayerEntities(); ++i) {
        const std::shared_ptr<ElementEntity> player = gameWindow->getPlayer(i);
        if (player && (getInteractionCode(*player, 0) == InteractionRule::kEat ||
                       getInteractionCode(*player, 1) == InteractionRule::kEat))
            return true;
    }
    return false;
}

void ElementEntity::takeDamage(const ElementEntity& attacker)
{
    if (!(m_hitTimer > kHitInterval))
        return;
    playHurtSound();
    m_hitTimer = 0.0;
    const double area = m_area;
    double loss = 0.0;
    // Something of no area has nothing to lose, and a loss measured against it would not be a number.
    if (area > 0.0) {
        // With area 200, a share of 0.1 and fixed damage 5, the loss is 25 and the area falls to
        // 175, or to m_startArea if that is larger. The player's hurt value still uses the full
        // loss: 25 / 200 = 0.125.
        loss = attacker.getDamageTo(area) * area + attacker.getDamage();
        if (!std::isfinite(loss))
            loss = 0.0;
        setArea(std::max(area - loss, m_startArea));
        if (m_isPlayer) {
            if (LevelPlay* gameWindow = LevelPlay::getRunning()) {
                gameWindow->removeEatenValue(attacker);
                double hurt = loss / area;
                gameWindow->hurtPlayer(clampDouble(hurt, 0.0, 1.0), *this);
            }
        }
    }
    emitHitEffect(attacker, loss);
}

void ElementEntity::randomSpinOnHit(const std::shared_ptr<ElementEntity>& other)
{
    if (!(m_hitSpinRange > 0.0f) || !other || !other->isPlayer() || !m_body)
        return;
    const float spin = m_body->GetAngularVelocity();
    // Spin is added only below half the range, so repeated hits cannot build it up without limit.
    // With a range of 4, a spin of 1.5 can change but 2 cannot.
    if (std::fabs(spin) < 0.5f * m_hitSpinRange)
        m_body->SetAngularVelocity(spin + randomRangeF(-m_hitSpinRange, m_hitSpinRange));
}

double ElementEntity::getDifficultyDamageFactor() const
{
    const LevelPlay* gameWindow = LevelPlay::getRunning();
    return gameWindow ? gameWindow->getDifficultyDamageFactor() : 1.0;
}

double ElementEntity::getDamage() const
{
    return m_damage * getDifficultyDamageFactor();
}

// Equal ratios at both ends make getDamageTo skip its interpolation and use this one factor.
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

// Same formula as in takeDamage, so the two must change together.
double damageAgainst(const ElementEntity& attacker, double area)
{
    return attacker.getDamageTo(area) * area + attacker.getDamage();
}

double ElementEntity::getDamageTo(double targetArea) const
{
    const double ratio = m_area * m_damageRatioScale / targetArea;
    double factor = m_damageAtHighFactor;
    // Interpolates between two (ratio, factor) pairs. With low (1, 0.1) and high (3, 0.5), a ratio
    // of 2 gives along = 0.5 and a factor of 0.3. Nearly equal ratios would divide by almost zero,
    // so the high factor is used alone.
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
