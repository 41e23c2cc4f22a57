#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace PZUI {
class WinHttpHelper;
}

// A caller's handle on one asynchronous request: start it, ask for the status once per frame, then
// take the answer. Starting again replaces the request; the old one runs to its end unread.
class HttpRequest {
public:
    static constexpr int32_t kStatusRunning = 1;
    static constexpr int32_t kStatusDone = 2;
    static constexpr int32_t kStatusFailed = 3;
    // Kind 1 keeps the answer as bytes; any other kind as text.
    static constexpr int32_t kKindBinary = 1;
    // Longest a blocking wait lasts by default, in seconds of real time.
    static constexpr double kWaitLimitSeconds = 12.0;
    // Tests of stalled servers shorten the limit instead of waiting it out.
    static void setWaitLimitSeconds(double seconds) { s_waitLimitSeconds = seconds; }
    static double getWaitLimitSeconds() { return s_waitLimitSeconds; }

    HttpRequest() = default;

    void startGet(const std::string& url, int32_t kind);
    void startPost(const std::string& url, const std::string& body, int32_t kind);

    // 1 running, 2 done, 3 failed. Only meaningful after a start (1 before it).
    int32_t getStatus() const;
    // For callers that must block the game loop (the score functions of scripts): services the request
    // until it ends and gives up after the wait limit in real time, or after the caller's own limit
    // when that is shorter. Returns the status (2 or 3).
    int32_t waitForResult();
    int32_t waitForResult(double limitSeconds);

    std::string getResponseText() const;
    // The bytes of a binary answer; the caller owns them. A second call yields none (size 0).
    std::unique_ptr<unsigned char[]> takeBinaryResponse(int32_t& size);

    bool isStarted() const { return m_started; }
    int32_t getKind() const { return m_kind; }

private:
    std::shared_ptr<PZUI::WinHttpHelper> m_helper;
    bool m_started = false;
    int32_t m_kind = 0;

    static double s_waitLimitSeconds;
};
