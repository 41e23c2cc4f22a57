#pragma once

#include <vector>

class SoundSample;

// One opening of the mouth within a voice: it opens after delay seconds and stays open for
// duration seconds.
struct TalkSpan {
    double delay = 0.0;
    double duration = 0.0;
};

// Moves a creature's jaws while it speaks: each voice handed to talk brings the spans in which
// the mouth is open, and the creature talks while one of them has begun and not yet ended.
class TalkingAnim {
public:
    TalkingAnim() = default;
    TalkingAnim(const TalkingAnim&) = default;
    TalkingAnim& operator=(const TalkingAnim&) = default;
    virtual ~TalkingAnim() = default;

    virtual void addSpan(double delay, double duration);
    // A span of delay 0 talks at once; any other waits for its delay.
    virtual void insertSpan(const TalkSpan& span);
    // The spans of a voice that has just started, by its sample's file name; an unknown name
    // opens the mouth for 0.2 s. Nothing for no voice.
    virtual void talk(const SoundSample* voice);
    // Once per update of its entity, by the frame step.
    virtual void update();
    virtual bool isTalking() const { return !m_active.empty(); }

    int getActiveCount() const { return static_cast<int>(m_active.size()); }
    int getPendingCount() const { return static_cast<int>(m_pending.size()); }

private:
    std::vector<TalkSpan> m_active;
    std::vector<TalkSpan> m_pending;
};
