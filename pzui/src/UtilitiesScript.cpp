#include "pzui/Utilities.h"

#include <lua.hpp>

#include <cmath>

namespace {

// Script arguments count as numbers; anything else, a missing argument included, is 0.
double numberArgument(lua_State* state, int index)
{
    return lua_tonumberx(state, index, nullptr);
}

} // namespace

int distanceBetweenPoints(lua_State* state)
{
    lua_pushnumber(state, pointDistance(numberArgument(state, 1), numberArgument(state, 2),
                                        numberArgument(state, 3), numberArgument(state, 4)));
    return 1;
}

int randomDouble(lua_State* state)
{
    lua_pushnumber(state, randomRange(numberArgument(state, 1), numberArgument(state, 2)));
    return 1;
}

int randomInt(lua_State* state)
{
    lua_pushnumber(state, randomIntRange(roundToInt(numberArgument(state, 1)), roundToInt(numberArgument(state, 2))));
    return 1;
}

int rotatePoint(lua_State* state)
{
    Vector2 point(numberArgument(state, 1), numberArgument(state, 2));
    point.rotate(numberArgument(state, 3));
    lua_pushnumber(state, point.x);
    lua_pushnumber(state, point.y);
    return 2;
}

int scriptPcall(lua_State* state, int argCount, int resultCount)
{
    // No message handler: the value at stack index 1 may be the very function being called, and
    // running it again as the handler would repeat the script's effects.
    return lua_pcallk(state, argCount, resultCount, 0, 0, nullptr);
}
