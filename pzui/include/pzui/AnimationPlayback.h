#pragma once

#include "pzui/Vector2.h"

class AnimationDef;
class ImageMap;

namespace PZUI {
class Listener;
}

// The playback state of one AnimationDef, owned by an image-map sprite.
class AnimationPlayback {
public:
    AnimationPlayback() = default;

    // Rewinds to time 0, frame 0, playing and not finished. Neither the definition nor the
    // listener is owned.
    void init(const AnimationDef* definition, PZUI::Listener* listener, double speed);
    // Forgets the definition.
    void clear() { m_definition = nullptr; }
    void copyFrom(const AnimationPlayback& other);

    // Advances by the frame step times the speed. A non-looping definition stops at its end and
    // tells the listener once; a looping one starts again keeping the excess time. A definition
    // whose total time is not above 0 stays on its first frame.
    void update();

    const AnimationDef* getDefinition() const { return m_definition; }
    double getTime() const { return m_time; }
    int getFrameIndex() const { return m_frameIndex; }
    bool isPlaying() const { return m_playing; }
    bool isFinished() const { return m_finished; }
    double getSpeed() const { return m_speed; }

    // The current frame's map and cell; null and 0 without a definition or frames.
    ImageMap* getFrameImageMap() const;
    int getFrameCell() const;
    bool getFrameFlipX() const;
    bool getFrameFlipY() const;
    // The current frame's values at the current time; outputs stay untouched without a frame.
    void getFrameValues(bool& flipX, bool& flipY, float& scale, float& angle, float& alpha,
                        Vector2& offset) const;

private:
    // Ends a non-looping pass; the listener hears of it once.
    void finish();

    const AnimationDef* m_definition = nullptr;
    PZUI::Listener* m_listener = nullptr;
    double m_time = 0.0;
    int m_frameIndex = 0;
    double m_frameStart = 0.0;
    bool m_finished = false;
    bool m_playing = false;
    double m_speed = 1.0;
};
