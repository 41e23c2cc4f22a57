/*
 * Picks skeleton animations for swimming, idling and the jaws, each started with a fade through
 * the owner's animation state. Swim and idle are looping main-channel blends, while openMouth and
 * closeMouth drive the override channel. The open flag ties those two together, so the owner hears
 * of an opening once and its bite blood is released once after the jaws have faded out.
 */
#include "game/entities/SwimBiteAnim.h"

#include "game/entities/ElementEntity.h"
#include "game/entities/SkeletonAnimState.h"

namespace {

// Animation kinds of the skeletons' track sets.
constexpr int kIdle = 0;
constexpr int kSwim = 2;
constexpr int kMouthOpenSuperWide = 4;
constexpr int kMouthOpenWide = 5;
constexpr int kMouthOpenMedWide = 6;
constexpr int kMouthOpenNormal = 7;
constexpr int kMouthOpenSmall = 8;

constexpr float kSwimFade = 0.1f;
constexpr float kIdleFade = 0.2f;
constexpr float kJawFade = 0.15f;
constexpr double kWideOpening = 0.5;

// Without a talking animation the narrow and super-wide openings are never used.
int mouthKind(bool canTalk, double amount, bool talking)
{
    if (!canTalk)
        return amount > kWideOpening || talking ? kMouthOpenWide : kMouthOpenNormal;
    // A negative amount gives the small opening whatever talking says; exactly 0.5 still counts as
    // not wide.
    if (amount < 0.0)
        return kMouthOpenSmall;
    if (amount > kWideOpening)
        return talking ? kMouthOpenSuperWide : kMouthOpenWide;
    return talking ? kMouthOpenMedWide : kMouthOpenNormal;
}

} // namespace

void SwimBiteAnim::copyState(const SwimBiteAnim* other)
{
    // Carrying the flag over lets a replacement that takes over an open mouth finish the close
    // without announcing the opening again. The owner is not copied.
    if (other)
        m_mouthOpen = other->m_mouthOpen;
}

void SwimBiteAnim::playSwim(double speed)
{
    SkeletonAnimState* state = m_owner ? m_owner->getSkeletonAnimState() : nullptr;
    if (state && m_owner->getSkeletonInstance())
        state->playBlend(kSwim, static_cast<float>(speed), true, kSwimFade,
                         *m_owner->getSkeletonInstance());
}

void SwimBiteAnim::playIdle(double speed)
{
    SkeletonAnimState* state = m_owner ? m_owner->getSkeletonAnimState() : nullptr;
    if (state && m_owner->getSkeletonInstance())
        state->playBlend(kIdle, static_cast<float>(speed), true, kIdleFade,
                         *m_owner->getSkeletonInstance());
}

void SwimBiteAnim::openMouth(double amount, bool talking)
{
    SkeletonAnimState* state = m_owner ? m_owner->getSkeletonAnimState() : nullptr;
    if (!state || !m_owner->getSkeletonInstance())
        return;
    // Also taken while the jaws are fading out, so reopening reverses a close in progress.
    if (state->getOverrideMode() != SkeletonAnimState::kOverrideFull)
        state->startOverrideBlendIn(kJawFade);
    state->playOverrideBlend(mouthKind(m_owner->hasTalkingAnim(), amount, talking), 1.0f, true, kJawFade,
                             *m_owner->getSkeletonInstance());
    if (!m_mouthOpen) {
        m_mouthOpen = true;
        m_owner->onMouthOpened();
    }
}

void SwimBiteAnim::closeMouth()
{
    SkeletonAnimState* state = m_owner ? m_owner->getSkeletonAnimState() : nullptr;
    if (!state)
        return;
    // One call is not enough: the caller must keep calling until the override is off, since only
    // such a call clears the flag and releases the blood.
    if (state->getOverrideMode() != SkeletonAnimState::kOverrideOff) {
        state->startOverrideBlendOut(kJawFade);
        return;
    }
    if (m_mouthOpen) {
        m_mouthOpen = false;
        m_owner->releaseBiteBlood();
    }
}
