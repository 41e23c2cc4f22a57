#pragma once

#include "pzui/Listener.h"
#include "pzui/Window.h"

#include <memory>
#include <string>

class ConnectHighScoreWindow;
class HttpRequest;
class XmlElement;

// The steps of the connect flow, in the order they are tested within one update.
enum class HighScoreStartState {
    CheckProfile,
    AwaitProfileCheck,
    FetchLimits,
    AwaitLimits,
    FetchScores,
    AwaitScores,
    SendScores,
    AwaitSendResult,
};

// The screen that connects the active profile to the score server: it checks the stored online
// profile, fetches the score limits once per run, uploads every local best time the server lacks
// or that beats the server's, and opens the score table. It shows nothing but its connect dialog;
// all its work happens in its update, one state at a time. Named "highscorestartwindow"; start-up
// creates it hidden and adds it to the root window.
class HighScoreStartWindow : public PZUI::Window, public PZUI::Listener {
public:
    HighScoreStartWindow();
    ~HighScoreStartWindow() override;

    // Opens the flow from the showing window at its first state: CheckProfile for a fresh
    // connection, FetchScores right after an online profile was created.
    static void openFrom(PZUI::Window& opener, HighScoreStartState first);

    // Drops the request and the update document, hides the connect dialog and clears the halt.
    void setState(HighScoreStartState state);
    HighScoreStartState getState() const { return m_state; }
    // Hands over to the online-profile dialog with that name in its field.
    void openProfileWindow(const std::string& name);
    // Halts the flow and shows "connectionerror" with the code and an ok button.
    void reportError(int code);
    bool isHalted() const { return m_halted; }

    ConnectHighScoreWindow* getConnectWindow() const { return m_connectWindow.get(); }

    void update() override;

private:
    // False when a waiting state has no request: the update then ends at once.
    bool runStates();
    void post(const char* page, const std::string& body, HighScoreStartState awaitState);
    void dropRequest();
    void leaveToOptions();

    void checkProfile();
    bool awaitProfileCheck();
    bool awaitLimits();
    bool awaitScores();
    bool awaitSendResult();
    void storeLimits(XmlElement& root);
    void applyGoldTimes(XmlElement& root);
    // The entries of one block of the server's scores: what beats the server (update) or what it
    // lacks (insert).
    std::string scoreEntries(XmlElement& block, bool compareWithServer) const;

    HighScoreStartState m_state = HighScoreStartState::CheckProfile;
    std::unique_ptr<HttpRequest> m_request;
    std::string m_updateDocument;
    bool m_halted = false;
    std::unique_ptr<ConnectHighScoreWindow> m_connectWindow;
};
