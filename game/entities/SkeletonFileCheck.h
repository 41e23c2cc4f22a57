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

// Every read below first checks that what it reads is there, so the reader never fails and the
// caller's one log line is the only one.
inline bool hasBytes(const BinaryReader& reader, std::size_t bytes)
{
    return !reader.hasFailed() && reader.bytesLeft() >= bytes;
}

// A count of records of at least minBytes each. A count below 1 means none; false when the
// records could not fit in what is left.
inline bool readCount(BinaryReader& reader, std::size_t minBytes, int32_t& count)
{
    count = 0;
    if (!hasBytes(reader, 4))
        return false;
    count = reader.readInt();
    if (count < 1) {
        count = 0;
        return true;
    }
    return static_cast<std::size_t>(count) <= reader.bytesLeft() / minBytes;
}

// A string: its byte count (the terminating zero included), then the bytes; the text is what
// comes before the first zero. False when the count is negative or runs past the end.
inline bool readText(BinaryReader& reader, std::string& text)
{
    text.clear();
    if (!hasBytes(reader, 4))
        return false;
    const int32_t length = reader.readInt();
    if (length < 0 || static_cast<std::size_t>(length) > reader.bytesLeft())
        return false;
    bool ended = false;
    for (int32_t i = 0; i < length; ++i) {
        const char byte = static_cast<char>(reader.readByte());
        ended = ended || byte == '\0';
        if (!ended)
            text.push_back(byte);
    }
    return true;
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
