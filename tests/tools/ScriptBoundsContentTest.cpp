#include "tests/tools/ContentGame.h"

#include "game/entities/ElementEntity.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Our levels played with what a script can ask of the simulation at its largest: the time scale,
// a player's area grown by the developer functions, and the farthest places, with the widest
// creature there and one that looks ahead. Each level must step as it does at play: no abort in
// the physics world and no creature flung out of the numbers.
namespace {

constexpr double kPlaySeconds = 4.0;

TEST(ScriptBoundsContentTest, OurLevelsStepWithTheLargestTimeScaleAndArea)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    // The first level; the most crowded sub-level (134 creatures); levels with a surface, a
    // shore and the slowest update.
    const char* const levels[] = {"sink1part1", "clampdown2", "manatee2", "coconut1", "traffic1"};
    const char* const chunks[] = {
        "setSpeed(1e300)",
        "for i = 1, 90 do bigger() end",
        // Within the few seconds that creatures outside the level's edges are kept.
        "setEntityPos('player_0', 1e6, -1e6) "
        "createEntity('clownfish_barrel1', 1e6 - 300, -1e6, 0, 0, 0, 900, 0, 0) "
        "createEntity('clownfish_barrel1', -1e6, 1e6, 0, 0, 0, 1e9, 0, 0)",
    };
    for (const char* level : levels) {
        for (const char* chunk : chunks) {
            SCOPED_TRACE(std::string(level) + ": " + chunk);
            seedRandomDraw(1);
            ASSERT_TRUE(game.window().startLevel(level, 1, false));
            // As the level select hands a level over: the end of the one before, with its fade,
            // hid and held the window.
            game.window().setTransition(nullptr);
            game.window().setVisible(true);
            game.window().setSuspended(false);
            lua_State* state = ScriptManager::getInstance()->getState();
            ASSERT_EQ(luaL_loadstring(state, chunk), LUA_OK);
            ASSERT_EQ(scriptPcall(state, 0, 0), LUA_OK) << lua_tostring(state, -1);
            KInput::setKeyDown(kKeyRight, true);
            for (int frame = 0; frame < static_cast<int>(kPlaySeconds / 0.016); ++frame) {
                if (game.window().isTipActive())
                    game.window().setTipActive(false);
                Timer::getInstance()->update();
                game.window().update();
            }
            KInput::setKeyDown(kKeyRight, false);
            EXPECT_GT(game.window().getRunningTime(), 0.0) << "the level never stepped";
            if (const std::shared_ptr<ElementEntity> player = game.window().getPlayer(0)) {
                EXPECT_LE(player->getArea(), ElementEntity::kLargestArea);
            }
            std::vector<std::shared_ptr<ElementEntity>> entities;
            game.window().getLevel()->getElementEngine()->collectEntities(entities);
            for (const std::shared_ptr<ElementEntity>& entity : entities) {
                EXPECT_TRUE(std::isfinite(entity->getPosition().x) && std::isfinite(entity->getPosition().y))
                    << entity->getName();
            }
            Timer::getInstance()->setTimeScale(1.0);
        }
    }
}

} // namespace
