#pragma once

struct lua_State;

// The score-server functions of the level and menu scripts. Each posts its request, blocks the game
// until the answer is complete or the request has failed, and returns the whole answer text, or an
// empty text after a failure. With no score server set nothing is sent and each returns "".
class HighScoreScriptFunctions {
public:
    // (address): posts a fixed placeholder text to a full http:// or https:// address.
    static int printWebsite(lua_State* state);
    // (name)
    static int validProfileName(lua_State* state);
    // (name)
    static int createProfile(lua_State* state);
    // (profile id, new name)
    static int changeProfileName(lua_State* state);
    // (profile id, level name, type text)
    static int getLevelRank(lua_State* state);
    // (start rank, end rank, level name, type text); ranks are numbers rounded half up.
    static int getLevelScores(lua_State* state);
    // (profile id): a server test that writes two made-up records; sends only while the test switch
    // of HighScoreProtocol is on.
    static int submitScores(lua_State* state);

    // What printWebsite posts: 29 characters, seventeen letters, the at sign and eleven letters.
    static constexpr const char* kWebsiteText = "zolvaneplayerdemo@exampledemo";
};
