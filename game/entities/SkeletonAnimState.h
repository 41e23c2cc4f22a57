#pragma once

#include <memory>

class SkeletonAnimChannel;
class SkeletonInstance;

// Which animations an entity's skeleton plays: a main channel with cross-fades between kinds,
// and an override channel whose pose replaces the main pose on the mouth bones only (jaws, teeth,
// lips), faded in and out. Each update advances the channels; apply writes the resulting pose
// into the target, the entity's skeleton instance.
class SkeletonAnimState {
public:
    // The override fade: 0 off, 1 fading in, 2 fading out, 3 fully in.
    static constexpr int kOverrideOff = 0;
    static constexpr int kOverrideFadingIn = 1;
    static constexpr int kOverrideFadingOut = 2;
    static constexpr int kOverrideFull = 3;

    SkeletonAnimState();
    ~SkeletonAnimState();
    SkeletonAnimState(const SkeletonAnimState&) = delete;
    SkeletonAnimState& operator=(const SkeletonAnimState&) = delete;

    // Not owned. With the override enabled the working poses are made anew for its skeleton.
    void setTarget(SkeletonInstance* instance);
    SkeletonInstance* getTarget() const { return m_target; }

    // The main channel's operations (SkeletonAnimChannel).
    void play(int kind, float speed, bool looping);
    void playBlend(int kind, float speed, bool looping, float duration, const SkeletonInstance& instance);
    void setAnim(int kind, float speed, float time, bool looping);
    void stop();

    // Enables the override and fades its channel to kind from the given (displayed) pose.
    void playOverrideBlend(int kind, float speed, bool looping, float duration, const SkeletonInstance& instance);
    // Once enabled the override stays enabled. Needs a target; does nothing without one.
    void enableOverride();
    bool isOverrideEnabled() const { return m_overrideEnabled; }
    // Fades the override in or out over duration seconds, reversing a fade the other way at the
    // weight it had reached.
    void startOverrideBlendIn(double duration);
    void startOverrideBlendOut(double duration);
    // Marks the bones of pose's skeleton that blend with the override (the flag is on the shared
    // definition bones) and clears the others.
    static void markOverrideBones(const SkeletonInstance& pose);

    // One frame step of the override fade and both channels.
    void update();
    // Poses the target.
    void apply();

    // The main channel's shown kind (-1 while it fades), its kind (also while fading) and the
    // kind it fades to.
    int getAnimKind() const;
    int getCurrentKind() const;
    int getBlendAnimKind() const;
    int getOverrideMode() const { return m_overrideMode; }
    double getOverrideElapsed() const { return m_overrideElapsed; }
    double getOverrideDuration() const { return m_overrideDuration; }
    // The override's weight in the pose, 0 to 1.
    double getOverrideWeight() const;
    // The main channel's answer with the override off, the override channel's when fully in,
    // false while the override fades.
    bool isAnimDone() const;
    const SkeletonAnimChannel& getMainChannel() const { return *m_main; }
    // Null until the override is enabled.
    const SkeletonAnimChannel* getOverrideChannel() const { return m_override.get(); }

    // Another state's channels, working poses and override fade, for an entity that replaces
    // another (a player carried into the next sub-level).
    void copyFrom(const SkeletonAnimState& other);

private:
    void makeWorkingPoses();
    // elapsed / duration kept in 0..1; 1 for a fade of no length.
    double fadeFraction() const;

    std::unique_ptr<SkeletonAnimChannel> m_main;
    std::unique_ptr<SkeletonAnimChannel> m_override;
    std::unique_ptr<SkeletonInstance> m_poseA;
    std::unique_ptr<SkeletonInstance> m_poseB;
    SkeletonInstance* m_target = nullptr;
    double m_overrideElapsed = 0.0;
    double m_overrideDuration = 1.0;
    int m_overrideMode = kOverrideOff;
    bool m_overrideEnabled = false;
};
