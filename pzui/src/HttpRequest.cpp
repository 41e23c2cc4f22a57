/*
 * Runs one web request through a helper obtained from WinHttpHelperManager and reports its
 * progress as a simple status. A start call must come first: until there is a helper, the status
 * reads as running, the text is empty and the binary result is null with size 0.
 */
#include "pzui/HttpRequest.h"

#include <algorithm>

#include "pzui/WinHttpHelper.h"
#include "pzui/WinHttpHelperManager.h"


void HttpRequest::startGet(const std::string& url, int32_t kind)
{
    startPost(url, std::string(), kind);
}

void HttpRequest::startPost(const std::string& url, const std::string& body, int32_t kind)
{
    m_kind = kind;
    m_helper = WinHttpHelperManager::getInstance()->startRequest(url, body, kind == kKindBinary);
    m_started = true;
}

int32_t HttpRequest::getStatus() const
{
    if (!m_helper)
        return kStatusRunning;
    switch (m_helper->getState()) {
    case PZUI::WinHttpHelper::kStateFailed: return kStatusFailed;
    case PZUI::WinHttpHelper::kStateComplete: return kStatusDone;
    default: return kStatusRunning;
    }
}

double HttpRequest::s_waitLimitSeconds = HttpRequest::kWaitLimitSeconds;

int32_t HttpRequest::waitForResult() { return waitForResult(s_waitLimitSeconds); }

// The shared limit caps the caller's: asking for 60 seconds when it is 20 passes 20 on. The status
// is read after the wait and can still be running.
int32_t HttpRequest::waitForResult(double limitSeconds)
{
    if (m_helper)
        WinHttpHelperManager::getInstance()->waitFor(m_helper, std::min(limitSeconds, s_waitLimitSeconds));
    return getStatus();
}

std::string HttpRequest::getResponseText() const
{
    return m_helper ? m_helper->getResponseText() : std::string();
}

std::unique_ptr<unsigned char[]> HttpRequest::takeBinaryResponse(int32_t& size)
{
    if (!m_helper) {
        size = 0;
        return nullptr;
    }
    return m_helper->takeBinaryResponse(size);
}
