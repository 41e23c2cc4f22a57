#pragma once

#include <string>

class ElementEntity;
class SoundEffect;

// A player creature's four voices (hurt, dying, victory, yum-yum) and which may cut into which:
// a hurt cry never cuts into a dying cry or into itself, yum-yum never into victory or dying, and
// dying and victory silence the lesser voices. Every voice that starts is handed to the owner's
// talking animation. A set that was never filled says nothing.
class CreatureSoundSet {
public:
    CreatureSoundSet() = default;
    CreatureSoundSet(const CreatureSoundSet&) = default;
    CreatureSoundSet& operator=(const CreatureSoundSet&) = default;
    virtual ~CreatureSoundSet() = default;

    // The owner and the four voices by name from the sound table; a name not in it leaves that
    // voice silent.
    void initDolphin(ElementEntity* owner);
    void initGoo1(ElementEntity* owner);
    void initGoo2(ElementEntity* owner);
    // By a player creature's definition name: "dolphin", "shark" or "goldfish"; false (and
    // nothing set) for any other.
    bool initForDefinition(ElementEntity* owner, const std::string& definitionName);

    virtual void playHurt();
    virtual void playDie();
    virtual void playVictory();
    // Full: at full volume in the centre; otherwise where the owner is.
    virtual void playYumYum(bool full);

    ElementEntity* getOwner() const { return m_owner; }
    SoundEffect* getDieSound() const { return m_die; }
    SoundEffect* getHurtSound() const { return m_hurt; }
    SoundEffect* getVictorySound() const { return m_victory; }
    SoundEffect* getYumYumSound() const { return m_yumyum; }

private:
    void init(ElementEntity* owner, const char* die, const char* hurt, const char* victory, const char* yumyum);
    // Starts the voice and hands what started to the talking animation.
    void speak(SoundEffect* voice, float volume, float pan);
    void speakAtOwner(SoundEffect* voice);

    // Not owned: the owner holds the set, the sound table the voices.
    ElementEntity* m_owner = nullptr;
    SoundEffect* m_die = nullptr;
    SoundEffect* m_hurt = nullptr;
    SoundEffect* m_victory = nullptr;
    SoundEffect* m_yumyum = nullptr;
};
