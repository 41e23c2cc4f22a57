/*
 * Tests how the XML sound table is read, which file a sample loads, which voice a request gets and
 * how loud the engine plays it. Tests of the table write it before they first call
 * SoundEffectSystem::getInstance() and then find sounds by name; tests of voices build a
 * SoundEffect or LoopSound directly. A play() request gets a free voice, takes over a quieter one,
 * or is refused with nullptr or -1. Effects age with EggTimers, so advance() decides when a sample
 * is over, while loop sounds are followed through the calls back to their owners.
 */
#include "game/app/sound/LoopSound.h"
#include "game/app/sound/LoopSoundVoice.h"
#include "game/app/sound/SoundEffect.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/app/sound/SoundSample.h"
#include "game/entities/ElementEntity.h"
#include "pzui/Utilities.h"
#include "tests/game/app/sound/SoundFixture.h"
#include "tests/game/app/sound/WavMaker.h"

#include "KSound.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using soundtest::makeWav;

namespace {

class SoundEffectsTest : public soundtest::SoundFixture {
protected:
    SoundEffectsTest()
    {
        m_sounds.writeFile("bite.wav", makeWav(0.5));
        m_sounds.writeFile("motor.wav", makeWav(0.2));
        m_sounds.writeFile("silence.wav", makeWav(0.1));
    }

    void writeTable(const std::string& body) const
    {
        m_sounds.writeFile("soundeffects.xml", "<sounds>" + body + "</sounds>");
    }

    // A sound of that many voices of "bite" (0.5 s long), loaded.
    static std::unique_ptr<SoundEffect> makeBite(int voices, double minTimeApart = 0.1)
    {
        auto sound = std::make_unique<SoundEffect>();
        for (int i = 0; i < voices; ++i)
            sound->addSample("bite", 1.0f);
        sound->setMinTimeApart(minTimeApart);
        sound->load();
        return sound;
    }

    // Moves the timers in steps of 0.016 s until at least that many seconds have passed: 0.112
    // takes 7 steps, while 0.5 takes 32 and so reaches 0.512. The 1e-9 keeps rounding in the sum
    // from adding a step.
    static void advance(double seconds)
    {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.016)
            EggTimers::getInstance()->update(0.016);
    }

    static int engineVolumeOf(const KSound* sound) { return roundToInt(sound->getVolume() * 100.0); }
};

// An entity that keeps its voice of one loop sound as a creature does, and counts the calls back.
class LoopOwner : public ElementEntity {
public:
    explicit LoopOwner(LoopSound* sound) { m_loopSound = sound; }

    // Passes in the voice it holds, or -1 once it has none, and keeps what comes back, as play()
    // may hand out another voice or refuse.
    void request(float volume) { m_loopChannel = m_loopSound->play(volume, 0.0f, m_loopChannel, this); }
    int voice() const { return m_loopChannel; }
    // Counts, then lets ElementEntity forget the voice. Without that call the owner would go on
    // asking with an index that may by then belong to another owner.
    void onLoopSoundStopped(LoopSound* sound) override
    {
        ++told;
        ElementEntity::onLoopSoundStopped(sound);
    }

    int told = 0;
};

} // namespace

TEST_F(SoundEffectsTest, TableKeepsGoodRecordsAndRejectsBadOnesWhole)
{
    writeTable(
        "<sound name=\"bite\" mintimeapart=\"0.25\">"
        "  <sample filename=\"bite\" volume=\"0.5\"/><sample volume=\"0.9\"/><sample filename=\"crunch\"/>"
        "</sound>"
        "<sound alwaysneeded=\"true\"><sample filename=\"bite\"/></sound>"
        "<sound name=\"splash\" alwaysneeded=\"true\"><sample filename=\"bite\"/></sound>"
        "<sound name=\"splash\"><sample filename=\"a\"/><sample filename=\"b\"/></sound>"
        "<loopsound name=\"motor\" filename=\"motor\" num=\"3\" volume=\"0.4\"/>"
        "<loopsound name=\"hum\" filename=\"hum\" num=\"0\"/>"
        "<loopsound name=\"nofile\"/>"
        "<loopsound name=\"motor\" num=\"2\"/>"
        "<music name=\"theme\"/>");

    SoundEffectSystem* system = SoundEffectSystem::getInstance();
    // Only "bite" and the second "splash" count. The sound without a name is left out, and so is
    // the music element, which is neither kind of record.
    EXPECT_EQ(system->getSoundCount(), 2);
    // "motor" and "hum" count, as num="0" still makes a valid record. "nofile" and the second
    // "motor" have no filename and are rejected.
    EXPECT_EQ(system->getLoopSoundCount(), 2);

    SoundEffect* bite = system->findSound("bite");
    ASSERT_NE(bite, nullptr);
    EXPECT_DOUBLE_EQ(bite->getMinTimeApart(), 0.25);
    // The sample with a volume but no filename is dropped alone, without taking its sound along.
    // "crunch" has no file in the folder but is kept, as this sound is not loaded yet; without a
    // volume of its own it gets 1.0.
    ASSERT_EQ(bite->getSampleCount(), 2);
    EXPECT_EQ(bite->getSample(0)->getFileName(), "bite");
    EXPECT_FLOAT_EQ(bite->getSample(0)->getSampleVolume(), 0.5f);
    EXPECT_EQ(bite->getSample(1)->getFileName(), "crunch");
    EXPECT_FLOAT_EQ(bite->getSample(1)->getSampleVolume(), 1.0f);
    EXPECT_FALSE(bite->isLoaded());

    // The later "splash" replaced the first, and it is not always needed.
    SoundEffect* splash = system->findSound("splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getSampleCount(), 2);
    EXPECT_FALSE(splash->isLoaded());

    // The rejected records left what was read before them as it was.
    LoopSound* motor = system->findLoopSound("motor");
    ASSERT_NE(motor, nullptr);
    ASSERT_EQ(motor->getVoiceCount(), 3);
    EXPECT_EQ(motor->getVoice(0)->getFileName(), "motor");
    EXPECT_FLOAT_EQ(motor->getVoice(2)->getBaseVolume(), 0.4f);
    EXPECT_EQ(system->findLoopSound("nofile"), nullptr);
    EXPECT_EQ(system->findSound("Bite"), nullptr);

    // A loop sound without voices, and a sound without voices, play nothing.
    LoopSound* hum = system->findLoopSound("hum");
    ASSERT_NE(hum, nullptr);
    hum->load();
    EXPECT_EQ(hum->play(1.0f, 0.0f, -1, nullptr), -1);
    SoundEffect silent;
    silent.load();
    EXPECT_EQ(silent.play(1.0f, 0.0f), nullptr);
}

// More samples or voices than the mixer can sound at once: the sound keeps the first ones it lists,
// with one line naming it, instead of going silent.
TEST_F(SoundEffectsTest, ASoundListingTooManyVoicesKeepsTheFirstOnes)
{
    const int most = SoundEffectSystem::kMaxVoices;
    std::string choir;
    // Different names show which samples survive: c0 up to c(most - 1) stay, and the last four are
    // cut.
    for (int i = 0; i < most + 4; ++i)
        choir += "<sample filename=\"c" + std::to_string(i) + "\"/>";
    writeTable("<sound name=\"choir\">" + choir + "</sound>"
               "<loopsound name=\"crowd\" filename=\"motor\" num=\"" + std::to_string(most + 1) + "\"/>"
               "<loopsound name=\"throng\" filename=\"motor\" num=\"1000000\" volume=\"0.5\"/>");

    SoundEffectSystem* system = SoundEffectSystem::getInstance();
    SoundEffect* sound = system->findSound("choir");
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->getSampleCount(), most);
    EXPECT_EQ(sound->getSample(0)->getFileName(), "c0");
    EXPECT_EQ(sound->getSample(most - 1)->getFileName(), "c" + std::to_string(most - 1));
    for (const char* name : {"crowd", "throng"}) {
        LoopSound* loopSound = system->findLoopSound(name);
        ASSERT_NE(loopSound, nullptr) << name;
        EXPECT_EQ(loopSound->getVoiceCount(), most) << name;
    }
    EXPECT_FLOAT_EQ(system->findLoopSound("throng")->getVoice(most - 1)->getBaseVolume(), 0.5f);

    const std::string file = m_sounds.file("soundeffects.xml");
    // One line per sound, however much was cut: "throng" asks for 1000000 voices and still gets a
    // single line. The quotes keep a name from matching inside another word.
    for (const char* name : {"'choir'", "'crowd'", "'throng'"})
        EXPECT_EQ(std::count_if(m_log.begin(), m_log.end(),
                                [name](const std::string& line) { return line.find(name) != std::string::npos; }),
                  1)
            << name;
    const std::string at = std::to_string(most);
    EXPECT_TRUE(logged(file + "': sound 'choir' has " + std::to_string(most + 4) + " samples, at most " + at +
                       "; the first " + at + " are kept"));
    EXPECT_TRUE(logged(file + "': loopsound 'crowd' asks for " + std::to_string(most + 1) + " voices, at most " + at +
                       "; it gets " + at));
    EXPECT_TRUE(logged(file + "': loopsound 'throng' asks for 1000000 voices"));
}

TEST_F(SoundEffectsTest, MissingTableLeavesBothTablesEmpty)
{
    SoundEffectSystem* system = SoundEffectSystem::getInstance();
    EXPECT_EQ(system->getSoundCount(), 0);
    EXPECT_EQ(system->getLoopSoundCount(), 0);
    EXPECT_EQ(system->findSound("bite"), nullptr);
    EXPECT_TRUE(logged("sound table '" + m_sounds.file("soundeffects.xml") + "' could not be read"));
}

TEST_F(SoundEffectsTest, FilesFallBackFromWavToOggToSilence)
{
    m_sounds.writeFile("both.wav", makeWav(0.1));
    // WAV data under an .ogg name is enough here, since the test checks which file is picked and
    // not the decoding of Vorbis.
    m_sounds.writeFile("both.ogg", makeWav(0.1));
    m_sounds.writeFile("oggonly.ogg", makeWav(0.1));
    writeTable(
        "<sound name=\"s\" alwaysneeded=\"true\">"
        "  <sample filename=\"both\"/><sample filename=\"oggonly\"/><sample filename=\"none\"/>"
        "</sound>"
        "<loopsound name=\"l\" filename=\"oggonly\" alwaysneeded=\"true\"/>"
        "<loopsound name=\"m\" filename=\"none\" alwaysneeded=\"true\"/>");

    SoundEffectSystem* system = SoundEffectSystem::getInstance();
    SoundEffect* sound = system->findSound("s");
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->isLoaded());
    EXPECT_EQ(sound->getSample(0)->getSound()->getName(), m_sounds.file("both.wav"));
    EXPECT_EQ(sound->getSample(1)->getSound()->getName(), m_sounds.file("oggonly.ogg"));
    EXPECT_EQ(sound->getSample(2)->getSound()->getName(), m_sounds.file("silence.wav"));
    EXPECT_NEAR(sound->getSample(0)->getDuration(), 0.1, 0.001);

    // Loop sounds loop their own file, but play the stand-in once.
    const KSound* loop = system->findLoopSound("l")->getVoice(0)->getSound();
    EXPECT_EQ(loop->getName(), m_sounds.file("oggonly.ogg"));
    EXPECT_TRUE(loop->isLooping());
    const KSound* standIn = system->findLoopSound("m")->getVoice(0)->getSound();
    EXPECT_EQ(standIn->getName(), m_sounds.file("silence.wav"));
    EXPECT_FALSE(standIn->isLooping());
}

TEST_F(SoundEffectsTest, NeededSoundsLoadOnlyWhenAsked)
{
    writeTable("<sound name=\"bite\"><sample filename=\"bite\"/></sound>"
               "<sound name=\"idle\"><sample filename=\"bite\"/></sound>"
               "<loopsound name=\"motor\" filename=\"motor\"/>");
    SoundEffectSystem* system = SoundEffectSystem::getInstance();
    SoundEffect* bite = system->findSound("bite");
    LoopSound* motor = system->findLoopSound("motor");
    // setNeeded() returns true when it changes the mark, so asking again for the same sound gives
    // false.
    EXPECT_TRUE(bite->setNeeded(true));
    EXPECT_FALSE(bite->setNeeded(true));
    EXPECT_TRUE(motor->setNeeded(true));
    system->loadNeededSounds();
    EXPECT_TRUE(bite->isLoaded());
    EXPECT_TRUE(motor->isLoaded());
    EXPECT_FALSE(system->findSound("idle")->isLoaded());
}

TEST_F(SoundEffectsTest, NearDuplicatesAreDroppedAndQuietRequestsIgnored)
{
    auto bite = makeBite(3);

    // Four requests at 1.0 in one update: one plays.
    EXPECT_NE(bite->play(1.0f, 0.0f), nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bite->play(1.0f, 0.0f), nullptr);

    // 0.85 differs enough from 1.0 to play on a second voice; 0.8 is within 0.1 of it.
    SoundSample* second = bite->play(0.85f, 0.0f);
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->getPlayVolume(), 0.85f);
    EXPECT_EQ(bite->play(0.8f, 0.0f), nullptr);
    EXPECT_EQ(bite->play(0.049f, 0.0f), nullptr);

    int playing = 0;
    for (int i = 0; i < bite->getSampleCount(); ++i)
        playing += bite->getSample(i)->isPlaying() ? 1 : 0;
    // The 1.0 and the 0.85 request hold one voice each. 0.049 was refused for being too quiet and
    // not as a duplicate, as it is about 0.8 away from the nearest playing volume.
    EXPECT_EQ(playing, 2);

    // Past mintimeapart the same volume plays again; past the sample's length no voice plays.
    advance(0.112);
    EXPECT_NE(bite->play(1.0f, 0.0f), nullptr);
    advance(0.5);
    EXPECT_FALSE(bite->isPlaying());
}

TEST_F(SoundEffectsTest, BusyVoicesGiveWayOnlyToALouderRequest)
{
    auto bite = makeBite(3);
    // Fills the three voices. Starts 0.128 s apart exceed the minimum of 0.1 s, so the equal
    // volumes are not dropped. Afterwards the voices are 0.384, 0.256 and 0.128 s old, and all
    // still play, since "bite" lasts 0.5 s.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(bite->play(0.6f, 0.0f), nullptr);
        advance(0.128);
    }
    // Both are refused for want of a voice and not as near duplicates, as the latest start is
    // already 0.128 s back. An equal volume is not enough to take a voice over.
    EXPECT_EQ(bite->play(0.5f, 0.0f), nullptr);
    EXPECT_EQ(bite->play(0.6f, 0.0f), nullptr);

    // Every voice is as quiet as the others: the first one is taken, restarted at the new volume.
    SoundSample* taken = bite->play(0.7f, 0.5f);
    EXPECT_EQ(taken, bite->getSample(0));
    EXPECT_FLOAT_EQ(taken->getPlayVolume(), 0.7f);
    EXPECT_FLOAT_EQ(taken->getPan(), 0.5f);
    EXPECT_NEAR(taken->getElapsed(), 0.0, 1e-9);

    bite->stop();
    EXPECT_FALSE(bite->isPlaying());
}

TEST_F(SoundEffectsTest, AFreeVoiceIsSoughtFromARandomStart)
{
    // With no minimum time apart, a second play at the same moment is not taken for a duplicate.
    auto bite = makeBite(3, 0.0);
    for (uint32_t seed : {1u, 7u, 12345u}) {
        // The same seed is set twice: first to learn which start the next draw gives, then so that
        // play() draws it too. That voice is made busy in between, so the search has to move on,
        // and it wraps round: start 2 leads to voice 0.
        seedRandomDraw(seed);
        const int start = randomIntRange(0, 3);
        bite->stop();
        bite->getSample(start)->play(1.0f, 0.0f);

        seedRandomDraw(seed);
        EXPECT_EQ(bite->play(0.5f, 0.0f), bite->getSample((start + 1) % 3)) << "seed " << seed;
    }
}

TEST_F(SoundEffectsTest, EngineVolumeIsTruncatedPercent)
{
    struct Case {
        double effect;
        float sample;
        float play;
        long expected;
    };
    // The percentage is the product of the three factors times 100 with the fraction cut: 0.55 *
    // 0.5 * 0.3 gives 8.25, so 8. 0.29 gives 28 because 0.29 * 100 falls just under 29 in a
    // double. Results are limited to 0 to 100, and infinity has to be limited before it becomes an
    // integer, as that conversion is undefined.
    const Case cases[] = {
        {0.55, 1.0f, 1.0f, 55},
        {0.55, 0.5f, 0.3f, 8},
        {1.0, 1.0f, 1.0f, 100},
        {0.29, 1.0f, 1.0f, 28},
        {1.0, 0.999f, 1.0f, 99},
        {0.0, 1.0f, 1.0f, 0},
        {1.0, 1.5f, 1.0f, 100},
        {1.0, std::numeric_limits<float>::infinity(), 1.0f, 100},
        {1.0, -0.5f, 1.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoundSample::engineVolume(c.sample, c.play, c.effect), c.expected) << c.effect << " " << c.sample << " " << c.play;

    // The voice's engine sound gets it, and the effect volume is taken from the settings on demand.
    writeTable("<sound name=\"bite\" alwaysneeded=\"true\"><sample filename=\"bite\" volume=\"0.5\"/></sound>");
    // Set before this test first asks for the system, so the first play uses 0.55 without a call
    // to applyEffectVolume().
    Options::getInstance()->setEffectVolumeFactor(0.55);
    SoundEffectSystem* system = SoundEffectSystem::getInstance();
    SoundSample* voice = system->findSound("bite")->play(0.3f, 0.0f);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(engineVolumeOf(voice->getSound()), 8);
    // A changed setting counts only once the system takes it again.
    Options::getInstance()->setEffectVolumeFactor(1.0);
    // The sound has one voice, so its 0.5 s sample must be over before the next play() can get it
    // at the same volume.
    advance(0.5);
    EXPECT_EQ(engineVolumeOf(system->findSound("bite")->play(0.3f, 0.0f)->getSound()), 8);
    system->applyEffectVolume();
    EXPECT_DOUBLE_EQ(system->getEffectVolume(), 1.0);
    advance(0.5);
    EXPECT_EQ(engineVolumeOf(system->findSound("bite")->play(0.3f, 0.0f)->getSound()), 15);
}

TEST_F(SoundEffectsTest, LoopVoicesFollowTheirOwners)
{
    LoopSound motor("motor", 2, 1.0f);
    motor.load();
    LoopOwner first(&motor);
    LoopOwner second(&motor);

    first.request(0.5f);
    ASSERT_EQ(first.voice(), 0);
    // Finding the same mixer channel after the next request shows that the voice was adjusted and
    // not started again.
    const int channel = motor.getVoice(0)->getSound()->getChannel();
    ASSERT_GE(channel, 0);
    // The owner's own voice only changes volume: it is not restarted.
    first.request(0.4f);
    EXPECT_EQ(first.voice(), 0);
    EXPECT_EQ(motor.getVoice(0)->getSound()->getChannel(), channel);
    EXPECT_FLOAT_EQ(motor.getVoice(0)->getPlayVolume(), 0.4f);
    EXPECT_EQ(first.told, 0);

    second.request(0.7f);
    EXPECT_EQ(second.voice(), 1);
    EXPECT_EQ(motor.getVoice(1)->getOwner(), &second);

    // Too quiet: the voice stops and its owner is told.
    first.request(0.05f);
    EXPECT_EQ(first.voice(), -1);
    EXPECT_EQ(first.told, 1);
    EXPECT_EQ(motor.getVoice(0)->getOwner(), nullptr);
    EXPECT_FALSE(motor.getVoice(0)->isPlaying());

    first.request(0.5f);
    // Each owner is told once: first now has 2, with the one from its quiet request, and second
    // has 1. Their voices read -1 only through that call back, as no play() returned a new value
    // here.
    motor.stopAll();
    EXPECT_EQ(first.told, 2);
    EXPECT_EQ(second.told, 1);
    EXPECT_EQ(first.voice(), -1);
    EXPECT_EQ(second.voice(), -1);
}

TEST_F(SoundEffectsTest, ALouderOwnerTakesTheQuietestVoiceAndItsOwnerIsTold)
{
    LoopSound motor("motor", 2, 1.0f);
    motor.load();
    LoopOwner quiet(&motor);
    LoopOwner loud(&motor);
    LoopOwner newcomer(&motor);
    quiet.request(0.5f);
    loud.request(0.7f);

    // Both voices are taken, at 0.5 and 0.7. A request at 0.4 beats neither, so nobody loses a
    // voice or is told; 0.6 then beats 0.5 and takes voice 0.
    newcomer.request(0.4f);
    EXPECT_EQ(newcomer.voice(), -1);
    EXPECT_EQ(quiet.told + loud.told, 0);

    newcomer.request(0.6f);
    EXPECT_EQ(newcomer.voice(), 0);
    EXPECT_EQ(motor.getVoice(0)->getOwner(), &newcomer);
    EXPECT_FLOAT_EQ(motor.getVoice(0)->getPlayVolume(), 0.6f);
    EXPECT_TRUE(motor.getVoice(0)->isPlaying());
    // Told, the loser forgets the voice, so its next quiet request cannot stop the newcomer's.
    EXPECT_EQ(quiet.told, 1);
    EXPECT_EQ(quiet.voice(), -1);
    EXPECT_EQ(loud.told, 0);
    quiet.request(0.05f);
    EXPECT_TRUE(motor.getVoice(0)->isPlaying());
    EXPECT_EQ(newcomer.told, 0);

    // A stale index still stops whoever owns the voice now, and that owner is told.
    motor.play(0.05f, 0.0f, 0, &quiet);
    EXPECT_EQ(newcomer.told, 1);
    EXPECT_EQ(newcomer.voice(), -1);
    EXPECT_FALSE(motor.getVoice(0)->isPlaying());
}

TEST_F(SoundEffectsTest, ScriptPlaysALoadedSoundByName)
{
    writeTable("<sound name=\"bite\" alwaysneeded=\"true\"><sample filename=\"bite\"/></sound>"
               "<sound name=\"later\"><sample filename=\"bite\"/></sound>");
    SoundEffectSystem* system = SoundEffectSystem::getInstance();
    lua_State* state = luaL_newstate();
    auto call = [state](const char* name, bool numberVolume) {
        lua_settop(state, 0);
        lua_pushstring(state, name);
        if (numberVolume)
            lua_pushnumber(state, 0.8);
        else
            lua_pushstring(state, "loud");
        // No protected call surrounds this, so a refusal has to come back normally and not as a
        // Lua error. 0 is the number of results handed to the script.
        EXPECT_EQ(SoundEffectSystem::playSound(state), 0);
    };

    // Three requests must play nothing: a sound that is in the table but not loaded, a name the
    // table lacks, and a volume that is not a number.
    call("later", true);
    EXPECT_FALSE(system->findSound("later")->isPlaying());
    call("nosuchsound", true);
    call("bite", false);
    EXPECT_FALSE(system->findSound("bite")->isPlaying());
    call("bite", true);
    ASSERT_TRUE(system->findSound("bite")->isPlaying());
    EXPECT_FLOAT_EQ(system->findSound("bite")->getSample(0)->getPlayVolume(), 0.8f);
    lua_close(state);
}
