/*
 * Gives a creature four voices and decides which may interrupt which. An init call must come
 * first, since it sets the owner and looks up the voices; the play methods do nothing without an
 * owner or their voice. Each of them settles the conflicts with other voices, then starts its own
 * through speak, which also drives the owner's talking animation.
 */
#include "game/entities/CreatureSoundSet.h"

#include "game/app/sound/SoundEffect.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/TalkingAnim.h"

namespace {

bool isPlaying(const SoundEffect* voice)
{
    return voice && voice->isPlaying();
}

void silence(SoundEffect* voice)
{
    if (isPlaying(voice))
        voice->stop();
}

} // namespace

void CreatureSoundSet::init(ElementEntity* owner, const char* die, const char* hurt, const char* victory,
                            const char* yumyum)
{
    // Kept as a plain pointer and used at every play, so the owner must still exist then.
    m_owner = owner;
    const SoundEffectSystem* sounds = SoundEffectSystem::getInstance();
    m_die = sounds->findSound(die);
    m_hurt = sounds->findSound(hurt);
    m_victory = sounds->findSound(victory);
    m_yumyum = sounds->findSound(yumyum);
}

void CreatureSoundSet::initDolphin(ElementEntity* owner)
{
    init(owner, "dolphindie", "dolphinhurt", "dolphinvictory", "dolphinyumyum");
}

void CreatureSoundSet::initGoo1(ElementEntity* owner)
{
    init(owner, "goodie1", "goohurt1", "goovictory1", "gooyumyum1");
}

void CreatureSoundSet::initGoo2(ElementEntity* owner)
{
    init(owner, "goodie2", "goohurt2", "goovictory2", "gooyumyum2");
}

// For any other name the set is left untouched and false is returned.
bool CreatureSoundSet::initForDefinition(ElementEntity* owner, const std::string& definitionName)
{
    if (definitionName == "dolphin")
        initDolphin(owner);
    else if (definitionName == "shark")
        initGoo2(owner);
    else if (definitionName == "goldfish")
        initGoo1(owner);
    else
        return false;
    return true;
}

void CreatureSoundSet::playHurt()
{
    // A hurt sound already running is not restarted, so rapid hits do not make it stutter, and it
    // never cuts into the death sound.
    if (!m_hurt || !m_owner || isPlaying(m_hurt) || isPlaying(m_die))
        return;
    silence(m_yumyum);
    speakAtOwner(m_hurt);
}

void CreatureSoundSet::playDie()
{
    if (!m_die || !m_owner)
        return;
    silence(m_yumyum);
    silence(m_hurt);
    speakAtOwner(m_die);
}

// Played at full volume and centred, wherever the owner is.
void CreatureSoundSet::playVictory()
{
    if (!m_victory || !m_owner)
        return;
    silence(m_yumyum);
    silence(m_hurt);
    speak(m_victory, 1.0f, 0.0f);
}

void CreatureSoundSet::playYumYum(bool full)
{
    // Victory and death take precedence over eating, but a running eating sound does not block a
    // new one.
    if (!m_yumyum || !m_owner || isPlaying(m_victory) || isPlaying(m_die))
        return;
    silence(m_hurt);
    if (full)
        speak(m_yumyum, 1.0f, 0.0f);
    else
        speakAtOwner(m_yumyum);
}

void CreatureSoundSet::speakAtOwner(SoundEffect* voice)
{
    float volume = 1.0f;
    float pan = 0.0f;
    m_owner->getSoundVolumeAndPan(volume, pan);
    speak(voice, volume, pan);
}

void CreatureSoundSet::speak(SoundEffect* voice, float volume, float pan)
{
    // The animation gets the sample that play returned, so it follows the sound just started.
    const SoundSample* started = voice->play(volume, pan);
    if (TalkingAnim* talking = m_owner->getTalkingAnim())
        talking->talk(started);
}
