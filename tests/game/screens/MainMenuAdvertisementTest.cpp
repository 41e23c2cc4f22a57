/*
 * Checks when the main menu gives way to a fetched advertisement, and how the page returns to the
 * menu. SetUp serves a feed and its picture over loopback HTTP and pumps the client until the
 * advertisement is ready, and only then adds the menu, the exit dialog and the page. An idle menu
 * hands over within one update: the focus lock moves at once, the menu's transition runs out, and
 * the page's own transition starts an update later. Closing the page takes the same path
 * backwards. The singletons outlive a test, so TearDown removes them in a fixed order.
 */
#include "game/screens/MainMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "KHttpClient.h"
#include "KImage.h"
#include "game/app/ads/SplashAds.h"
#include "game/screens/ConfirmExitWindow.h"
#include "game/screens/SplashAdWindow.h"
#include "pzui/GraphicButton.h"
#include "pzui/GuiEvent.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/Shapes.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"
#include "pzui/WinHttpHelperManager.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/EngineAccess.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

// A BMP picture of that size, padded to the smallest answer the feed takes for a picture.
std::string bmpPicture(int width, int height)
{
    KImage image;
    // The width is widened before the multiplication, so the element count is computed in size_t.
    auto pixels = std::make_unique<uint32_t[]>(static_cast<size_t>(width) * height);
    for (int i = 0; i < width * height; ++i)
        pixels[i] = 0xff0080ffu;
    image.setPixels(width, height, false, std::move(pixels));
    const std::vector<unsigned char> bytes = testsupport::encodeBmp(image);
    std::string data(bytes.begin(), bytes.end());
    // Taking the larger of the two sizes means the data can grow but is never cut; the zeros
    // follow the complete BMP file.
    data.resize(std::max<size_t>(data.size(), SplashAds::kMinPictureBytes), '\0');
    return data;
}

// The third run of the game, with an advertisement feed on a loopback server that offers one
// advertisement, fetched before the menu shows.
class MainMenuAdvertisementTest : public screentest::ScreenFixture {
protected:
    void SetUp() override
    {
        useScreen(1024, 768, 2);
        m_screen = std::make_unique<testsupport::HeadlessWindow>(1024, 768);
        ASSERT_TRUE(m_screen->isOpen());
        m_server.serve("/ads/splash_release.xml", 200,
                       "<splashes><splash splashname=\"pic\" url=\"pic.bmp\"><buttons><button x1=\"0\" y1=\"0\" "
                       "x2=\"10\" y2=\"10\" action=\"close\"/></buttons></splash></splashes>");
        // The feed gives the picture's address as the relative pic.bmp, so it is served beneath
        // the same base address as the XML.
        m_server.serve("/ads/pic.bmp", 200, bmpPicture(64, 40));
        SplashAds::setServerBaseAddress(m_server.url("/ads/"));
        SplashAds* ads = SplashAds::getInstance();
        // Both updates are needed in each round, one for the HTTP helper and one for the feed that
        // waits on it. The count bounds the loop if no answer comes, and the failed and finished
        // states end it early; the ASSERT below then reports the failure.
        for (int i = 0; i < 20000 && !ads->isReady() && ads->getState() != SplashAds::kStateFailed &&
                        ads->getState() != SplashAds::kStateFinished;
             ++i) {
            WinHttpHelperManager::getInstance()->update();
            ads->update();
            KHttpClient::waitForActivity(2);
        }
        ASSERT_TRUE(ads->isReady());

        m_menu = addScreen(new MainMenu());
        m_exit = addScreen(new ConfirmExitWindow());
        m_page = addScreen(new SplashAdWindow());
    }

    // Also runs when an ASSERT in SetUp has failed. The screens go first, then the singletons, and
    // the window is closed last.
    void TearDown() override
    {
        removeScreens();
        SplashAds::deleteInstance();
        SplashAds::setServerBaseAddress("");
        WinHttpHelperManager::deleteInstance();
        Shapes::deleteInstance();
        m_screen.reset();
    }

    // The focus lock reaches the page when the hand-over starts, before the page is visible, so it
    // is the earliest sign of one.
    bool handedOver() const { return m_page->isFocusLocked(); }

    testsupport::LoopbackHttpServer m_server;
    std::unique_ptr<testsupport::HeadlessWindow> m_screen;
    MainMenu* m_menu = nullptr;
    ConfirmExitWindow* m_exit = nullptr;
    SplashAdWindow* m_page = nullptr;
};

TEST_F(MainMenuAdvertisementTest, AReadyAdvertisementWaitsForAnIdleMenuAndIsShownOnce)
{
    m_menu->setVisible(true);
    m_menu->setFocusLock(true);
    m_menu->buttonClicked(m_menu->getExitButton());
    step(5);
    EXPECT_FALSE(handedOver()) << "not while the exit dialog slides in";
    stepUntilSettled(*m_exit);
    step(3);
    EXPECT_FALSE(handedOver()) << "not while it is open";
    m_exit->buttonClicked(m_exit->getNoButton());
    stepUntilSettled(*m_exit);

    // Queued with no step after the dialog has settled, because a single idle update with the
    // button up would already start the hand-over.
    PZUI::Input::getInstance()->queueLeftButtonDown();
    step(3);
    EXPECT_FALSE(handedOver()) << "not while the left button is held";
    PZUI::Input::getInstance()->queueLeftButtonUp();
    step();
    ASSERT_TRUE(handedOver());
    EXPECT_FALSE(m_menu->isFocusLocked());
    EXPECT_EQ(SplashAds::getInstance()->getState(), SplashAds::kStateShown);
    // The width is the tighter limit: 1024 / 64 = 16 against 768 / 40 = 19.2. With the factor 0.98
    // the scale is 15.68.
    EXPECT_NEAR(m_page->getScale(), 0.98 * 1024 / 64, 1e-9);
    stepUntilSettled(*m_menu);
    step();
    stepUntilSettled(*m_page);
    EXPECT_TRUE(m_page->isVisible());

    // 40 updates are 0.4 s by the page's own count, past the third of a second it has to be shown.
    step(40);
    m_page->close();
    stepUntilSettled(*m_page);
    step();
    stepUntilSettled(*m_menu);
    EXPECT_TRUE(m_menu->isVisible());
    EXPECT_EQ(SplashAds::getInstance()->getState(), SplashAds::kStateFinished);
    // The first hand-over needed one idle update, so five without another show that the
    // advertisement isn't offered again.
    step(5);
    EXPECT_FALSE(m_page->isVisible()) << "shown once per run";
    EXPECT_TRUE(m_menu->isFocusLocked());
}

// Brought up by the main menu, the page closes on Escape as the GUI dispatch hands it over, but only
// once it has shown for a third of a second.
TEST_F(MainMenuAdvertisementTest, EscapeThroughTheDispatchClosesThePageAfterAThirdOfASecond)
{
    m_menu->setVisible(true);
    m_menu->setFocusLock(true);
    step();
    ASSERT_TRUE(handedOver());
    stepUntilSettled(*m_menu);
    step();
    stepUntilSettled(*m_page);
    ASSERT_TRUE(m_page->isVisible());
    GuiEvent escape;
    escape.type = GuiEvent::kKeyDown;
    escape.key = 24;
    // Five updates are 0.05 s, well short of the limit, so the first Escape has to be ignored.
    step(5);
    dispatchGuiEvent(escape);
    step();
    EXPECT_EQ(m_page->getTransition(), nullptr) << "too soon";
    // The page counts its own 0.01 s per update: a third of a second is 34 updates.
    step(30);
    dispatchGuiEvent(escape);
    step();
    ASSERT_NE(m_page->getTransition(), nullptr);
    // The menu has the lock back as soon as the page starts to close, before it has faded in.
    EXPECT_TRUE(m_menu->isFocusLocked());
    stepUntilSettled(*m_page);
    step();
    stepUntilSettled(*m_menu);
    EXPECT_TRUE(m_menu->isVisible());
    EXPECT_FALSE(m_page->isVisible());
}

} // namespace
