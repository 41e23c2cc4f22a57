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
// opacity, optionally eased toward the next frame. Read from "animationdefs.xml" by AnimationDefs;
// fixed once read.
class AnimationDef {
public:
    AnimationDef() = default;

    // Seconds for one pass over all frames. A total time of 0 or less plays as one still frame.
    void setTotalTime(double seconds) { m_totalTime = seconds; }
    double getTotalTime() const { return m_totalTime; }
    void setLooping(bool looping) { m_looping = looping; }
    bool isLooping() const { return m_looping; }
    // Stored; nothing depends on it.
    void setPriority(int priority) { m_priority = priority; }
    int getPriority() const { return m_priority; }
    // The pivot as fractions of the frame cell's picture size (0.5, 0.5 by default).
    void setCentre(double x, double y);
    double getCentreX() const { return m_centreX; }
    double getCentreY() const { return m_centreY; }
    // Stored; nothing depends on them.
    void setExtents(int x1, int x2, int y1, int y2);
    void getExtents(int& x1, int& x2, int& y1, int& y2) const;

    // Appends a frame without cell reference; its share is its time until normalised.
    void addFrame(ImageMap* imageMap, int cellIndex, double time, bool flipX, bool flipY,
                  double offsetX, double offsetY, float angle, float scale, float opacity,
                  bool interpolate, bool smoothIn, bool smoothOut, int priority);
    // Appends a frame on the registered cell of that name (its map and index); nothing when the
    // image maps hold no cell of that name. False when nothing was appended.
    bool addFrameByCellName(const std::string& cellName, double time, bool flipX, bool flipY,
                            double offsetX, double offsetY, float angle, float scale, float opacity,
                            bool interpolate, bool smoothIn, bool smoothOut, int priority);
    // Each share becomes time / sum of times. Times below 0 (or not numbers) count as 0; when
    // they sum to 0 the animation plays as its first frame alone (share 1, the others 0).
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
    std::string getImageMapName() const;
    // Marks the image map of every frame as needed.
    void setImageMapsNeeded() const;

private:
    double m_totalTime = 1.0;
    bool m_looping = false;
    int m_priority = 0;
    double m_centreX = 0.5;
    double m_centreY = 0.5;
    std::vector<AnimationDefFrame> m_frames;
    int m_extentX1 = 0;
    int m_extentX2 = 0;
    int m_extentY1 = 0;
    int m_extentY2 = 0;
};
