#include "game/play/ScriptArguments.h"

#include <lua.hpp>

#include "KEngine.h"
#include "pzui/Utilities.h"

ScriptArguments::ScriptArguments(lua_State* state, const char* functionName)
    : m_state(state)
    , m_functionName(functionName)
{
}

ScriptArguments::~ScriptArguments()
{
    if (!m_problem.empty())
        KEngine::logMessage("lua %s: %s", m_functionName, m_problem.c_str());
}

std::string ScriptArguments::text(int index)
{
    size_t length = 0;
    // A number converts to its text in place, as scripts expect.
    const char* text = lua_tolstring(m_state, index, &length);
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
    if (!isNumber && !lua_isnoneornil(m_state, index))
        reject("argument " + std::to_string(index) + " is a " + luaL_typename(m_state, index) + ", not a number");
    return value;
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
