/*
 * Reads script arguments straight from the Lua stack and gathers at most one problem per call. The
 * readers return a usable value whatever they find and pass trouble to reject, which keeps the
 * first; the destructor then sends it to the developer console, so the object must live until the
 * script function's work is done.
 */
#include "game/play/ScriptArguments.h"

#include <lua.hpp>

#include "pzui/ConsolePrompt.h"
#include "pzui/Manager.h"
#include "pzui/Utilities.h"

ScriptArguments::ScriptArguments(lua_State* state, const char* functionName)
    : m_state(state)
    , m_functionName(functionName)
{
}

ScriptArguments::~ScriptArguments()
{
    if (!m_problem.empty())
        tellConsole(m_functionName, m_problem);
}

void ScriptArguments::tellConsole(const char* functionName, const std::string& problem)
{
    if (!Manager::hasInstance())
        return;
    PZUI::ConsolePrompt* console = Manager::getInstance()->getConsolePrompt();
    if (!console)
        return;
    // Compared as the console keeps it.
    const std::string line =
        shortenedText(std::string("lua ") + functionName + ": " + problem, PZUI::ConsolePrompt::kMaxLineBytes);
    // Only the last line is compared, so two problems that alternate are each added every time.
    if (!console->getOutput().empty() && console->getOutput().back() == line)
        return;
    console->addLine(line);
}

std::string ScriptArguments::shown(const std::string& text) { return shortenedText(text, kShownTextBytes); }

std::string ScriptArguments::text(int index)
{
    size_t length = 0;
    // A number converts to its text in place, as scripts expect.
    const char* text = lua_tolstring(m_state, index, &length);
    // The length is passed along so that a text with zero bytes inside is kept whole.
    if (text)
        return std::string(text, length);
    if (lua_isnoneornil(m_state, index))
        reject("argument " + std::to_string(index) + " is missing");
    else
        reject("argument " + std::to_string(index) + " is a " + luaL_typename(m_state, index) + ", not a string");
    return std::string();
}

double ScriptArguments::number(int index)
{
    int isNumber = 0;
    const double value = lua_tonumberx(m_state, index, &isNumber);
    // A missing argument is no problem here: the conversion has already yielded 0 for it.
    if (!isNumber && !lua_isnoneornil(m_state, index))
        reject("argument " + std::to_string(index) + " is a " + luaL_typename(m_state, index) + ", not a number");
    return value;
}

double ScriptArguments::requiredNumber(int index)
{
    // number stays silent about a missing argument, so the two checks never report the same one
    // twice.
    if (lua_isnoneornil(m_state, index))
        reject("argument " + std::to_string(index) + " is missing");
    return number(index);
}

int ScriptArguments::integer(int index) { return roundToInt(number(index)); }

bool ScriptArguments::boolean(int index) const { return lua_toboolean(m_state, index) != 0; }

bool ScriptArguments::hasNumber(int index) const { return lua_isnumber(m_state, index) != 0; }

double ScriptArguments::optionalNumber(int index, double fallback) const
{
    return hasNumber(index) ? lua_tonumberx(m_state, index, nullptr) : fallback;
}

void ScriptArguments::reject(const std::string& problem)
{
    if (m_problem.empty())
        m_problem = problem;
}
