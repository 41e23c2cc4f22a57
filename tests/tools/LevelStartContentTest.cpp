#include "game/play/ComicManager.h"
#include "game/world/MultiLevelDef.h"
#include "tests/game/play/ConsoleCapture.h"
#include "tests/support/LogCapture.h"
#include "tests/tools/ContentGame.h"
#include "tools/contentgen/ListedLevels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

// Every level of the level list started through the game window as the level select starts it,
// with one player and with two, and played for a moment: nothing it looks up by name (a cell, a
// sound, a string, a definition, a path, an area, a script) is missing from the committed content.
namespace {

// Lines of the machine the test runs on rather than of the content: no game controller, a
// display mode the dummy driver does not list, no developer console, a fresh user folder.
bool isEnvironmentLine(const std::string& line)
{
    if (line.find("options.xml' not found; using the default settings") != std::string::npos)
        return true;
    for (const char* known : {"joyName: ", "companyName: ", "failed resolution, setting to default",
                              "script manager: no console prompt"}) {
        if (line.rfind(known, 0) == 0)
            return true;
    }
    return false;
}

// A script's call of a game function whose binding is still to come is the game's gap, not the
// content's: such a line is let through, any other call of a missing global is not.
bool isCallOfUnboundGameFunction(const std::string& line)
{
    const std::string marker = "attempt to call a nil value (global '";
    const std::size_t at = line.find(marker);
    if (at == std::string::npos)
        return false;
    const std::size_t begin = at + marker.size();
    const std::string name = line.substr(begin, line.find('\'', begin) - begin);
    for (const ScriptManager::GlobalBinding& binding : ScriptManager::getInstance()->getBindingOrder()) {
        if (binding.name == name)
            return !binding.bound;
    }
    return false;
}

TEST(LevelStartContentTest, EveryLevelStartsWithOneAndTwoPlayersWithoutALogLine)
{
    testsupport::LogCapture startup(testsupport::LogCapture::kPassOn);
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    for (const std::string& line : startup.lines()) {
        if (!isEnvironmentLine(line))
            ADD_FAILURE() << "at start-up: " << line;
    }
    std::set<std::string> unboundCalls;
    int comicsSeen = 0;
    const std::vector<std::string> names = contentgen::listedLevels();
    ASSERT_EQ(names.size(), 73u);
    for (const std::string& name : names) {
        for (int players = 1; players <= 2; ++players) {
            SCOPED_TRACE(name + " with " + std::to_string(players) + " player(s)");
            testsupport::LogCapture log(testsupport::LogCapture::kPassOn);
            // Where the script functions tell of calls they could not serve.
            playtest::ConsoleCapture console;
            ASSERT_TRUE(game.window().startLevel(name, players, false));
            ASSERT_NE(game.window().getLevel(), nullptr);
            // The comics before the level and after its victory, queued as the level select and
            // the victory queue them; their pages are loaded at once.
            const MultiLevelDef& multiLevel = *game.window().getMultiLevel();
            ComicManager& comics = *game.window().getComicManager();
            game.window().runComicStartScript();
            EXPECT_EQ(comics.isComicPending(), !multiLevel.getComicStartFunction().empty());
            comics.clear();
            if (!multiLevel.getComicEndFunction().empty()) {
                EXPECT_TRUE(ScriptManager::getInstance()->callFunction(multiLevel.getComicEndFunction()));
                EXPECT_TRUE(comics.isComicPending());
                ++comicsSeen;
                comics.clear();
            }
            comicsSeen += multiLevel.getComicStartFunction().empty() ? 0 : 1;
            EXPECT_EQ(game.window().getNumPlayerEntities(), players);
            // A second and a half of play, past any tip shown as the level starts.
            for (int frame = 0; frame < 150; ++frame) {
                if (game.window().isTipActive())
                    game.window().setTipActive(false);
                game.window().update();
            }
            for (const std::string& line : log.lines()) {
                if (isCallOfUnboundGameFunction(line))
                    unboundCalls.insert(line.substr(line.find("(global '")));
                else if (!isEnvironmentLine(line) && line.rfind("lua functionName: ", 0) != 0)
                    ADD_FAILURE() << line;
            }
            for (const std::string& line : console.lines())
                ADD_FAILURE() << "on the console: " << line;
        }
    }
    EXPECT_GT(comicsSeen, 0);
    for (const std::string& call : unboundCalls)
        std::printf("scripts call a game function still to come %s\n", call.c_str());
}

} // namespace
