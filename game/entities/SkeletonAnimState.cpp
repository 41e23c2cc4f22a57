/*
 * Combines a main animation with an optional override on the mouth bones and writes the result
 * into the target. Until enableOverride succeeds, the main channel poses the target directly.
 * After that each channel poses its own working instance, and apply blends the two into the target
 * by the weight of the override fade. That fade has its own clock, apart from the cross-fades
 * inside the channels.
 */
#include "game/entities/SkeletonAnimState.h"

#include "game/entities/Bone.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonAnimChannel.h"
#include "game/entities/SkeletonInstance.h"
#include "pzui/Timer.h"

#include <string>
#include <vector>

namespace {

const char* const kOverrideBoneNames[] = {
    "jaw_top_joint",    "jaw_top",          "jaw_bottom_joint",   "jaw_bottom",         "jaw_middle_joint",
    "jaw_middle",       "jaw_2_joint",      "jaw_2",              "jaw_3_joint",        "jaw_3",
    "teeth_top_joint",  "teeth_top",        "teeth_bottom_joint", "teeth_bottom",       "fakelip_lower",
    "fakelip_lower_joint", "fakelip_upper", "fakelip_upper_joint",
};

bool isOverrideBone(const std::string& name)
{
    for (const char* overrideName : kOverrideBoneNames) {
        if (name == overrideName)
            return true;
    }
    return false;
}

} // namespace

SkeletonAnimState::SkeletonAnimState()
    : m_main(std::make_unique<SkeletonAnimChannel>())
{
}

SkeletonAnimState::~SkeletonAnimState() = default;

void SkeletonAnimState::makeWorkingPoses()
{
    Skeleton* skeleton = m_target ? m_target->getSkeleton() : nullptr;
    m_poseA = std::make_unique<SkeletonInstance>(skeleton);
    m_poseB = std::make_unique<SkeletonInstance>(skeleton);
    // The flags sit on the skeleton's bones, which the target shares, so marking through pose B
    // also steers the blend into the target.
    markOverrideBones(*m_poseB);
}

void SkeletonAnimState::setTarget(SkeletonInstance* instance)
{
    m_target = instance;
    // The working poses must come from the same skeleton as the target, because apply combines the
    // three bone by bone.
    if (m_overrideEnabled)
        makeWorkingPoses();
}

void SkeletonAnimState::play(int kind, float speed, bool looping)
{
    m_main->play(kind, speed, looping);
}

void SkeletonAnimState::playBlend(int kind, float speed, bool looping, float duration,
                                  const SkeletonInstance& instance)
{
    m_main->playBlend(kind, speed, looping, duration, instance);
}

void SkeletonAnimState::setAnim(int kind, float speed, float time, bool looping)
{
    m_main->setAnim(kind, speed, time, looping);
}

void SkeletonAnimState::stop()
{
    m_main->stop();
}

void SkeletonAnimState::playOverrideBlend(int kind, float speed, bool looping, float duration,
                                          const SkeletonInstance& instance)
{
    // This picks the override's animation only; its weight is left to startOverrideBlendIn and
    // startOverrideBlendOut. Without a target m_override may still be null afterwards.
    enableOverride();
    if (m_override)
        m_override->playBlend(kind, speed, looping, duration, instance);
}

void SkeletonAnimState::enableOverride()
{
    if (m_overrideEnabled || !m_target)
        return;
    makeWorkingPoses();
    m_override = std::make_unique<SkeletonAnimChannel>();
    m_poseA->copyPose(*m_target);
    // Set last, the flag promises that m_override and both working poses exist; update, apply and
    // copyFrom use them without a null check.
    m_overrideEnabled = true;
}

void SkeletonAnimState::markOverrideBones(const SkeletonInstance& pose)
{
    const Skeleton* skeleton = pose.getSkeleton();
    if (!skeleton)
        return;
    std::vector<Bone*> bones;
    skeleton->collectBones(bones);
    for (Bone* bone : bones)
        bone->setBlendsWithOverride(isOverrideBone(bone->getName()));
}

double SkeletonAnimState::fadeFraction() const
{
    // The negated test makes a NaN duration count as a finished fade too.
    if (!(m_overrideDuration > 0.0))
        return 1.0;
    const double fraction = m_overrideElapsed / m_overrideDuration;
    return fraction < 0.0 ? 0.0 : (fraction > 1.0 ? 1.0 : fraction);
}

void SkeletonAnimState::startOverrideBlendIn(double duration)
{
    if (!m_overrideEnabled) {
        m_overrideElapsed = 0.0;
        m_overrideDuration = duration;
        return;
    }
    switch (m_overrideMode) {
    case kOverrideOff:
        m_overrideMode = kOverrideFadingIn;
        m_overrideElapsed = 0.0;
        m_overrideDuration = duration;
        break;
    case kOverrideFadingIn:
        // The old fraction is read before the duration changes, which keeps the weight. At 0.5
        // seconds into a 2 second fade the weight is 0.25; a new duration of 4 gives elapsed 1,
        // still 0.25.
        m_overrideElapsed = duration * fadeFraction();
        m_overrideDuration = duration;
        break;
    case kOverrideFadingOut:
        // Fading out at fraction 0.25 means weight 0.75, so a 2 second fade in begins at elapsed
        // 1.5 and continues from 0.75.
        m_overrideElapsed = duration * (1.0 - fadeFraction());
        m_overrideDuration = duration;
        m_overrideMode = kOverrideFadingIn;
        break;
    default:
        // When fully in, update has left elapsed at the duration, so the weight stays 1 and the
        // next update returns to full.
        m_overrideMode = kOverrideFadingIn;
        break;
    }
}

void SkeletonAnimState::startOverrideBlendOut(double duration)
{
    if (!m_overrideEnabled)
        return;
    switch (m_overrideMode) {
    case kOverrideFull:
        m_overrideElapsed = 0.0;
        m_overrideDuration = duration;
        break;
    case kOverrideFadingOut:
        m_overrideElapsed = duration * fadeFraction();
        m_overrideDuration = duration;
        break;
    case kOverrideFadingIn:
        // Fading in at weight 0.4 with a new duration of 0.5 gives elapsed 0.3, a fraction of 0.6;
        // fading out from there weighs 1 - 0.6 = 0.4, so nothing jumps.
        m_overrideElapsed = duration * (1.0 - fadeFraction());
        m_overrideDuration = duration;
        break;
    default:
        break;
    }
    m_overrideMode = kOverrideFadingOut;
}

void SkeletonAnimState::update()
{
    if (!m_overrideEnabled) {
        m_main->update();
        return;
    }
    if (m_overrideMode == kOverrideFadingIn || m_overrideMode == kOverrideFadingOut) {
        m_overrideElapsed += Timer::getFrameStep();
        if (m_overrideDuration <= m_overrideElapsed) {
            m_overrideElapsed = m_overrideDuration;
            m_overrideMode = m_overrideMode == kOverrideFadingOut ? kOverrideOff : kOverrideFull;
        }
    }
    // Both channels advance whatever the weight is, so an override at weight 0 still moves through
    // its cycle.
    m_main->update();
    m_override->update();
}

double SkeletonAnimState::getOverrideWeight() const
{
    switch (m_overrideMode) {
    case kOverrideFadingIn:
        return fadeFraction();
    case kOverrideFadingOut:
        return 1.0 - fadeFraction();
    case kOverrideFull:
        return 1.0;
    default:
        return 0.0;
    }
}

void SkeletonAnimState::apply()
{
    if (!m_target)
        return;
    if (!m_overrideEnabled) {
        m_main->apply(*m_target);
        return;
    }
    m_main->apply(*m_poseA);
    m_override->apply(*m_poseB);
    m_target->blendPoses(*m_poseA, *m_poseB, getOverrideWeight());
}

int SkeletonAnimState::getAnimKind() const
{
    return m_main->getShownKind();
}

int SkeletonAnimState::getCurrentKind() const
{
    return m_main->getKind();
}

int SkeletonAnimState::getBlendAnimKind() const
{
    return m_main->getBlendTargetKind();
}

bool SkeletonAnimState::isAnimDone() const
{
    if (m_overrideMode == kOverrideOff)
        return m_main->isDone();
    // The mode can be full with no override channel, since copyFrom copies the mode even when a
    // missing target kept the override from being enabled.
    if (m_overrideMode == kOverrideFull)
        return m_override ? m_override->isDone() : m_main->isDone();
    return false;
}

void SkeletonAnimState::copyFrom(const SkeletonAnimState& other)
{
    if (other.m_overrideEnabled)
        enableOverride();
    m_main->copyFrom(*other.m_main);
    if (m_overrideEnabled && other.m_overrideEnabled) {
        m_override->copyFrom(*other.m_override);
        m_poseA->copyPose(*other.m_poseA);
        m_poseB->copyPose(*other.m_poseB);
        // The target takes the displayed pose too, so it matches the other state even before the
        // next apply.
        if (m_target && other.m_target)
            m_target->copyPose(*other.m_target);
    }
    m_overrideElapsed = other.m_overrideElapsed;
    m_overrideDuration = other.m_overrideDuration;
    m_overrideMode = other.m_overrideMode;
}
