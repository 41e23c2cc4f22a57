/*
 * Gives a request one of the effect's samples, or null when it is too quiet, a near duplicate or
 * no louder than the samples already playing. An idle sample is looked for from a random starting
 * point; with none idle, the quietest one is taken over. Samples are added first, then loaded by
 * loadIfNeeded once setNeeded has marked the effect.
 */
#include "game/app/sound/SoundEffect.h"

#include "game/app/sound/SoundSample.h"

#include "pzui/Utilities.h"

#include <cmath>

namespace {
constexpr float kQuietest = 0.05f;
// Requests within this much volume of a voice that started less than mintimeapart ago are dropped.
constexpr double kDuplicateVolumeSpan = 0.1;
} // namespace

SoundEffect::SoundEffect() = default;
SoundEffect::~SoundEffect() = default;

void SoundEffect::addSample(const std::string& fileName, float sampleVolume)
{
    m_voices.push_back(std::make_unique<SoundSample>(fileName, sampleVolume));
}

SoundSample* SoundEffect::getSample(int index) const
{
    if (index < 0 || index >= getSampleCount())
        return nullptr;
    return m_voices[static_cast<size_t>(index)].get();
}

bool SoundEffect::setNeeded(bool needed)
{
    const bool changed = m_needed != needed;
    m_needed = needed;
    return changed;
}

void SoundEffect::loadIfNeeded()
{
    // A sample added after loading is not picked up here, because the loaded flag blocks another
    // pass.
    if (m_needed && !m_loaded)
        load();
}

void SoundEffect::load()
{
    for (const std::unique_ptr<SoundSample>& voice : m_voices)
        voice->load();
    m_loaded = true;
}

SoundSample* SoundEffect::play(float volume, float pan)
{
    if (volume < kQuietest)
        return nullptr;
    for (const std::unique_ptr<SoundSample>& voice : m_voices) {
        // Shortly after a sample started at 0.5, a request at 0.55 is dropped while one at 0.7
        // goes on.
        if (voice->isPlaying() && voice->getElapsed() < m_minTimeApart &&
            std::fabs(static_cast<double>(voice->getPlayVolume()) - volume) < kDuplicateVolumeSpan)
            return nullptr;
    }

    const int count = getSampleCount();
    if (count == 0)
        return nullptr;
    // Wrapping from a random index tries each sample at most once: of 3 with first 2, the order is
    // 2, 0, 1.
    const int first = randomIntRange(0, count);
    for (int i = 0; i < count; ++i) {
        SoundSample* voice = m_voices[static_cast<size_t>((first + i) % count)].get();
        if (!voice->isPlaying()) {
            voice->play(volume, pan);
            return voice;
        }
    }

    SoundSample* quietest = m_voices.front().get();
    for (const std::unique_ptr<SoundSample>& voice : m_voices) {
        if (voice->getPlayVolume() < quietest->getPlayVolume())
            quietest = voice.get();
    }
    // An equal volume does not interrupt; on ties the earliest added sample is the one replaced.
    if (volume <= quietest->getPlayVolume())
        return nullptr;
    quietest->play(volume, pan);
    return quietest;
}

bool SoundEffect::isPlaying() const
{
    for (const std::unique_ptr<SoundSample>& voice : m_voices) {
        if (voice->isPlaying())
            return true;
    }
    return false;
}

void SoundEffect::stop()
{
    for (const std::unique_ptr<SoundSample>& voice : m_voices)
        voice->stop();
}
