/*
 * Moves one running animation through the frames of a shared AnimationDef. init starts it; each
 * update adds the scaled frame step to the time, wraps or ends the pass, then advances the frame
 * index to match. The getters read the definition at that index, so they reflect the last update.
 * The listener hears of the end once per run.
 */
#include "pzui/AnimationPlayback.h"

#include "pzui/AnimationDef.h"
#include "pzui/Listener.h"
#include "pzui/Timer.h"

#include <cmath>

namespace {

// A step spanning more frames than this leaves the index behind; later updates catch up.
constexpr int kMaxFramesPerUpdate = 30;

} // namespace

void AnimationPlayback::init(const AnimationDef* definition, PZUI::Listener* listener, double speed)
{
    m_definition = definition;
    m_listener = listener;
    m_speed = speed;
    m_time = 0.0;
    m_frameIndex = 0;
    m_frameStart = 0.0;
    m_finished = false;
    m_playing = true;
}

// The copy continues from the same position and reports to the same listener; a finished source
// gives a copy that does not report again.
void AnimationPlayback::copyFrom(const AnimationPlayback& other)
{
    m_definition = other.m_definition;
    m_listener = other.m_listener;
    m_time = other.m_time;
    m_frameIndex = other.m_frameIndex;
    m_frameStart = other.m_frameStart;
    m_finished = other.m_finished;
    m_playing = other.m_playing;
    m_speed = other.m_speed;
}

void AnimationPlayback::finish()
{
    if (m_finished)
        return;
    // Set before the call, so that a listener which restarts the animation through init does not
    // have its fresh state overwritten here.
    m_finished = true;
    if (m_listener)
        m_listener->animationFinished(this);
}

void AnimationPlayback::update()
{
    if (!m_playing || !m_definition)
        return;
    const double total = m_definition->getTotalTime();
    // Without a length the animation is one still frame (a pass of no time would never end, and
    // its frame times would divide by zero); a non-looping one has ended at once.
    if (!(total > 0.0) || !std::isfinite(total)) {
        m_time = 0.0;
        m_frameIndex = 0;
        m_frameStart = 0.0;
        if (!m_definition->isLooping())
            finish();
        return;
    }
    m_time += m_speed * Timer::getFrameStep();

    if (m_time >= total) {
        if (m_definition->isLooping()) {
            m_frameIndex = 0;
            // The surplus carries over, which keeps the rhythm: a time of 2.1 in a pass of 2 goes
            // on at 0.1. One pass at most is taken off per update.
            m_time -= total;
            m_frameStart = 0.0;
        } else {
            m_time = total;
            finish();
        }
    }

    const int last = m_definition->getFrameCount() - 1;
    if (last < 0)
        return;
    // A finished animation rests on its last frame. m_frameStart is not moved along, which does
    // not show, because the last frame of a non-looping definition blends only with itself.
    if (m_finished) {
        m_frameIndex = last;
        return;
    }
    // With frames of 0.5, 0.5 and 1.0, a time of 1.2 passes the ends at 0.5 and 1.0 and stops at
    // index 2 with m_frameStart 1.0. Frames of no length are stepped over.
    for (int step = 0; step < kMaxFramesPerUpdate; ++step) {
        if (m_frameIndex < 0)
            m_frameIndex = 0;
        if (m_frameIndex > last)
            m_frameIndex = last;
        const double end = m_definition->getFrameDuration(m_frameIndex) + m_frameStart;
        if (m_time < end)
            break;
        ++m_frameIndex;
        m_frameStart = end;
    }
    // The last round may have raised the index past the end, so it is clamped again before the
    // getters use it.
    if (m_frameIndex < 0)
        m_frameIndex = 0;
    if (m_frameIndex > last)
        m_frameIndex = last;
}

ImageMap* AnimationPlayback::getFrameImageMap() const
{
    return m_definition ? m_definition->getFrameImageMap(m_frameIndex) : nullptr;
}

int AnimationPlayback::getFrameCell() const
{
    const AnimationDefFrame* frame = m_definition ? m_definition->getFrame(m_frameIndex) : nullptr;
    return frame ? frame->cellIndex : 0;
}

bool AnimationPlayback::getFrameFlipX() const
{
    const AnimationDefFrame* frame = m_definition ? m_definition->getFrame(m_frameIndex) : nullptr;
    return frame && frame->flipX;
}

bool AnimationPlayback::getFrameFlipY() const
{
    const AnimationDefFrame* frame = m_definition ? m_definition->getFrame(m_frameIndex) : nullptr;
    return frame && frame->flipY;
}

void AnimationPlayback::getFrameValues(bool& flipX, bool& flipY, float& scale, float& angle,
                                       float& alpha, Vector2& offset) const
{
    if (!m_definition)
        return;
    // The definition wants the time since the frame began, not since the pass began.
    m_definition->getFrameValues(m_frameIndex, static_cast<float>(m_time - m_frameStart), flipX, flipY,
                                 scale, angle, alpha, offset);
}
