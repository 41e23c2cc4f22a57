/*
 * Checks the start-up logo sequence, from the maker's picture to the main menu, by counting fixed
 * updates instead of waiting on a clock. The fixture writes pictures into a temporary folder,
 * builds the logo screens and the menu on it and steps them together. A slide whose picture is
 * absent is passed over, so a test chooses its sequence by the files it writes before the screens
 * start. Slide index 0 is the maker logo, and a distributor logo's index equals its number. The
 * sequence ends with a kHide transition on the logo screens, after which the menu fades in.
 */
#include "game/screens/LogoScreens.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "game/screens/LogoSlide.h"
#include "game/screens/MainMenu.h"
#include "pzui/GuiEvent.h"
#include "pzui/Shapes.h"
#include "pzui/Transition.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/HeadlessWindow.h"

namespace {

// Red is at full strength, so a black veil lifted half way must leave about 0x80 in that channel;
// the veil check relies on it.
const uint32_t kOrange = 0xFFFF8000;

class LogoScreensTest : public screentest::ScreenFixture {
protected:
    void writeMakerLogo(int width = 40, int height = 30)
    {
        screentest::writePicture(m_graphics, "brivologo", width, height, kOrange);
    }

    // Builds the folder of one distributor slide: an XML that names a single picture file, d, and
    // the picture beside it. mkdir fails on an existing folder, so a number can be used once per
    // test. A failed ASSERT leaves only this helper, not the calling test.
    void writeDistributorLogo(int number)
    {
        const std::string folder = "distributorlogo" + std::to_string(number);
        ASSERT_EQ(0, mkdir(m_graphics.file(folder).c_str(), 0755));
        std::ofstream(m_graphics.file(folder + "/distributor_logo.xml"))
            << "<picture width=\"8\" height=\"8\"><file name=\"d\"><chunk srcX1=\"0\" srcY1=\"0\" srcX2=\"8\" "
               "srcY2=\"8\" dstX=\"0\" dstY=\"0\"/></file></picture>";
        // The picture is written at the top of the folder and then moved; its new name has to
        // match the file name in the XML.
        screentest::writePicture(m_graphics, "picture", 8, 8, 0xFF00FF00);
        std::rename(m_graphics.file("picture.png").c_str(), m_graphics.file(folder + "/d.png").c_str());
    }

    // As start-up does: both screens exist, the logo screens are shown by a plain show of 0 s and
    // take the focus lock.
    void start(int width = 800, int height = 600)
    {
        useScreen(width, height);
        addAndShow();
    }

    // Separate from start() so that a test can open a window and attach a controller between
    // useScreen() and the creation of the screens.
    void addAndShow()
    {
        m_logos = addScreen(new LogoScreens(m_graphics.path() + "/"));
        m_menu = addScreen(new MainMenu(m_graphics.path() + "/"));
        m_logos->setTransition(makeShow());
        m_logos->setFocusLock(true);
    }

    static PZUI::Transition* makeShow()
    {
        auto* show = new PZUI::Transition();
        show->setType(PZUI::Transition::kShow);
        show->setDuration(0.0);
        return show;
    }

    // Updates until the logo screens start their hand-over to the menu; the updates it took.
    int stepUntilHandOver(int limit = 1000)
    {
        int updates = 0;
        while (updates < limit) {
            step();
            ++updates;
            const PZUI::Transition* transition = m_logos->getTransition();
            // The start-up show is a transition on the same window, so the type has to be checked
            // too. The update in which the hide appears is counted; if none appears, the limit is
            // returned and the caller's comparison fails.
            if (transition && transition->getType() == PZUI::Transition::kHide)
                break;
        }
        return updates;
    }

    static GuiEvent keyUp()
    {
        GuiEvent event;
        event.type = GuiEvent::kKeyUp;
        event.key = 7;
        return event;
    }

    // The test framework makes a new fixture for each test, so pictures written by one test are
    // absent in the next.
    testsupport::TempDir m_graphics;
    LogoScreens* m_logos = nullptr;
    MainMenu* m_menu = nullptr;
};

TEST_F(LogoScreensTest, TheMakerLogoFadesHoldsAndFadesForFourSecondsThenTheMenuFadesIn)
{
    writeMakerLogo();
    start();
    // At 0.01 s per update, 25 updates are 0.25 s, half of the fade-in. 100 updates make 1.0 s,
    // within the hold, and 375 make 3.75 s, half way through a fade-out from 3.5 to 4.0 s.
    step(25);
    ASSERT_TRUE(m_logos->getCurrentSlide()->hasPicture());
    EXPECT_NEAR(m_logos->getCurrentSlide()->getAlpha(), 0.5, 1e-9) << "half way through the 0.5 s fade-in";
    step(75);
    EXPECT_DOUBLE_EQ(m_logos->getCurrentSlide()->getAlpha(), 1.0);
    step(275);
    EXPECT_NEAR(m_logos->getCurrentSlide()->getAlpha(), 0.5, 1e-9) << "half way through the fade-out";

    // 400 steps of 0.01 stay just below 4.0: the slide ends at update 401; each absent distributor
    // logo then costs one update.
    EXPECT_EQ(stepUntilHandOver(), 401 + 3 - 375);
    // The focus lock changes hands when the hand-over begins, while the logo screens are still
    // hiding.
    EXPECT_TRUE(m_menu->isFocusLocked());
    EXPECT_FALSE(m_logos->isFocusLocked());
    stepUntilSettled(*m_logos);
    EXPECT_FALSE(m_logos->isVisible());
    EXPECT_FALSE(m_logos->getCurrentSlide()->hasPicture()) << "hiding releases the picture";
    // The menu's fade starts one update after the logo screens have settled, so its transition
    // can't be read before this step.
    step();
    ASSERT_NE(m_menu->getTransition(), nullptr);
    EXPECT_EQ(m_menu->getTransition()->getType(), PZUI::Transition::kOverlayOut);
    EXPECT_DOUBLE_EQ(m_menu->getTransition()->getDuration(), 0.5);
    stepUntilSettled(*m_menu);
    EXPECT_TRUE(m_menu->isVisible());
}

TEST_F(LogoScreensTest, WithoutAnyPictureTheMenuFollowsAfterAFewUpdates)
{
    start();
    // Four slides of one update each, after the start-up's show of 0.05 s (four updates of 16 ms)
    // has been removed.
    EXPECT_EQ(stepUntilHandOver(), 6);
}

TEST_F(LogoScreensTest, AClickSkipsToTheNextPresentSlide)
{
    writeMakerLogo();
    writeDistributorLogo(2);
    start();
    // 50 updates are 0.5 s of a four-second slide, so only the click can account for a change of
    // index.
    step(50);
    ASSERT_EQ(m_logos->getCurrentIndex(), 0);
    click(400, 300);
    step();
    EXPECT_EQ(m_logos->getCurrentIndex(), 2) << "the absent first distributor logo is passed at once";
    EXPECT_TRUE(m_logos->getCurrentSlide()->hasPicture());
    EXPECT_DOUBLE_EQ(m_logos->getCurrentSlide()->getElapsed(), 0.0) << "the new slide starts from its beginning";
}

TEST_F(LogoScreensTest, AReleasedKeySkipsAndAPressedOneDoesNot)
{
    writeMakerLogo();
    writeDistributorLogo(1);
    start();
    step(50);
    // Both events carry the same key and differ only in type, so the type alone decides whether
    // the slide is skipped.
    GuiEvent press = keyUp();
    press.type = GuiEvent::kKeyDown;
    m_logos->handleEvent(press);
    step();
    EXPECT_EQ(m_logos->getCurrentIndex(), 0);
    m_logos->handleEvent(keyUp());
    step();
    EXPECT_EQ(m_logos->getCurrentIndex(), 1);
    EXPECT_TRUE(m_logos->getCurrentSlide()->hasPicture());
}

TEST_F(LogoScreensTest, AControllersAButtonSkips)
{
    writeMakerLogo();
    writeDistributorLogo(1);
    useScreen(800, 600);
    testsupport::HeadlessWindow screen(320, 240);
    ASSERT_TRUE(screen.isOpen());
    screentest::VirtualPad pad;
    ASSERT_TRUE(pad.isAttached());
    addAndShow();
    step(20);
    pad.setButton(0, true);
    step();
    EXPECT_EQ(m_logos->getCurrentIndex(), 1);
    // Five updates add only 0.05 s to the new slide, so it can't end by itself; a higher index
    // would mean the held button had skipped again.
    step(5);
    EXPECT_EQ(m_logos->getCurrentIndex(), 1) << "a held button skips once";
    pad.setButton(0, false);
    // The pad and the window are locals that go away when the body ends, before the fixture's own
    // tear-down, so the screens are removed while both still exist.
    removeScreens();
}

TEST_F(LogoScreensTest, ASkipDuringTheHandOverStartsNoSecondOne)
{
    writeMakerLogo();
    start();
    step(10);
    click(400, 300);
    EXPECT_EQ(stepUntilHandOver(), 3) << "straight past the three absent distributor logos";
    // Kept to compare addresses later. It is read only before the next step, because the
    // transition may be gone after that.
    const PZUI::Transition* handOver = m_logos->getTransition();
    ASSERT_NE(handOver, nullptr);
    ASSERT_EQ(handOver->getType(), PZUI::Transition::kHide);
    m_logos->handleEvent(keyUp());
    step();
    // Either the first hide is still running or it has ended; a different pointer would be a
    // second hand-over.
    EXPECT_TRUE(m_logos->getTransition() == handOver || m_logos->getTransition() == nullptr);
    stepUntilSettled(*m_logos);
    step();
    EXPECT_EQ(Manager::getInstance()->getPendingTransitionCount(), 0);
    stepUntilSettled(*m_menu);
    EXPECT_TRUE(m_menu->isVisible());
    EXPECT_EQ(m_menu->getTransition(), nullptr);
}

// What the player sees: a picture no taller than the screen at its natural size in the middle, under
// a black veil that lifts with the fade-in; a taller one scaled down to the screen height.
TEST_F(LogoScreensTest, SlidesAreCentredAndVeiledByTheFade)
{
    useScreen(320, 240);
    testsupport::HeadlessWindow screen(320, 240);
    ASSERT_TRUE(screen.isOpen());
    struct Case {
        int width;
        int height;
        int left;
        int right;
        int top;
    };
    // On a 320 x 240 screen, 40 x 30 keeps its size: left is (320 - 40) / 2 = 140 and top is (240
    // - 30) / 2 = 105. 100 x 400 is scaled by 240 / 400 to 60 x 240, so left is 130 and top is 0.
    // The right edge is exclusive.
    for (const Case& c : {Case{40, 30, 140, 180, 105}, Case{100, 400, 130, 190, 0}}) {
        SCOPED_TRACE(c.height);
        writeMakerLogo(c.width, c.height);
        LogoSlide slide("brivologo", m_graphics.path() + "/", false);
        slide.start();
        ASSERT_TRUE(slide.hasPicture());
        for (int i = 0; i < 100; ++i)
            slide.advance();
        // White differs from both the picture and the background, so a black pixel beside the
        // picture proves that the slide painted it.
        screen.clear(255, 255, 255);
        slide.draw();
        EXPECT_EQ(screen.pixelAt(c.left, c.top), kOrange);
        EXPECT_EQ(screen.pixelAt(c.right - 1, c.top), kOrange);
        EXPECT_EQ(screen.pixelAt(c.left - 1, c.top), 0xFF000000u) << "the background is black";
        EXPECT_EQ(screen.pixelAt(c.right, c.top), 0xFF000000u);

        // Starting again takes the slide back to its beginning; 25 advances then give an alpha of
        // 0.5.
        slide.start();
        for (int i = 0; i < 25; ++i)
            slide.advance();
        slide.draw();
        const uint32_t veiled = screen.pixelAt(c.left + 1, c.top + 1);
        EXPECT_NEAR((veiled >> 16) & 0xFF, 0x80, 2) << "half of the picture shows through the veil";
        slide.release();
    }
    Shapes::deleteInstance();
}

} // namespace
