#pragma once

#include "pzui/BinaryReader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// Checks shared by the records of the skeletons file, so that a hostile file fails its load
// before anything is allocated for it.
namespace skeletonfile {

// Bytes of the smallest record of each kind, for the counts that announce them.
constexpr std::size_t kMinBoneBytes = 32;
constexpr std::size_t kMinSkeletonBytes = 4 + kMinBoneBytes;
constexpr std::size_t kMinTrackEntryBytes = 8;
constexpr std::size_t kBoneKeyBytes = 20;
constexpr std::size_t kMinImageBytes = 24;
constexpr std::size_t kColourKeyBytes = 80;

// Deeper bone trees come from damaged files; reading and posing them would exhaust the stack.
constexpr int kMaxBoneDepth = 128;

// A count of records of at least minBytes each. A count below 1 means none; false (and a failed
// reader) when the records could not fit in what is left.
inline bool readCount(BinaryReader& reader, std::size_t minBytes, int32_t& count)
{
    count = reader.readInt();
    if (reader.hasFailed())
        return false;
    if (count < 1) {
        count = 0;
        return true;
    }
    return static_cast<std::size_t>(count) <= reader.bytesLeft() / minBytes;
}

// A name from the file as log lines show it: at most 64 characters.
inline std::string shown(const std::string& name)
{
    return name.size() <= 64 ? name : name.substr(0, 61) + "...";
}

inline bool allFinite(std::initializer_list<float> values)
{
    for (float value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

} // namespace skeletonfile
