/*
 * Follows the advertisement page from its prepared picture to its ways out. A close region, Escape
 * or a refused address gives the focus lock back to the main menu, while an accepted web address
 * is kept in the global pendingWebAddress, the page fades, and the manager is told to quit;
 * openPendingUrl then opens it through replaceable services. The pending address and the services
 * outlive a test, so they are reset after each one. Pictures need the headless window, which
 * therefore opens first and closes last.
 */
#include "game/screens/SplashAdWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "KEngine.h"
#include "KGraphic.h"
#include "game/app/ads/PendingWebAddress.h"
#include "game/screens/MainMenu.h"
#include "game/screens/ScreenFramework.h"
#include "pzui/Button.h"
#include "pzui/DebugLog.h"
#include "pzui/GuiEvent.h"
#include "pzui/Shapes.h"
#include "pzui/Transition.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/HeadlessWindow.h"

namespace {

// Red and blue equal, so the byte order of the picture's pixel array does not matter.
const uint32_t kPictureColour = 0xFF40A040;

// The page over a 1366 x 768 screen with a picture of its own, as the main menu hands over to it.
class SplashAdWindowTest : public screentest::ScreenFixture {
protected:
    void SetUp() override
    {
        useScreen(1366, 768);
        m_screen = std::make_unique<testsupport::HeadlessWindow>(1366, 768);
        ASSERT_TRUE(m_screen->isOpen());
        // The page hands over to the main menu when it closes, so the menu has to be among the
        // manager's windows.
        m_menu = addScreen(new MainMenu());
        m_page = addScreen(new SplashAdWindow());
    }

    void TearDown() override
    {
        // The services may hold lambdas that refer to a finished test's local variables, so they
        // are dropped before anything else.
        SplashAdWindow::setExitServices(nullptr, nullptr);
        pendingWebAddress = PendingWebAddress();
        // The page was given a plain pointer to the picture, so the page goes first, then the
        // picture, then the window. Left to the base destructor, the screens would outlive both,
        // since the members of this class are destroyed earlier.
        removeScreens();
        m_picture.reset();
        Shapes::deleteInstance();
        m_screen.reset();
    }

    // The test keeps ownership. A second call deletes the former picture, so the page must be
    // prepared with the new one before it is used again.
    KGraphic* makePicture(int width, int height)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, kPictureColour);
        m_picture.reset(KEngine::createKGraphic());
        // An ASSERT would not compile here, because it returns without a value.
        EXPECT_TRUE(m_picture->makePictureFromArray(pixels.data(), width, height, true, true));
        return m_picture.get();
    }

    // As the main menu does: prepared, focus-locked, faded in from black; stepped until open.
    void openPage(const std::vector<SplashButton>& regions)
    {
        ASSERT_TRUE(m_page->prepare(makePicture(1024, 512), regions));
        m_page->setFocusLock(true);
        m_page->setTransition(makeTransition(PZUI::Transition::kOverlayOut, 0, 0.0, 0.25));
        stepUntilSettled(*m_page);
        // The shown time grows by 0.01 s per update, although the fixture's clock moves 16 ms; the
        // waits in these tests are counted in those hundredths.
        ASSERT_NEAR(m_page->getShownTime(), 0.01, 1e-12) << "counted from the end of the opening";
    }

    // The corners are in picture pixels, before the page scales and moves them.
    static SplashButton region(int closes, const std::string& url = std::string())
    {
        SplashButton button;
        button.x1 = 100;
        button.y1 = 50;
        button.x2 = 300;
        button.y2 = 150;
        button.closes = closes;
        button.url = url;
        return button;
    }

    void clickRegion(size_t index)
    {
        const PZUI::Button& button = *m_page->getRegionButtons().at(index);
        click(screenX(button), screenY(button));
    }

    std::unique_ptr<testsupport::HeadlessWindow> m_screen;
    std::unique_ptr<KGraphic> m_picture;
    MainMenu* m_menu = nullptr;
    SplashAdWindow* m_page = nullptr;
};

TEST_F(SplashAdWindowTest, ThePictureFitsTheTighterSideWithATwoPercentBorder)
{
    ASSERT_TRUE(m_page->prepare(makePicture(1024, 512), {region(1)}));
    // The width allows 1366 / 1024 = 1.334 and the height 768 / 512 = 1.5; the smaller one wins,
    // and 98% of it is about 1.307.
    const double scale = 0.98 * 1366 / 1024;
    EXPECT_DOUBLE_EQ(m_page->getScale(), scale);
    EXPECT_NEAR(m_page->getLeft(), 1366 * 0.01, 1e-3);
    EXPECT_NEAR(m_page->getTop(), (768 - 512 * scale) / 2, 1e-3) << "centred vertically";
    EXPECT_NEAR(m_page->getRight(), 1366 - 1366 * 0.01, 1e-3);
    const PZUI::Button& button = *m_page->getRegionButtons().at(0);
    // Each edge is rounded by itself and the width is their difference: 144.39 becomes 144 and
    // 405.85 becomes 406, so the button is 262 wide, where rounding the scaled width of 261.46
    // would give 261.
    const int x1 = static_cast<int>(std::floor(100 * scale + m_page->getLeft() + 0.5));
    const int x2 = static_cast<int>(std::floor(300 * scale + m_page->getLeft() + 0.5));
    EXPECT_EQ(button.getMarginX(), x1);
    EXPECT_EQ(button.getWidth(), x2 - x1);

    ASSERT_TRUE(m_page->prepare(makePicture(512, 1024), {}));
    EXPECT_DOUBLE_EQ(m_page->getScale(), 0.98 * 768 / 1024) << "a tall picture fits the height";
    EXPECT_TRUE(m_page->getRegionButtons().empty()) << "the regions of the last advertisement are gone";
}

TEST_F(SplashAdWindowTest, APictureWithoutSizeIsRefused)
{
    EXPECT_FALSE(m_page->prepare(nullptr, {region(1)}));
    EXPECT_TRUE(m_page->getRegionButtons().empty());
    EXPECT_TRUE(logged("the picture has no size"));
}

TEST_F(SplashAdWindowTest, ACloseRegionActsOnlyAfterAThirdOfASecond)
{
    openPage({region(1)});
    // The shown time is now about 0.21 s, and after the next 20 updates about 0.41 s, on either
    // side of the limit of a third.
    step(20);
    clickRegion(0);
    EXPECT_EQ(m_page->getTransition(), nullptr) << "0.2 s after opening the click is ignored";
    step(20);
    clickRegion(0);
    ASSERT_NE(m_page->getTransition(), nullptr);
    EXPECT_TRUE(m_menu->isFocusLocked());
    stepUntilSettled(*m_page);
    EXPECT_FALSE(m_page->isVisible());
    EXPECT_FALSE(Manager::getInstance()->isQuitting());
    EXPECT_EQ(SplashAds::getInstance()->getState(), SplashAds::kStateFinished);
    // stepUntilSettled returns at once for a window without a transition, so the menu gets one
    // update first.
    step();
    stepUntilSettled(*m_menu);
    EXPECT_TRUE(m_menu->isVisible());
}

TEST_F(SplashAdWindowTest, EscapeClosesThePageLikeACloseRegion)
{
    // With no regions there is no button to press, so only the key can close the page.
    openPage({});
    step(40);
    GuiEvent escape;
    escape.type = GuiEvent::kKeyDown;
    escape.key = 24;
    Manager::getInstance()->getRoot()->handleEvent(escape);
    EXPECT_NE(m_page->getTransition(), nullptr);
    EXPECT_TRUE(m_menu->isFocusLocked());
}

TEST_F(SplashAdWindowTest, AnAddressRegionQuitsAndOpensTheAddressAtExit)
{
    // Both regions have the same rectangle, so the click lands on the two of them; the later one
    // in the list must take it.
    openPage({region(1), region(0, "https://example.org/reef")});
    step(40);
    clickRegion(1);
    EXPECT_TRUE(pendingWebAddress.isSet);
    EXPECT_EQ(pendingWebAddress.address, "https://example.org/reef");
    EXPECT_FALSE(Manager::getInstance()->isQuitting()) << "not before the fade to black";
    stepUntilSettled(*m_page);
    EXPECT_TRUE(Manager::getInstance()->isQuitting());

    std::vector<std::string> opened;
    std::vector<int> waits;
    SplashAdWindow::setExitServices(
        [&opened](const std::string& address) {
            opened.push_back(address);
            return 0;
        },
        [&waits](int milliseconds) { waits.push_back(milliseconds); });
    SplashAdWindow::logPendingUrl();
    EXPECT_TRUE(SplashAdWindow::openPendingUrl());
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/reef"});
    EXPECT_EQ(waits, std::vector<int>{2000});
}

TEST_F(SplashAdWindowTest, AnAddressThatIsNotAWebPageIsRefusedAndThePageCloses)
{
    openPage({region(0, "file:///etc/passwd")});
    step(40);
    clickRegion(0);
    EXPECT_FALSE(pendingWebAddress.isSet);
    // The region does not ask to close the page, yet a refused address must not leave the player
    // stuck on it.
    EXPECT_TRUE(m_menu->isFocusLocked()) << "back to the main menu instead";
    stepUntilSettled(*m_page);
    EXPECT_FALSE(Manager::getInstance()->isQuitting());
}

// The picture is drawn at full opacity, whatever blit colour an earlier draw left on it, and a
// hovered region shows a faint white glow.
TEST_F(SplashAdWindowTest, ThePictureShowsWholeAndAHoveredRegionGlows)
{
    openPage({region(1)});
    // A red tint at a tenth of the opacity, which would show in the pixels if the page did not set
    // its own colour.
    m_picture->setBlitColor(1.0f, 0.0f, 0.0f, 0.1f);
    // White, so that the black border can only come from the page's own drawing.
    m_screen->clear(255, 255, 255);
    m_page->draw();
    EXPECT_EQ(m_screen->pixelAt(683, 384), kPictureColour);
    // The picture starts at about x = 13.7, so column 5 lies in the border.
    EXPECT_EQ(m_screen->pixelAt(5, 384), 0xFF000000u) << "black around the picture";

    PZUI::Button& button = *m_page->getRegionButtons().at(0);
    button.setState(PZUI::Button::kOver);
    m_page->draw();
    const uint32_t glow = m_screen->pixelAt(screenX(button), screenY(button));
    // The low byte of the picture's colour is 0x40, or 64, so the glow has to bring it to between
    // 65 and 103.
    EXPECT_GT(glow & 0xFF, kPictureColour & 0xFF);
    EXPECT_LT(glow & 0xFF, (kPictureColour & 0xFF) + 40) << "faint";
}

} // namespace
