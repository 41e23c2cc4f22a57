#include "game/play/ComicManager.h"
#include "game/play/LevelStatus.h"
#include "game/screens/GamePaused.h"
#include "game/screens/LevelSelect.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Label.h"
#include "tests/game/play/ConsoleCapture.h"
#include "tests/support/LogCapture.h"
#include "tests/tools/ContentGame.h"
#include "tools/contentgen/ListedLevels.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// A clock read once a frame: each frame is 16 ms after the last, however busy the machine.
uint32_t frameTicks()
{
    static uint32_t ticks = 0;
    return ticks += 16;
}

// Whether the window and every window it lies in are shown, so that a frame draws it.
bool isDrawn(const PZUI::Window& window)
{
    for (const PZUI::Window* at = &window; at; at = at->getParent()) {
        if (!at->isVisible())
            return false;
    }
    return true;
}

// The counter of a level whose goal is a number of special creatures shows that number from the
// first frame the level shows, the level's tip up over it: started from the level select with one
// player and with two, and started again from the pause menu after a special was eaten. Each frame
// is the manager's update, as the game's loop runs it; the label is read as a draw would find it.
TEST(LevelStartContentTest, ACountGoalShowsItsCountFromTheFirstFrameWithTheTipUp)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    GameWindow& window = game.window();
    const LevelStatus& status = *window.getLevelStatus();
    Manager* manager = Manager::getInstance();
    // The screen a level is started from, and the pause menu, in the game's window tree while the
    // test runs.
    PZUI::Window menu;
    GamePaused paused;
    struct InTree {
        InTree(PZUI::Window& menu, PZUI::Window& paused) : menu(menu), paused(paused)
        {
            Manager::getInstance()->addWindow(&menu);
            Manager::getInstance()->addWindow(&paused);
            Timer::setTickSource(frameTicks);
        }
        ~InTree()
        {
            Timer::setTickSource(nullptr);
            Manager::getInstance()->getRoot()->removeChild(&paused);
            Manager::getInstance()->getRoot()->removeChild(&menu);
        }
        PZUI::Window& menu;
        PZUI::Window& paused;
    } inTree(menu, paused);
    // The frames until the level has faded in, and a few more.
    auto frames = [&](const std::string& expected) {
        int shown = 0;
        for (int frame = 0; frame < 200 && shown < 10; ++frame) {
            manager->update();
            ASSERT_TRUE(window.isTipActive()) << "at frame " << frame;
            if (!isDrawn(window))
                continue;
            shown += window.getTransition() ? 0 : 1;
            ASSERT_TRUE(isDrawn(*status.getCounterLabel())) << "at frame " << frame;
            ASSERT_EQ(status.getCounterText(), expected) << "at frame " << frame;
        }
        EXPECT_EQ(shown, 10) << "the level never showed";
    };
    int counted = 0;
    for (const std::string& name : contentgen::listedLevels()) {
        MultiLevelDef goal(nullptr);
        goal.readXML(MultiLevelDef::getFilePath(name));
        if (goal.getVictoryType() != 1)
            continue;
        const std::string total = std::to_string(goal.getNumSpecialEntities());
        const std::string none = StringTable::getInstance()->getText("numberoutofnumbereaten", "0", total);
        for (int players = 1; players <= 2; ++players) {
            SCOPED_TRACE(name + " with " + std::to_string(players) + " player(s)");
            menu.setVisible(true);
            window.setVisible(false);
            LevelSelect::startLevel(menu, name, players, false);
            ASSERT_EQ(window.getMultiLevelName(), name);
            // The fade out of the menu and into the level.
            frames(none);
            ++counted;

            window.setTipActive(false);
            window.addSpecialEaten();
            window.update();
            EXPECT_EQ(status.getCounterText(),
                      StringTable::getInstance()->getText("numberoutofnumbereaten", "1", total));
            paused.restart();
            frames(none);
        }
    }
    EXPECT_GE(counted, 2 * 3) << "hardly a level counts specials: are the goals read?";
}

} // namespace
