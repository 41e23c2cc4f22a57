/*
 * Steps the intro music loop by hand and reads the volume and playing state from its sound, then
 * checks the loading text pixel by pixel. Fade time passes through update(kStep), so the tests can
 * work out the volume expected after a given number of updates. Volumes are compared in whole
 * percent, scaled by the music volume from Options. The loop, the options, the fonts folder and
 * the text are shared state, so tests that change them set them up anew or put them back.
 */
#include "game/app/sound/IntroLoop.h"
#include "game/startup/StartupLoadingText.h"
#include "pzui/DebugLog.h"
#include "pzui/Fonts.h"
#include "pzui/Paths.h"
#include "pzui/StringTable.h"
#include "pzui/Utilities.h"
#include "tests/game/app/sound/SoundFixture.h"
#include "tests/game/app/sound/WavMaker.h"

#include "KEngine.h"
#include "KGraphic.h"
#include "KSound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr double kStep = 0.016;

class IntroLoopTest : public soundtest::SoundFixture {
protected:
    IntroLoopTest()
    {
        // Samples are recognised by their content, so a WAV stands in for the Ogg loop.
        m_sounds.writeFile("loop.ogg", soundtest::makeWav(0.5));
        // At full music volume the percentage read by volume() is the fade's own progress.
        Options::getInstance()->setMusicVolumeFactor(1.0);
    }

    ~IntroLoopTest() override
    {
        StartupLoadingText::deleteInstance();
        StringTable::deleteInstance();
        DebugLog::deleteInstance();
    }

    static IntroLoop* loop() { return IntroLoop::getInstance(); }
    // Rounded to whole percent, which is why the fade checks allow a difference of 1.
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
    // The same channel after a second play() shows that the running loop was left alone and not
    // started again.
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
    // The fade lasts 0.3 / 0.016 = 18.75 updates. After 18 of them 0.288 s have passed and the
    // loop still plays at about 4 percent; the 19th passes the end and must stop it.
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
    // A zero duration stops the loop in the call itself, without waiting for an update.
    loop()->fadeOut(0.0);
    EXPECT_FALSE(playing());
}

TEST_F(IntroLoopTest, FadeInCancelsAFadeOutAndRampsUpFromSilence)
{
    loop()->play();
    loop()->fadeOut(0.3);
    // Five updates take 0.08 s of 0.3 s, leaving about 73 percent. The fade-in must start from 0
    // all the same, not from there.
    for (int update = 0; update < 5; ++update)
        loop()->update(kStep);

    loop()->fadeIn(0.5);
    EXPECT_FALSE(loop()->isFadingOut());
    EXPECT_TRUE(loop()->isFadingIn());
    EXPECT_EQ(volume(), 0);
    EXPECT_TRUE(playing());
    // Here 0.5 / 0.016 = 31.25, so the fade is still running after 31 updates (0.496 s) and ends
    // with the 32nd.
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
    // Ten updates take 0.16 s of 0.5 s, so the volume is about 68.
    for (int update = 0; update < 10; ++update)
        loop()->update(kStep);
    EXPECT_LT(volume(), 70);

    Options::getInstance()->setMusicVolumeFactor(0.8);
    loop()->applyMusicVolume();
    // The new volume applies at once and without the fade, but the fade goes on: the eleventh
    // update gives (1 - 0.176 / 0.5) * 80, about 52.
    EXPECT_EQ(volume(), 80);
    loop()->update(kStep);
    EXPECT_LE(std::fabs(volume() - (1.0 - 11 * kStep / 0.5) * 80.0), 1.0);
}

TEST_F(IntroLoopTest, MissingLoopFileStaysSilentWithoutFailing)
{
    // Replaces the fixture's playable file. The calls below then run through a whole fade-out, 20
    // updates being 0.32 s, and start a fade-in with no sound to work on.
    m_sounds.writeFile("loop.ogg", "not a sound");
    loop()->play();
    loop()->fadeOut(0.3);
    for (int update = 0; update < 20; ++update)
        loop()->update(kStep);
    loop()->fadeIn(0.5);
    EXPECT_FALSE(playing());
    EXPECT_TRUE(logged(m_sounds.file("loop.ogg")));
}

// What the loading screen shows while the game starts: the text centred, its top 80 pixels above
// the bottom of a screen of the test window's size, in the colour given; nothing without its font.
TEST_F(IntroLoopTest, LoadingTextIsCentredEightyPixelsAboveTheBottom)
{
    // Dropped so that the next getInstance() reads the options file written below.
    Options::deleteInstance();
    Options::Services services;
    // Accepts any mode, so the 320x240 in the file does not depend on the machine's display.
    services.isModeAvailable = [](int, int, int, bool) { return true; };
    Options::setServices(services);
    std::ofstream(Paths::getInstance()->getUserFolder() + "options.xml")
        << "<options><display width=\"320\" height=\"240\" windowed=\"true\"/></options>";
    // The text is placed by the screen size in the options but measured in the window, so the
    // positions below mean nothing unless the two agree.
    ASSERT_EQ(Options::getInstance()->getScreenWidth(), m_window.width());
    ASSERT_EQ(Options::getInstance()->getScreenHeight(), m_window.height());
    testsupport::TempDir strings;
    strings.writeFile("strings.xml", "<Workbook><Worksheet><Table><Row><Cell><Data>startgameloading</Data></Cell>"
                                     "<Cell><Data>LOAD</Data></Cell></Row></Table></Worksheet></Workbook>");
    ASSERT_TRUE(StringTable::getInstance()->loadFile(strings.file("strings.xml")));

    testsupport::TempDir fonts;
    // The folder is still empty, so the first draw finds no font.
    Fonts::setFontsFolder(fonts.path() + "/");
    m_window.clear(0, 0, 0);
    StartupLoadingText::getInstance()->draw(1.0f, 0.92f, 0.0f);
    for (uint32_t pixel : m_window.readPixels())
        ASSERT_EQ(pixel, 0xFF000000u) << "nothing is drawn without the font file";
    // The next instance has to look for the font again, now that the sheet is about to exist.
    StartupLoadingText::deleteInstance();

    // The title font as a sheet of opaque white glyph boxes, so every glyph shows in the colour.
    std::vector<uint32_t> white(256 * 256, 0xFFFFFFFFu);
    std::unique_ptr<KGraphic> sheet(KEngine::createKGraphic());
    ASSERT_TRUE(sheet->makePictureFromArray(white.data(), 256, 256, true, true));
    ASSERT_TRUE(sheet->savePicture(fonts.file("title42.png").c_str(), 3));
    sheet.reset();
    m_window.clear(0, 0, 0);
    StartupLoadingText* text = StartupLoadingText::getInstance();
    EXPECT_EQ(text->getText(), "LOAD");
    text->draw(1.0f, 0.92f, 0.0f);
    // The bounds start inside out, so if no pixel is drawn, right stays at -1 and the check after
    // the loop fails.
    int left = m_window.width();
    int right = -1;
    int top = m_window.height();
    const std::vector<uint32_t> pixels = m_window.readPixels();
    for (int y = 0; y < m_window.height(); ++y) {
        for (int x = 0; x < m_window.width(); ++x) {
            const uint32_t pixel = pixels[static_cast<size_t>(y * m_window.width() + x)];
            if (pixel == 0xFF000000u)
                continue;
            // Red 1.0 gives FF, green 0.92 * 255 = 234.6 rounds to 235, which is EB, and blue is
            // 0.
            EXPECT_EQ(pixel, 0xFFFFEB00u) << x << "," << y;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
        }
    }
    ASSERT_GE(right, left) << "the text was drawn";
    // Centred text has equal margins, so left + right + 1 equals the width: 100 and 219 in a width
    // of 320. A difference of 2 is one pixel off centre.
    EXPECT_LE(std::abs((left + right + 1) - m_window.width()), 2) << left << ".." << right;
    // With a height of 240 the top must lie from 160 to 179; the slack leaves room for empty space
    // above the glyphs.
    EXPECT_GE(top, m_window.height() - 80);
    EXPECT_LT(top, m_window.height() - 60) << "its first line starts at the top of its place";

    // The fonts folder is a temporary directory that goes away with this test, so the text, the
    // folder and the services are reset for the tests that follow.
    StartupLoadingText::deleteInstance();
    Fonts::setFontsFolder("");
    Options::setServices(Options::Services());
}
