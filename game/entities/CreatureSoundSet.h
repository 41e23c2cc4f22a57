#pragma once

class ElementEntity;

// A player creature's voices. So far it holds nothing and says nothing; an entity that has one
// speaks through it instead of through its own hurt and eaten sounds.
class CreatureSoundSet {
public:
    CreatureSoundSet() = default;
    CreatureSoundSet(const CreatureSoundSet&) = default;
    CreatureSoundSet& operator=(const CreatureSoundSet&) = default;
    virtual ~CreatureSoundSet() = default;

    virtual void playHurt(ElementEntity&) {}
    virtual void playDie(ElementEntity&) {}
    virtual void playYumYum(bool full) { (void)full; }
};
