/*
 * Turns whole numbers into display text, with the digit separator and money phrases coming from
 * the string table, and gives Lua scripts the same results as one returned string.
 */
#include "pzui/Utilities.h"

#include "pzui/StringTable.h"

#include <lua.hpp>

std::string formatIntGrouped(int n)
{
    return formatIntGrouped(n, StringTable::getInstance()->getText("digitgroupseparator"));
}

std::string formatFrancs(int n)
{
    // Only exactly 1 takes the singular; 0 and -1 take the plural.
    return StringTable::getInstance()->getText(n == 1 ? "numfrancssingular" : "numfrancsplural", formatIntGrouped(n));
}

int intToCommaString(lua_State* state)
{
    std::string text = formatIntGrouped(roundToInt(lua_tonumberx(state, 1, nullptr)));
    lua_pushstring(state, text.c_str());
    return 1;
}

int intToFrancs(lua_State* state)
{
    std::string text = formatFrancs(roundToInt(lua_tonumberx(state, 1, nullptr)));
    lua_pushstring(state, text.c_str());
    return 1;
}
