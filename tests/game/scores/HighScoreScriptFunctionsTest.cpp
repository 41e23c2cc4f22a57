/*
 * Calls the score functions the way a script would and checks both ends: what reaches the server
 * and what text the script gets back. Each test hands a Lua expression to run(), which executes it
 * in the fixture's state; the C function behind it posts to a page of the loopback server and
 * returns the answer. Server address, submit switch and wait limit are process-wide settings, so
 * the constructor sets the address and the destructor puts all three back.
 */
#include "game/scores/HighScoreScriptFunctions.h"

#include "game/scores/HighScoreProtocol.h"
#include "pzui/HttpRequest.h"
#include "pzui/WinHttpHelperManager.h"
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace {

using testsupport::LoopbackHttpServer;

// A bare Lua state with the seven functions, talking to a loopback server under "/scores/".
class HighScoreScriptFunctionsTest : public ::testing::Test {
protected:
    HighScoreScriptFunctionsTest()
    {
        m_state = luaL_newstate();
        luaL_openlibs(m_state);
        lua_register(m_state, "printWebsite", &HighScoreScriptFunctions::printWebsite);
        lua_register(m_state, "validProfileName", &HighScoreScriptFunctions::validProfileName);
        lua_register(m_state, "createProfile", &HighScoreScriptFunctions::createProfile);
        lua_register(m_state, "changeProfileName", &HighScoreScriptFunctions::changeProfileName);
        lua_register(m_state, "getLevelRank", &HighScoreScriptFunctions::getLevelRank);
        lua_register(m_state, "getLevelScores", &HighScoreScriptFunctions::getLevelScores);
        lua_register(m_state, "submitScores", &HighScoreScriptFunctions::submitScores);
        // The functions build their page addresses from this base, so its path has to match the
        // prefix that page() adds.
        HighScoreProtocol::setServerBaseAddress(m_server.url("/scores"));
    }

    ~HighScoreScriptFunctionsTest() override
    {
        lua_close(m_state);
        HighScoreProtocol::setServerBaseAddress("");
        HighScoreProtocol::setSubmitTestScoresEnabled(false);
        // One test shortens the limit to 0.3 s, which would make slow answers fail in later tests.
        HttpRequest::setWaitLimitSeconds(HttpRequest::kWaitLimitSeconds);
        WinHttpHelperManager::deleteInstance();
    }

    // The text the expression returns.
    std::string run(const std::string& expression)
    {
        // The leading return makes the value of the expression the chunk's result, which
        // luaL_dostring leaves on top of the stack.
        const std::string chunk = "return " + expression;
        // On failure the error message takes the place of the result and must be popped as well,
        // or the stack would grow with every failed call.
        if (luaL_dostring(m_state, chunk.c_str()) != LUA_OK) {
            ADD_FAILURE() << lua_tostring(m_state, -1);
            lua_pop(m_state, 1);
            return "<error>";
        }
        size_t length = 0;
        // Gives null for anything that is neither a string nor a number. The length is taken along
        // so that a zero byte in the answer would not cut it short.
        const char* text = lua_tolstring(m_state, -1, &length);
        // The text belongs to Lua and may be collected once it is off the stack, so it is copied
        // before the pop.
        std::string result = text ? std::string(text, length) : "<not a text>";
        lua_pop(m_state, 1);
        return result;
    }

    std::string page(const char* name) const { return std::string("/scores/") + name; }

    LoopbackHttpServer m_server;
    lua_State* m_state = nullptr;
};

TEST_F(HighScoreScriptFunctionsTest, EachFunctionPostsItsDocumentAndReturnsTheWholeAnswer)
{
    struct Case {
        const char* call;
        const char* page;
        const char* body;
    };
    // Arguments are converted, not rejected: the number 12 is sent as its digits, and ranks are
    // rounded, 0.5 to 1 and 2.49 to 2. A rank that is no number becomes 0, and a missing level
    // type leaves an empty element.
    const Case cases[] = {
        {"validProfileName('Reef 1')", "validprofilename.htm",
         "<request><profilename>Reef 1</profilename></request>"},
        {"createProfile(12)", "createprofilename.htm", "<request><profilename>12</profilename></request>"},
        {"changeProfileName('42', 'New & <b>')", "changeprofilename.htm",
         "<request><profileid>42</profileid><newprofilename>New &amp; &lt;b&gt;</newprofilename></request>"},
        {"getLevelRank('42', 'crab1', 'one_deadly')", "getlevelrank.htm",
         "<request><profileid>42</profileid><levelname>crab1</levelname><leveltype>one_deadly</leveltype></request>"},
        {"getLevelScores(0.5, 2.49, 'crab1', 'two')", "getlevelscores.htm",
         "<request><startrank>1</startrank><endrank>2</endrank><levelname>crab1</levelname>"
         "<leveltype>two</leveltype></request>"},
        {"getLevelScores('x', nil, 'crab1')", "getlevelscores.htm",
         "<request><startrank>0</startrank><endrank>0</endrank><levelname>crab1</levelname>"
         "<leveltype></leveltype></request>"},
    };
    for (const Case& c : cases) {
        // The answer names its page, which shows that the right one was asked, and ends in a
        // newline, which shows that nothing is trimmed.
        m_server.serve(page(c.page), 200, std::string("answer of ") + c.page + "\n");
        EXPECT_EQ(run(c.call), std::string("answer of ") + c.page + "\n") << c.call;
        const LoopbackHttpServer::Seen seen = m_server.seen(page(c.page));
        EXPECT_EQ(seen.method, "POST") << c.call;
        EXPECT_EQ(seen.body, c.body) << c.call;
    }
}

TEST_F(HighScoreScriptFunctionsTest, FailedRequestsReturnAnEmptyText)
{
    // The body would be a good answer, but the status of 500 decides and the script must not see
    // it.
    m_server.serve(page("validprofilename.htm"), 500, "valid");
    EXPECT_EQ(run("validProfileName('a')"), "");

    // The stalled page never completes its answer, so the short limit is what ends this call.
    HttpRequest::setWaitLimitSeconds(0.3);
    m_server.stall(page("getlevelrank.htm"), true, "rank:");
    EXPECT_EQ(run("getLevelRank('1', 'crab1', 'one')"), "");

    // Nothing listens on this port, so here the connection itself fails.
    HighScoreProtocol::setServerBaseAddress("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::unusedPort()));
    EXPECT_EQ(run("createProfile('a')"), "");
}

TEST_F(HighScoreScriptFunctionsTest, NothingIsSentWithoutAScoreServer)
{
    // Both pages are ready to answer, so the zero hits below mean that no request was made, not
    // that one failed.
    m_server.serve(page("validprofilename.htm"), 200, "valid");
    m_server.serve("/site", 200, "ok");
    HighScoreProtocol::setServerBaseAddress("");
    EXPECT_EQ(run("validProfileName('a')"), "");
    EXPECT_EQ(run("printWebsite('" + m_server.url("/site") + "')"), "");
    // Switched on so that the empty result can only come from the missing server and not from the
    // switch.
    HighScoreProtocol::setSubmitTestScoresEnabled(true);
    EXPECT_EQ(run("submitScores(1)"), "");
    EXPECT_EQ(m_server.seen(page("validprofilename.htm")).hits, 0);
    EXPECT_EQ(m_server.seen("/site").hits, 0);
}

TEST_F(HighScoreScriptFunctionsTest, PrintWebsitePostsItsPlaceholderToWebAddressesOnly)
{
    m_server.serve("/site", 200, "thanks");
    // The script supplies the complete address here; the base address is not put in front of it.
    EXPECT_EQ(run("printWebsite('" + m_server.url("/site") + "')"), "thanks");
    EXPECT_EQ(m_server.seen("/site").body, "zolvaneplayerdemo@exampledemo");
    EXPECT_EQ(std::string(HighScoreScriptFunctions::kWebsiteText).size(), 29u);

    EXPECT_EQ(run("printWebsite('file:///etc/passwd')"), "");
    EXPECT_EQ(run("printWebsite()"), "");
    // Still the one hit from the first call: the refused address and the missing argument sent
    // nothing.
    EXPECT_EQ(m_server.seen("/site").hits, 1);
}

TEST_F(HighScoreScriptFunctionsTest, SubmitScoresIsATestSwitchedOffByDefault)
{
    // Both pages are served before the first call, so it is the switch alone that keeps it from
    // sending.
    m_server.serve(page("getprofilescores.htm"), 200, "<highscores/>");
    m_server.serve(page("setprofilescores.htm"), 200, "success");
    EXPECT_EQ(run("submitScores(9)"), "");
    EXPECT_EQ(m_server.seen(page("setprofilescores.htm")).hits, 0);

    HighScoreProtocol::setSubmitTestScoresEnabled(true);
    // One call makes two requests: it asks for the scores of the profile, 9.4 rounded to 9, then
    // posts two fixed entries. The script gets the answer to the second.
    EXPECT_EQ(run("submitScores(9.4)"), "success");
    EXPECT_EQ(m_server.seen(page("getprofilescores.htm")).body, "<request><profileid>9</profileid></request>");
    EXPECT_EQ(m_server.seen(page("setprofilescores.htm")).body,
              "<updatescores><profile profileid=\"9\">"
              "<levelscore levelname=\"ant_explode1\" leveltype=\"one\" score=\"100\" />"
              "<levelscore levelname=\"ant_explode1\" leveltype=\"two\" score=\"200\" />"
              "</profile></updatescores>");

    // The update failing after a good first answer returns the first answer.
    m_server.serve(page("setprofilescores.htm"), 500, "");
    EXPECT_EQ(run("submitScores(9)"), "<highscores/>");
    // With the first request failing there is no earlier answer to fall back on, so the result is
    // empty.
    m_server.serve(page("getprofilescores.htm"), 404, "");
    EXPECT_EQ(run("submitScores(9)"), "");
}

} // namespace
