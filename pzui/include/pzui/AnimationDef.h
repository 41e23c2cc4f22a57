#pragma once

#include "pzui/Vector2.h"

#include <string>
#include <vector>

class ImageMap;
class ImageMapCellRef;

// One frame of a flip-book animation.
struct AnimationDefFrame {
    // Set when the frame names its cell by name; not owned.
    ImageMapCellRef* cellRef = nullptr;
    // Not owned; null when neither the frame nor its definition named a map.
    ImageMap* imageMap = nullptr;
    int cellIndex = 0;
    // This frame's part of the total time, once the times are normalised.
    double share = 1.0;
    // Relative length as written.
    double time = 1.0;
    bool flipX = false;
    bool flipY = false;
    double offsetX = 0.0;
    double offsetY = 0.0;
    float angle = 0.0f;
    float scale = 1.0f;
    float opacity = 1.0f;
    bool interpolate = false;
    bool smoothIn = false;
    bool smoothOut = false;
    int priority = -1;
};

// A named sequence of image-map cells with per-frame timing, flips, offset, angle, scale and
// opacity, optionally eased toward the next frame.
class AnimationDef {
public:
    AnimationDef() = default;

    void setTotalTime(double seconds) { m_totalTime = seconds; }
    double getTotalTime() const { return m_totalTime; }
    void setLooping(bool looping) { m_looping = looping; }
    bool isLooping() const { return m_looping; }
    // The pivot as fractions of the frame cell's picture size (0.5, 0.5 by default).
    void setCentre(double x, double y);
    double getCentreX() const { return m_centreX; }
    double getCentreY() const { return m_centreY; }

    // Appends a frame without cell reference; its share is its time until normalised.
    void addFrame(ImageMap* imageMap, int cellIndex, double time, bool flipX, bool flipY,
                  double offsetX, double offsetY, float angle, float scale, float opacity,
                  bool interpolate, bool smoothIn, bool smoothOut, int priority);
    // Each share becomes time / sum of times (nothing changes when the sum is not positive).
    void normaliseFrameTimes();

    int getFrameCount() const { return static_cast<int>(m_frames.size()); }
    // Null outside 0..count-1.
    const AnimationDefFrame* getFrame(int index) const;
    // Share x total time; 0 outside the frames.
    double getFrameDuration(int index) const;
    ImageMap* getFrameImageMap(int index) const;
    // The values of frame index, elapsed seconds into it, eased toward the next frame when the
    // frame interpolates. Outputs stay untouched for an index outside the frames.
    void getFrameValues(int index, float elapsed, bool& flipX, bool& flipY, float& scale,
                        float& angle, float& opacity, Vector2& offset) const;

    // Largest uncropped cell size over the frames, in pixels; 0 without frames.
    int getMaxFrameWidth() const;
    int getMaxFrameHeight() const;
    // The name of the image map of the first frame that has one; empty when none.
    std::string getFirstCellName() const;
    // Marks the image map of every frame as needed.
    void setImageMapsNeeded() const;

private:
    double m_totalTime = 1.0;
    bool m_looping = false;
    [[maybe_unused]] int m_priority = 0;
    double m_centreX = 0.5;
    double m_centreY = 0.5;
    std::vector<AnimationDefFrame> m_frames;
};
