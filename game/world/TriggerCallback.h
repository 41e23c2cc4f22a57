#pragma once

#include <string>

class SoundSample;

// Plays a named sound effect each time it is fired: an entity hands one to its posed skeleton,
// whose animation fires it when it passes a key of a bone that fires events. Held by shared
// pointer.
class TriggerCallback {
public:
    TriggerCallback() = default;
    virtual ~TriggerCallback();

    void setup(const std::string& soundName, double volume);
    const std::string& getSoundName() const { return m_soundName; }
    double getVolume() const { return m_volume; }

    // The voice that plays, or null: an unknown sound name (or no sound system) is silent.
    virtual SoundSample* fire();

private:
    std::string m_soundName;
    double m_volume = 0.0;
};
