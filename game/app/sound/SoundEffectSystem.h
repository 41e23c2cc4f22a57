#pragma once

#include <map>
#include <memory>
#include <string>

struct lua_State;
class LoopSound;
class SoundEffect;

// Owns every sound effect and loop sound of the game, as "soundeffects.xml" in the sounds folder
// lists them; it reads the file once, when it is created. Main thread only.
class SoundEffectSystem {
public:
    // Voices one sound or loop sound may have: no more can sound at once on the mixer's channels.
    // A table record that lists more samples or asks for more voices keeps this many.
    static constexpr int kMaxVoices = 16;

    static SoundEffectSystem* getInstance();
    // Frees every sound; the last singleton deleted at shutdown.
    static void deleteInstance();
    static bool exists();

    // Null when the name is not in the table.
    SoundEffect* findSound(const std::string& name) const;
    LoopSound* findLoopSound(const std::string& name) const;

    // Loads every sound, then every loop sound, that is needed and not loaded, in name order.
    void loadNeededSounds();
    // Takes the effect volume from the settings again, for every later start and volume change.
    void applyEffectVolume();
    double getEffectVolume() const { return m_effectVolume; }
    void stopAllLoopSounds();

    int getSoundCount() const { return static_cast<int>(m_sounds.size()); }
    int getLoopSoundCount() const { return static_cast<int>(m_loopSounds.size()); }

    // The effect volume voices play at: the system's, or the settings' while there is no system.
    static double currentEffectVolume();

    // Script function "playSound" (name, volume; a non-number volume counts as 0): plays the sound
    // at pan 0 when it exists and is loaded. Pushes nothing.
    static int playSound(lua_State* state);

    SoundEffectSystem(const SoundEffectSystem&) = delete;
    SoundEffectSystem& operator=(const SoundEffectSystem&) = delete;

private:
    SoundEffectSystem();
    ~SoundEffectSystem();

    void readTable(const std::string& path);

    double m_effectVolume = 1.0;
    std::map<std::string, std::unique_ptr<SoundEffect>> m_sounds;
    std::map<std::string, std::unique_ptr<LoopSound>> m_loopSounds;

    static SoundEffectSystem* s_instance;
};
