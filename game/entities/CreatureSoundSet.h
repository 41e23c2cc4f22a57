#pragma once

// A player creature's voices. So far it holds nothing.
class CreatureSoundSet {
public:
    CreatureSoundSet() = default;
    CreatureSoundSet(const CreatureSoundSet&) = default;
    CreatureSoundSet& operator=(const CreatureSoundSet&) = default;
    virtual ~CreatureSoundSet() = default;
};
