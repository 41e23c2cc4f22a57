/*
 * Holds the frames of one animation and answers how long each lasts and what it shows at a given
 * moment. Frames are appended first, with raw times; normaliseFrameTimes then turns those times
 * into shares, which the duration and easing code multiply by m_totalTime. A player asks for a
 * frame by index and gets the frame's own values, or a blend with the next frame when it
 * interpolates. The size queries select cells in the image maps as they go, so they change state
 * outside the definition although they are const.
 */
#include "pzui/AnimationDef.h"

#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"

#include <algorithm>
#include <cmath>

namespace {

// The eased fraction d of the way to the next frame.
double ease(double d, bool smoothIn, bool smoothOut)
{
    // The two halves meet at d = 0.5 with the value 0.5: the first speeds up from rest, the second
    // mirrors it and slows down to 1.
    if (smoothIn && smoothOut)
        return d < 0.5 ? 2.0 * d * d : 1.0 - 2.0 * (d - 1.0) * (d - 1.0);
    // A parabola up to 1 - sqrt(0.5), then its tangent. At the switch both give about 0.1716 with
    // a slope of about 1.1716, and the line reaches 1 at d = 1; changing one constant alone would
    // put a jump into the motion.
    if (smoothIn)
        return d < 0.2928932188 ? 2.0 * d * d : 1.1715729 * d - 0.17157288;
    // The case above mirrored: a line up to sqrt(0.5), where both parts give about 0.8284, then a
    // parabola that comes to rest at 1.
    if (smoothOut)
        return d < 0.70710677 ? 1.1715729 * d : 1.0 - 2.0 * (d - 1.0) * (d - 1.0);
    return d;
}

} // namespace

void AnimationDef::setCentre(double x, double y)
{
    m_centreX = x;
    m_centreY = y;
}

void AnimationDef::addFrame(ImageMap* imageMap, int cellIndex, double time, bool flipX, bool flipY,
                            double offsetX, double offsetY, float angle, float scale, float opacity,
                            bool interpolate, bool smoothIn, bool smoothOut, int priority)
{
    AnimationDefFrame frame;
    frame.imageMap = imageMap;
    frame.cellIndex = cellIndex;
    // Only a placeholder: the share becomes a fraction of the whole when normaliseFrameTimes runs
    // after the last frame is added.
    frame.share = time;
    frame.time = time;
    frame.flipX = flipX;
    frame.flipY = flipY;
    frame.offsetX = offsetX;
    frame.offsetY = offsetY;
    frame.angle = angle;
    frame.scale = scale;
    frame.opacity = opacity;
    frame.interpolate = interpolate;
    frame.smoothIn = smoothIn;
    frame.smoothOut = smoothOut;
    frame.priority = priority;
    m_frames.push_back(frame);
}

// An unknown cell name adds no frame and returns false, so the frames added later get lower
// indices than their place in the source suggests.
bool AnimationDef::addFrameByCellName(const std::string& cellName, double time, bool flipX, bool flipY,
                                      double offsetX, double offsetY, float angle, float scale, float opacity,
                                      bool interpolate, bool smoothIn, bool smoothOut, int priority)
{
    ImageMapCellRef* cell = ImageMaps::getInstance()->findCell(cellName);
    if (!cell)
        return false;
    addFrame(cell->getImageMap(), cell->getCellIndex(), time, flipX, flipY, offsetX, offsetY, angle, scale,
             opacity, interpolate, smoothIn, smoothOut, priority);
    // addFrame takes no cell reference, so it is attached to the frame just appended.
    m_frames.back().cellRef = cell;
    return true;
}

// Divides each time by the sum, so times of 1, 1 and 2 give shares of 0.25, 0.25 and 0.5. The raw
// times are left alone, so it can run again after more frames are added.
void AnimationDef::normaliseFrameTimes()
{
    if (m_frames.empty())
        return;
    // A negative, infinite or NaN time counts as 0: the frame keeps its index but gets no length.
    const auto usable = [](double time) { return std::isfinite(time) && time > 0.0 ? time : 0.0; };
    double sum = 0.0;
    for (const AnimationDefFrame& frame : m_frames)
        sum += usable(frame.time);
    // Shares of 0 / 0 would carry NaN into every frame time; such an animation is one frame.
    if (!(sum > 0.0) || !std::isfinite(sum)) {
        for (AnimationDefFrame& frame : m_frames)
            frame.share = 0.0;
        m_frames.front().share = 1.0;
        return;
    }
    for (AnimationDefFrame& frame : m_frames)
        frame.share = usable(frame.time) / sum;
}

void AnimationDef::setExtents(int x1, int x2, int y1, int y2)
{
    m_extentX1 = x1;
    m_extentX2 = x2;
    m_extentY1 = y1;
    m_extentY2 = y2;
}

void AnimationDef::getExtents(int& x1, int& x2, int& y1, int& y2) const
{
    x1 = m_extentX1;
    x2 = m_extentX2;
    y1 = m_extentY1;
    y2 = m_extentY2;
}

// Null for an index out of range. The pointer leads into the frame vector, so adding a frame may
// invalidate it.
const AnimationDefFrame* AnimationDef::getFrame(int index) const
{
    if (index < 0 || index >= getFrameCount())
        return nullptr;
    return &m_frames[static_cast<size_t>(index)];
}

// A share of 0.25 in a total time of 2 lasts 0.5; an index out of range lasts 0.
double AnimationDef::getFrameDuration(int index) const
{
    const AnimationDefFrame* frame = getFrame(index);
    return frame ? frame->share * m_totalTime : 0.0;
}

ImageMap* AnimationDef::getFrameImageMap(int index) const
{
    const AnimationDefFrame* frame = getFrame(index);
    return frame ? frame->imageMap : nullptr;
}

void AnimationDef::getFrameValues(int index, float elapsed, bool& flipX, bool& flipY, float& scale,
                                  float& angle, float& opacity, Vector2& offset) const
{
    const AnimationDefFrame* frame = getFrame(index);
    // The outputs keep what the caller put in them, so they need values before the call.
    if (!frame)
        return;
    flipX = frame->flipX;
    flipY = frame->flipY;
    scale = frame->scale;
    angle = frame->angle;
    opacity = frame->opacity;
    offset.set(frame->offsetX, frame->offsetY);
    if (!frame->interpolate)
        return;

    const int count = getFrameCount();
    // A looping animation blends its last frame towards the first. Otherwise the last frame is its
    // own neighbour, and the blend gives its own values whatever d is.
    const int nextIndex = m_looping ? (index + 1) % count : std::min(index + 1, count - 1);
    const AnimationDefFrame& next = m_frames[static_cast<size_t>(nextIndex)];
    const double duration = frame->share * m_totalTime;
    // A frame of no length shows its own values; easing it would divide by zero.
    if (!(duration > 0.0) || !std::isfinite(duration))
        return;
    // Halfway through a frame, an offset going from 0 to 10 is 5 without smoothing, but about 4.14
    // with smoothIn alone.
    const double d = ease(elapsed / duration, frame->smoothIn, frame->smoothOut);
    offset.set(d * next.offsetX + (1.0 - d) * frame->offsetX, d * next.offsetY + (1.0 - d) * frame->offsetY);
    // The angle is blended as a plain number, so 350 to 10 runs down through 180.
    angle = static_cast<float>(d * next.angle + (1.0 - d) * frame->angle);
    scale = static_cast<float>(d * next.scale + (1.0 - d) * frame->scale);
    opacity = static_cast<float>(d * next.opacity + (1.0 - d) * frame->opacity);
}

namespace {

// The uncropped size of a frame's cell, selected first; 0 for a frame without map.
void frameCellSize(const AnimationDefFrame& frame, int& width, int& height)
{
    width = 0;
    height = 0;
    ImageMapCellRef* ref = frame.cellRef;
    // A frame without a reference of its own is looked up by map and index, but only when the
    // ImageMaps instance already exists.
    if (!ref && frame.imageMap && ImageMaps::hasInstance())
        ref = ImageMaps::getInstance()->findCellRef(frame.imageMap, frame.cellIndex);
    if (ref) {
        ref->select();
        if (ref->getImageMap()) {
            width = ref->getImageMap()->getCellWidth();
            height = ref->getImageMap()->getCellHeight();
        }
        return;
    }
    if (frame.imageMap) {
        // The size getters take no index, so the cell has to be made current first.
        frame.imageMap->setCurrentCell(frame.cellIndex);
        width = frame.imageMap->getCellWidth();
        height = frame.imageMap->getCellHeight();
    }
}

} // namespace

// Measures the frames anew on each call; 0 when there are none.
int AnimationDef::getMaxFrameWidth() const
{
    int largest = 0;
    for (const AnimationDefFrame& frame : m_frames) {
        int width = 0;
        int height = 0;
        frameCellSize(frame, width, height);
        largest = std::max(largest, width);
    }
    return largest;
}

int AnimationDef::getMaxFrameHeight() const
{
    int largest = 0;
    for (const AnimationDefFrame& frame : m_frames) {
        int width = 0;
        int height = 0;
        frameCellSize(frame, width, height);
        largest = std::max(largest, height);
    }
    return largest;
}

// The name comes from the first frame that has a map; later frames may use other maps.
std::string AnimationDef::getImageMapName() const
{
    for (const AnimationDefFrame& frame : m_frames) {
        if (frame.imageMap)
            return frame.imageMap->getName();
    }
    return std::string();
}

void AnimationDef::setImageMapsNeeded() const
{
    for (const AnimationDefFrame& frame : m_frames) {
        if (frame.imageMap)
            frame.imageMap->setNeeded(true);
    }
}
