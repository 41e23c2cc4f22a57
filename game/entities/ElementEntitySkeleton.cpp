#include "game/entities/ElementEntity.h"

#include "game/effects/PlantSway.h"
#include "game/entities/AnimKinds.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonAnimState.h"
#include "game/entities/SkeletonInstance.h"
#include "game/entities/SwimBiteAnim.h"
#include "game/entities/TalkingAnim.h"
#include "game/world/Level.h"
#include "game/world/TriggerCallback.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <cstddef>

namespace {

constexpr int kIdle = 0;
constexpr int kWalk = 1;
constexpr int kSwim = 2;
constexpr int kFly = 3;
// Below this many widths per second a creature counts as standing still.
constexpr double kStillBelow = 0.1;
constexpr double kMovementFade = 0.3;

// The animation a creature shows outside a level, by a substring of its definition name; the first
// row that matches wins, and a name that matches none swims.
struct DefaultAnimation {
    const char* nameParts[5];
    int kind;
    bool atIdleSpeed;
};

const DefaultAnimation kDefaultAnimations[] = {
    {{"crab"}, kWalk, false},
    {{"seagull", "puffin", "pelican"}, kFly, false},
    {{"clam", "attackhelicopter", "octopus", "treasurechest", "island"}, kIdle, true},
};

} // namespace

void ElementEntity::setSkeleton(Skeleton* skeleton, bool owned)
{
    if (m_skeleton != skeleton) {
        // The posed copy, and the poses the animation state fades from, are trees of the old
        // skeleton's bones: they cannot serve the new one, and must not outlive an old one that
        // is deleted here.
        if (m_skeletonInstance) {
            m_skeletonInstance.reset();
            m_animState.reset();
        }
        if (m_ownsSkeleton)
            delete m_skeleton;
    }
    m_skeleton = skeleton;
    m_ownsSkeleton = owned && skeleton;
    if (!m_animState)
        m_animState = std::make_unique<SkeletonAnimState>();
}

void ElementEntity::createSkeletonInstance()
{
    if (!m_skeleton || m_skeletonInstance)
        return;
    m_skeletonInstance = std::make_unique<SkeletonInstance>(m_skeleton);
    if (m_animState)
        m_animState->setTarget(m_skeletonInstance.get());
}

void ElementEntity::setSkeletonInstance(std::unique_ptr<SkeletonInstance> instance)
{
    m_skeletonInstance = std::move(instance);
    // The state must never pose an instance that is gone.
    if (m_animState)
        m_animState->setTarget(m_skeletonInstance.get());
}

void ElementEntity::setSwimBiteAnim(std::unique_ptr<SwimBiteAnim> animation)
{
    m_swimBiteAnim = std::move(animation);
    if (m_swimBiteAnim)
        m_swimBiteAnim->setOwner(this);
}

void ElementEntity::createSwimBiteAnim()
{
    setSwimBiteAnim(std::make_unique<SwimBiteAnim>());
}

void ElementEntity::setTalkingAnim(std::unique_ptr<TalkingAnim> animation)
{
    m_talkingAnim = std::move(animation);
}

void ElementEntity::createTalkingAnim()
{
    m_talkingAnim = std::make_unique<TalkingAnim>();
}

void ElementEntity::setPlantSway(std::unique_ptr<PlantSway> sway)
{
    m_plantSway = std::move(sway);
}

void ElementEntity::addTriggerCallback(const std::string&, const std::string& soundName, double volume)
{
    m_triggerCallback = std::make_shared<TriggerCallback>();
    m_triggerCallback->setup(soundName, volume);
    if (m_skeletonInstance)
        m_skeletonInstance->setTriggerCallback(m_triggerCallback);
}

void ElementEntity::playAnim(int kind, double speed, bool looping)
{
    if (m_animState)
        m_animState->play(kind, static_cast<float>(speed), looping);
}

void ElementEntity::playAnimBlend(int kind, double speed, bool looping, double fade)
{
    if (!m_animState)
        return;
    // A fade starts from the pose shown; before the entity has its posed copy there is none, and
    // the kind simply changes.
    if (m_skeletonInstance)
        m_animState->playBlend(kind, static_cast<float>(speed), looping, static_cast<float>(fade), *m_skeletonInstance);
    else
        m_animState->play(kind, static_cast<float>(speed), looping);
}

void ElementEntity::setAnim(int kind, double speed, double time, bool looping)
{
    if (m_animState)
        m_animState->setAnim(kind, static_cast<float>(speed), static_cast<float>(time), looping);
}

void ElementEntity::stopAnimationBlend()
{
    if (m_animState)
        m_animState->stop();
}

bool ElementEntity::isAnimDone() const
{
    return m_animState && m_animState->isAnimDone();
}

int ElementEntity::getAnimKind() const
{
    return m_animState ? m_animState->getAnimKind() : -1;
}

int ElementEntity::getBlendAnimKind() const
{
    return m_animState ? m_animState->getBlendAnimKind() : -1;
}

int ElementEntity::getAnimationName() const
{
    return m_animState ? m_animState->getCurrentKind() : -1;
}

int ElementEntity::getShownAnimKind() const
{
    const int shown = getAnimKind();
    return shown != -1 ? shown : getBlendAnimKind();
}

void ElementEntity::copyAnimationState(const ElementEntity& other)
{
    if (m_animState && other.m_animState)
        m_animState->copyFrom(*other.m_animState);
}

void ElementEntity::copySwimBiteState(const ElementEntity& other)
{
    if (m_swimBiteAnim)
        m_swimBiteAnim->copyState(other.m_swimBiteAnim.get());
}

void ElementEntity::playDefaultAnimation()
{
    for (const DefaultAnimation& animation : kDefaultAnimations) {
        for (const char* part : animation.nameParts) {
            if (part && m_name.find(part) != std::string::npos) {
                playAnim(animation.kind, animation.atIdleSpeed ? m_idleAnimSpeed : 1.0, true);
                return;
            }
        }
    }
    playAnim(kSwim, 1.0, true);
}

void ElementEntity::setAnimSpeedThresholds(double factor, double minimum, double maximum)
{
    m_animSpeedFactor = factor;
    m_animSpeedMin = minimum;
    m_animSpeedMax = maximum;
}

double ElementEntity::getSpeedInWidths() const
{
    const double width = getWidth();
    return width > 0.0 ? getVelocity().length() / width : 0.0;
}

double ElementEntity::animationSpeedFor(double widthsPerSecond) const
{
    double speed = widthsPerSecond * m_animSpeedFactor;
    return clampDouble(speed, m_animSpeedMin, m_animSpeedMax);
}

void ElementEntity::pickAnimation(int movingKind)
{
    const double speed = getSpeedInWidths();
    if (speed < kStillBelow)
        playAnimBlend(kIdle, m_idleAnimSpeed, true, kMovementFade);
    else
        playAnimBlend(movingKind, animationSpeedFor(speed), true, kMovementFade);
}

void ElementEntity::pickMovementAnimation()
{
    if (!m_animState)
        return;
    // A walker that may swim does so whenever it is in the water, at its own pace.
    if (m_steerFlags[1] && m_inWater) {
        playAnimBlend(kSwim, 1.0, true, kMovementFade);
        return;
    }
    pickAnimation(kWalk);
}

void ElementEntity::pickFlyAnimation()
{
    if (m_animState)
        pickAnimation(kFly);
}

void ElementEntity::pickSwimAnimation()
{
    if (m_animState)
        pickAnimation(kSwim);
}

void ElementEntity::updateSwimBiteAnimation()
{
    if (m_talkingAnim)
        m_talkingAnim->update();
    if (!m_swimBiteAnim)
        return;
    // Out of the water of a side-scrolling level a creature's jaws idle, however it moves.
    const bool out = m_level && m_level->isSideScroll() && (!m_inWater || m_controlFlag);
    const double speed = getSpeedInWidths();
    if (speed < kStillBelow || out)
        m_swimBiteAnim->playIdle(m_idleAnimSpeed);
    else
        m_swimBiteAnim->playSwim(animationSpeedFor(speed));
    updateMouthOpening(getMouthTargetArea());
}

void ElementEntity::updateMouthOpening(double area)
{
    if (!m_swimBiteAnim)
        return;
    const bool talking = m_talkingAnim && m_talkingAnim->isTalking();
    if (area > 0.0) {
        // Something of no area has no size to open the jaws in proportion to: wide open.
        m_swimBiteAnim->openMouth(m_area > 0.0 ? area / m_area : 1.0, talking);
    } else if (talking) {
        m_swimBiteAnim->openMouth(-1.0, true);
    } else {
        m_swimBiteAnim->closeMouth();
    }
}

void ElementEntity::advanceAnimState()
{
    if (m_animState)
        m_animState->update();
}

void ElementEntity::applyAnimState()
{
    if (m_animState)
        m_animState->apply();
}

void ElementEntity::stepPlantSway()
{
    if (m_plantSway)
        m_plantSway->update(Timer::getFrameStep());
}

void ElementEntity::updateAnimation(bool force)
{
    m_animCountdown -= Timer::getFrameStepF();
    // The clock never falls behind; only the posing waits for the period.
    advanceAnimState();
    if (force) {
        applyAnimState();
        stepPlantSway();
        return;
    }
    if ((!m_animState && !m_plantSway) || m_animCountdown > 0.0f)
        return;
    applyAnimState();
    if (m_plantSway)
        m_plantSway->update(m_animStep > 0.0f ? m_animStep : Timer::getFrameStep());
    setAnimationTimers(getUpdatePeriod());
}

void ElementEntity::updateSkeleton()
{
    if (!m_skeletonInstance)
        return;
    updateSwimBiteAnimation();
    updateAnimation(false);
}

float ElementEntity::getRandomUpdatePhase() const
{
    return randomRangeF(0.0f, getUpdatePeriod());
}

bool ElementEntity::measureSkeletonBounds(int& minX, int& minY, int& maxX, int& maxY)
{
    Skeleton* skeleton = m_skeletonInstance ? m_skeletonInstance->getSkeleton() : nullptr;
    if (!skeleton)
        return false;
    return skeleton->measureDrawnBounds(*m_skeletonInstance, minX, minY, maxX, maxY);
}
