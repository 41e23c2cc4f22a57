#include "game/scores/HighScoreScriptFunctions.h"

#include <lua.hpp>

#include "game/play/ScriptManager.h"
#include "game/scores/HighScoreProtocol.h"
#include "pzui/HttpRequest.h"
#include "pzui/Utilities.h"

namespace {

// A text argument: a string as it stands, a number in its text form, anything else empty.
std::string textArgument(lua_State* state, int index)
{
    if (!lua_isstring(state, index))
        return std::string();
    size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return text ? std::string(text, length) : std::string();
}

// A number argument made whole: anything that does not read as a number counts as 0.
int wholeArgument(lua_State* state, int index) { return roundToInt(lua_tonumberx(state, index, nullptr)); }

// Posts and waits; true with the answer when the request completed. An empty address sends nothing,
// nor does a script's run that has waited all it may.
bool postAndWait(const std::string& address, const std::string& body, std::string& answer)
{
    answer.clear();
    if (address.empty())
        return false;
    const double secondsLeft = ScriptManager::beginScoreServerWait();
    bool done = false;
    if (secondsLeft > 0.0) {
        HttpRequest request;
        request.startPost(address, body, 0);
        done = request.waitForResult(secondsLeft) == HttpRequest::kStatusDone;
        if (done)
            answer = request.getResponseText();
    }
    ScriptManager::endScoreServerWait();
    return done;
}

int returnText(lua_State* state, const std::string& text)
{
    lua_pushlstring(state, text.data(), text.size());
    return 1;
}

int postPage(lua_State* state, const char* page, const std::vector<std::pair<std::string, std::string>>& elements)
{
    std::string answer;
    postAndWait(HighScoreProtocol::pageAddress(page), HighScoreProtocol::requestDocument(elements), answer);
    return returnText(state, answer);
}

bool isWebAddress(const std::string& address)
{
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

} // namespace

int HighScoreScriptFunctions::printWebsite(lua_State* state)
{
    const std::string address = textArgument(state, 1);
    std::string answer;
    // Only to web addresses, and only from a game set up to talk to a score server at all.
    if (isWebAddress(address) && !HighScoreProtocol::getServerBaseAddress().empty())
        postAndWait(address, kWebsiteText, answer);
    return returnText(state, answer);
}

int HighScoreScriptFunctions::validProfileName(lua_State* state)
{
    return postPage(state, HighScoreProtocol::kValidProfilePage, {{"profilename", textArgument(state, 1)}});
}

int HighScoreScriptFunctions::createProfile(lua_State* state)
{
    return postPage(state, HighScoreProtocol::kCreateProfilePage, {{"profilename", textArgument(state, 1)}});
}

int HighScoreScriptFunctions::changeProfileName(lua_State* state)
{
    return postPage(state, HighScoreProtocol::kChangeProfilePage,
                    {{"profileid", textArgument(state, 1)}, {"newprofilename", textArgument(state, 2)}});
}

int HighScoreScriptFunctions::getLevelRank(lua_State* state)
{
    return postPage(state, HighScoreProtocol::kLevelRankPage,
                    {{"profileid", textArgument(state, 1)},
                     {"levelname", textArgument(state, 2)},
                     {"leveltype", textArgument(state, 3)}});
}

int HighScoreScriptFunctions::getLevelScores(lua_State* state)
{
    return postPage(state, HighScoreProtocol::kLevelScoresPage,
                    {{"startrank", intToString(wholeArgument(state, 1))},
                     {"endrank", intToString(wholeArgument(state, 2))},
                     {"levelname", textArgument(state, 3)},
                     {"leveltype", textArgument(state, 4)}});
}

int HighScoreScriptFunctions::submitScores(lua_State* state)
{
    // It writes made-up records under any profile id: a tool for testing a server, never for play.
    if (!HighScoreProtocol::isSubmitTestScoresEnabled())
        return returnText(state, std::string());

    const int profileId = wholeArgument(state, 1);
    std::string firstAnswer;
    const bool firstDone =
        postAndWait(HighScoreProtocol::pageAddress(HighScoreProtocol::kProfileScoresPage),
                    HighScoreProtocol::requestDocument({{"profileid", intToString(profileId)}}), firstAnswer);

    const std::string entries = HighScoreProtocol::shortScoreEntry("ant_explode1", "one", "100") +
                                HighScoreProtocol::shortScoreEntry("ant_explode1", "two", "200");

    std::string secondAnswer;
    if (postAndWait(HighScoreProtocol::pageAddress(HighScoreProtocol::kSetScoresPage),
                    HighScoreProtocol::updateDocumentRaw(profileId, entries), secondAnswer))
        return returnText(state, secondAnswer);
    return returnText(state, firstDone ? firstAnswer : std::string());
}
