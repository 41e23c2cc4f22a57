#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class HttpRequest;
class XmlDocument;

// The score server's wire format: the pages, the request documents, the judging of answers and the
// error codes the player sees. Every exchange is one POST of a short XML document to a page under
// the server's base address. The base address is a setting, empty by default: while it is empty no
// request is made at all and every exchange fails at once.
class HighScoreProtocol {
public:
    static constexpr const char* kCreateProfilePage = "createprofilename.htm";
    static constexpr const char* kChangeProfilePage = "changeprofilename.htm";
    static constexpr const char* kValidProfilePage = "validprofilename.htm";
    static constexpr const char* kLimitsPage = "gethighscorelimits.htm";
    static constexpr const char* kProfileScoresPage = "getprofilescores.htm";
    static constexpr const char* kLevelRankPage = "getlevelrank.htm";
    static constexpr const char* kLevelScoresPage = "getlevelscores.htm";
    static constexpr const char* kSetScoresPage = "setprofilescores.htm";

    // Error codes of the connect flow and the score table; 0 is success.
    enum ErrorCode {
        kNoError = 0,
        kRankNotDigits = 10,
        kRankMissing = 11,
        kRankFailed = 12,
        kLevelScoresNoRoot = 13,
        kLevelScoresNoMarker = 14,
        kLevelScoresFailed = 15,
        kValidUnknownAnswer = 22,
        kValidFailed = 23,
        kProfileScoresNoRoot = 24,
        kProfileScoresNoMarker = 25,
        kProfileScoresFailed = 26,
        kSetScoresRefused = 27,
        kSetScoresFailed = 28,
        kLimitsNoRoot = 100,
        kLimitsNoMarker = 101,
        kLimitsFailed = 102,
    };

    enum class NameAnswer { kAccepted, kNameTaken, kConnectionError };
    enum class Validity { kValid, kInvalid, kUnknownAnswer };

    // "http://" or "https://", a host with an optional port and an optional folder. Any other
    // address is refused with a log line and counts as empty. A missing final '/' is added.
    static void setServerBaseAddress(const std::string& address);
    static const std::string& getServerBaseAddress();
    // The address of a page; empty while no server is set.
    static std::string pageAddress(const std::string& page);

    // A text-mode POST of the document to the page. With no server set the request is never started,
    // and statusOf reports it failed at once.
    static std::unique_ptr<HttpRequest> post(const std::string& page, const std::string& body);
    // HttpRequest::getStatus, with a request that was never started counting as failed.
    static int statusOf(const HttpRequest& request);

    // The fabricated records of the script function "submitScores" go out only while this is on.
    static void setSubmitTestScoresEnabled(bool enabled) { s_submitTestScores = enabled; }
    static bool isSubmitTestScoresEnabled() { return s_submitTestScores; }

    // & < > " ' as entity references; every other character unchanged.
    static std::string escapeXml(const std::string& value);
    // "<request>" and one element per (name, value), in order, on one line.
    static std::string requestDocument(const std::vector<std::pair<std::string, std::string>>& elements);

    // One "levelscore" entry with its five attributes in order.
    struct ScoreEntry {
        std::string levelName;
        std::string levelType;
        std::string difficulty;
        std::string gameVersion;
        std::string score;
    };
    static std::string scoreEntry(const ScoreEntry& entry);
    // The shorter entry of the script function "submitScores": level name, type and score only.
    static std::string shortScoreEntry(const std::string& levelName, const std::string& levelType,
                                       const std::string& score);
    // The body of "setprofilescores.htm": the update block when `updates` is not empty, the insert
    // block when `inserts` is not empty.
    static std::string updateDocument(int profileId, const std::vector<ScoreEntry>& updates,
                                      const std::vector<ScoreEntry>& inserts);
    // Entries written between the profile tags as they stand, without a block around them.
    static std::string updateDocumentRaw(int profileId, const std::string& entries);

    // Digits only (the empty text gives 0), at most nine of them so the value fits.
    static bool parseDigits(const std::string& text, int& value);

    // "createprofilename.htm": "profileid:" and the id after the first ten characters.
    static NameAnswer judgeCreateProfile(const std::string& answer, int& profileId);
    // "changeprofilename.htm".
    static NameAnswer judgeChangeProfileName(const std::string& answer);
    // "validprofilename.htm": exactly "valid" or "invalid".
    static Validity judgeValidProfileName(const std::string& answer);
    // "getlevelrank.htm": kNoError with the rank, or with hasRank false for "norank"; else 10 or 11.
    static int judgeLevelRank(const std::string& answer, int& rank, bool& hasRank);
    // An XML answer: the marker text must be in the raw answer (else noMarkerCode), and it must parse
    // with a root element (else noRootCode). On success the document holds it.
    static int judgeXmlAnswer(const std::string& answer, const std::string& marker, int noMarkerCode,
                              int noRootCode, XmlDocument& document);
    // "setprofilescores.htm": exactly "success".
    static int judgeSetScores(const std::string& answer);

    // The text shown for an error code: "connectionerror" + " (Code:" + code + ")".
    static std::string errorMessage(int code);

private:
    static std::string s_serverBaseAddress;
    static bool s_submitTestScores;
};
