#pragma once

#include "game/entities/BoneKey.h"
#include "pzui/Vector2f.h"

#include <string>
#include <vector>

class BinaryReader;

// The keys of one bone for one animation kind, in ascending time. A track whose last key sits at
// time 1 holds its end values before its first and after its last key; any other track wraps
// around from its last key to its first.
class BoneTrack {
public:
    BoneTrack() = default;

    // A key count and the keys; false with problem set on a bad record.
    bool readBinary(BinaryReader& reader, std::string& problem);
    // Appends a key; keys are expected in ascending time.
    void addKey(const BoneKey& key);
    const std::vector<BoneKey>& getKeys() const { return m_keys; }
    bool holdsEnds() const { return m_holdsEnds; }

    // The keys around time t and the fraction of the way from previous to next; false for a
    // track without keys. Two keys at the same time give fraction 0: the earlier key holds.
    bool findKeys(float t, const BoneKey*& previous, const BoneKey*& next, float& fraction) const;
    // Degrees, along the shorter way between the keys; 0 without keys.
    float angleAt(float t) const;
    // (0, 0) without keys.
    Vector2f offsetAt(float t) const;

private:
    void updateHoldsEnds();

    std::vector<BoneKey> m_keys;
    bool m_holdsEnds = false;
};
