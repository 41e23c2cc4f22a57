#pragma once

#include <cstddef>
#include <string>

struct lua_State;

// The arguments of one call of a script function, read by the game's conventions: a missing
// number reads as 0, an integer is the number rounded half up, a boolean is false only for nil,
// false or nothing, an optional number is taken only when the argument converts to one, and
// extra arguments are ignored. Scripts are content, so a text argument that is missing or of
// another type reads as empty, and a number argument of a type that does not convert reads as 0;
// either way, once the call is done, the developer console gets one line naming the function and
// its first problem. Script problems never reach the engine log: a level script that calls wrongly
// on every frame would fill the player's log. Lives on the stack of the script function it serves.
class ScriptArguments {
public:
    // The name is a literal that outlives the reader.
    ScriptArguments(lua_State* state, const char* functionName);
    // Tells the console of the first problem noted, if any.
    ~ScriptArguments();

    // "lua " + function + ": " + problem on the developer console, unless it is the console's last
    // line already (a call repeated every frame shows once). Nothing without a GUI manager.
    static void tellConsole(const char* functionName, const std::string& problem);
    // A script's text (a name it passed) as a problem shows it: cut to kShownTextBytes, as the log
    // cuts an unknown string key, since a script can pass a text of many megabytes.
    static std::string shown(const std::string& text);
    static constexpr std::size_t kShownTextBytes = 100;

    std::string text(int index);
    double number(int index);
    // As number, but an argument left out is a problem too: for a value the call cannot do without.
    double requiredNumber(int index);
    int integer(int index);
    bool boolean(int index) const;
    // The argument converts to a number.
    bool hasNumber(int index) const;
    double optionalNumber(int index, double fallback) const;
    // Notes a problem of the call for its log line; only the first one of a call is logged.
    void reject(const std::string& problem);
    bool hasProblem() const { return !m_problem.empty(); }

    ScriptArguments(const ScriptArguments&) = delete;
    ScriptArguments& operator=(const ScriptArguments&) = delete;

private:
    lua_State* m_state;
    const char* m_functionName;
    std::string m_problem;
};
