/*
 * Loads the keys of one bone and works out an angle or an offset for a moment of the cycle.
 * Loading and addKey both refresh the flag that findKeys consults to choose between holding and
 * wrapping; angleAt and offsetAt then blend the pair it returns. Keys must arrive in ascending
 * time, because the search stops at the first key not earlier than t and nothing here sorts them.
 */
#include "game/entities/BoneTrack.h"

#include "game/entities/SkeletonFileCheck.h"
#include "pzui/BinaryReader.h"
#include "pzui/Utilities.h"

#include <cmath>

bool BoneTrack::readBinary(BinaryReader& reader, std::string& problem)
{
    int32_t count = 0;
    // Checked before the reserve, so a count the file cannot back fails without a request for
    // memory.
    if (!skeletonfile::readCount(reader, skeletonfile::kBoneKeyBytes, count)) {
        problem = "a track announces more keys than the file holds";
        return false;
    }
    m_keys.clear();
    m_keys.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        BoneKey key;
        key.time = reader.readFloat();
        key.angle = reader.readFloat();
        key.unused = reader.readFloat();
        key.x = reader.readFloat();
        key.y = reader.readFloat();
        // One NaN or infinity would pass through the blending into the pose. Keys read before the
        // bad one stay in the track, so after a failure the caller should drop it.
        if (!skeletonfile::allFinite({key.time, key.angle, key.unused, key.x, key.y})) {
            problem = "a track key holds a number that is not finite";
            return false;
        }
        m_keys.push_back(key);
    }
    updateHoldsEnds();
    return true;
}

void BoneTrack::addKey(const BoneKey& key)
{
    m_keys.push_back(key);
    updateHoldsEnds();
}

void BoneTrack::updateHoldsEnds()
{
    // The tolerance absorbs rounding: a last key at 0.996 counts as the end, one at 0.99 makes the
    // track wrap.
    m_holdsEnds = !m_keys.empty() && std::fabs(m_keys.back().time - 1.0f) < 0.005f;
}

bool BoneTrack::findKeys(float t, const BoneKey*& previous, const BoneKey*& next, float& fraction) const
{
    previous = nullptr;
    next = nullptr;
    fraction = 0.0f;
    if (m_keys.empty())
        return false;

    const BoneKey& first = m_keys.front();
    const BoneKey& last = m_keys.back();
    std::size_t found = m_keys.size();
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        if (t <= m_keys[i].time) {
            found = i;
            break;
        }
    }
    // t lies after the last key.
    if (found == m_keys.size()) {
        previous = &last;
        next = m_holdsEnds ? &last : &first;
    } else if (found == 0) {
        next = &first;
        previous = m_holdsEnds ? &first : &last;
    } else {
        previous = &m_keys[found - 1];
        next = &m_keys[found];
    }

    // For a wrapping pair the difference is negative: from 0.75 to 0.25 it is -0.5, and adding one
    // cycle gives 0.5. A held end or a lone key has previous equal to next, so the span is 0.
    float span = next->time - previous->time;
    if (span < 0.0f)
        span += 1.0f;
    // Two keys at one time would divide by zero and spread a NaN through every pose below.
    if (span == 0.0f)
        return true;
    // With that pair, t = 0.875 gives 0.125 / 0.5 = 0.25, and t = 0.125, already past the wrap,
    // gives (0.25 + 0.125) / 0.5 = 0.75.
    fraction = t < previous->time ? (1.0f - previous->time + t) / span : (t - previous->time) / span;
    return true;
}

float BoneTrack::angleAt(float t) const
{
    const BoneKey* previous = nullptr;
    const BoneKey* next = nullptr;
    float fraction = 0.0f;
    if (!findKeys(t, previous, next, fraction))
        return 0.0f;
    if (previous == next)
        return previous->angle;
    // Halfway from 350 to 10 degrees this gives 350 + 20 * 0.5 = 360; the sum is not brought back
    // into one turn.
    return previous->angle + angleDifferenceF(next->angle, previous->angle) * fraction;
}

Vector2f BoneTrack::offsetAt(float t) const
{
    const BoneKey* previous = nullptr;
    const BoneKey* next = nullptr;
    float fraction = 0.0f;
    if (!findKeys(t, previous, next, fraction))
        return Vector2f();
    if (previous == next)
        return Vector2f(previous->x, previous->y);
    return Vector2f((1.0f - fraction) * previous->x + fraction * next->x,
                    (1.0f - fraction) * previous->y + fraction * next->y);
}
