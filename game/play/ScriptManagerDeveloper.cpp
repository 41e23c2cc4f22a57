#include "game/play/ScriptManager.h"

#include <lua.hpp>

#include <string>

#include "game/entities/ElementEntity.h"
#include "game/play/GameWindow.h"
#include "game/play/ScriptArguments.h"
#include "game/world/LevelRecordState.h"

namespace {

// Every player creature for this index.
constexpr int kAllPlayers = -1;
// A script that asks for more at once has a runaway count, not a cheat.
constexpr int kMostSpecialEatenPerCall = 10000;

// Multiplies the area of the chosen player creatures.
void scalePlayerAreas(GameWindow& gameWindow, int playerIndex, double factor, ScriptArguments& arguments)
{
    // An area that is no number, or negative, would carry into the creature's width and body.
    if (!LevelRecordState::isUsableNumber(factor) || factor < 0.0) {
        arguments.reject("the factor is not a usable number");
        return;
    }
    for (int i = 0; i < gameWindow.getNumPlayerEntities(); ++i) {
        if (playerIndex != kAllPlayers && playerIndex != i)
            continue;
        const std::shared_ptr<ElementEntity> player = gameWindow.getPlayer(i);
        if (!player)
            continue;
        const double area = player->getArea() * factor;
        if (area > ElementEntity::kLargestArea)
            arguments.reject("the area is held at the largest a creature can have");
        player->setArea(area);
    }
}

// The player index at that argument: every player when it is left out; false, with the problem
// noted, when it is given but is no number.
bool readPlayerIndex(ScriptArguments& arguments, lua_State* state, int index, int& playerIndex)
{
    playerIndex = kAllPlayers;
    if (lua_isnoneornil(state, index))
        return true;
    playerIndex = arguments.integer(index);
    return !arguments.hasProblem();
}

} // namespace

int ScriptManager::bigger(lua_State* state)
{
    ScriptArguments arguments(state, "bigger");
    GameWindow* gameWindow = GameWindow::getRunning();
    if (!gameWindow)
        return 0;
    gameWindow->setCheated(true);
    int playerIndex = kAllPlayers;
    if (readPlayerIndex(arguments, state, 1, playerIndex))
        scalePlayerAreas(*gameWindow, playerIndex, 3.0, arguments);
    return 0;
}

int ScriptManager::mult(lua_State* state)
{
    ScriptArguments arguments(state, "mult");
    GameWindow* gameWindow = GameWindow::getRunning();
    if (!gameWindow)
        return 0;
    gameWindow->setCheated(true);
    // A factor that is missing or no number would read as 0 and wipe the player's size out.
    const double factor = arguments.requiredNumber(1);
    int playerIndex = kAllPlayers;
    if (!arguments.hasProblem() && readPlayerIndex(arguments, state, 2, playerIndex))
        scalePlayerAreas(*gameWindow, playerIndex, factor, arguments);
    return 0;
}

int ScriptManager::getGooArea(lua_State* state)
{
    ScriptArguments arguments(state, "getGooArea");
    const int playerIndex = arguments.hasNumber(1) ? arguments.integer(1) : 0;
    const GameWindow* gameWindow = GameWindow::getRunning();
    // getPlayer answers empty outside the players.
    const std::shared_ptr<ElementEntity> player = gameWindow ? gameWindow->getPlayer(playerIndex) : nullptr;
    lua_pushnumber(state, player ? player->getArea() : 0.0);
    return 1;
}

int ScriptManager::addSpecialEaten(lua_State* state)
{
    ScriptArguments arguments(state, "addSpecialEaten");
    int count = arguments.integer(1);
    GameWindow* gameWindow = GameWindow::getRunning();
    if (!gameWindow || count <= 0)
        return 0;
    if (count > kMostSpecialEatenPerCall) {
        arguments.reject("a count of " + std::to_string(count) + " is taken as " +
                         std::to_string(kMostSpecialEatenPerCall));
        count = kMostSpecialEatenPerCall;
    }
    for (int i = 0; i < count; ++i)
        gameWindow->addSpecialEaten();
    return 0;
}

// An alert box of another platform; this one has none, and script errors are not shown to players.
int ScriptManager::BrivoAlert(lua_State* /*state*/) { return 0; }
