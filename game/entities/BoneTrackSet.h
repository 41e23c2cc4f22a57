#pragma once

#include "game/entities/AnimKinds.h"
#include "game/entities/BoneTrack.h"

#include <array>
#include <string>

class BinaryReader;

// A bone's eleven tracks, one per animation kind, always present and possibly empty.
class BoneTrackSet {
public:
    BoneTrackSet() = default;

    // A count of (kind name, track) entries. An entry whose kind name is not one of the eleven
    // is read and dropped with a log line naming the file and the bone; false with problem set
    // on a bad record.
    bool readBinary(BinaryReader& reader, const std::string& boneName, std::string& problem);

    // Null outside 0..10.
    const BoneTrack* getTrack(int kind) const;
    BoneTrack* getTrack(int kind);

private:
    std::array<BoneTrack, kAnimKindCount> m_tracks;
};
