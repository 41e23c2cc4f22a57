#include "game/app/input/IOSGameController.h"
#include "game/app/sound/IntroLoop.h"
#include "game/app/startup/StartupLoadingText.h"
#include "pzui/DebugLog.h"
#include "pzui/StringTable.h"
#include "pzui/Utilities.h"
#include "tests/game/app/sound/SoundFixture.h"
#include "tests/game/app/sound/WavMaker.h"

#include "KSound.h"

#include <cmath>

namespace {

constexpr double kStep = 0.016;

class IntroLoopTest : public soundtest::SoundFixture {
protected:
    IntroLoopTest()
    {
        // Samples are recognised by their content, so a WAV stands in for the Ogg loop.
        m_sounds.writeFile("loop.ogg", soundtest::makeWav(0.5));
        Options::getInstance()->setMusicVolumeFactor(1.0);
    }

    ~IntroLoopTest() override
    {
        StartupLoadingText::deleteInstance();
        IOSGameController::deleteInstance();
        StringTable::deleteInstance();
        DebugLog::deleteInstance();
    }

    static IntroLoop* loop() { return IntroLoop::getInstance(); }
    static int volume() { return roundToInt(loop()->getSound()->getVolume() * 100.0); }
    static bool playing() { return loop()->getSound()->isPlaying(); }
};

} // namespace

TEST_F(IntroLoopTest, PlaysAtTheMusicVolumeAndKeepsPlaying)
{
    Options::getInstance()->setMusicVolumeFactor(0.55);
    loop()->play();
    ASSERT_TRUE(playing());
    EXPECT_EQ(volume(), 55);
    const int channel = loop()->getSound()->getChannel();
    loop()->play();
    EXPECT_EQ(loop()->getSound()->getChannel(), channel);
    EXPECT_TRUE(playing());
}

TEST_F(IntroLoopTest, FadeOutLowersTheVolumeLinearlyThenStops)
{
    loop()->play();
    loop()->fadeOut(0.3);
    int previous = volume();
    for (int update = 1; update <= 18; ++update) {
        loop()->update(kStep);
        const double linear = (1.0 - update * kStep / 0.3) * 100.0;
        EXPECT_LE(std::fabs(volume() - linear), 1.0) << "update " << update;
        EXPECT_LE(volume(), previous);
        previous = volume();
    }
    EXPECT_TRUE(playing());
    EXPECT_TRUE(loop()->isFadingOut());
    loop()->update(kStep);
    EXPECT_FALSE(playing());
    EXPECT_FALSE(loop()->isFadingOut());
    EXPECT_EQ(volume(), 0);

    loop()->play();
    loop()->fadeOut(0.0);
    EXPECT_FALSE(playing());
}

TEST_F(IntroLoopTest, FadeInCancelsAFadeOutAndRampsUpFromSilence)
{
    loop()->play();
    loop()->fadeOut(0.3);
    for (int update = 0; update < 5; ++update)
        loop()->update(kStep);

    loop()->fadeIn(0.5);
    EXPECT_FALSE(loop()->isFadingOut());
    EXPECT_TRUE(loop()->isFadingIn());
    EXPECT_EQ(volume(), 0);
    EXPECT_TRUE(playing());
    for (int update = 1; update <= 31; ++update) {
        loop()->update(kStep);
        EXPECT_LE(std::fabs(volume() - update * kStep / 0.5 * 100.0), 1.0) << "update " << update;
    }
    EXPECT_TRUE(loop()->isFadingIn());
    loop()->update(kStep);
    EXPECT_FALSE(loop()->isFadingIn());
    EXPECT_EQ(volume(), 100);

    // Without a duration: full volume at once, and a stopped loop starts again.
    loop()->fadeOut(0.0);
    loop()->fadeIn(0.0);
    EXPECT_TRUE(playing());
    EXPECT_EQ(volume(), 100);
}

TEST_F(IntroLoopTest, NewMusicVolumeIsFullAtOnceAndScaledByTheNextFadeStep)
{
    loop()->play();
    loop()->fadeOut(0.5);
    for (int update = 0; update < 10; ++update)
        loop()->update(kStep);
    EXPECT_LT(volume(), 70);

    Options::getInstance()->setMusicVolumeFactor(0.8);
    loop()->applyMusicVolume();
    EXPECT_EQ(volume(), 80);
    loop()->update(kStep);
    EXPECT_LE(std::fabs(volume() - (1.0 - 11 * kStep / 0.5) * 80.0), 1.0);
}

TEST_F(IntroLoopTest, MissingLoopFileStaysSilentWithoutFailing)
{
    m_sounds.writeFile("loop.ogg", "not a sound");
    loop()->play();
    loop()->fadeOut(0.3);
    for (int update = 0; update < 20; ++update)
        loop()->update(kStep);
    loop()->fadeIn(0.5);
    EXPECT_FALSE(playing());
    EXPECT_TRUE(logged(m_sounds.file("loop.ogg")));
}

TEST_F(IntroLoopTest, ControllerButtonsNeverReadAsPressed)
{
    IOSGameController* controller = IOSGameController::getInstance();
    EXPECT_FALSE(controller->wasBackPressed());
    controller->resetFrame();
    EXPECT_FALSE(controller->wasBackPressed());
    for (int button = 0; button < 8; ++button)
        EXPECT_FALSE(controller->isButtonPressed(button));
}

TEST_F(IntroLoopTest, LoadingTextDrawsWithoutItsFontFile)
{
    StartupLoadingText* text = StartupLoadingText::getInstance();
    EXPECT_EQ(text->getText(), StringTable::getInstance()->getText("startgameloading"));
    text->draw(1.0f, 0.92f, 0.0f);
    StartupLoadingText::deleteInstance();
    EXPECT_NE(StartupLoadingText::getInstance(), nullptr);
}
