/*
 * Checks which of a creature's four voices may sound together, where and how loudly they are
 * heard, and how many mouth movements they cause. The fixture writes a small sound table to a
 * temporary folder, starts the shared SoundEffectSystem on it and registers a player as listener;
 * dolphinAt then fills a creature's voices from that table. The tests start voices through
 * CreatureSoundSet and read back the SoundEffect objects and the spans of the TalkingAnim. The
 * sound system and the timers are singletons, so the destructor removes them to let the next test
 * start afresh.
 */
#include "game/app/sound/SoundEffect.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/app/sound/SoundFiles.h"
#include "game/app/sound/SoundSample.h"
#include "game/entities/CreatureSoundSet.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/TalkingAnim.h"
#include "pzui/EggTimers.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The dolphin's four voices and the second goo's hurt cry in the sound table, and a player at
// the origin to listen. Nothing advances the voices' timers, so a voice sounds until stopped.
class CreatureSoundSetTest : public worldtest::WorldFixture {
protected:
    CreatureSoundSetTest()
    {
        // The folder and its table have to be in place before the sound system is first asked for,
        // since its sounds come from that table.
        soundfiles::setFolderOverride(m_sounds.path());
        m_sounds.writeFile("soundeffects.xml", "<sounds>"
                                               "<sound name=\"dolphindie\"><sample filename=\"dolphindie1\"/></sound>"
                                               "<sound name=\"dolphinhurt\"><sample filename=\"dolphinsqueal1\"/></sound>"
                                               "<sound name=\"dolphinvictory\"><sample filename=\"dolphinlaugh1\"/></sound>"
                                               "<sound name=\"dolphinyumyum\"><sample filename=\"dolphinlaugh2\"/></sound>"
                                               "<sound name=\"goohurt2\"><sample filename=\"goohurt2a\"/></sound>"
                                               "</sounds>");
        m_system = SoundEffectSystem::getInstance();
        m_listener = makeCreature("listener", 50.0);
        m_listener->setPlayer(true);
        m_game.window().addPlayerEntity(m_listener);
    }

    ~CreatureSoundSetTest() override
    {
        // This body runs before the members are destroyed, so the temporary folder and the game
        // still exist while the singletons go.
        SoundEffectSystem::deleteInstance();
        EggTimers::deleteInstance();
        soundfiles::setFolderOverride("");
    }

    // A large creature at the point with the dolphin's voices and a talking animation.
    std::shared_ptr<ElementEntity> dolphinAt(const Vector2& position)
    {
        auto dolphin = makeCreature("dolphin", 50.0);
        dolphin->setArea(10000.0);
        dolphin->setPosition(position);
        dolphin->createTalkingAnim();
        dolphin->createSoundSet();
        // The set exists but is empty until this call, which needs createSoundSet to have run.
        dolphin->getSoundSet()->initDolphin(dolphin.get());
        return dolphin;
    }

    // Which voices sound: "h" hurt, "d" dying, "v" victory, "y" yum-yum, in that order.
    std::string sounding(const CreatureSoundSet& voices) const
    {
        std::string playing;
        if (voices.getHurtSound()->isPlaying())
            playing += "h";
        if (voices.getDieSound()->isPlaying())
            playing += "d";
        if (voices.getVictorySound()->isPlaying())
            playing += "v";
        if (voices.getYumYumSound()->isPlaying())
            playing += "y";
        return playing;
    }

    // A span counts whether it has begun or is still waiting, so a voice's share shows as soon as
    // it starts.
    static int spans(const ElementEntity& entity)
    {
        return entity.getTalkingAnim()->getActiveCount() + entity.getTalkingAnim()->getPendingCount();
    }

    // Each sound in the table has one sample, so sample 0 is the one that plays.
    static float playedVolume(const SoundEffect* sound) { return sound->getSample(0)->getPlayVolume(); }
    static float playedPan(const SoundEffect* sound) { return sound->getSample(0)->getPan(); }

    playtest::RunningGame m_game;
    testsupport::TempDir m_sounds;
    SoundEffectSystem* m_system = nullptr;
    std::shared_ptr<ElementEntity> m_listener;
};

TEST_F(CreatureSoundSetTest, VoicesCutIntoLesserOnesAndNeverIntoGreaterOnes)
{
    enum Operation { kHurt, kDie, kVictory, kYumYum };
    struct Step {
        const char* name;
        Operation operation;
        const char* sounding;
        // Spans the voice's sample hands the talking animation when it starts.
        int newSpans;
    };
    // The rows are one continuous story on the same dolphin and cannot be reordered: each starts
    // with the voices the row before left sounding. Zero new spans means that the call started
    // nothing.
    const Step steps[] = {
        {"hurt", kHurt, "h", 1},
        {"hurt again while hurt sounds", kHurt, "h", 0},
        {"yum-yum cuts into hurt", kYumYum, "y", 6},
        {"hurt cuts into yum-yum", kHurt, "h", 1},
        {"dying cuts into hurt", kDie, "d", 1},
        {"no hurt while dying", kHurt, "d", 0},
        {"no yum-yum while dying", kYumYum, "d", 0},
        {"victory over dying", kVictory, "dv", 14},
        {"dying again at once is dropped as a repeat", kDie, "dv", 0},
    };
    auto dolphin = dolphinAt(Vector2(0, 0));
    CreatureSoundSet& voices = *dolphin->getSoundSet();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Earlier spans stay in the count, which runs 1, 1, 7, 8, 9, 9, 9, 23, 23 over the rows,
        // so only the growth belongs to this step.
        const int before = spans(*dolphin);
        switch (step.operation) {
        case kHurt:
            voices.playHurt();
            break;
        case kDie:
            voices.playDie();
            break;
        case kVictory:
            voices.playVictory();
            break;
        case kYumYum:
            voices.playYumYum(false);
            break;
        }
        EXPECT_EQ(sounding(voices), step.sounding);
        EXPECT_EQ(spans(*dolphin) - before, step.newSpans);
    }

    // The entity's own hurt and eaten sounds go to its voices.
    voices.getDieSound()->stop();
    voices.getVictorySound()->stop();
    // Dying had to be stopped above, as hurt gives way to it; now hurt can start again.
    dolphin->playHurtSound();
    EXPECT_EQ(sounding(voices), "h");
    dolphin->playEatenSound();
    EXPECT_EQ(sounding(voices), "d");
}

TEST_F(CreatureSoundSetTest, VictoryAndAFullYumYumSoundInTheCentreTheRestWhereTheCreatureIs)
{
    // 250 units right of the listener: the near law gives 200 / 250 = 0.8, pan 250 / 500.
    auto dolphin = dolphinAt(Vector2(250, 0));
    CreatureSoundSet& voices = *dolphin->getSoundSet();
    struct Case {
        const char* name;
        void (*play)(CreatureSoundSet&);
        SoundEffect* (CreatureSoundSet::*voice)() const;
        float volume;
        float pan;
    };
    const Case cases[] = {
        {"hurt", [](CreatureSoundSet& set) { set.playHurt(); }, &CreatureSoundSet::getHurtSound, 0.8f, 0.5f},
        {"yum-yum", [](CreatureSoundSet& set) { set.playYumYum(false); }, &CreatureSoundSet::getYumYumSound, 0.8f,
         0.5f},
        {"full yum-yum", [](CreatureSoundSet& set) { set.playYumYum(true); }, &CreatureSoundSet::getYumYumSound, 1.0f,
         0.0f},
        {"dying", [](CreatureSoundSet& set) { set.playDie(); }, &CreatureSoundSet::getDieSound, 0.8f, 0.5f},
        {"victory", [](CreatureSoundSet& set) { set.playVictory(); }, &CreatureSoundSet::getVictorySound, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from silence, so that no voice left from the row before can hold the
        // next one back.
        for (SoundEffect* sound : {voices.getHurtSound(), voices.getDieSound(), voices.getVictorySound(),
                                   voices.getYumYumSound()})
            sound->stop();
        c.play(voices);
        const SoundEffect* voice = (voices.*c.voice)();
        ASSERT_TRUE(voice->isPlaying());
        EXPECT_NEAR(playedVolume(voice), c.volume, 1e-5);
        EXPECT_NEAR(playedPan(voice), c.pan, 1e-6);
    }
}

TEST_F(CreatureSoundSetTest, AVoiceTooQuietToStartLeavesTheMouthShutAndAnEmptySetSaysNothing)
{
    // 5000 units away the near law gives 0.04, under the quietest a voice plays at.
    auto far = dolphinAt(Vector2(5000, 0));
    far->getSoundSet()->playHurt();
    EXPECT_FALSE(far->getSoundSet()->getHurtSound()->isPlaying());
    EXPECT_EQ(spans(*far), 0);
    // Victory is heard in the centre at full volume, so the same distance does not silence it and
    // its 14 spans arrive.
    far->getSoundSet()->playVictory();
    EXPECT_EQ(spans(*far), 14);

    // A creature without a talking animation speaks without moving its mouth.
    auto mute = makeCreature("dolphin", 50.0);
    mute->createSoundSet();
    mute->getSoundSet()->initDolphin(mute.get());
    mute->getSoundSet()->playDie();
    EXPECT_TRUE(mute->getSoundSet()->getDieSound()->isPlaying());

    // No init call fills this set. The talking animation is there so that a voice which did start
    // would show up in the span count.
    auto unfilled = makeCreature("crab", 50.0);
    unfilled->createTalkingAnim();
    unfilled->createSoundSet();
    CreatureSoundSet& nothing = *unfilled->getSoundSet();
    nothing.playHurt();
    nothing.playDie();
    nothing.playVictory();
    nothing.playYumYum(true);
    EXPECT_EQ(spans(*unfilled), 0);
}

TEST_F(CreatureSoundSetTest, TheGameWindowFillsEachPlayersVoicesByItsDefinitionName)
{
    struct Case {
        const char* definition;
        const char* hurt;
        bool filled;
    };
    // The second goo has only its hurt cry in this table; the other names stay silent.
    const Case cases[] = {
        {"dolphin", "dolphinhurt", true},
        {"shark", "goohurt2", true},
        {"goldfish", nullptr, true},
        {"crab", nullptr, false},
    };
    // The fixture's listener has to go, or player i would not be the creature made from cases[i].
    m_game.window().clearPlayerEntities();
    for (const Case& c : cases) {
        auto player = makeCreature(c.definition, 50.0);
        player->createSoundSet();
        m_game.window().addPlayerEntity(player);
    }
    m_game.window().initPlayerSoundSets();
    for (int i = 0; i < m_game.window().getNumPlayerEntities(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.definition);
        const CreatureSoundSet* voices = m_game.window().getPlayer(i)->getSoundSet();
        // The owner tells a filled set with no hurt voice from one never filled: the goldfish gets
        // an owner though its hurt voice is null, the crab gets neither.
        EXPECT_EQ(voices->getOwner(), c.filled ? m_game.window().getPlayer(i).get() : nullptr);
        EXPECT_EQ(voices->getHurtSound(), c.hurt ? m_system->findSound(c.hurt) : nullptr);
    }
    EXPECT_EQ(m_game.window().getPlayer(0)->getSoundSet()->getVictorySound(), m_system->findSound("dolphinvictory"));
    // The shark's set is filled, but its dying voice has no entry in this table.
    EXPECT_EQ(m_game.window().getPlayer(1)->getSoundSet()->getDieSound(), nullptr);
}

} // namespace
