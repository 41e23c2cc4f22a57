#pragma once

#include "KObjectListable.h"

// The streaming interface of a sound, in the engine's slot order.
class KSoundBase : public KObjectListable {
public:
    ~KSoundBase() override;

    virtual void playStream(bool loop) = 0;
    virtual void stopStream() = 0;
    virtual void initStream(long first, long second, long third, long fourth, long fifth, long sixth,
                            long seventh) = 0;
    virtual void pause(bool paused) = 0;
};
