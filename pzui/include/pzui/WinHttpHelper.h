#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KHttpTransfer;

namespace PZUI {

// One asynchronous HTTP request over the engine's HTTP client. It is sent when constructed and moves
// only when polled, once per update on the main thread (WinHttpHelperManager::update does that), so
// nothing here ever blocks the game loop.
class WinHttpHelper {
public:
    static constexpr int32_t kStateNew = 0;
    static constexpr int32_t kStateFailed = 1;
    static constexpr int32_t kStateSent = 2;
    static constexpr int32_t kStateResponseRequested = 3;
    static constexpr int32_t kStateReading = 4;
    static constexpr int32_t kStateComplete = 5;

    // Each read takes at most this many bytes of the answer; one read completes per poll.
    static constexpr int kReadPieceBytes = 2000;
    // Seconds of game time without any progress after which the request fails.
    static constexpr double kIdleLimitSeconds = 12.0;
    static constexpr const char* kUserAgent = "Skorrel3/1.0";

    // Sends a GET (empty body) or a POST of the body. binary keeps the answer as bytes, not text.
    WinHttpHelper(const std::string& url, const std::string& body, bool binary);
    ~WinHttpHelper();
    WinHttpHelper(const WinHttpHelper&) = delete;
    WinHttpHelper& operator=(const WinHttpHelper&) = delete;

    // One update's service: takes what the transfer reports, counts the frame step as idle time and
    // issues the next read when one is due. The engine's client must have been pumped first.
    void poll();
    // The same, counting the given seconds as idle time instead of the frame step (blocking waits).
    void poll(double elapsedSeconds);

    // 0 new, 1 failed, 2 sent, 3 response requested, 4 reading, 5 complete. 1 and 5 are final.
    int32_t getState() const { return m_state; }
    bool isFinal() const { return m_state == kStateFailed || m_state == kStateComplete; }
    // True while the transfer behind the request is open; finishing closes it.
    bool isRequestHandleOpen() const { return m_requestOpen; }
    double getIdleTime() const { return m_idleTime; }

    const std::string& getResponseText() const { return m_responseText; }
    // The whole answer of a binary request once complete; the caller owns it and a second call
    // yields none (size 0).
    std::unique_ptr<unsigned char[]> takeBinaryResponse(int32_t& size);
    void freeChunks();

    // A read is due and its bytes (or the end of the answer) have already arrived, so the next poll
    // moves the request on without the network.
    bool hasPieceWaiting() const;

    // Fails the request unless it is already final (giving it up, or a blocking wait that ran out).
    void fail() { finish(kStateFailed); }

private:
    void handleTransfer();
    void issueRead();
    void completeRead(size_t bytes);
    void finish(int32_t finalState);
    void setState(int32_t state);

    std::string m_responseText;
    std::unique_ptr<char[]> m_readBuffer;
    bool m_binary = false;
    std::unique_ptr<unsigned char[]> m_binaryResponse;
    int32_t m_binaryResponseSize = 0;
    std::vector<std::unique_ptr<unsigned char[]>> m_chunks;
    std::vector<int32_t> m_chunkSizes;
    std::unique_ptr<KHttpTransfer> m_transfer;
    int32_t m_state = kStateNew;
    std::string m_url;
    std::string m_body;
    bool m_requestOpen = false;
    bool m_readPending = false;
    // A read has been issued and waits for the answer's bytes (or its end).
    bool m_readOutstanding = false;
    double m_idleTime = 0.0;
};

} // namespace PZUI
