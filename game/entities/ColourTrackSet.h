#pragma once

#include "game/entities/AnimKinds.h"
#include "game/entities/ColourTrack.h"

#include <array>
#include <string>

class BinaryReader;

// A bone picture's eleven colour tracks, one per animation kind, always present and possibly
// empty.
class ColourTrackSet {
public:
    ColourTrackSet() = default;

    // A count of (kind name, colour track) entries. An entry whose kind name is not one of the
    // eleven is read and dropped with a log line naming the file and the picture; false with
    // problem set on a bad record.
    bool readBinary(BinaryReader& reader, const std::string& cellName, std::string& problem);

    // Null outside 0..10.
    const ColourTrack* getTrack(int kind) const;
    ColourTrack* getTrack(int kind);

private:
    std::array<ColourTrack, kAnimKindCount> m_tracks;
};
