/*
 * Looks the sound up by name on every fire instead of at setup, so setup accepts a name that
 * matches nothing and fire then returns null.
 */
#include "game/world/TriggerCallback.h"

#include "game/app/sound/SoundEffect.h"
#include "game/app/sound/SoundEffectSystem.h"

TriggerCallback::~TriggerCallback() = default;

void TriggerCallback::setup(const std::string& soundName, double volume)
{
    m_soundName = soundName;
    m_volume = volume;
}

SoundSample* TriggerCallback::fire()
{
    if (!SoundEffectSystem::exists())
        return nullptr;
    SoundEffect* sound = SoundEffectSystem::getInstance()->findSound(m_soundName);
    if (!sound)
        return nullptr;
    return sound->play(static_cast<float>(m_volume), 0.0f);
}
