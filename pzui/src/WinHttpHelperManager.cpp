#include "pzui/WinHttpHelperManager.h"

#include <algorithm>
#include <chrono>

#include "KHttpClient.h"
#include "pzui/WinHttpHelper.h"

WinHttpHelperManager* WinHttpHelperManager::s_instance = nullptr;

WinHttpHelperManager* WinHttpHelperManager::getInstance()
{
    if (!s_instance)
        s_instance = new WinHttpHelperManager();
    return s_instance;
}

void WinHttpHelperManager::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
    KHttpClient::shutdown();
}

std::shared_ptr<PZUI::WinHttpHelper> WinHttpHelperManager::startRequest(const std::string& url,
                                                                        const std::string& body, bool binary)
{
    std::shared_ptr<PZUI::WinHttpHelper> helper = std::make_shared<PZUI::WinHttpHelper>(url, body, binary);
    m_helpers.push_back(helper);
    return helper;
}

void WinHttpHelperManager::update()
{
    KHttpClient::pump();
    for (const std::shared_ptr<PZUI::WinHttpHelper>& helper : m_helpers)
        helper->poll();
    m_helpers.erase(std::remove_if(m_helpers.begin(), m_helpers.end(),
                                   [](const std::shared_ptr<PZUI::WinHttpHelper>& helper) {
                                       return helper->isFinal() && !helper->isRequestHandleOpen();
                                   }),
                    m_helpers.end());
}

int WinHttpHelperManager::waitFor(const std::shared_ptr<PZUI::WinHttpHelper>& helper, double limitSeconds)
{
    if (!helper)
        return PZUI::WinHttpHelper::kStateFailed;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    while (!helper->isFinal()) {
        KHttpClient::waitForActivity(20);
        const Clock::time_point now = Clock::now();
        helper->poll(std::chrono::duration<double>(now - last).count());
        last = now;
        // One piece per update keeps the game loop smooth; a caller that blocks anyway takes every
        // piece that has already arrived, or a large answer would outlast the limit piece by piece.
        while (helper->hasPieceWaiting())
            helper->poll(0.0);
        if (std::chrono::duration<double>(now - start).count() > limitSeconds)
            helper->fail();
    }
    // A caller that blocks may ask again at once, thousands of times before the next update (a
    // script that asks in a loop): the request it waited for is left to its handle alone.
    const auto listed = std::find(m_helpers.begin(), m_helpers.end(), helper);
    if (listed != m_helpers.end())
        m_helpers.erase(listed);
    return helper->getState();
}
