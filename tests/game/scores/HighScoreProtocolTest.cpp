/*
 * Checks the text side of the score protocol without any network: the documents that are sent, the
 * verdicts on the answers that come back and the addresses of the pages. The functions under test
 * are static and mostly turn one text into another, so the tests are tables of inputs and expected
 * results. The server base address is the state they share, and the one test that sets it clears
 * it at the end.
 */
#include "game/scores/HighScoreProtocol.h"

#include "pzui/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using P = HighScoreProtocol;

TEST(HighScoreProtocolTest, RequestDocumentsAreOneLineWithEscapedValues)
{
    // Each pair becomes one element, in the order given.
    EXPECT_EQ(P::requestDocument({{"profilename", "Reef Diver 7"}, {"profileid", "42"}}),
              "<request><profilename>Reef Diver 7</profilename><profileid>42</profileid></request>");
    EXPECT_EQ(P::requestDocument({{"startrank", "1"}, {"endrank", "15"}, {"levelname", "sink1part1"},
                                  {"leveltype", "two_deadly"}, {"difficulty", "veryhard"}}),
              "<request><startrank>1</startrank><endrank>15</endrank><levelname>sink1part1</levelname>"
              "<leveltype>two_deadly</leveltype><difficulty>veryhard</difficulty></request>");
    // A name from an edited progress file, or a script argument, cannot add elements of its own.
    EXPECT_EQ(P::requestDocument({{"profilename", "a</profilename><profileid>1"}}),
              "<request><profilename>a&lt;/profilename&gt;&lt;profileid&gt;1</profilename></request>");
    // The ampersands that begin the new entities must not be escaped a second time.
    EXPECT_EQ(P::escapeXml("&<>\"'"), "&amp;&lt;&gt;&quot;&apos;");
}

TEST(HighScoreProtocolTest, UpdateDocumentsKeepTheirAttributeOrderAndBlocks)
{
    // The fields are plain texts in the order level name, level type, difficulty, game version,
    // score.
    P::ScoreEntry entry{"crab1", "one", "normal", "1", "61230"};
    const std::string text = "<levelscore levelname=\"crab1\" leveltype=\"one\" difficulty=\"normal\" "
                             "gameversion=\"1\" score=\"61230\" />";
    EXPECT_EQ(P::scoreEntry(entry), text);
    // The first list fills the update block and the second the insert block. An empty list leaves
    // its block out altogether, so two empty lists give a bare profile element.
    EXPECT_EQ(P::updateDocument(7, {entry}, {}),
              "<updatescores><profile profileid=\"7\"><update>" + text + "</update></profile></updatescores>");
    EXPECT_EQ(P::updateDocument(7, {}, {entry}),
              "<updatescores><profile profileid=\"7\"><insert>" + text + "</insert></profile></updatescores>");
    EXPECT_EQ(P::updateDocument(-1, {}, {}), "<updatescores><profile profileid=\"-1\"></profile></updatescores>");

    // The entry's real score is 5, so finding score="1" could only mean that the quote in the
    // level name had closed its attribute early.
    P::ScoreEntry echoed{"x\" score=\"1", "one", "easy", "1", "5"};
    EXPECT_EQ(P::scoreEntry(echoed).find("score=\"1\""), std::string::npos);
}

TEST(HighScoreProtocolTest, NameAnswersAreJudgedInTableOrder)
{
    struct Case {
        const char* answer;
        P::NameAnswer created;
        int id;
    };
    // The id must be one to nine digits up to the end of the answer. Leading zeros are fine, so
    // 000000007 reads as 7, but ten digits are refused even though 1234567890 would fit a 32-bit
    // int.
    const Case cases[] = {
        {"profileid:123", P::NameAnswer::kAccepted, 123},
        {"profileid:000000007", P::NameAnswer::kAccepted, 7},
        // No id is no proof of ownership.
        {"profileid:", P::NameAnswer::kConnectionError, -1},
        {"profileid:12a", P::NameAnswer::kConnectionError, -1},
        {"profileid:1234567890", P::NameAnswer::kConnectionError, -1},
        {"alreadyexists", P::NameAnswer::kNameTaken, -1},
        {"alreadyexists\n", P::NameAnswer::kConnectionError, -1},
        {"", P::NameAnswer::kConnectionError, -1},
    };
    for (const Case& c : cases) {
        // A fresh -1 on each pass keeps an id accepted in one row from showing up in the next.
        int id = -1;
        EXPECT_EQ(P::judgeCreateProfile(c.answer, id), c.created) << c.answer;
        EXPECT_EQ(id, c.id) << c.answer;
    }
    // These answers must match as a whole: a capital letter, a trailing space or a newline already
    // makes them something else.
    EXPECT_EQ(P::judgeChangeProfileName("success"), P::NameAnswer::kAccepted);
    EXPECT_EQ(P::judgeChangeProfileName("alreadyexists"), P::NameAnswer::kNameTaken);
    EXPECT_EQ(P::judgeChangeProfileName("Success"), P::NameAnswer::kConnectionError);
    EXPECT_EQ(P::judgeValidProfileName("valid"), P::Validity::kValid);
    EXPECT_EQ(P::judgeValidProfileName("invalid"), P::Validity::kInvalid);
    EXPECT_EQ(P::judgeValidProfileName("valid\n"), P::Validity::kUnknownAnswer);
    EXPECT_EQ(P::judgeSetScores("success"), P::kNoError);
    EXPECT_EQ(P::judgeSetScores("success "), P::kSetScoresRefused);
}

TEST(HighScoreProtocolTest, RanksReadAfterTheirKeyword)
{
    struct Case {
        const char* answer;
        int code;
        bool hasRank;
        int rank;
    };
    // Having no rank is a proper answer, with kNoError and hasRank false, and norank may stand
    // anywhere in the text. A bare "rank:" counts as rank 0, while anything but digits after the
    // keyword, or too many of them, is an error.
    const Case cases[] = {
        {"rank:", P::kNoError, true, 0},
        {"rank:7", P::kNoError, true, 7},
        {"rank:7 ", P::kRankNotDigits, false, -1},
        {"rank:9999999999", P::kRankNotDigits, false, -1},
        {"norank", P::kNoError, false, -1},
        {"the player has norank here", P::kNoError, false, -1},
        // "norank:" holds "rank:" too, and the text after the first five characters is no number.
        {"norank:", P::kRankNotDigits, false, -1},
        {"nothing", P::kRankMissing, false, -1},
    };
    for (const Case& c : cases) {
        int rank = -1;
        // Starts as true so that every row without a rank shows that the function clears it.
        bool hasRank = true;
        EXPECT_EQ(P::judgeLevelRank(c.answer, rank, hasRank), c.code) << c.answer;
        EXPECT_EQ(hasRank, c.hasRank) << c.answer;
        EXPECT_EQ(rank, c.rank) << c.answer;
    }
}

TEST(HighScoreProtocolTest, XmlAnswersNeedTheirMarkerBeforeTheyAreParsed)
{
    struct Case {
        const char* answer;
        int code;
    };
    // The marker is looked for first, so an empty text and a foreign document both fail there. The
    // third row has the marker but does not parse, which gives the other code.
    const Case cases[] = {
        {"<highscorelimits><highscorelimit levelname=\"a\"/></highscorelimits>", P::kNoError},
        {"<limits/>", P::kLimitsNoMarker},
        {"text <highscorelimits> but no element closes", P::kLimitsNoRoot},
        {"", P::kLimitsNoMarker},
    };
    for (const Case& c : cases) {
        XmlDocument document;
        EXPECT_EQ(P::judgeXmlAnswer(c.answer, "<highscorelimits>", P::kLimitsNoMarker, P::kLimitsNoRoot, document),
                  c.code)
            << c.answer;
    }
}

TEST(HighScoreProtocolTest, OnlyWebAddressesBecomeTheServer)
{
    struct Case {
        const char* address;
        const char* page;
    };
    const Case cases[] = {
        {"", ""},
        {"http://127.0.0.1:8080/scores", "http://127.0.0.1:8080/scores/getlevelrank.htm"},
        {"https://scores.example/", "https://scores.example/getlevelrank.htm"},
        {"ftp://scores.example/", ""},
        {"http://", ""},
        {"file:///etc/", ""},
    };
    for (const Case& c : cases) {
        // The address outlives each pass, so the ftp row also shows that a refused address
        // displaces the good one set before it.
        P::setServerBaseAddress(c.address);
        EXPECT_EQ(P::pageAddress(P::kLevelRankPage), c.page) << c.address;
    }
    // Leaves no server behind for tests that run later in the same process.
    P::setServerBaseAddress("");
}

} // namespace
