#include "game/app/sound/SoundSample.h"

#include "game/app/sound/SoundEffectSystem.h"
#include "game/app/sound/SoundFiles.h"

#include "KSound.h"

#include <algorithm>

namespace {
// How long a voice counts as playing when its sample's length is not known.
constexpr double kUnknownLength = 0.3;
}

SoundSample::SoundSample(const std::string& fileName, float sampleVolume)
    : m_sampleVolume(sampleVolume), m_fileName(fileName)
{
    setDuration(kUnknownLength);
}

SoundSample::~SoundSample()
{
    stop();
    delete m_sound;
}

void SoundSample::load()
{
    if (m_loaded)
        return;
    bool substitute = false;
    const std::string path = soundfiles::resolve(m_fileName, substitute);
    delete m_sound;
    m_sound = new KSound();
    m_sound->loadSample(path.c_str(), 100, false, 1);
    m_playing = false;
    const double length = m_sound->getDuration();
    setDuration(length > 0.0 ? length : kUnknownLength);
    m_loaded = true;
}

void SoundSample::play(float volume, float pan)
{
    if (m_playing) {
        if (m_sound)
            m_sound->stopSample();
        m_playing = false;
        PZUI::EggTimer::stop();
    }
    m_playVolume = std::clamp(volume, 0.0f, 1.0f);
    m_pan = std::clamp(pan, -1.0f, 1.0f);
    if (m_sound) {
        m_sound->setVolume(engineVolume(m_sampleVolume, m_playVolume, SoundEffectSystem::currentEffectVolume()));
        m_sound->playSample();
    }
    m_playing = true;
    // A voice whose timer already fired is no longer in the timer list, yet still marked as
    // registered: stopping first keeps it from being listed twice.
    PZUI::EggTimer::stop();
    reset();
    start();
}

void SoundSample::stop()
{
    if (m_sound)
        m_sound->stopSample();
    m_playing = false;
    PZUI::EggTimer::stop();
}

void SoundSample::onTimerEnd()
{
    m_playing = false;
}

long SoundSample::engineVolume(float baseVolume, float playVolume, double effectVolume)
{
    const float volume = baseVolume * playVolume;
    const double percent = static_cast<double>(volume) * effectVolume * 100.0;
    // A table volume may read as infinite, and converting that to an integer is undefined; the
    // engine keeps only 0..100 anyway.
    if (!(percent > 0.0))
        return 0;
    if (percent > 100.0)
        return 100;
    return static_cast<long>(percent);
}
