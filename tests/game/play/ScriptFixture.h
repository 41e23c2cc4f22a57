#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "game/play/ScriptManager.h"
#include "game/play/ScriptScheduler.h"
#include "pzui/Timer.h"
#include "tests/game/play/RunningGame.h"
#include "tests/pzui/GuiFixture.h"

namespace playtest {

// The engine log lines written while it lives.
class LogCapture {
public:
    LogCapture() { SDL_LogSetOutputFunction(&LogCapture::collect, this); }
    ~LogCapture() { SDL_LogSetOutputFunction(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    int countContaining(const std::string& part) const
    {
        int count = 0;
        for (const std::string& line : m_lines)
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }
    void clear() { m_lines.clear(); }

private:
    static void collect(void* self, int, SDL_LogPriority, const char* message)
    {
        static_cast<LogCapture*>(self)->m_lines.emplace_back(message);
    }

    std::vector<std::string> m_lines;
};

// A precompiled chunk made to lie: its one instruction reads upvalue 255 of a function that has one.
// Lua 5.3 runs it as it finds it, reading far past the closure.
inline std::string crookedChunk()
{
    lua_State* plain = luaL_newstate();
    luaL_openlibs(plain);
    std::string chunk;
    if (luaL_dostring(plain, "local u = 1 local dump = string.dump(function() return u end, true) "
                             "local instruction = string.unpack('<I4', dump, 51) "
                             "assert(instruction & 0x3F == 5, 'the first instruction reads an upvalue') "
                             "return dump:sub(1, 50) .. string.pack('<I4', instruction | (255 << 23)) .. dump:sub(55)") ==
        LUA_OK) {
        size_t size = 0;
        const char* bytes = lua_tolstring(plain, -1, &size);
        chunk.assign(bytes, size);
    } else {
        ADD_FAILURE() << lua_tostring(plain, -1);
    }
    lua_close(plain);
    return chunk;
}

// The running game's script state with its game window's scheduler, and a script-side record:
// note(value) appends to the list that notes() reads back, space-separated; text(value) writes
// numbers without a fraction as integers, as the scheduler hands every number over as a float.
class ScriptFixture : public guitest::GuiFixture {
protected:
    ScriptFixture()
    {
        run("events = {} "
            "function text(v) if math.type(v) == 'float' and v == math.floor(v) then return string.format('%d', v) end "
            "return tostring(v) end "
            "function note(v) events[#events + 1] = text(v) end");
    }

    lua_State* state() const { return ScriptManager::getInstance()->getState(); }
    ScriptScheduler& scheduler() { return *m_game.window().getScriptScheduler(); }

    // Runs a chunk on the main state, outside the guard; false (message kept) when it fails.
    bool run(const std::string& chunk)
    {
        lua_State* L = state();
        if (luaL_loadstring(L, chunk.c_str()) != LUA_OK || scriptPcall(L, 0, 0) != LUA_OK) {
            m_error = ScriptManager::errorText(L, -1);
            lua_pop(L, 1);
            return false;
        }
        return true;
    }

    // The game's next frame, whose scripts start with a whole budget.
    void nextFrame() { Timer::getInstance()->update(); }

    // One update of a running level, as far as the scripts see it.
    void frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            nextFrame();
            scheduler().resumeAll();
            scheduler().deliverMessages();
        }
    }

    std::string notes()
    {
        lua_State* L = state();
        luaL_loadstring(L, "return table.concat(events, ' ')");
        scriptPcall(L, 0, 1);
        const std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return text;
    }

    void clearNotes() { run("events = {}"); }

    std::string m_error;
    RunningGame m_game;
};

} // namespace playtest
