/*
 * Wraps one engine sound that load creates; until then volume, pan and owner are only remembered,
 * and playing and stopping do nothing. stopSample leaves the owner in place, so the caller has to
 * clear it.
 */
#include "game/app/sound/LoopSoundVoice.h"

#include "game/app/sound/SoundEffectSystem.h"
#include "game/app/sound/SoundFiles.h"
#include "game/app/sound/SoundSample.h"

#include "KSound.h"

#include <algorithm>

LoopSoundVoice::LoopSoundVoice(LoopSound* loopSound, const std::string& fileName, float baseVolume)
    : m_loopSound(loopSound), m_baseVolume(baseVolume), m_fileName(fileName)
{
}

LoopSoundVoice::~LoopSoundVoice()
{
    delete m_sound;
}

void LoopSoundVoice::load()
{
    if (m_loaded)
        return;
    bool substitute = false;
    const std::string path = soundfiles::resolve(m_fileName, substitute);
    delete m_sound;
    m_sound = new KSound();
    m_sound->loadSample(path.c_str(), 100, !substitute, 1);
    m_loaded = true;
}

void LoopSoundVoice::start(float volume, float pan, LoopSoundOwner* owner)
{
    m_owner = owner;
    // Set before playing, so the sample does not begin at the level of its previous use.
    setVolume(volume);
    setPan(pan);
    playSample();
}

void LoopSoundVoice::setVolume(float volume)
{
    m_playVolume = std::clamp(volume, 0.0f, 1.0f);
    if (m_sound)
        m_sound->setVolume(SoundSample::engineVolume(m_baseVolume, m_playVolume, SoundEffectSystem::currentEffectVolume()));
}

void LoopSoundVoice::setPan(float pan)
{
    m_pan = std::clamp(pan, -1.0f, 1.0f);
}

void LoopSoundVoice::playSample()
{
    if (m_sound)
        m_sound->playSample();
}

void LoopSoundVoice::stopSample()
{
    if (m_sound)
        m_sound->stopSample();
}

bool LoopSoundVoice::isPlaying() const
{
    return m_sound && m_sound->isPlaying();
}
