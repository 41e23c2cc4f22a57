/*
 * Checks address parsing and connection reuse in the HTTP client. The two parsing tests need no
 * network: they compare a filled KHttpAddress with expected parts, or confirm a refusal. The last
 * test sends requests to a loopback server through fetchAndReportClientPort, and the client port
 * the server saw tells whether two requests shared a connection.
 */
#include <gtest/gtest.h>

#include "KHttpClient.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

TEST(KHttpClient, AddressesSplitIntoSchemeHostPortAndPath)
{
    // A missing port follows the scheme, 80 or 443, and a missing path stays empty instead of
    // becoming a slash. An unknown scheme such as ftp is read as plain HTTP.
    const struct {
        const char* address;
        bool secure;
        const char* host;
        int port;
        const char* path;
    } cases[] = {
        {"http://example-host/a/b.xml", false, "example-host", 80, "/a/b.xml"},
        {"HTTPS://example-host/a?x=1", true, "example-host", 443, "/a?x=1"},
        {"http://example-host", false, "example-host", 80, ""},
        {"http://127.0.0.1:8080/scores/get.htm", false, "127.0.0.1", 8080, "/scores/get.htm"},
        {"https://host:8443/", true, "host", 8443, "/"},
        {"http://[::1]:81/p", false, "[::1]", 81, "/p"},
        {"example-host/feed.xml", false, "example-host", 80, "/feed.xml"},
        {"ftp://example-host/x", false, "example-host", 80, "/x"},
    };
    for (const auto& c : cases) {
        KHttpAddress a;
        ASSERT_TRUE(KHttpClient::parseAddress(c.address, a)) << c.address;
        EXPECT_EQ(a.secure, c.secure) << c.address;
        EXPECT_EQ(a.host, c.host) << c.address;
        EXPECT_EQ(a.port, c.port) << c.address;
        EXPECT_EQ(a.path, c.path) << c.address;
    }
}

TEST(KHttpClient, UnusableAddressesAreRefused)
{
    // Ports 0 and 65536 sit just outside the valid range of 1 to 65535.
    const char* const cases[] = {
        "", "http://", "http:///path", "http://a b/x", "http://host:0/", "http://host:65536/", "http://host:/",
        "http://host:8o/", "http://user@evil-host/", "http://[::1/x", "http://[::1]x/", "http://ho\tst/",
    };
    for (const char* address : cases) {
        KHttpAddress a;
        // A marker value: a refusal must leave the caller's address as it was.
        a.host = "unchanged";
        EXPECT_FALSE(KHttpClient::parseAddress(address, a)) << address;
        EXPECT_EQ(a.host, "unchanged") << address;
    }
}

// Runs one GET to its end and returns the port the server saw it come from.
int fetchAndReportClientPort(testsupport::LoopbackHttpServer& server, const std::string& path)
{
    KHttpTransfer transfer;
    EXPECT_TRUE(transfer.start(server.url(path), "", "test"));
    // 500 waits bound the loop, so a stalled transfer fails the phase check below instead of
    // hanging.
    for (int i = 0; i < 500 && transfer.getPhase() != KHttpTransfer::kPhaseDone &&
                    transfer.getPhase() != KHttpTransfer::kPhaseFailed;
         ++i)
        KHttpClient::waitForActivity(20);
    EXPECT_EQ(transfer.getPhase(), KHttpTransfer::kPhaseDone);
    transfer.close();
    EXPECT_EQ(KHttpClient::getOpenTransferCount(), 0);
    return server.seen(path).clientPort;
}

TEST(KHttpClient, ConnectionIsKeptBetweenRequestsUntilShutdown)
{
    testsupport::LoopbackHttpServer server;
    server.serve("/a", 200, "first");
    server.serve("/b", 200, "second");
    server.serve("/c", 200, "third");
    const int first = fetchAndReportClientPort(server, "/a");
    ASSERT_NE(first, 0);
    // Nothing is open between the two: the connection (and with https its handshake) is reused anyway.
    EXPECT_EQ(fetchAndReportClientPort(server, "/b"), first);
    KHttpClient::shutdown();
    // Shutdown dropped the kept connection, so this request needs a new one, from another port.
    EXPECT_NE(fetchAndReportClientPort(server, "/c"), first);
    KHttpClient::shutdown();
}

} // namespace
