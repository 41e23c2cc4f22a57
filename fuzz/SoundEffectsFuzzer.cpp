#include "fuzz/FuzzEnvironment.h"

#include "game/app/sound/LoopSound.h"
#include "game/app/sound/SoundEffect.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/app/sound/SoundFiles.h"

#include <cstddef>
#include <cstdint>

// The input is "soundeffects.xml"; the sounds folder holds nothing else, so every sample a table
// names falls back to the silence file, as a missing one does in the game.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    static const bool ready = [&environment] {
        soundfiles::setFolderOverride(environment.makeFolder("sounds"));
        environment.makeSettings();
        return true;
    }();
    (void)ready;
    environment.writeFile("sounds/soundeffects.xml", data, size);

    SoundEffectSystem* sounds = SoundEffectSystem::getInstance();
    for (const char* name : {"a", "click", "bubble", "loop"}) {
        if (SoundEffect* sound = sounds->findSound(name))
            fuzzCheck(sound->getSampleCount() <= SoundEffectSystem::kMaxVoices, "a sound has at most 16 samples");
        if (LoopSound* loop = sounds->findLoopSound(name))
            fuzzCheck(loop->getVoiceCount() <= SoundEffectSystem::kMaxVoices, "a loop sound has at most 16 voices");
    }
    sounds->loadNeededSounds();
    sounds->stopAllLoopSounds();
    SoundEffectSystem::deleteInstance();
    return 0;
}
