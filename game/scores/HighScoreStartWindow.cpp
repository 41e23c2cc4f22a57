/*
 * Takes the player from the menus to the online score table through a chain of server exchanges,
 * advanced from update. The path is name check, limits (once per run), fetching the server's view
 * of the scores, sending the better local ones, then opening the table. Each exchange has a state
 * that posts and a state that waits, and m_request holds the one request in progress. A missing or
 * unknown online name leads to the profile dialog, which later resumes the flow at FetchScores. An
 * error halts the chain until setState starts it again.
 */
#include "game/scores/HighScoreStartWindow.h"

#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/Difficulty.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/Profiles.h"
#include "game/scores/HighScoreLimits.h"
#include "game/scores/HighScoreProfileWindow.h"
#include "game/scores/HighScoreProtocol.h"
#include "game/scores/HighScoreWindow.h"
#include "game/screens/ConnectHighScoreWindow.h"
#include "game/screens/ScreenFramework.h"
#include "pzui/HttpRequest.h"
#include "pzui/Manager.h"
#include "pzui/StringTable.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"

namespace {

using P = HighScoreProtocol;

// -1 stands for a player without progress data.
int profileId()
{
    const ProgressData* data = LevelProgress::getInstance()->getData();
    return data ? data->highScoreProfileId : -1;
}

std::string onlineName()
{
    const ProgressData* data = LevelProgress::getInstance()->getData();
    return data ? data->highScoreName : std::string();
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

} // namespace

HighScoreStartWindow::HighScoreStartWindow()
{
    setName("highscorestartwindow");
    setFocusLock(false);
    setRaiseOnClick(false);
    setRelativePositionFlags(true, true);
    setRelativeSizeFlags(true, true);
    setRelativeSize(1.0, 1.0);

    m_connectWindow = std::make_unique<ConnectHighScoreWindow>();
    // The connect window is owned by the unique_ptr and stays hidden until a request is posted or
    // an error is shown.
    m_connectWindow->setVisible(false);
    addChild(m_connectWindow.get());
}

HighScoreStartWindow::~HighScoreStartWindow() = default;

void HighScoreStartWindow::openFrom(PZUI::Window& opener, HighScoreStartState first)
{
    auto* flow = dynamic_cast<HighScoreStartWindow*>(findScreen("highscorestartwindow"));
    // Without the flow window the opener keeps its focus lock and stays visible, so the player is
    // not left without a screen.
    if (!flow)
        return;
    flow->setFocusLock(true);
    flow->setState(first);
    flow->setVisible(true);
    opener.setFocusLock(false);
    opener.setVisible(false);
}

// Enters a state with a clean slate: no request, no update document, no halt. Steps that must
// carry a request or the document over to the next state assign m_state directly instead.
void HighScoreStartWindow::setState(HighScoreStartState state)
{
    m_state = state;
    m_connectWindow->setVisible(false);
    dropRequest();
    m_updateDocument.clear();
    m_halted = false;
}

// m_state is not changed here; the profile dialog moves the flow on with setState once a profile
// exists.
void HighScoreStartWindow::openProfileWindow(const std::string& name)
{
    auto* profileWindow = dynamic_cast<HighScoreProfileWindow*>(findScreen("highscoreprofilewindow"));
    if (profileWindow) {
        profileWindow->setFocusLock(true);
        profileWindow->open(name);
        profileWindow->setVisible(true);
    }
    setFocusLock(false);
    setVisible(false);
}

void HighScoreStartWindow::reportError(int code)
{
    // The state and the finished request stay as they are, so without the halt each later update
    // would judge the same request and report the error again.
    m_halted = true;
    m_connectWindow->setVisible(true);
    m_connectWindow->reset();
    m_connectWindow->setMessage(P::errorMessage(code));
    m_connectWindow->setButtonText(StringTable::getInstance()->getText("ok"));
}

void HighScoreStartWindow::dropRequest() { m_request.reset(); }

void HighScoreStartWindow::post(const char* page, const std::string& body, HighScoreStartState awaitState)
{
    dropRequest();
    m_request = P::post(page, body);
    m_connectWindow->setVisible(true);
    m_connectWindow->reset();
    // Not through setState, which would drop the request just made and hide the connect window
    // again. With no server set the request counts as failed, so the waiting step reports it in
    // the same pass.
    m_state = awaitState;
}

void HighScoreStartWindow::leaveToOptions()
{
    dropRequest();
    setVisible(false);
    if (PZUI::Window* options = findScreen("optionswindow")) {
        options->setFocusLock(true);
        options->setVisible(true);
    }
}

void HighScoreStartWindow::update()
{
    Manager::getInstance()->setClearColour(0.0, 0.0, 0.0);
    // The button comes before the states, so it works both while a request is running and after an
    // error has halted the flow.
    if (m_connectWindow->isVisible() && m_connectWindow->wasButtonPressed()) {
        leaveToOptions();
    } else if (!m_halted && !runStates()) {
        // Reached when a waiting state has no request to wait for; the window's own update is
        // skipped for that frame.
        return;
    }
    PZUI::Window::update();
}

// The tests are separate ifs in the order of the flow, not an else chain, so one pass can go
// through several states: a finished limits request leads on to posting the scores request at
// once. Moving a block changes which steps follow within the same frame. False means that a
// waiting state found no request.
bool HighScoreStartWindow::runStates()
{
    using S = HighScoreStartState;
    if (m_state == S::CheckProfile)
        checkProfile();
    if (m_state == S::AwaitProfileCheck && !awaitProfileCheck())
        return false;
    if (m_state == S::FetchLimits)
        post(P::kLimitsPage, P::requestDocument({{"profilename", onlineName()}, {"profileid", intToString(profileId())}}),
             S::AwaitLimits);
    if (m_state == S::AwaitLimits && !awaitLimits())
        return false;
    if (m_state == S::FetchScores)
        post(P::kProfileScoresPage, P::requestDocument({{"profileid", intToString(profileId())}}), S::AwaitScores);
    if (m_state == S::AwaitScores && !awaitScores())
        return false;
    if (m_state == S::SendScores)
        post(P::kSetScoresPage, m_updateDocument, S::AwaitSendResult);
    if (m_state == S::AwaitSendResult && !awaitSendResult())
        return false;
    return true;
}

void HighScoreStartWindow::checkProfile()
{
    const std::string name = onlineName();
    if (name.empty()) {
        Profiles* profiles = Profiles::getInstance();
        const std::string active = profiles->getActiveProfile();
        // The dialog is prefilled with the local profile name, but the default name is no personal
        // choice, so the field then starts empty.
        openProfileWindow(active != profiles->getDefaultName() ? active : std::string());
        return;
    }
    post(P::kValidProfilePage, P::requestDocument({{"profilename", name}, {"profileid", intToString(profileId())}}),
         HighScoreStartState::AwaitProfileCheck);
}

bool HighScoreStartWindow::awaitProfileCheck()
{
    // This is the case after an "invalid" answer, which drops the request but leaves the state
    // unchanged.
    if (!m_request)
        return false;
    // A request still running matches neither branch below, and the check is repeated on the next
    // update.
    const int status = P::statusOf(*m_request);
    if (status == HttpRequest::kStatusFailed) {
        reportError(P::kValidFailed);
    } else if (status == HttpRequest::kStatusDone) {
        switch (P::judgeValidProfileName(m_request->getResponseText())) {
        case P::Validity::kValid:
            // storeLimits marks the limits as loaded, so later passes through the flow in the same
            // run go straight to the scores.
            setState(HighScoreLimits::getInstance()->needsLoad() ? HighScoreStartState::FetchLimits
                                                                 : HighScoreStartState::FetchScores);
            break;
        case P::Validity::kInvalid:
            dropRequest();
            openProfileWindow(std::string());
            break;
        case P::Validity::kUnknownAnswer:
            reportError(P::kValidUnknownAnswer);
            break;
        }
    }
    return true;
}

bool HighScoreStartWindow::awaitLimits()
{
    if (!m_request)
        return false;
    const int status = P::statusOf(*m_request);
    if (status == HttpRequest::kStatusFailed) {
        reportError(P::kLimitsFailed);
        return true;
    }
    if (status != HttpRequest::kStatusDone)
        return true;
    XmlDocument document;
    // A reply without the marker gives code 101, one that has it but no root element gives 100.
    const int code =
        P::judgeXmlAnswer(m_request->getResponseText(), "<highscorelimits>", P::kLimitsNoMarker, P::kLimitsNoRoot, document);
    if (code != P::kNoError) {
        reportError(code);
        return true;
    }
    XmlElement root = document.rootElement();
    // Limits first, then gold times, so a gold time has the last word on a record that both touch.
    // Both must be done before FetchScores, because scoreEntries compares and sends the record
    // times they change.
    storeLimits(root);
    applyGoldTimes(root);
    setState(HighScoreStartState::FetchScores);
    return true;
}

void HighScoreStartWindow::storeLimits(XmlElement& root)
{
    HighScoreLimits* limits = HighScoreLimits::getInstance();
    // The server's list replaces the cached one; without this the old limits would stay beside the
    // new.
    limits->clear();
    // The position of nextChildElement is kept in the element, and applyGoldTimes walks the same
    // root afterwards, so each walk starts with a reset.
    root.resetIteration();
    for (XmlElement limit = root.nextChildElement("highscorelimit"); limit.isValid();
         limit = root.nextChildElement("highscorelimit")) {
        std::string levelName;
        std::string levelType;
        int beforeVersion = 0;
        int limitTime = 0;
        limit.getString("levelname", levelName);
        limit.getString("leveltype", levelType);
        limit.getInt("beforeversion", beforeVersion);
        limit.getInt("limitbesttime", limitTime);
        int numPlayers = 1;
        bool deadly = false;
        parseLevelType(levelType, numPlayers, deadly);
        limits->addLimit(levelName, numPlayers, deadly, beforeVersion, limitTime);
    }
    limits->setLoaded();
    // Needs the complete list, so it comes after the loop.
    limits->applyToProgress();
}

// Sets the records the server names to the gold time of their level and difficulty, whether the
// present time is faster or slower.
void HighScoreStartWindow::applyGoldTimes(XmlElement& root)
{
    const LevelDefinitions* definitions = LevelDefinitions::getInstance();
    root.resetIteration();
    for (XmlElement entry = root.nextChildElement("settogoldtime"); entry.isValid();
         entry = root.nextChildElement("settogoldtime")) {
        std::string levelName;
        std::string levelType;
        std::string difficultyName;
        entry.getString("levelname", levelName);
        entry.getString("leveltype", levelType);
        entry.getString("difficulty", difficultyName);
        const int difficulty = difficultyFromString(difficultyName);
        int numPlayers = 1;
        bool deadly = false;
        parseLevelType(levelType, numPlayers, deadly);
        LevelRecord* record = LevelProgress::getInstance()->findLevel(difficulty, levelName, numPlayers, deadly);
        // A level the catalogue does not define has no gold time to set.
        if (!record || !definitions->findLevel(levelName, numPlayers, deadly))
            continue;
        int goldMs = 0;
        int silverMs = 0;
        int bronzeMs = 0;
        // All three medal times come from one call; only the gold one is used here.
        definitions->getTimesMs(difficulty, levelName, numPlayers, deadly, goldMs, silverMs, bronzeMs);
        record->time = goldMs;
    }
}

bool HighScoreStartWindow::awaitScores()
{
    if (!m_request)
        return false;
    const int status = P::statusOf(*m_request);
    if (status == HttpRequest::kStatusFailed) {
        reportError(P::kProfileScoresFailed);
        return true;
    }
    if (status != HttpRequest::kStatusDone)
        return true;
    XmlDocument document;
    const int code = P::judgeXmlAnswer(m_request->getResponseText(), "<highscores>", P::kProfileScoresNoMarker,
                                       P::kProfileScoresNoRoot, document);
    if (code != P::kNoError) {
        reportError(code);
        return true;
    }
    XmlElement root = document.rootElement();
    std::string blocks;
    // The reset before each search lets the two blocks stand in either order in the answer. The
    // levels the server has a score for become the update block, the others the insert block.
    root.resetIteration();
    XmlElement serverScores = root.nextChildElement("hashighscores");
    if (serverScores.isValid())
        blocks += "<update>" + scoreEntries(serverScores, true) + "</update>";
    root.resetIteration();
    XmlElement missingScores = root.nextChildElement("nohighscores");
    if (missingScores.isValid())
        blocks += "<insert>" + scoreEntries(missingScores, false) + "</insert>";
    // The blocks go in even when no entry qualified, and the document is posted all the same; the
    // table opens only after the server has accepted it.
    m_updateDocument = P::updateDocumentRaw(profileId(), blocks);

    m_connectWindow->setVisible(false);
    dropRequest();
    // Assigned directly because setState would clear the update document just built.
    m_state = HighScoreStartState::SendScores;
    return true;
}

// Builds the entries for one block from the local records. The server's element only names the
// level, type and difficulty; the time and game version sent are the local ones. With
// compareWithServer off, "s" plays no part in the choice.
std::string HighScoreStartWindow::scoreEntries(XmlElement& block, bool compareWithServer) const
{
    std::string entries;
    block.resetIteration();
    for (XmlElement score = block.nextChildElement(); score.isValid(); score = block.nextChildElement()) {
        P::ScoreEntry entry;
        score.getString("ln", entry.levelName);
        score.getString("lt", entry.levelType);
        score.getString("d", entry.difficulty);
        // The type is read by its parts: a text containing "two" means two players, anything else
        // one, and "deadly" is looked for independently.
        const int numPlayers = contains(entry.levelType, "two") ? 2 : 1;
        const bool deadly = contains(entry.levelType, "deadly");
        const LevelRecord* record = LevelProgress::getInstance()->findLevel(difficultyFromString(entry.difficulty),
                                                                            entry.levelName, numPlayers, deadly);
        // Levels unknown to the local progress or never completed have no time to offer.
        if (!record || !record->completed)
            continue;
        // A server score without a readable "s" is no score: the completed local record goes up.
        int serverTime = 0;
        const bool hasServerTime = score.getInt("s", serverTime) == XmlGet::Read;
        // Lower times are better. Against a server time of 52000 a local 50000 is sent, while
        // 52000 or 53000 is skipped, so an equal time is not sent again.
        if (compareWithServer && hasServerTime && record->time >= serverTime)
            continue;
        // The version stored with the record, not that of the running game.
        entry.gameVersion = intToString(record->gameVersion);
        entry.score = intToString(record->time);
        entries += P::scoreEntry(entry);
    }
    return entries;
}

bool HighScoreStartWindow::awaitSendResult()
{
    if (!m_request)
        return false;
    const int status = P::statusOf(*m_request);
    if (status == HttpRequest::kStatusFailed) {
        reportError(P::kSetScoresFailed);
        return true;
    }
    if (status != HttpRequest::kStatusDone)
        return true;
    const int code = P::judgeSetScores(m_request->getResponseText());
    if (code != P::kNoError) {
        reportError(code);
        return true;
    }
    // The table takes the focus lock and is filled before this window gives up its own. The state
    // stays at AwaitSendResult; openFrom resets it the next time the flow starts.
    if (auto* table = dynamic_cast<HighScoreWindow*>(findScreen("highscorewindow"))) {
        table->setFocusLock(true);
        table->open();
        table->setVisible(true);
    }
    setFocusLock(false);
    setVisible(false);
    return true;
}
