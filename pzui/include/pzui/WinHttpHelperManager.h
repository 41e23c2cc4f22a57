#pragma once

#include <memory>
#include <string>
#include <vector>

namespace PZUI {
class WinHttpHelper;
}

// Keeps every running HTTP request alive until it is final and services them once per update (the GUI
// manager calls update), so a request whose caller has dropped its handle still runs to its end.
class WinHttpHelperManager {
public:
    static WinHttpHelperManager* getInstance();
    // Drops every request (closing their transfers), destroys the singleton and lets the engine's
    // client drop the connections it keeps.
    static void deleteInstance();

    // Sends a new request and keeps it until it is final.
    std::shared_ptr<PZUI::WinHttpHelper> startRequest(const std::string& url, const std::string& body,
                                                      bool binary);

    // Pumps the engine's HTTP client, polls every request in list order and forgets the final ones.
    void update();

    // Blocks until the request is final, servicing it meanwhile and counting real time as its idle
    // time; gives the request up (failed) after limitSeconds of real time. Returns its final state;
    // the request, final and closed, is then no longer kept here.
    int waitFor(const std::shared_ptr<PZUI::WinHttpHelper>& helper, double limitSeconds);

    size_t getRequestCount() const { return m_helpers.size(); }

private:
    WinHttpHelperManager() = default;
    ~WinHttpHelperManager() = default;
    WinHttpHelperManager(const WinHttpHelperManager&) = delete;
    WinHttpHelperManager& operator=(const WinHttpHelperManager&) = delete;

    static WinHttpHelperManager* s_instance;
    std::vector<std::shared_ptr<PZUI::WinHttpHelper>> m_helpers;
};
