#pragma once

#include <memory>

class BoneInstance;
class SkeletonInstance;

// One channel of an entity's skeleton animation: the animation kind it plays, where it is in the
// cycle, and the cross-fade to another kind from a snapshot of the pose the fade started from.
class SkeletonAnimChannel {
public:
    SkeletonAnimChannel();
    ~SkeletonAnimChannel();
    SkeletonAnimChannel(const SkeletonAnimChannel&) = delete;
    SkeletonAnimChannel& operator=(const SkeletonAnimChannel&) = delete;

    // Another kind restarts at time 0, the same kind keeps its time; a running fade is cut off.
    void play(int kind, float speed, bool looping);
    // Fades over duration seconds from the instance's current pose to kind at time 0, unless kind
    // already plays (or is already being faded to). Kind and time change when the fade ends.
    void playBlend(int kind, float speed, bool looping, float duration, const SkeletonInstance& instance);
    // Jumps to time in kind; a running fade keeps running.
    void setAnim(int kind, float speed, float time, bool looping);
    // Kind -1 (the rest pose); a running fade keeps running.
    void stop();

    // Advances by one frame step: the cycle time by speed cycles per second (wrapping or holding
    // at 1), and the fade.
    void update();
    // Poses the instance: the fade, the rest pose without a kind, else the animated pose with its
    // key events.
    void apply(SkeletonInstance& instance) const;

    // -1 while fading.
    int getShownKind() const { return m_transitioning ? -1 : m_kind; }
    // The kind being faded to; -1 when not fading.
    int getBlendTargetKind() const { return m_transitioning ? m_targetKind : -1; }
    int getKind() const { return m_kind; }
    float getTime() const { return m_time; }
    float getPreviousTime() const { return m_previousTime; }
    float getSpeed() const { return m_speed; }
    bool isLooping() const { return m_looping; }
    bool isTransitioning() const { return m_transitioning; }
    // The weight of the target kind's pose in the fade, 0 to 1.
    float getTransitionWeight() const;
    // True without a kind; false while looping or fading; else at the end of the cycle.
    bool isDone() const;

    // Every value; the snapshot is replaced by a copy of other's when other has one.
    void copyFrom(const SkeletonAnimChannel& other);

private:
    int m_kind = -1;
    float m_time = 0.0f;
    float m_previousTime = 0.0f;
    float m_speed = 1.0f;
    bool m_looping = true;
    bool m_transitioning = false;
    int m_targetKind = -1;
    float m_transitionDuration = 1.0f;
    float m_transitionElapsed = 0.0f;
    std::unique_ptr<BoneInstance> m_snapshot;
};
