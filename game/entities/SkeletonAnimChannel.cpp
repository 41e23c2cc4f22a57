/*
 * Keeps one animation's kind, cycle time and speed, and poses a skeleton instance from them.
 * Callers choose a kind with play, playBlend or setAnim; update then moves the time on and apply
 * writes the pose. playBlend leaves m_kind as it is and puts the new kind in m_targetKind beside a
 * snapshot; the update that ends the fade moves the target into m_kind.
 */
#include "game/entities/SkeletonAnimChannel.h"

#include "game/entities/BoneInstance.h"
#include "game/entities/SkeletonInstance.h"
#include "pzui/Timer.h"

#include <cmath>

SkeletonAnimChannel::SkeletonAnimChannel() = default;
SkeletonAnimChannel::~SkeletonAnimChannel() = default;

void SkeletonAnimChannel::play(int kind, float speed, bool looping)
{
    if (kind != m_kind) {
        m_kind = kind;
        m_time = 0.0f;
        m_previousTime = 0.0f;
    }
    m_speed = speed;
    m_looping = looping;
    m_transitioning = false;
}

void SkeletonAnimChannel::playBlend(int kind, float speed, bool looping, float duration,
                                    const SkeletonInstance& instance)
{
    // During a fade the target counts as playing, so asking for it again each frame only refreshes
    // speed and looping instead of restarting the fade.
    const int playing = m_transitioning ? m_targetKind : m_kind;
    if (kind != playing) {
        m_snapshot.reset();
        if (instance.getRoot())
            m_snapshot = std::make_unique<BoneInstance>(*instance.getRoot(), nullptr);
        m_targetKind = kind;
        m_transitionElapsed = 0.0f;
        m_transitionDuration = duration;
        m_transitioning = true;
    }
    m_speed = speed;
    m_looping = looping;
}

void SkeletonAnimChannel::setAnim(int kind, float speed, float time, bool looping)
{
    m_kind = kind;
    m_speed = speed;
    m_looping = looping;
    m_time = time;
    m_previousTime = time;
}

void SkeletonAnimChannel::stop()
{
    m_kind = -1;
}

void SkeletonAnimChannel::update()
{
    const double step = Timer::getFrameStep();
    if (m_kind >= 0) {
        // Time is a fraction of the cycle. Looping from 0.95 at speed 0.5 with a step of 0.2 gives
        // 1.05, stored as 0.05 with 0.95 kept as the previous time; without looping it holds at 1.
        m_previousTime = m_time;
        double time = m_time + m_speed * step;
        // A speed that is not a number would carry NaN into every pose.
        if (!std::isfinite(time))
            time = 0.0;
        if (time >= 1.0)
            time = m_looping ? time - std::floor(time) : 1.0;
        m_time = static_cast<float>(time);
    }
    if (m_transitioning) {
        m_transitionElapsed += static_cast<float>(step);
        if (m_transitionDuration <= m_transitionElapsed) {
            m_transitioning = false;
            // The new kind starts at 0, the time apply showed for it during the fade, so the pose
            // does not jump here.
            m_time = 0.0f;
            m_previousTime = 0.0f;
            m_kind = m_targetKind;
        }
    }
}

float SkeletonAnimChannel::getTransitionWeight() const
{
    // A fade of no length, applied before its first update, shows its target.
    if (!(m_transitionDuration > 0.0f))
        return 1.0f;
    const float weight = m_transitionElapsed / m_transitionDuration;
    return weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
}

void SkeletonAnimChannel::apply(SkeletonInstance& instance) const
{
    BoneInstance* root = instance.getRoot();
    if (!root)
        return;
    // Without a snapshot, as when the instance had no root at playBlend, m_kind is shown until the
    // fade ends.
    if (m_transitioning && m_snapshot) {
        root->poseTransition(identityMatrix2x3, *m_snapshot, m_targetKind, 0.0f, getTransitionWeight());
        return;
    }
    if (m_kind < 0) {
        instance.poseRest();
        return;
    }
    instance.poseAnimated(m_kind, m_time, m_previousTime, true);
}

bool SkeletonAnimChannel::isDone() const
{
    if (m_kind == -1)
        return true;
    if (m_looping || m_transitioning)
        return false;
    // update clamps a finished cycle to exactly 1, so this comparison needs no tolerance.
    return m_time >= 1.0f;
}

void SkeletonAnimChannel::copyFrom(const SkeletonAnimChannel& other)
{
    m_kind = other.m_kind;
    m_time = other.m_time;
    m_previousTime = other.m_previousTime;
    m_speed = other.m_speed;
    m_looping = other.m_looping;
    m_transitioning = other.m_transitioning;
    m_targetKind = other.m_targetKind;
    m_transitionDuration = other.m_transitionDuration;
    m_transitionElapsed = other.m_transitionElapsed;
    if (other.m_snapshot)
        m_snapshot = std::make_unique<BoneInstance>(*other.m_snapshot, nullptr);
}
