/*
 * Loads the colour keys of one picture and blends corner colours and scales between them.
 * coloursAt and scalesAt both rely on findKeys for the pair and the fraction, so the two stay in
 * step. Keys must be in ascending time, since the search takes the first key not earlier than t.
 */
#include "game/entities/ColourTrack.h"

#include "game/entities/SkeletonFileCheck.h"
#include "pzui/BinaryReader.h"

bool ColourTrack::readBinary(BinaryReader& reader, std::string& problem)
{
    int32_t count = 0;
    if (!skeletonfile::readCount(reader, skeletonfile::kColourKeyBytes, count)) {
        problem = "a colour track announces more keys than the file holds";
        return false;
    }
    m_keys.clear();
    m_keys.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        ColourKey key;
        // The key sets the problem text itself. Keys read before it remain in the track.
        if (!key.readBinary(reader, problem))
            return false;
        m_keys.push_back(key);
    }
    return true;
}

bool ColourTrack::findKeys(float t, const ColourKey*& previous, const ColourKey*& next, float& fraction) const
{
    previous = nullptr;
    next = nullptr;
    fraction = 0.0f;
    if (m_keys.empty())
        return false;

    // The pair starts as last to first, which is right both when t is at or before the first key
    // and when it is after the last; the loop replaces it only for a t between two keys.
    std::size_t previousIndex = m_keys.size() - 1;
    std::size_t nextIndex = 0;
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        if (t <= m_keys[i].time) {
            if (i >= 1) {
                previousIndex = i - 1;
                nextIndex = i;
            }
            break;
        }
    }
    previous = &m_keys[previousIndex];
    next = &m_keys[nextIndex];
    if (previous == next)
        return true;

    // Keys at 0 and 1 give a wrapping span of 0 - 1 + 1 = 0, so at t = 0 the last key's values are
    // used.
    float span = next->time - previous->time;
    if (span < 0.0f)
        span += 1.0f;
    // Two keys at one time would divide by zero; the earlier one holds.
    if (span == 0.0f)
        return true;
    // From a last key at 0.75 to a first at 0.25 the span is 0.5: t = 0.125 gives (0.25 + 0.125) /
    // 0.5 = 0.75, while t = 0.875 has not passed the wrap and gives 0.25.
    const bool wrapped = nextIndex < previousIndex && t < previous->time;
    fraction = wrapped ? (1.0f - previous->time + t) / span : (t - previous->time) / span;
    return true;
}

void ColourTrack::coloursAt(float t, Colour corners[ColourKey::kCornerCount]) const
{
    const ColourKey* previous = nullptr;
    const ColourKey* next = nullptr;
    float fraction = 0.0f;
    Colour tint;
    if (!findKeys(t, previous, next, fraction)) {
        for (int i = 0; i < ColourKey::kCornerCount; ++i)
            corners[i] = Colour();
        return;
    }
    if (previous == next) {
        tint = previous->tint;
        for (int i = 0; i < ColourKey::kCornerCount; ++i)
            corners[i] = previous->corners[i];
    } else {
        tint = previous->tint * (1.0f - fraction) + next->tint * fraction;
        for (int i = 0; i < ColourKey::kCornerCount; ++i)
            corners[i] = previous->corners[i] * (1.0f - fraction) + next->corners[i] * fraction;
    }
    // Tint and corners are blended separately and multiplied last. If both fall from 1 to 0,
    // halfway gives 0.5 * 0.5 = 0.25, not 0.5.
    for (int i = 0; i < ColourKey::kCornerCount; ++i)
        corners[i] = corners[i] * tint;
}

void ColourTrack::scalesAt(float t, float& scaleX, float& scaleY) const
{
    const ColourKey* previous = nullptr;
    const ColourKey* next = nullptr;
    float fraction = 0.0f;
    if (!findKeys(t, previous, next, fraction)) {
        scaleX = 1.0f;
        scaleY = 1.0f;
        return;
    }
    if (previous == next) {
        scaleX = previous->scaleX;
        scaleY = previous->scaleY;
        return;
    }
    scaleX = (1.0f - fraction) * previous->scaleX + fraction * next->scaleX;
    scaleY = (1.0f - fraction) * previous->scaleY + fraction * next->scaleY;
}
