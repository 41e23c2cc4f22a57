/*
 * Builds the XML texts sent to the score server, starts their POSTs and turns the replies into
 * enum values or error codes. A page name becomes a full address through pageAddress, post starts
 * the request, statusOf follows it, and one of the judge functions reads the finished text. The
 * base address and the test switch are the only state, both static. Values are escaped where they
 * are put into an element or attribute, so callers pass plain text.
 */
#include "game/scores/HighScoreProtocol.h"

#include "KEngine.h"
#include "pzui/HttpRequest.h"
#include "pzui/StringTable.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"

std::string HighScoreProtocol::s_serverBaseAddress;
bool HighScoreProtocol::s_submitTestScores = false;

namespace {

// Searching backwards from position 0 can match only at the very start, so this is a prefix test.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The server puts the value straight after its keyword: "profileid:" is ten characters, "rank:" five.
std::string textAfter(const std::string& answer, size_t length)
{
    return answer.size() > length ? answer.substr(length) : std::string();
}

} // namespace

void HighScoreProtocol::setServerBaseAddress(const std::string& address)
{
    // Cleared before the checks, so a refused address leaves no server set instead of the previous
    // one.
    s_serverBaseAddress.clear();
    if (address.empty())
        return;
    const bool web = startsWith(address, "http://") || startsWith(address, "https://");
    const size_t hostStart = address.find("//") + 2;
    if (!web || hostStart >= address.size() || address[hostStart] == '/') {
        KEngine::logMessage("%s", ("Score server '" + address + "' refused: it must be an http:// or https:// address")
                                      .c_str());
        return;
    }
    s_serverBaseAddress = address;
    if (s_serverBaseAddress.back() != '/')
        s_serverBaseAddress += '/';
}

const std::string& HighScoreProtocol::getServerBaseAddress() { return s_serverBaseAddress; }

std::string HighScoreProtocol::pageAddress(const std::string& page)
{
    if (s_serverBaseAddress.empty())
        return std::string();
    return s_serverBaseAddress + page;
}

std::unique_ptr<HttpRequest> HighScoreProtocol::post(const std::string& page, const std::string& body)
{
    auto request = std::make_unique<HttpRequest>();
    const std::string address = pageAddress(page);
    // The caller gets a request object either way, never null, and can treat a missing server like
    // any other failed exchange.
    if (!address.empty())
        request->startPost(address, body, 0);
    return request;
}

int HighScoreProtocol::statusOf(const HttpRequest& request)
{
    return request.isStarted() ? request.getStatus() : HttpRequest::kStatusFailed;
}

std::string HighScoreProtocol::escapeXml(const std::string& value)
{
    std::string escaped;
    escaped.reserve(value.size());
    // Each source character is looked at once, so the '&' of an entity just added is not escaped
    // again: "a&b" gives "a&amp;b".
    for (char c : value) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

std::string HighScoreProtocol::requestDocument(const std::vector<std::pair<std::string, std::string>>& elements)
{
    std::string document = "<request>";
    // Only the value is escaped; the element name must already be a valid XML name.
    for (const auto& element : elements)
        document += "<" + element.first + ">" + escapeXml(element.second) + "</" + element.first + ">";
    return document + "</request>";
}

namespace {

std::string attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + HighScoreProtocol::escapeXml(value) + "\"";
}

} // namespace

std::string HighScoreProtocol::scoreEntry(const ScoreEntry& entry)
{
    return "<levelscore" + attribute("levelname", entry.levelName) + attribute("leveltype", entry.levelType) +
           attribute("difficulty", entry.difficulty) + attribute("gameversion", entry.gameVersion) +
           attribute("score", entry.score) + " />";
}

std::string HighScoreProtocol::shortScoreEntry(const std::string& levelName, const std::string& levelType,
                                               const std::string& score)
{
    return "<levelscore" + attribute("levelname", levelName) + attribute("leveltype", levelType) +
           attribute("score", score) + " />";
}

std::string HighScoreProtocol::updateDocumentRaw(int profileId, const std::string& entries)
{
    // `entries` goes in unescaped because it is markup itself. Its attribute values must have been
    // escaped before, as scoreEntry and shortScoreEntry do.
    return "<updatescores><profile profileid=\"" + intToString(profileId) + "\">" + entries +
           "</profile></updatescores>";
}

std::string HighScoreProtocol::updateDocument(int profileId, const std::vector<ScoreEntry>& updates,
                                              const std::vector<ScoreEntry>& inserts)
{
    std::string blocks;
    if (!updates.empty()) {
        blocks += "<update>";
        for (const ScoreEntry& entry : updates)
            blocks += scoreEntry(entry);
        blocks += "</update>";
    }
    if (!inserts.empty()) {
        blocks += "<insert>";
        for (const ScoreEntry& entry : inserts)
            blocks += scoreEntry(entry);
        blocks += "</insert>";
    }
    return updateDocumentRaw(profileId, blocks);
}

bool HighScoreProtocol::parseDigits(const std::string& text, int& value)
{
    if (text.size() > 9)
        return false;
    int result = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        // For "407" the result runs 4, 40, 407.
        result = result * 10 + (c - '0');
    }
    // Written only after the whole text has passed, so a failed parse leaves the caller's value as
    // it was.
    value = result;
    return true;
}

HighScoreProtocol::NameAnswer HighScoreProtocol::judgeCreateProfile(const std::string& answer, int& profileId)
{
    if (contains(answer, "profileid:")) {
        // The id is read from a fixed offset, so "profileid:" has to open the answer:
        // "profileid:57" gives "57". The empty text needs its own test below because parseDigits
        // accepts it as 0.
        const std::string idText = textAfter(answer, 10);
        // An id the server did not send is no proof of ownership: no profile is made of it.
        if (idText.empty() || !parseDigits(idText, profileId))
            return NameAnswer::kConnectionError;
        return NameAnswer::kAccepted;
    }
    if (answer == "alreadyexists")
        return NameAnswer::kNameTaken;
    return NameAnswer::kConnectionError;
}

HighScoreProtocol::NameAnswer HighScoreProtocol::judgeChangeProfileName(const std::string& answer)
{
    if (answer == "success")
        return NameAnswer::kAccepted;
    if (answer == "alreadyexists")
        return NameAnswer::kNameTaken;
    return NameAnswer::kConnectionError;
}

HighScoreProtocol::Validity HighScoreProtocol::judgeValidProfileName(const std::string& answer)
{
    if (answer == "valid")
        return Validity::kValid;
    if (answer == "invalid")
        return Validity::kInvalid;
    return Validity::kUnknownAnswer;
}

// "norank" has no colon, so it passes the first test and reaches the second. `rank` is left
// unchanged unless a number was read, so callers must look at hasRank before using it.
int HighScoreProtocol::judgeLevelRank(const std::string& answer, int& rank, bool& hasRank)
{
    hasRank = false;
    if (contains(answer, "rank:")) {
        int value = 0;
        if (!parseDigits(textAfter(answer, 5), value))
            return kRankNotDigits;
        rank = value;
        hasRank = true;
        return kNoError;
    }
    if (contains(answer, "norank"))
        return kNoError;
    return kRankMissing;
}

int HighScoreProtocol::judgeXmlAnswer(const std::string& answer, const std::string& marker, int noMarkerCode,
                                      int noRootCode, XmlDocument& document)
{
    // Tested on the raw text before parsing, so a reply of another kind gets its own code and
    // leaves `document` untouched.
    if (!contains(answer, marker))
        return noMarkerCode;
    document.parse(answer);
    if (!document.rootElement().isValid())
        return noRootCode;
    return kNoError;
}

int HighScoreProtocol::judgeSetScores(const std::string& answer)
{
    return answer == "success" ? kNoError : kSetScoresRefused;
}

std::string HighScoreProtocol::errorMessage(int code)
{
    // Code 23 gives the localised text followed by " (Code:23)".
    return StringTable::getInstance()->getText("connectionerror") + " (Code:" + intToString(code) + ")";
}
