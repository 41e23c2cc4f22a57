/*
 * Runs the splash advertisement flow against a local HTTP server: the feed is fetched, one
 * advertisement is chosen, its picture is fetched and becomes a texture, and it is then marked
 * shown and finished. Each case deletes the SplashAds singleton and sets up the server address,
 * the saved run count or the shown list before asking for a new one. The helper run() then drives
 * the requests by hand, as no main loop is running. What one instance leaves in the user folder is
 * checked by making another with no server address.
 */
#include "game/app/ads/SplashAds.h"

#include "KGraphic.h"
#include "KHttpClient.h"
#include "KImage.h"
#include "game/app/ads/PendingWebAddress.h"
#include "game/screens/SplashAdWindow.h"
#include "pzui/Timer.h"
#include "pzui/WinHttpHelperManager.h"
#include "pzui/XmlDocument.h"
#include "tests/game/app/AppFixture.h"
#include "tests/support/EngineAccess.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/LoopbackHttpServer.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::HeadlessWindow;
using testsupport::LoopbackHttpServer;

const char* const kFeedPath = "/ads/splash_release.xml";

// A printable, comparable copy of one shown record, so that whole lists can be compared with the
// expected ones in a single check.
struct Shown {
    std::string name;
    int timesShown;
    int runsSinceLastShown;
    bool operator==(const Shown& other) const
    {
        return name == other.name && timesShown == other.timesShown && runsSinceLastShown == other.runsSinceLastShown;
    }
};

// GoogleTest prints values through this operator, so a failed list comparison shows readable
// records such as {b, 0, 10000}.
std::ostream& operator<<(std::ostream& out, const Shown& shown)
{
    return out << "{" << shown.name << ", " << shown.timesShown << ", " << shown.runsSinceLastShown << "}";
}

// A BMP of that size, padded with zero bytes up to padTo when it is shorter.
std::string bmpPicture(int width, int height, size_t padTo = 0)
{
    KImage image;
    auto pixels = std::make_unique<uint32_t[]>(static_cast<size_t>(width) * height);
    for (int i = 0; i < width * height; ++i)
        pixels[i] = 0xff0080ffu;
    image.setPixels(width, height, false, std::move(pixels));
    const std::vector<unsigned char> bytes = testsupport::encodeBmp(image);
    std::string data(bytes.begin(), bytes.end());
    if (data.size() < padTo)
        data.resize(padTo, '\0');
    return data;
}

std::string feedOf(const std::string& splashes) { return "<splashes>" + splashes + "</splashes>"; }

// The picture's address is relative and follows the name: "pic" is asked for as /ads/pic.bmp on
// the test server.
std::string splash(const std::string& name, const std::string& inside = "", const std::string& attributes = "")
{
    return "<splash splashname=\"" + name + "\" url=\"" + name + ".bmp\" " + attributes + ">" + inside + "</splash>";
}

class SplashAdsTest : public apptest::AppFixture {
protected:
    SplashAdsTest()
    {
        Timer::setFrameStep(0.016);
        SplashAds::setServerBaseAddress(m_server.url("/ads/"));
        // Three earlier runs, because nothing is fetched on the first run.
        setRunCount(3);
    }

    // Runs before the base class's destructor, so the advertisements go while the settings and the
    // user folder still exist. The server is a member and is destroyed after this body, once the
    // HTTP helper is gone.
    ~SplashAdsTest() override
    {
        SplashAds::deleteInstance();
        SplashAds::setServerBaseAddress("");
        WinHttpHelperManager::deleteInstance();
        pendingWebAddress = PendingWebAddress();
        Timer::setFrameStep(0.01);
    }

    // The count the settings file held at the end of the last run; this run is one more.
    void setRunCount(int previousRuns)
    {
        // The new count is read when Options is next made; an instance that stayed alive would
        // keep its old one.
        Options::deleteInstance();
        writeUserFile("options.xml",
                      "<options><display numruns=\"" + std::to_string(previousRuns) + "\"/></options>");
    }

    // Call this with no SplashAds alive, since the list is read when one is made. An empty list
    // still writes a file, which replaces what the previous case left. Names go in unescaped, so
    // they must be plain text.
    void writeShownList(const std::vector<Shown>& records)
    {
        std::string text = "<splashesshown>";
        for (const Shown& record : records)
            text += "<splashshown name=\"" + record.name + "\" timesshown=\"" + std::to_string(record.timesShown) +
                    "\" runssincelastshown=\"" + std::to_string(record.runsSinceLastShown) + "\"/>";
        writeUserFile("splashads.xml", text + "</splashesshown>");
    }

    // Keeps the order of the records, so comparisons check the order as well.
    static std::vector<Shown> shownList(const SplashAds* ads)
    {
        std::vector<Shown> list;
        for (const SplashShownRecord& record : ads->getShownList())
            list.push_back({record.name, record.timesShown, record.runsSinceLastShown});
        return list;
    }

    // Updates as the GUI manager does until the feed has left the waiting states.
    static SplashAds* run(int32_t untilStateOtherThan = -1)
    {
        // With the default of -1 the loop goes on through both the feed and the picture request.
        // Given kStateFeedRequested it stops as soon as the feed is dealt with, before the picture
        // has been waited for.
        SplashAds* ads = SplashAds::getInstance();
        // The limit turns a state that never changes into a failed check instead of a test that
        // hangs.
        for (int updates = 0; updates < 20000; ++updates) {
            // The state is tested before the first update, so an instance that did not start a
            // request when it was made is returned at once.
            const int32_t state = ads->getState();
            const bool waiting = untilStateOtherThan >= 0 ? state == untilStateOtherThan
                                                           : state == SplashAds::kStateFeedRequested ||
                                                                 state == SplashAds::kStatePictureRequested;
            if (!waiting)
                break;
            // The helper moves the transfers along first, so that ads->update() can see a result
            // in the same round.
            WinHttpHelperManager::getInstance()->update();
            ads->update();
            KHttpClient::waitForActivity(2);
        }
        return ads;
    }

    LoopbackHttpServer m_server;
};

TEST_F(SplashAdsTest, NothingIsFetchedOnTheFirstRunOrWithoutAUsableServer)
{
    struct Case {
        const char* label;
        int previousRuns;
        std::string server;
    };
    const Case cases[] = {
        {"first run", 0, m_server.url("/ads/")},
        {"no server", 5, ""},
        {"not a web address", 5, "ftp://127.0.0.1/ads/"},
        {"no closing slash", 5, m_server.url("/ads")},
    };
    // A valid feed is on offer in all four cases, so a request that should not happen would
    // succeed and be counted below.
    m_server.serve(kFeedPath, 200, feedOf(splash("a")));
    for (const Case& c : cases) {
        SplashAds::deleteInstance();
        setRunCount(c.previousRuns);
        SplashAds::setServerBaseAddress(c.server);
        SplashAds* ads = SplashAds::getInstance();
        // A few updates, in case a request were started by update() rather than when the instance
        // is made.
        for (int i = 0; i < 5; ++i)
            ads->update();
        EXPECT_EQ(ads->getState(), SplashAds::kStateIdle) << c.label;
        EXPECT_FALSE(ads->isReady()) << c.label;
    }
    // Counted over all the cases together.
    EXPECT_EQ(m_server.seen(kFeedPath).hits, 0);
}

// The feed is walked in order and the first due advertisement wins. Skipped ones that already have
// a record age by one run, and others that were due but came later are recorded as {name, 0,
// 10000}. The chosen one's own record stays as it was until markShown().
TEST_F(SplashAdsTest, TheFeedChoosesTheFirstDueAdvertisementAndCountsTheSkippedOnes)
{
    struct Case {
        const char* label;
        std::vector<Shown> before;
        std::string feed;
        std::string chosen;
        std::vector<Shown> after;
    };
    const std::string other = "<showonlywhen><os>mac</os></showonlywhen>";
    // With showfrequency 3, a record of {"a", 1, 1} is too recent: "a" ages to 2 runs and "b" is
    // chosen. At {"a", 1, 3} it is due again, and "b" gets a new record. An advertisement ruled
    // out by its conditions gets no record at all, and within one category a single matching value
    // is enough, as with mac and windows.
    const Case cases[] = {
        {"a condition on another os", {}, splash("a", other) + splash("b"), "b", {}},
        {"three due", {}, splash("a") + splash("b") + splash("c"), "a", {{"b", 0, 10000}, {"c", 0, 10000}}},
        {"shown too recently",
         {{"a", 1, 1}},
         splash("a", "", "showtimes=\"5\" showfrequency=\"3\"") + splash("b"),
         "b",
         {{"a", 1, 2}}},
        {"due again", {{"a", 1, 3}}, splash("a", "", "showtimes=\"5\" showfrequency=\"3\"") + splash("b"), "a",
         {{"a", 1, 3}, {"b", 0, 10000}}},
        {"shown often enough", {{"a", 2, 50}}, splash("a", "", "showtimes=\"2\"") + splash("b"), "b", {{"a", 2, 51}}},
        {"listed twice after the chosen one", {}, splash("a") + splash("b") + splash("b"), "a", {{"b", 0, 10000}}},
        {"the chosen one listed again", {}, splash("a") + splash("b") + splash("a"), "a", {{"b", 0, 10000}}},
        {"excluded on this os", {}, splash("a", "<dontshowwhen><os>windows</os></dontshowwhen>") + splash("b"), "b", {}},
        {"values compared exactly", {}, splash("a", "<showonlywhen><os>Windows</os></showonlywhen>"), "", {}},
        {"every listed category matches",
         {},
         splash("a", "<showonlywhen><os>mac</os><os>windows</os><device>desktop</device><game>zolvane</game>"
                     "</showonlywhen><dontshowwhen><store>elsewhere</store></dontshowwhen>"),
         "a",
         {}},
        {"nothing due", {{"a", 1, 0}}, splash("a"), "", {{"a", 1, 1}}},
        {"nothing due, without a name", {{"", 1, 0}}, "<splash url=\"x.bmp\"/>", "", {{"", 1, 1}}},
        {"broken XML", {{"a", 1, 0}}, "<splash splashname=\"a\"", "", {{"a", 1, 0}}},
    };
    for (const Case& c : cases) {
        SplashAds::deleteInstance();
        writeShownList(c.before);
        m_server.serve(kFeedPath, 200, feedOf(c.feed));
        // Stops before the picture, which this test does not serve.
        SplashAds* ads = run(SplashAds::kStateFeedRequested);
        EXPECT_EQ(ads->getChosenSplashName(), c.chosen) << c.label;
        // A feed with nothing to choose, even one of broken XML, ends as finished and not as
        // failed.
        EXPECT_EQ(ads->getState(), c.chosen.empty() ? SplashAds::kStateFinished : SplashAds::kStatePictureRequested)
            << c.label;
        EXPECT_EQ(shownList(ads), c.after) << c.label;

        // The list is saved as soon as the feed is parsed.
        SplashAds::setServerBaseAddress("");
        // Without a server address the new instance fetches nothing, so its list is purely what
        // the file held. The address is put back afterwards for the next case.
        SplashAds::deleteInstance();
        EXPECT_EQ(shownList(SplashAds::getInstance()), c.after) << c.label << ", read back";
        SplashAds::setServerBaseAddress(m_server.url("/ads/"));
    }
}

TEST_F(SplashAdsTest, AFeedThatCannotBeFetchedFailsWithoutWritingTheShownList)
{
    // The body is a usable feed, so it is the 404 status alone that makes the request fail.
    m_server.serve(kFeedPath, 404, feedOf(splash("a")));
    SplashAds* ads = run();
    EXPECT_EQ(ads->getState(), SplashAds::kStateFailed);
    EXPECT_FALSE(ads->isReady());
    // The user folder is new for each test, so a file found here could only come from this run.
    EXPECT_FALSE(userFileExists("splashads.xml"));
}

TEST_F(SplashAdsTest, TheChosenPictureBecomesATextureWithItsButtons)
{
    // The window must be open before the picture arrives, because the picture is made into a
    // texture.
    HeadlessWindow window;
    ASSERT_TRUE(window.isOpen());
    // The third button has an upper-case action and no address, and is expected to close the
    // advertisement like the second.
    const std::string buttons = "<buttons>"
                                "<button x1=\"10\" y1=\"20\" x2=\"30\" y2=\"40\" action=\"url\" url=\"https://example.org/\"/>"
                                "<button x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" action=\"close\"/>"
                                "<button action=\"URL\"/>"
                                "</buttons>";
    m_server.serve(kFeedPath, 200, feedOf(splash("pic", buttons)));
    m_server.serve("/ads/pic.bmp", 200, bmpPicture(64, 40));

    SplashAds* ads = run();
    ASSERT_EQ(ads->getState(), SplashAds::kStateReady);
    EXPECT_TRUE(ads->isReady());
    ASSERT_NE(ads->getSplashImage(), nullptr);
    EXPECT_EQ(ads->getSplashImage()->getWidth(), 64.0f);
    EXPECT_EQ(ads->getSplashImage()->getHeight(), 40.0f);

    // Stops the test on a wrong count, as the buttons are dereferenced below without a null check.
    ASSERT_EQ(ads->getButtonCount(), 3);
    const SplashButton* link = ads->getButton(0);
    EXPECT_EQ(link->x1, 10);
    EXPECT_EQ(link->y2, 40);
    EXPECT_EQ(link->closes, 0);
    EXPECT_EQ(link->url, "https://example.org/");
    EXPECT_EQ(ads->getButton(1)->closes, 1);
    EXPECT_EQ(ads->getButton(2)->closes, 1);
    EXPECT_EQ(ads->getButton(-1), nullptr);
    EXPECT_EQ(ads->getButton(3), nullptr);

    // "pic" had no record until now; showing it adds one with a single showing.
    ads->markShown();
    EXPECT_EQ(ads->getState(), SplashAds::kStateShown);
    EXPECT_EQ(shownList(ads), (std::vector<Shown>{{"pic", 1, 1}}));
    // Finishing also lets go of the picture, so a pointer taken from getSplashImage() must not be
    // kept beyond this call.
    ads->finish();
    EXPECT_EQ(ads->getState(), SplashAds::kStateFinished);
    EXPECT_EQ(ads->getSplashImage(), nullptr);

    SplashAds::setServerBaseAddress("");
    SplashAds::deleteInstance();
    EXPECT_EQ(shownList(SplashAds::getInstance()), (std::vector<Shown>{{"pic", 1, 1}}));
}

TEST_F(SplashAdsTest, ABadPictureEndsTheFeedQuietly)
{
    HeadlessWindow window;
    ASSERT_TRUE(window.isOpen());
    struct Case {
        const char* label;
        int status;
        std::string body;
        int32_t state;
    };
    // A 2 by 2 picture is tiny, so the padding sets the exact length: 4095 bytes is refused and
    // 4096 accepted. The other bodies are longer than that, so they fail for their status, content
    // or width and not for their length.
    const Case cases[] = {
        {"4095 bytes", 200, bmpPicture(2, 2, 4095), SplashAds::kStateFailed},
        {"4096 bytes", 200, bmpPicture(2, 2, 4096), SplashAds::kStateReady},
        {"not found", 404, bmpPicture(64, 40), SplashAds::kStateFailed},
        {"not a picture", 200, std::string(8000, 'x'), SplashAds::kStateFailed},
        {"too wide", 200, bmpPicture(5000, 1), SplashAds::kStateFailed},
    };
    m_server.serve(kFeedPath, 200, feedOf(splash("pic")));
    for (const Case& c : cases) {
        // A new instance fetches the feed again and with it the picture served for this case.
        SplashAds::deleteInstance();
        m_server.serve("/ads/pic.bmp", c.status, c.body);
        SplashAds* ads = run();
        EXPECT_EQ(ads->getState(), c.state) << c.label;
        EXPECT_EQ(ads->getSplashImage() != nullptr, c.state == SplashAds::kStateReady) << c.label;
    }
}

TEST_F(SplashAdsTest, AHostileFeedIsBounded)
{
    std::string many;
    // The names s0 to s99 all differ, so repeated names cannot shorten the recorded list.
    for (int i = 0; i < 100; ++i)
        many += splash("s" + std::to_string(i));
    std::string buttons = "<buttons>";
    for (int i = 0; i < 50; ++i)
        buttons += "<button action=\"url\" url=\"javascript:alert(1)\"/>";
    buttons += "</buttons>";
    m_server.serve(kFeedPath, 200, feedOf(splash("first", buttons) + many));

    SplashAds* ads = run(SplashAds::kStateFeedRequested);
    EXPECT_EQ(ads->getChosenSplashName(), "first");
    EXPECT_EQ(ads->getButtonCount(), SplashAds::kMaxButtons);
    // The chosen advertisement counts towards the feed limit but gets no record, hence one less.
    EXPECT_EQ(static_cast<int>(ads->getShownList().size()), SplashAds::kMaxFeedSplashes - 1);
}

TEST_F(SplashAdsTest, OnlyWebAddressesAreOpenedAtExit)
{
    const char* const refused[] = {"javascript:alert(1)", "file:///etc/passwd", "ftp://example.org/", "", "/bin/sh"};
    for (const char* address : refused) {
        pendingWebAddress.address = address;
        // Marked as set, so that the refusal is due to the address itself; the check after the
        // loop covers an address that is not set. Only refusals are tried, so the test never opens
        // a browser.
        pendingWebAddress.isSet = true;
        EXPECT_FALSE(SplashAdWindow::openPendingUrl()) << address;
    }
    pendingWebAddress = PendingWebAddress();
    EXPECT_FALSE(SplashAdWindow::openPendingUrl());
}

} // namespace
