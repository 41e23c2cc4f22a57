#pragma once

class LoopSound;

// Whoever keeps a voice of a loop sound (a creature, one floor up): told when the loop sound stops
// that voice or hands it to someone else, so that it forgets the voice it kept.
class LoopSoundOwner {
public:
    virtual void onLoopSoundStopped(LoopSound* sound) = 0;

protected:
    LoopSoundOwner() = default;
    LoopSoundOwner(const LoopSoundOwner&) = default;
    LoopSoundOwner& operator=(const LoopSoundOwner&) = default;
    virtual ~LoopSoundOwner() = default;
};
