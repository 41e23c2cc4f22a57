#pragma once

#include <cstddef>
#include <memory>
#include <string>

// The engine's asynchronous HTTP client, over libcurl's multi interface. Transfers advance only inside
// KHttpClient::pump (or waitForActivity), on the thread that calls it: the client starts no threads of
// its own, and nothing it does blocks unless the caller asks to wait.

// Where an address points. Addresses are written scheme "//" host[:port] [/path].
struct KHttpAddress {
    // https: fetched over TLS, on 443 unless a port is given. Every other scheme is plain HTTP on 80.
    bool secure = false;
    std::string host;
    int port = 80;
    // Everything from the first '/' after the host, query included; empty when there is none.
    std::string path;
};

class KHttpClient {
public:
    // Splits an address. An address without "//" is taken whole as host and path. False for an empty
    // host, a host holding spaces, control characters or '@', or a port that is not 1..65535.
    static bool parseAddress(const std::string& address, KHttpAddress& out);

    // Advances every open transfer as far as it can without blocking.
    static void pump();

    // Waits at most this long for network activity on any open transfer, then pumps. For callers that
    // must block (and tests); the game loop only ever pumps.
    static void waitForActivity(int milliseconds);

    static int getOpenTransferCount();

    // Drops the connections kept for later requests. Only once every transfer is closed (at game
    // shutdown); otherwise nothing. A later transfer starts afresh.
    static void shutdown();
};

// One GET or POST. Created idle; start sends it; the phases then move forward inside the pump.
class KHttpTransfer {
public:
    enum Phase {
        kPhaseIdle,     // not started, or closed
        kPhaseWaiting,  // sent (or being sent); no answer yet
        kPhaseHeaders,  // the answer's status line has arrived
        kPhaseBody,     // every header has arrived: the status code is known, the body is arriving
        kPhaseDone,     // the whole body has arrived (it may still be waiting to be read)
        kPhaseFailed    // no answer, or the transfer broke off
    };

    // A response body longer than this fails the transfer.
    static constexpr size_t kMaxResponseBytes = 4 * 1024 * 1024;

    KHttpTransfer();
    ~KHttpTransfer();
    KHttpTransfer(const KHttpTransfer&) = delete;
    KHttpTransfer& operator=(const KHttpTransfer&) = delete;

    // GET when the body is empty, else POST of the body's bytes with no content type. Redirects are
    // followed (at most 10, never from https to http). False (phase failed) when the address is
    // unusable or the transfer cannot start.
    bool start(const std::string& address, const std::string& body, const std::string& userAgent);

    // Stops the transfer and frees its connection; anything not yet read is dropped. Phase idle.
    void close();
    bool isOpen() const;

    Phase getPhase() const;
    // The HTTP status code once the phase has reached kPhaseBody (0 before).
    long getStatusCode() const;

    // Takes up to maxBytes of the received body, oldest first; 0 when nothing is waiting.
    size_t read(void* out, size_t maxBytes);
    size_t getBufferedBytes() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};
