/*
 * Gives an entity its sounds and works out how loud, and how far to the left or right, they play.
 * The setters look sounds up by name and keep plain pointers, which stay null-checked where they
 * are used. Volume starts from a factor, 1 for a player and mostly size-based otherwise, and then
 * passes through one shared distance law measured from the nearest player. An entity with a sound
 * set hands its hurt and eaten sounds to that set, and its own pointers for them are not played.
 */
#include "game/entities/ElementEntity.h"

#include "game/app/sound/LoopSound.h"
#include "game/app/sound/SoundEffect.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/entities/CreatureSoundSet.h"
#include "game/world/LevelPlay.h"
#include "pzui/Utilities.h"

#include <cmath>

namespace {

// Beyond these distances from the nearest player a sound fades as reach / distance.
constexpr double kNearReach = 200.0;
constexpr double kFarReach = 300.0;
// A sound this far to one side is fully on that side.
constexpr double kPanWidth = 500.0;

// Maps the square root of the area onto 0 to 1, linear between roots of 20 and 70. An area of 2025
// has root 45 and gives 25 / 50 = 0.5; a negative area counts as 0, so the root stays defined.
double sizeStep(double area)
{
    double s = (std::sqrt(std::max(area, 0.0)) - 20.0) / 50.0;
    return clampDouble(s, 0.0, 1.0);
}

// Full volume holds out to the reach and then falls off: with reach 200, a listener 400 away hears
// factor * 0.5. Pan looks at the horizontal offset alone, so a sound 250 to the right of the
// listener gets 0.5, whatever its height.
void distanceLaw(const Vector2& position, double reach, float factor, float& volume, float& pan)
{
    const LevelPlay* gameWindow = LevelPlay::getRunning();
    // With no level running the sound is its own listener: distance 0 skips the division, leaving
    // the volume at the factor and the pan centred.
    const Vector2 listener = gameWindow ? gameWindow->getNearestPlayerPos(position) : position;
    const double distance = (position - listener).length();
    double fade = distance > 0.0 ? reach / distance : 1.0;
    volume = static_cast<float>(factor * clampDouble(fade, 0.0, 1.0));
    float side = static_cast<float>(position.x - listener.x) / static_cast<float>(kPanWidth);
    pan = clampFloat(side, -1.0f, 1.0f);
}

SoundEffect* soundNamed(const std::string& name)
{
    return SoundEffectSystem::getInstance()->findSound(name);
}

LoopSound* loopSoundNamed(const std::string& name)
{
    return SoundEffectSystem::getInstance()->findLoopSound(name);
}

} // namespace

void ElementEntity::setEatenSound(const std::string& name)
{
    m_eatenSound = soundNamed(name);
}

void ElementEntity::setEatenSound2(const std::string& name)
{
    m_eatenSound2 = soundNamed(name);
}

void ElementEntity::setDeathSound(const std::string& name)
{
    m_deathSound = soundNamed(name);
}

void ElementEntity::setSound4(const std::string& name)
{
    m_sound4 = soundNamed(name);
}

void ElementEntity::setHurtSound(const std::string& name)
{
    m_hurtSound = soundNamed(name);
}

// Loop sounds come from a separate lookup and have their own type, so a name is searched among
// loop sounds here and not among the one-shot effects.
void ElementEntity::setLoopSound(const std::string& name)
{
    m_loopSound = loopSoundNamed(name);
}

void ElementEntity::setLoopSound2(const std::string& name)
{
    m_loopSound2 = loopSoundNamed(name);
}

void ElementEntity::createSoundSet()
{
    m_soundSet = std::make_unique<CreatureSoundSet>();
}

void ElementEntity::setSoundSet(std::unique_ptr<CreatureSoundSet> soundSet)
{
    m_soundSet = std::move(soundSet);
}

// Marks the sounds held in the entity's own slots as needed, skipping empty slots, and returns
// true if at least one setNeeded call did. The contents of m_soundSet are not covered.
bool ElementEntity::setNeededSounds()
{
    // Every mark is made, also after one has changed a flag.
    bool changed = false;
    for (SoundEffect* sound : {m_eatenSound, m_eatenSound2, m_deathSound, m_sound4, m_hurtSound}) {
        if (sound && sound->setNeeded(true))
            changed = true;
    }
    for (LoopSound* sound : {m_loopSound, m_loopSound2}) {
        if (sound && sound->setNeeded(true))
            changed = true;
    }
    return changed;
}

// Runs from 0.3 for small creatures to 1.0 for large ones, so even the smallest stays audible at
// close range. An area of 2025 gives 0.3 + 0.7 * 0.5 = 0.65.
float ElementEntity::getSoundVolumeFactor() const
{
    return static_cast<float>(0.3 + 0.7 * sizeStep(m_area));
}

float ElementEntity::getSplashSoundFactor() const
{
    return static_cast<float>(0.5 + 0.5 * sizeStep(m_area));
}

void ElementEntity::computeNearSoundVolumeAndPan(float factor, float& volume, float& pan) const
{
    distanceLaw(m_position, kNearReach, factor, volume, pan);
}

void ElementEntity::computeSoundVolumeAndPan(float factor, float& volume, float& pan) const
{
    distanceLaw(m_position, kFarReach, factor, volume, pan);
}

void ElementEntity::computeSplashSoundVolumeAndPan(float factor, float& volume, float& pan) const
{
    distanceLaw(m_position, kFarReach, factor, volume, pan);
}

// Uses the near reach of 200, while the by-size variant and splashes use 300 and so carry further.
void ElementEntity::getSoundVolumeAndPan(float& volume, float& pan) const
{
    computeNearSoundVolumeAndPan(m_isPlayer ? 1.0f : getSoundVolumeFactor(), volume, pan);
}

void ElementEntity::getSoundVolumeAndPanBySize(float& volume, float& pan) const
{
    computeSoundVolumeAndPan(m_isPlayer ? 1.0f : getSizeFraction(), volume, pan);
}

void ElementEntity::getSplashSoundVolumeAndPan(float& volume, float& pan) const
{
    float factor = getSplashSoundFactor();
    if (m_isPlayer)
        clampFloat(factor, 0.0f, 1.0f);
    computeSplashSoundVolumeAndPan(factor, volume, pan);
}

void ElementEntity::playHurtSound()
{
    if (m_soundSet) {
        // The set is given no volume or pan from here.
        m_soundSet->playHurt();
        return;
    }
    if (!m_hurtSound)
        return;
    float volume = 1.0f;
    float pan = 0.0f;
    getSoundVolumeAndPan(volume, pan);
    m_hurtSound->play(volume, pan);
}

void ElementEntity::playEatenSound()
{
    // Being eaten maps to the set's die sound. Without a set, the second sound is played only
    // together with the first: an entity holding just m_eatenSound2 stays silent.
    if (m_soundSet) {
        m_soundSet->playDie();
        return;
    }
    if (!m_eatenSound)
        return;
    float volume = 1.0f;
    float pan = 0.0f;
    getSoundVolumeAndPan(volume, pan);
    float loudness = volume * m_eatenSoundVolume;
    // The per-sound volume can push the product above 1, so it is clamped: 0.8 * 1.5 = 1.2 plays
    // at 1.0.
    m_eatenSound->play(clampFloat(loudness, 0.0f, 1.0f), pan);
    if (!m_eatenSound2)
        return;
    getSoundVolumeAndPan(volume, pan);
    loudness = volume * m_eatenSound2Volume;
    m_eatenSound2->play(clampFloat(loudness, 0.0f, 1.0f), pan);
}

