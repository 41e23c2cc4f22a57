/*
 * Checks how loud and from which side a creature is heard, and how its named sounds are looked up,
 * loaded and played. The fixture points the sound system at a temporary folder with generated wave
 * files and a small sound table, and registers a player as the listener. Sounds pass through a
 * fixed order: a creature marks the ones it needs, the system loads the marked ones, and after
 * that they can play.
 */
#include "game/app/sound/LoopSound.h"
#include "game/app/sound/SoundEffect.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/app/sound/SoundFiles.h"
#include "game/app/sound/SoundSample.h"
#include "game/entities/CreatureSoundSet.h"
#include "game/entities/ElementEntity.h"
#include "pzui/EggTimers.h"
#include "tests/game/app/sound/WavMaker.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Notes which calls arrive instead of making a sound, so a test can check both the choice of voice
// and the order.
class RecordingVoices : public CreatureSoundSet {
public:
    void playHurt() override { calls.push_back("hurt"); }
    void playDie() override { calls.push_back("die"); }
    std::vector<std::string> calls;
};

// A sound table of three one-shot sounds and a loop, a player at the origin to listen.
class EntitySoundTest : public worldtest::WorldFixture {
protected:
    EntitySoundTest()
    {
        // The folder is redirected and filled before the sound system is fetched, so that it works
        // from this table. Three sounds share one wave file but remain separate entries, so a test
        // can tell which of them is playing.
        soundfiles::setFolderOverride(m_sounds.path());
        m_sounds.writeFile("bite.wav", soundtest::makeWav(0.5));
        m_sounds.writeFile("hum.wav", soundtest::makeWav(0.5));
        m_sounds.writeFile("soundeffects.xml", "<sounds>"
                                               "<sound name=\"bite\"><sample filename=\"bite\"/></sound>"
                                               "<sound name=\"gulp\"><sample filename=\"bite\"/></sound>"
                                               "<sound name=\"ouch\"><sample filename=\"bite\"/></sound>"
                                               "<loopsound name=\"hum\" filename=\"hum\" num=\"2\"/>"
                                               "</sounds>");
        m_system = SoundEffectSystem::getInstance();
        m_player = makeCreature("player", 50.0);
        m_player->setPlayer(true);
        m_game.window().addPlayerEntity(m_player);
    }

    ~EntitySoundTest() override
    {
        // Both singletons outlive a test, so they are deleted here to give the next one a fresh
        // start. The destructor body runs before the members are destroyed, so the temporary
        // folder and the window still exist at this point.
        SoundEffectSystem::deleteInstance();
        EggTimers::deleteInstance();
        soundfiles::setFolderOverride("");
    }

    static float playedVolume(const SoundEffect* sound)
    {
        // Takes the first sample that is playing. The result of -1 for a silent sound cannot be
        // mistaken for a volume.
        for (int i = 0; i < sound->getSampleCount(); ++i) {
            if (sound->getSample(i)->isPlaying())
                return sound->getSample(i)->getPlayVolume();
        }
        return -1.0f;
    }

    playtest::RunningGame m_game;
    testsupport::HeadlessWindow m_window;
    testsupport::TempDir m_sounds;
    SoundEffectSystem* m_system = nullptr;
    std::shared_ptr<ElementEntity> m_player;
};

TEST_F(EntitySoundTest, VolumeFallsWithDistanceAndSizeAndPansBySide)
{
    // The near volume is 200 / distance and the splash volume 300 / distance, both held to 1 and
    // then multiplied by the size factor. At a distance of 400 that gives 0.5 and 0.75. The pan is
    // the sideways distance / 500, held to -1 to 1: 250 gives 0.5, and -600 would give -1.2 and
    // becomes -1.
    struct Case {
        double area;
        Vector2 at;
        float near;
        float far;
        float pan;
    };
    // Factors: area 400 gives 0.3 (near) and 0.5 (splash); 4900 and more 1.0 for both.
    const Case cases[] = {
        {400.0, Vector2(100, 0), 0.3f, 1.0f, 0.2f},
        {4900.0, Vector2(0, 400), 0.5f, 0.75f, 0.0f},
        {10000.0, Vector2(250, 0), 0.8f, 1.0f, 0.5f},
        {10000.0, Vector2(-600, 0), 200.0f / 600.0f, 0.5f, -1.0f},
        {10000.0, Vector2(0, 0), 1.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.area) + " at " + std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        auto fish = makeCreature("fish", 30.0);
        fish->setArea(c.area);
        fish->setPosition(c.at);
        float volume = 0.0f;
        float pan = 0.0f;
        fish->getSoundVolumeAndPan(volume, pan);
        EXPECT_NEAR(volume, c.near, 1e-5);
        EXPECT_NEAR(pan, c.pan, 1e-6);
        fish->getSplashSoundVolumeAndPan(volume, pan);
        EXPECT_NEAR(volume, c.far * fish->getSplashSoundFactor(), 1e-5);
    }

    // The player hears its own sounds at the full factor, however small it is.
    m_player->setArea(10.0);
    float volume = 0.0f;
    float pan = 0.0f;
    m_player->getSoundVolumeAndPan(volume, pan);
    EXPECT_FLOAT_EQ(volume, 1.0f);
}

TEST_F(EntitySoundTest, SoundsAreFoundByNameMarkedNeededAndPlayedClamped)
{
    auto fish = makeCreature("fish", 30.0);
    fish->setArea(10000.0);
    fish->setEatenSound("bite");
    fish->setEatenSound2("gulp");
    fish->setHurtSound("ouch");
    fish->setDeathSound("no_such_sound");
    fish->setLoopSound("hum");
    // The first call marks sounds and reports that there was something new; the second finds them
    // marked already. The unknown death sound does not get in the way of the others.
    EXPECT_TRUE(fish->setNeededSounds());
    EXPECT_FALSE(fish->setNeededSounds());
    m_system->loadNeededSounds();
    SoundEffect* bite = m_system->findSound("bite");
    SoundEffect* gulp = m_system->findSound("gulp");
    ASSERT_TRUE(bite->isLoaded());
    EXPECT_TRUE(m_system->findLoopSound("hum")->isLoaded());

    // Close to the player at full size: 3.0 x 1.0 is held to 1.0, 0.5 x 1.0 stays.
    fish->setEatenSoundVolume(3.0f);
    fish->setEatenSound2Volume(0.5f);
    // One call plays both eaten sounds, each at its own volume.
    fish->playEatenSound();
    EXPECT_FLOAT_EQ(playedVolume(bite), 1.0f);
    EXPECT_FLOAT_EQ(playedVolume(gulp), 0.5f);

    fish->playHurtSound();
    EXPECT_TRUE(m_system->findSound("ouch")->isPlaying());

    // Voices of their own stand in for the hurt and eaten sounds.
    bite->stop();
    m_system->findSound("ouch")->stop();
    auto voices = std::make_unique<RecordingVoices>();
    // The creature takes over ownership, so this plain pointer is valid only while it keeps the
    // set.
    RecordingVoices* recorded = voices.get();
    fish->setSoundSet(std::move(voices));
    fish->playHurtSound();
    fish->playEatenSound();
    EXPECT_EQ(recorded->calls, (std::vector<std::string>{"hurt", "die"}));
    EXPECT_FALSE(bite->isPlaying());
    EXPECT_FALSE(m_system->findSound("ouch")->isPlaying());
}

TEST_F(EntitySoundTest, LoopVoicesAreStoppedAndForgotten)
{
    auto fish = makeCreature("fish", 30.0);
    fish->setLoopSound("hum");
    fish->setLoopSound2("hum");
    fish->setNeededSounds();
    // The loop has to be loaded before update() can start a voice for it.
    m_system->loadNeededSounds();
    // Without voices, stopping does nothing.
    fish->stopLoopSounds();
    EXPECT_EQ(fish->getLoopChannel(), -1);

    // A player's loop sounds at full size.
    fish->setPlayer(true);
    fish->update();
    // One of the two plays, the other is stopped.
    EXPECT_EQ((fish->getLoopChannel() >= 0 ? 1 : 0) + (fish->getLoopChannel2() >= 0 ? 1 : 0), 1);
    fish->stopLoopSounds();
    // A channel of -1 means that no voice is held, so a later stop cannot reach a voice that has
    // since been given to something else.
    EXPECT_EQ(fish->getLoopChannel(), -1);
    EXPECT_EQ(fish->getLoopChannel2(), -1);
}

} // namespace
