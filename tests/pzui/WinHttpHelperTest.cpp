/*
 * Runs real HTTP requests against a loopback server and checks their final state, the bytes
 * received and the clean-up. Requests are started through HttpRequest or straight from the
 * manager, which lists them. They then advance either by manager updates, whose idle limit counts
 * game time from Timer's frame step, or inside a blocking wait. Loops that poll call
 * KHttpClient::waitForActivity between updates and carry a Deadline or a fixed number of rounds,
 * so a hang becomes a test failure. The manager, the frame step and the count of open transfers
 * are shared by the whole process, so the fixture resets or checks them after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "KHttpClient.h"
#include "pzui/HttpRequest.h"
#include "pzui/Timer.h"
#include "pzui/WinHttpHelper.h"
#include "pzui/WinHttpHelperManager.h"
#include "tests/support/Deadline.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using PZUI::WinHttpHelper;
using testsupport::LoopbackHttpServer;

class WinHttpHelperTest : public testing::Test {
protected:
    void SetUp() override { Timer::setFrameStep(0.016); }

    void TearDown() override
    {
        // Requests against stalled pages are still running when some tests end. The manager has to
        // let go of them before the transfer count is read, or the count would not be 0. The
        // server is a fixture member and outlives this call.
        WinHttpHelperManager::deleteInstance();
        // The step is static, and one test raises it to 1.0, so a known value is left for the next
        // test.
        Timer::setFrameStep(0.01);
        EXPECT_EQ(KHttpClient::getOpenTransferCount(), 0);
    }

    static WinHttpHelperManager* manager() { return WinHttpHelperManager::getInstance(); }

    // Runs updates as the game loop would; waits for the network only in updates where nothing moved,
    // so game time does not run ahead of a slow machine. Returns the number of updates.
    static int runUntilFinal(const std::shared_ptr<WinHttpHelper>& helper)
    {
        int updates = 0;
        const testsupport::Deadline deadline;
        while (!helper->isFinal() && updates < 100000) {
            if (deadline.passed()) {
                // ASSERT macros return without a value, which a function returning int does not
                // allow, so the failure is recorded and the loop is left by hand.
                ADD_FAILURE() << "the request did not end within " << deadline.describe();
                break;
            }
            manager()->update();
            ++updates;
            if (!helper->isFinal() && helper->getIdleTime() > Timer::getFrameStep())
                KHttpClient::waitForActivity(20);
        }
        return updates;
    }

    LoopbackHttpServer server;
};

// Repeats a to z, so a lost, doubled or swapped piece shows up in a comparison. The period of 26
// does not divide 2000: byte 2000 is 'y' (2000 % 26 = 24), so the second piece starts differently
// from the first.
std::string pattern(size_t size)
{
    std::string text(size, ' ');
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + i % 26);
    return text;
}

TEST_F(WinHttpHelperTest, TextAnswersArriveWholeInPiecesOf2000Bytes)
{
    // An empty body, a short one, exactly one piece, and three pieces of 2000, 2000 and 500 bytes.
    const size_t sizes[] = {0, 5, 2000, 4500};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        const std::string body = pattern(size);
        server.serve("/feed.xml", 200, body);
        HttpRequest request;
        request.startGet(server.url("/feed.xml"), 0);
        EXPECT_EQ(request.getStatus(), HttpRequest::kStatusRunning);
        int readingUpdates = 0;
        const testsupport::Deadline deadline;
        while (request.getStatus() == HttpRequest::kStatusRunning) {
            ASSERT_FALSE(deadline.passed()) << "the answer did not come within " << deadline.describe();
            manager()->update();
            // Waits only until the first text has arrived. After that the rest is taken update by
            // update without a pause. An empty body never leaves the waiting branch, and its loop
            // ends by status alone.
            KHttpClient::waitForActivity(request.getResponseText().empty() ? 20 : 0);
            // One piece per update: never more than 2000 more bytes than the updates so far allow.
            if (!request.getResponseText().empty()) {
                // Counting starts with the first update that shows text, so the limits run 2000,
                // 4000, 6000. The increment may sit inside the assertion because gtest evaluates
                // each argument once.
                ASSERT_LE(request.getResponseText().size(), size_t(2000) * ++readingUpdates);
            }
        }
        EXPECT_EQ(request.getStatus(), HttpRequest::kStatusDone);
        EXPECT_EQ(request.getResponseText(), body);
        const auto seen = server.seen("/feed.xml");
        EXPECT_EQ(seen.method, "GET");
        // A missing header gives an empty string and a plain mismatch, where at() alone would
        // throw.
        EXPECT_EQ(seen.headers.count("User-Agent") ? seen.headers.at("User-Agent") : "", "Skorrel3/1.0");
    }
}

TEST_F(WinHttpHelperTest, BinaryAnswerIsTakenOnce)
{
    std::string body = pattern(2500);
    // A zero byte inside the data shows that the length comes from the byte count: treated as a C
    // string, the answer would end after 7 bytes.
    body[7] = '\0';
    server.serve("/pic.png", 200, body);
    HttpRequest request;
    request.startGet(server.url("/pic.png"), HttpRequest::kKindBinary);
    EXPECT_EQ(request.waitForResult(), HttpRequest::kStatusDone);
    // Starts at a value no answer can have, so 2500 must have been written by the call.
    int32_t size = -1;
    std::unique_ptr<unsigned char[]> data = request.takeBinaryResponse(size);
    ASSERT_EQ(size, 2500);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), size), body);
    // The first call handed the buffer to the caller, so a second one has nothing to give: it
    // returns null and sets the size to 0.
    data = request.takeBinaryResponse(size);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(WinHttpHelperTest, PostSendsTheBodyWithoutContentType)
{
    server.serve("/createprofilename.htm", 200, "profileid:12");
    HttpRequest request;
    // The escaped ampersand must reach the server as written, neither decoded nor escaped again.
    request.startPost(server.url("/createprofilename.htm"), "<request name=\"a&amp;b\"/>", 0);
    const testsupport::Deadline deadline;
    while (request.getStatus() == HttpRequest::kStatusRunning) {
        ASSERT_FALSE(deadline.passed()) << "the answer did not come within " << deadline.describe();
        manager()->update();
        KHttpClient::waitForActivity(20);
    }
    EXPECT_EQ(request.getStatus(), HttpRequest::kStatusDone);
    EXPECT_EQ(request.getResponseText(), "profileid:12");
    const auto seen = server.seen("/createprofilename.htm");
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, "<request name=\"a&amp;b\"/>");
    EXPECT_EQ(seen.headers.count("Content-Type"), 0u);
}

TEST_F(WinHttpHelperTest, RedirectsAreFollowedButNeverOutOfTls)
{
    server.serve("/new.xml", 200, "moved here");
    server.redirect("/old.xml", "/new.xml");
    // This page redirects to itself and never yields an answer, so the request has to end as
    // failed and not run on.
    server.redirect("/loop", "/loop");
    std::shared_ptr<WinHttpHelper> moved = manager()->startRequest(server.url("/old.xml"), "", false);
    runUntilFinal(moved);
    EXPECT_EQ(moved->getState(), WinHttpHelper::kStateComplete);
    EXPECT_EQ(moved->getResponseText(), "moved here");

    std::shared_ptr<WinHttpHelper> looping = manager()->startRequest(server.url("/loop"), "", false);
    runUntilFinal(looping);
    EXPECT_EQ(looping->getState(), WinHttpHelper::kStateFailed);

    // Uses a transfer directly, without helper or manager. No game-time idle limit applies here,
    // so the deadline is what stops a hang.
    KHttpTransfer transfer;
    // The port belongs to the plain HTTP server, so the TLS handshake cannot succeed. start still
    // returns true: the failure appears later, as a phase.
    ASSERT_TRUE(transfer.start("https://127.0.0.1:" + std::to_string(server.port()) + "/old.xml", "", "test"));
    const testsupport::Deadline deadline;
    while (transfer.getPhase() != KHttpTransfer::kPhaseFailed && transfer.getPhase() != KHttpTransfer::kPhaseDone) {
        ASSERT_FALSE(deadline.passed()) << "the transfer out of TLS did not end within " << deadline.describe();
        KHttpClient::waitForActivity(20);
    }
    EXPECT_EQ(transfer.getPhase(), KHttpTransfer::kPhaseFailed);
}

TEST_F(WinHttpHelperTest, FailuresEndInTheFailedState)
{
    // One byte over the cap, the smallest answer that has to be refused.
    const std::string big(KHttpTransfer::kMaxResponseBytes + 1, 'x');
    server.serve("/error", 500, "server trouble");
    server.serve("/big", 200, big);
    // A chunked answer does not announce its length, so the cap can only be noticed while bytes
    // are being counted. Part of the body may therefore have arrived by then, unlike with /big,
    // where none may.
    server.serveChunked("/big-chunked", big);
    server.serve("/secret", 200, "never in clear");
    const int securePort = server.port();
    // A failure keeps what was received; only the cap lets any of the answer through.
    const struct {
        std::string what;
        std::string url;
        bool partOfBodyMayArrive;
    } cases[] = {
        {"status 500", server.url("/error"), false},
        {"missing page", server.url("/missing"), false},
        {"refused connection", "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::unusedPort()) + "/x", false},
        {"answer over the cap", server.url("/big"), false},
        {"chunked answer over the cap", server.url("/big-chunked"), true},
        {"https to a plain server", "https://127.0.0.1:" + std::to_string(securePort) + "/secret", false},
        {"unusable address", "http://user@127.0.0.1/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Text and binary requests must fail alike. Even a binary one that received part of its
        // body gives out no buffer.
        for (bool binary : {false, true}) {
            std::shared_ptr<WinHttpHelper> helper = manager()->startRequest(c.url, "", binary);
            runUntilFinal(helper);
            EXPECT_EQ(helper->getState(), WinHttpHelper::kStateFailed);
            // The handle must be closed on failure itself, while the caller still holds the
            // helper.
            EXPECT_FALSE(helper->isRequestHandleOpen());
            if (c.partOfBodyMayArrive)
                EXPECT_LT(helper->getResponseText().size(), KHttpTransfer::kMaxResponseBytes);
            else
                EXPECT_EQ(helper->getResponseText().size(), 0u);
            int32_t size = -1;
            EXPECT_EQ(helper->takeBinaryResponse(size), nullptr);
        }
    }
    // The https request never reached the page: nothing went out in clear.
    EXPECT_EQ(server.seen("/secret").hits, 0);
}

// With the one-byte-over cases above, this fixes the cap as inclusive: kMaxResponseBytes passes
// and one more byte fails.
TEST_F(WinHttpHelperTest, AnswerOfExactlyTheCapIsRead)
{
    const std::string body = pattern(KHttpTransfer::kMaxResponseBytes);
    server.serveChunked("/cap", body);
    std::shared_ptr<WinHttpHelper> helper = manager()->startRequest(server.url("/cap"), "", true);
    runUntilFinal(helper);
    ASSERT_EQ(helper->getState(), WinHttpHelper::kStateComplete);
    int32_t size = 0;
    std::unique_ptr<unsigned char[]> data = helper->takeBinaryResponse(size);
    ASSERT_EQ(size_t(size), body.size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), size), body);
}

TEST_F(WinHttpHelperTest, SilentServerFailsAtTheIdleLimitOfGameTime)
{
    server.stall("/silent", false);
    std::shared_ptr<WinHttpHelper> helper = manager()->startRequest(server.url("/silent"), "", false);
    // At 0.016 s of game time per update, the sum first passes 12 s in update 750.
    for (int update = 1; update < 750; ++update) {
        // There is no waiting for the network here: the limit counts frame steps, so 12 s of game
        // time pass in a fraction of that. After 749 updates the sum is 11.984 s and the request
        // must still be running.
        manager()->update();
        ASSERT_FALSE(helper->isFinal()) << update;
    }
    manager()->update();
    EXPECT_EQ(helper->getState(), WinHttpHelper::kStateFailed);
    // The update that makes a request final also takes it off the manager's list.
    EXPECT_EQ(manager()->getRequestCount(), 0u);
}

TEST_F(WinHttpHelperTest, StallInTheBodyFailsAndKeepsWhatArrived)
{
    server.stall("/half", true, "first part");
    HttpRequest request;
    request.startGet(server.url("/half"), 0);
    // At most 500 updates of 0.016 s make 8 s of game time, below the 12 s idle limit, so the
    // request cannot time out while the first part is still on its way.
    for (int i = 0; i < 500 && request.getResponseText().empty(); ++i) {
        manager()->update();
        KHttpClient::waitForActivity(20);
    }
    ASSERT_EQ(request.getResponseText(), "first part");
    // With steps of one second, 13 updates are enough to pass the 12 s limit.
    Timer::setFrameStep(1.0);
    for (int update = 0; update < 13 && request.getStatus() == HttpRequest::kStatusRunning; ++update)
        manager()->update();
    EXPECT_EQ(request.getStatus(), HttpRequest::kStatusFailed);
    EXPECT_EQ(request.getResponseText(), "first part");
}

TEST_F(WinHttpHelperTest, BlockingWaitGivesUpAfterItsLimit)
{
    server.stall("/silent", false);
    std::shared_ptr<WinHttpHelper> helper = manager()->startRequest(server.url("/silent"), "", false);
    // The server never answers and the limit is short, so the wait itself has to end the request.
    // It returns the helper's state.
    EXPECT_EQ(manager()->waitFor(helper, 0.2), WinHttpHelper::kStateFailed);
}

// A script may ask the score server in a loop, thousands of times before the next update: each
// request it waited for is let go as its wait returns, answered or failed, while one that the game
// polls stays listed until it is final.
TEST_F(WinHttpHelperTest, BlockingWaitsLeaveNoRequestListedForTheNextUpdate)
{
    server.serve("/rank", 200, "rank:1");
    server.stall("/silent", false);
    // This request is never waited for, so it is the one entry that the counts of 1 below stand
    // for.
    const std::shared_ptr<WinHttpHelper> polled = manager()->startRequest(server.url("/silent"), "", false);
    const struct {
        const char* what;
        std::string url;
        int32_t status;
    } cases[] = {
        {"answered", server.url("/rank"), HttpRequest::kStatusDone},
        {"refused", "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::unusedPort()) + "/rank",
         HttpRequest::kStatusFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No update runs between the asks. If finished waits stayed listed, the count after the
        // first case would be 51, not 1.
        for (int ask = 0; ask < 50; ++ask) {
            HttpRequest request;
            request.startPost(c.url, "<request/>", 0);
            ASSERT_EQ(request.waitForResult(), c.status);
        }
        EXPECT_EQ(manager()->getRequestCount(), 1u);
    }
    // The blocking waits for other requests must not bring this one to an end.
    EXPECT_FALSE(polled->isFinal());
}

// A blocking wait takes every piece that has arrived, so an answer of megabytes is read well within
// the wait's limit; one over the cap still fails.
TEST_F(WinHttpHelperTest, BlockingWaitReadsLargeAnswersWhole)
{
    // At one piece of 2000 bytes per update, the first size would need 1573 updates, about 25 s of
    // game time. The extra 7 bytes also make its last piece a partial one.
    const struct {
        size_t size;
        int32_t kind;
        int32_t status;
    } cases[] = {
        {3 * 1024 * 1024 + 7, HttpRequest::kKindBinary, HttpRequest::kStatusDone},
        {2 * 1024 * 1024, 0, HttpRequest::kStatusDone},
        {KHttpTransfer::kMaxResponseBytes + 1, HttpRequest::kKindBinary, HttpRequest::kStatusFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string body = pattern(c.size);
        server.serve("/scores.xml", 200, body);
        HttpRequest request;
        request.startGet(server.url("/scores.xml"), c.kind);
        ASSERT_EQ(request.waitForResult(), c.status);
        if (c.status != HttpRequest::kStatusDone)
            continue;
        if (c.kind != HttpRequest::kKindBinary) {
            // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of text as
            // EXPECT_EQ would.
            EXPECT_TRUE(request.getResponseText() == body);
            continue;
        }
        int32_t size = 0;
        std::unique_ptr<unsigned char[]> data = request.takeBinaryResponse(size);
        ASSERT_EQ(size_t(size), body.size());
        EXPECT_TRUE(std::string(reinterpret_cast<char*>(data.get()), size) == body);
    }
}

TEST_F(WinHttpHelperTest, ManagerKeepsRequestsUntilFinalEvenWhenCallersLetGo)
{
    server.serve("/a", 200, "A");
    server.serve("/setprofilescores.htm", 200, "success");
    HttpRequest request;
    request.startGet(server.url("/a"), 0);
    {
        // Goes out of scope before any update has run, so only the manager is left to keep the
        // post going.
        HttpRequest dropped;
        dropped.startPost(server.url("/setprofilescores.htm"), "<scores/>", 0);
    }
    // Starting again replaces the helper; the first one still runs to its end in the manager.
    request.startGet(server.url("/a"), 0);
    // Two gets of /a and the dropped post.
    EXPECT_EQ(manager()->getRequestCount(), 3u);
    for (int i = 0; i < 2000 && manager()->getRequestCount() > 0; ++i) {
        manager()->update();
        KHttpClient::waitForActivity(10);
    }
    EXPECT_EQ(manager()->getRequestCount(), 0u);
    EXPECT_EQ(request.getStatus(), HttpRequest::kStatusDone);
    EXPECT_EQ(server.seen("/setprofilescores.htm").body, "<scores/>");
    // Two hits prove that the replaced get was really sent and not cancelled when its HttpRequest
    // started again.
    EXPECT_EQ(server.seen("/a").hits, 2);
}

TEST_F(WinHttpHelperTest, ShutdownWithRequestsRunningClosesThem)
{
    server.stall("/silent", false);
    HttpRequest request;
    request.startGet(server.url("/silent"), 0);
    // One update sets the request going, so the manager is deleted with a live transfer.
    manager()->update();
    WinHttpHelperManager::deleteInstance();
    // The HttpRequest outlived the manager and may still hold its helper, so it is emptied before
    // the transfers are counted. TearDown then calls deleteInstance again, with no manager left.
    request = HttpRequest();
    EXPECT_EQ(KHttpClient::getOpenTransferCount(), 0);
}

} // namespace
