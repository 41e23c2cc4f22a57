#pragma once

#include <string>

struct lua_State;

// The arguments of one call of a script function, read by the game's conventions: a missing
// number reads as 0, an integer is the number rounded half up, a boolean is false only for nil,
// false or nothing, an optional number is taken only when the argument converts to one, and
// extra arguments are ignored. Scripts are content, so a text argument that is missing or of
// another type reads as empty, and a number argument of a type that does not convert reads as 0;
// either way the call logs one line naming the function and the first such argument once it is
// done. Lives on the stack of the script function it serves.
class ScriptArguments {
public:
    // The name is a literal that outlives the reader.
    ScriptArguments(lua_State* state, const char* functionName);
    // Writes the log line of the first problem noted, if any.
    ~ScriptArguments();

    std::string text(int index);
    double number(int index);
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
