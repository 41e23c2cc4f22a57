/*
 * Shares a fixed set of voices among owners that repeat their request with the index they got last
 * time. play tries in turn the owner's own voice, an idle voice and the quietest voice, and
 * answers the index to keep or -1. A voice lost to a takeover or to stopVoice is reported through
 * onLoopSoundStopped. Loading is separate: setNeeded only marks the sound, and loadIfNeeded acts
 * on the mark.
 */
#include "game/app/sound/LoopSound.h"

#include "game/app/sound/LoopSoundOwner.h"
#include "game/app/sound/LoopSoundVoice.h"

namespace {
// Below this a request stops the voice it names.
constexpr float kQuietest = 0.1f;
} // namespace

LoopSound::LoopSound(const std::string& fileName, int voiceCount, float baseVolume)
{
    for (int i = 0; i < voiceCount; ++i)
        m_voices.push_back(std::make_unique<LoopSoundVoice>(this, fileName, baseVolume));
}

LoopSound::~LoopSound() = default;

LoopSoundVoice* LoopSound::getVoice(int index) const
{
    if (index < 0 || index >= getVoiceCount())
        return nullptr;
    return m_voices[static_cast<size_t>(index)].get();
}

bool LoopSound::setNeeded(bool needed)
{
    const bool changed = m_needed != needed;
    m_needed = needed;
    return changed;
}

void LoopSound::loadIfNeeded()
{
    if (m_needed && !m_loaded)
        load();
}

void LoopSound::load()
{
    for (const std::unique_ptr<LoopSoundVoice>& voice : m_voices)
        voice->load();
    m_loaded = true;
}

int LoopSound::play(float volume, float pan, int voiceIndex, LoopSoundOwner* owner)
{
    if (volume < kQuietest) {
        stopVoice(voiceIndex);
        return -1;
    }

    // The owner is compared because the index may be stale and the voice someone else's by now. A
    // match is steered without a restart.
    if (LoopSoundVoice* own = getVoice(voiceIndex); own && own->getOwner() == owner) {
        own->setVolume(volume);
        own->setPan(pan);
        return voiceIndex;
    }

    for (int i = 0; i < getVoiceCount(); ++i) {
        LoopSoundVoice* voice = m_voices[static_cast<size_t>(i)].get();
        if (!voice->isPlaying()) {
            voice->start(volume, pan, owner);
            return i;
        }
    }

    // No voice is idle. Ties go to the lowest index and an equal volume is refused: with 0.4, 0.3
    // and 0.3 playing, 0.35 takes voice 1 while 0.3 gets -1.
    int quietest = -1;
    for (int i = 0; i < getVoiceCount(); ++i) {
        if (quietest < 0 || m_voices[static_cast<size_t>(i)]->getPlayVolume() <
                                m_voices[static_cast<size_t>(quietest)]->getPlayVolume())
            quietest = i;
    }
    LoopSoundVoice* voice = getVoice(quietest);
    if (!voice || volume <= voice->getPlayVolume())
        return -1;
    // The previous owner must forget the voice, or it would later stop or steer the new owner's.
    if (LoopSoundOwner* previous = voice->getOwner())
        previous->onLoopSoundStopped(this);
    voice->start(volume, pan, owner);
    return quietest;
}

void LoopSound::stopVoice(int voiceIndex)
{
    LoopSoundVoice* voice = getVoice(voiceIndex);
    if (!voice || !voice->isLoaded())
        return;
    if (LoopSoundOwner* owner = voice->getOwner()) {
        // Cleared before the call, so a callback that stops this voice again finds no owner and is
        // not told twice.
        voice->setOwner(nullptr);
        owner->onLoopSoundStopped(this);
    }
    voice->stopSample();
}

void LoopSound::stopAll()
{
    for (int i = 0; i < getVoiceCount(); ++i)
        stopVoice(i);
}
