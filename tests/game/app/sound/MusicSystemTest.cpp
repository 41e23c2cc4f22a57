/*
 * Checks MusicSystem's name lookup, its choice of the next song, auto play, fades and volume with
 * songs the mixer really plays. A test sets the allowed songs and flags, calls update() with a
 * fixed step, and reads the result from getCurrentSong(), getPendingSong() and the current KSound.
 * Two kinds of time are kept apart: update() moves a fade on, while advanceAudio() brings a song
 * to its end. The song folder lives as long as the process, but SoundFixture deletes the
 * MusicSystem after every test.
 */
#include "game/app/sound/MusicSystem.h"
#include "pzui/Utilities.h"
#include "tests/game/app/sound/AudioClock.h"
#include "tests/game/app/sound/OggMaker.h"
#include "tests/game/app/sound/SoundFixture.h"

#include "KSound.h"

#include <SDL_mixer.h>

#include <set>
#include <vector>

namespace {

// Seconds per update. A 0.5 s fade takes 32 of these: 31 steps make 0.496 s, 32 make 0.512 s.
constexpr double kStep = 0.016;
// Indexes into the music table, so they have to keep its order. The name test expects "none" just
// outside them, for -1 and 6.
constexpr int kRedcat = 0;
constexpr int kMeditation = 1;
constexpr int kMuito = 2;
constexpr int kFourleaf = 3;
constexpr int kOutin = 4;
constexpr int kAmerry = 5;

// The music table is process-wide and keeps what it preloaded first, so every test uses one
// folder: two short songs, one long one, and three songs whose files are missing. The audio
// clock comes first, so that the window opens its device on the clock's pipe.
class MusicSystemTest : protected soundtest::AudioClock, public soundtest::SoundFixture {
protected:
    MusicSystemTest()
    {
        // Runs after SoundFixture's constructor, so it replaces the per-test folder set there with
        // the shared one.
        soundfiles::setFolderOverride(songFolder().path());
        Options::getInstance()->setMusicVolumeFactor(1.0);
    }

    // Closes the clock before SoundFixture's destructor deletes the music and the window goes.
    ~MusicSystemTest() override { closeClock(); }

    // The length of the short songs, with a buffer of the mixer's to notice their end.
    static constexpr int kShortSongFrames = soundtest::AudioClock::kFramesPerSecond * 15 / 100 + 2048;

    // Made once per process, as the music table is.
    static const testsupport::TempDir& songFolder()
    {
        static testsupport::TempDir folder;
        // The initializer of a static runs once, so later calls return the folder without writing
        // the songs again.
        static const bool written = [] {
            folder.writeFile("a.ogg", soundtest::makeOgg(0.15));
            folder.writeFile("b.ogg", soundtest::makeOgg(0.15));
            folder.writeFile("j.ogg", soundtest::makeOgg(3.0));
            return true;
        }();
        (void)written;
        return folder;
    }

    static MusicSystem* music() { return MusicSystem::getInstance(); }

    // The current volume in whole percent, or -1 with no current sound, which keeps a song at
    // volume 0 distinct from no song.
    static int volume()
    {
        const KSound* sound = music()->getCurrentSound();
        return sound ? roundToInt(sound->getVolume() * 100.0) : -1;
    }

    static bool playing()
    {
        KSound* sound = music()->getCurrentSound();
        return sound && sound->isPlaying();
    }
};

} // namespace

TEST_F(MusicSystemTest, TrackNamesAreExact)
{
    EXPECT_EQ(MusicSystem::findTrackByName("outin"), kOutin);
    EXPECT_EQ(MusicSystem::findTrackByName("redcat"), kRedcat);
    EXPECT_EQ(MusicSystem::findTrackByName("Outin"), -1);
    EXPECT_EQ(MusicSystem::findTrackByName(""), -1);
    EXPECT_EQ(MusicSystem::getTrackName(kAmerry), "amerry");
    EXPECT_EQ(MusicSystem::getTrackName(6), "none");
    EXPECT_EQ(MusicSystem::getTrackName(-1), "none");
}

TEST_F(MusicSystemTest, NextSongNeverRepeatsTheLastWhileThereIsAChoice)
{
    struct Case {
        std::vector<int> allowed;
        // The song played last, as a song index and not a place in the allowed list: {kOutin,
        // kFourleaf} with kFourleaf (3) leaves only kOutin.
        int position;
        std::set<int> expected;
    };
    const Case cases[] = {
        {{kRedcat, kMeditation, kMuito}, kMeditation, {kRedcat, kMuito}},
        {{kRedcat, kMeditation, kMuito}, kRedcat, {kMeditation, kMuito}},
        {{kRedcat, kMeditation, kMuito}, -1, {kRedcat, kMeditation, kMuito}},
        {{kRedcat, kMeditation, kMuito}, kOutin, {kRedcat, kMeditation, kMuito}},
        {{kOutin, kFourleaf}, kFourleaf, {kOutin}},
        {{kFourleaf}, kFourleaf, {kFourleaf}},
        // Nothing to choose from: an empty list, or only the -1 of an unknown track name.
        {{}, -1, {-1}},
        {{}, kRedcat, {-1}},
        {{-1}, kRedcat, {-1}},
        {{7}, -1, {-1}},
    };
    for (const Case& c : cases) {
        music()->clearAllowedSongs();
        for (int song : c.allowed)
            music()->addAllowedSong(song);
        std::set<int> seen;
        // Fixed seeds make the draws repeatable. Comparing whole sets checks both sides: no song
        // outside the expected ones turns up, and each expected one does.
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            seedRandomDraw(seed);
            seen.insert(music()->pickNextSong(c.position));
        }
        EXPECT_EQ(seen, c.expected) << "position " << c.position << ", " << c.allowed.size() << " allowed";
    }
}

TEST_F(MusicSystemTest, AutoPlayStartsAnotherSongWhenOneEndsOrCannotPlay)
{
    // The songs of this list have no files: none ever counts as playing, so every update chooses.
    music()->addAllowedSong(kMuito);
    music()->addAllowedSong(kOutin);
    music()->addAllowedSong(kAmerry);
    music()->update(kStep);
    EXPECT_EQ(music()->getCurrentSong(), -1);

    music()->setAutoPlay(true);
    std::vector<int> songs;
    for (int i = 0; i < 30; ++i) {
        music()->update(kStep);
        songs.push_back(music()->getCurrentSong());
    }
    for (size_t i = 0; i < songs.size(); ++i) {
        EXPECT_TRUE(songs[i] == kMuito || songs[i] == kOutin || songs[i] == kAmerry) << songs[i];
        if (i > 0) {
            EXPECT_NE(songs[i], songs[i - 1]) << "update " << i;
        }
    }
    EXPECT_EQ(std::set<int>(songs.begin(), songs.end()).size(), 3u);

    // Nothing valid to choose: nothing starts, nothing fails.
    music()->fadeOut(0.0);
    // Auto play is still on, so update() does look for a song and finds only -1. The playSong()
    // calls then try an index below the table and one past its end.
    music()->clearAllowedSongs();
    music()->addAllowedSong(-1);
    music()->update(kStep);
    music()->playSong(-1, false);
    music()->playSong(MusicSystem::kSongCount, false);
    EXPECT_EQ(music()->getCurrentSound(), nullptr);
}

TEST_F(MusicSystemTest, RepeatReplaysTheSongUnlessAChangeWasAsked)
{
    music()->addAllowedSong(kRedcat);
    music()->addAllowedSong(kMeditation);
    music()->setRepeatSameSong(true);
    music()->setAutoPlay(true);
    music()->update(kStep);
    const int first = music()->getCurrentSong();
    ASSERT_TRUE(playing());
    // Overrides the repeat for one song end only. With two allowed songs the change must land on
    // the other one, and the flag is then cleared.
    music()->setChangeSongOnEnd(true);

    advanceAudio(kShortSongFrames);
    ASSERT_FALSE(playing()) << "the first song has ended";
    music()->update(kStep);
    ASSERT_TRUE(playing());
    const int second = music()->getCurrentSong();
    EXPECT_NE(second, first);
    EXPECT_FALSE(music()->getChangeSongOnEnd());

    // With the flag cleared, repeat applies again. A free choice between two songs would switch at
    // every end, since the last one is avoided, so an unchanged song shows a replay.
    for (int replay = 1; replay <= 3; ++replay) {
        advanceAudio(kShortSongFrames);
        ASSERT_FALSE(playing()) << "replay " << replay;
        music()->update(kStep);
        EXPECT_TRUE(playing()) << "replay " << replay;
        EXPECT_EQ(music()->getCurrentSong(), second) << "replay " << replay;
    }
}

TEST_F(MusicSystemTest, FadedSwitchStepsTheVolumeDownThenStartsTheNextSong)
{
    Options::getInstance()->setMusicVolumeFactor(0.8);
    music()->applyMusicVolume();
    music()->playSong(kFourleaf, true);
    ASSERT_TRUE(playing());
    EXPECT_EQ(volume(), 80);

    music()->playSongFaded(kRedcat, 0.5, false);
    EXPECT_EQ(music()->getPendingSong(), kRedcat);
    // The volume falls in a straight line from 80: update 1 gives 77.44, so 77, and update 31
    // gives 0.64, so 1. The old song is therefore still playing after the loop.
    for (int update = 1; update <= 31; ++update) {
        music()->update(kStep);
        ASSERT_EQ(volume(), roundToInt((1.0 - update * kStep / 0.5) * 80.0)) << "update " << update;
        if (update == 10) {
            // The song already playing is asked for: nothing changes, not even the running fade.
            music()->playSongFaded(kFourleaf, 0.5, true);
            EXPECT_EQ(music()->getPendingSong(), kRedcat);
        }
    }
    EXPECT_EQ(music()->getCurrentSong(), kFourleaf);
    EXPECT_TRUE(playing());

    // Update 32 brings the fade to 0.512 s, past its 0.5 s. The pending song starts in that same
    // update, at the full 80 and not at the faded volume.
    music()->update(kStep);
    EXPECT_EQ(music()->getCurrentSong(), kRedcat);
    EXPECT_TRUE(playing());
    EXPECT_EQ(volume(), 80);
    EXPECT_EQ(music()->getPendingSong(), -1);
}

TEST_F(MusicSystemTest, FadeOutStopsTheSongAndStartsNothing)
{
    music()->playSong(kFourleaf, true);
    music()->fadeOut(0.5);
    for (int update = 1; update <= 31; ++update)
        music()->update(kStep);
    EXPECT_EQ(volume(), roundToInt((1.0 - 31 * kStep / 0.5) * 100.0));
    EXPECT_TRUE(playing());
    music()->update(kStep);
    EXPECT_EQ(music()->getCurrentSound(), nullptr);
    EXPECT_FALSE(Mix_PlayingMusic());

    music()->playSong(kFourleaf, true);
    ASSERT_TRUE(playing());
    music()->fadeOut(0.0);
    EXPECT_EQ(music()->getCurrentSound(), nullptr);
    EXPECT_FALSE(Mix_PlayingMusic());

    // A switch with nothing playing starts at once.
    music()->playSongFaded(kMeditation, 0.5, false);
    EXPECT_EQ(music()->getCurrentSong(), kMeditation);
    EXPECT_TRUE(playing());
}

TEST_F(MusicSystemTest, MusicVolumeIsRoundedToTheNearestPercent)
{
    struct Case {
        double factor;
        int expected;
    };
    // 0.555 gives 55.5 and rounds up to 56, while 0.554 gives 55.4 and rounds down. Factor 0.0
    // must read 0 and not -1: a muted song is still the current one.
    for (const Case& c : {Case{0.55, 55}, Case{0.555, 56}, Case{0.554, 55}, Case{0.0, 0}, Case{1.0, 100}}) {
        Options::getInstance()->setMusicVolumeFactor(c.factor);
        music()->applyMusicVolume();
        music()->playSong(kFourleaf, true);
        EXPECT_EQ(volume(), c.expected) << c.factor;
    }
}
