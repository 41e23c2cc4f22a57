/*
 * Plays one looping sample and ramps its volume over time. A fade only records its length and a
 * flag; update then advances the elapsed time, sets the volume and clears the flag at the end. At
 * most one of the two fade flags is set, and play clears both. Volumes go through setVolumeFactor,
 * which scales them by the music volume last read from Options.
 */
#include "game/app/sound/IntroLoop.h"

#include "game/app/player/Options.h"
#include "game/app/sound/SoundFiles.h"

#include "pzui/Utilities.h"

#include "KSound.h"

#include <cmath>

IntroLoop* IntroLoop::s_instance = nullptr;

IntroLoop* IntroLoop::getInstance()
{
    if (!s_instance)
        s_instance = new IntroLoop();
    return s_instance;
}

void IntroLoop::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

IntroLoop::IntroLoop()
{
    m_volume = Options::getInstance()->getMusicVolumeFactor();
    m_sound = new KSound();
    // A failed load is logged by the sound; the loop then stays silent.
    m_sound->loadSample((soundfiles::getFolder() + "loop.ogg").c_str(), 100, true, 1);
}

IntroLoop::~IntroLoop()
{
    delete m_sound;
}

void IntroLoop::setVolumeFactor(double factor)
{
    // For example, factor 0.5 with music volume 0.75 gives 37.5, floored to 37.
    m_sound->setVolume(static_cast<long>(std::floor(factor * m_volume * 100.0)));
}

void IntroLoop::play()
{
    m_fadingIn = false;
    m_fadingOut = false;
    setVolumeFactor(1.0);
    if (!m_sound->isPlaying())
        m_sound->playSample();
}

void IntroLoop::fadeIn(double seconds)
{
    m_fadeDuration = seconds;
    m_fadingOut = false;
    if (seconds > 0.0) {
        m_fadingIn = true;
        m_elapsed = 0.0;
        // Set before the start, or the loop would be heard at its previous volume until the next
        // update.
        setVolumeFactor(0.0);
        m_sound->playSample();
        return;
    }
    m_fadingIn = false;
    setVolumeFactor(1.0);
    if (!m_sound->isPlaying())
        m_sound->playSample();
}

void IntroLoop::fadeOut(double seconds)
{
    m_fadeDuration = seconds;
    // Only one fade runs at a time.
    m_fadingIn = false;
    if (seconds > 0.0) {
        m_fadingOut = true;
        m_elapsed = 0.0;
        return;
    }
    m_fadingOut = false;
    m_sound->stopSample();
}

void IntroLoop::applyMusicVolume()
{
    m_volume = Options::getInstance()->getMusicVolumeFactor();
    // A fade in progress replaces this full volume on its next update.
    setVolumeFactor(1.0);
}

void IntroLoop::update(double elapsed)
{
    if (m_fadingOut) {
        m_elapsed += elapsed;
        // The duration is above 0 here, since the flag is set only then; the last step can
        // overshoot, hence the clamp.
        double factor = 1.0 - m_elapsed / m_fadeDuration;
        setVolumeFactor(clampDouble(factor, 0.0, 1.0));
        if (m_elapsed >= m_fadeDuration) {
            m_fadingOut = false;
            m_sound->stopSample();
        }
    } else if (m_fadingIn) {
        m_elapsed += elapsed;
        double factor = m_elapsed / m_fadeDuration;
        setVolumeFactor(clampDouble(factor, 0.0, 1.0));
        if (m_elapsed >= m_fadeDuration)
            m_fadingIn = false;
    }
}
