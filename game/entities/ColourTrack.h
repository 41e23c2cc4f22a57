#pragma once

#include "game/entities/ColourKey.h"

#include <string>
#include <vector>

class BinaryReader;

// The colour keys of one bone picture for one animation kind, in ascending time. Always cyclic:
// before the first key and after the last the values run from the last key to the first.
class ColourTrack {
public:
    ColourTrack() = default;

    // A key count and the keys; false with problem set on a bad record.
    bool readBinary(BinaryReader& reader, std::string& problem);
    void addKey(const ColourKey& key) { m_keys.push_back(key); }
    const std::vector<ColourKey>& getKeys() const { return m_keys; }

    // The keys around time t (the same key for a track of one) and the fraction of the way from
    // previous to next; false without keys. Two keys at one time give fraction 0.
    bool findKeys(float t, const ColourKey*& previous, const ColourKey*& next, float& fraction) const;
    // The four corner colours at t, each multiplied by the tint; white without keys.
    void coloursAt(float t, Colour corners[ColourKey::kCornerCount]) const;
    // 1 and 1 without keys.
    void scalesAt(float t, float& scaleX, float& scaleY) const;

private:
    std::vector<ColourKey> m_keys;
};
