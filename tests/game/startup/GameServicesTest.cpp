/*
 * Checks the hooks that setManagerServices gives the GUI library: replacing a display mode,
 * switching to touch controls, marking path samples and listing string keys built at run time. The
 * fixture installs them before a test. The tests either call them through Manager::getServices or
 * let the library reach them, and then look at the settings, the saved file, the queued shapes or
 * the debug log.
 */
#include "game/startup/GameStartup.h"

#include "game/app/input/Cheats.h"
#include "game/app/player/Options.h"
#include "game/screens/DisplayModes.h"
#include "pzui/DebugLog.h"
#include "pzui/GuiSettings.h"
#include "pzui/Manager.h"
#include "pzui/Path.h"
#include "pzui/Shapes.h"
#include "tests/game/app/AppFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// What the GUI library calls in the game, as start-up hands it over.
class GameServicesTest : public apptest::AppFixture {
protected:
    GameServicesTest() { setManagerServices(); }

    ~GameServicesTest() override
    {
        // The services are static and outlast the manager, so they are set back to defaults here,
        // once the manager that uses them is gone.
        Manager::deleteInstance();
        Manager::setServices(Manager::Services());
        DisplayModes::deleteInstance();
        Cheats::deleteInstance();
        Shapes::deleteInstance();
        DebugLog::deleteInstance();
    }

    std::vector<std::string> debugLogTexts() const
    {
        std::vector<std::string> texts;
        std::ifstream file(userFile("debugfile.txt"));
        std::string line;
        while (std::getline(file, line)) {
            // Drops the entry number up to the first space, so '12 Add All Windows' becomes 'Add
            // All Windows'; a line without a space stays whole.
            const size_t space = line.find(' ');
            texts.push_back(space == std::string::npos ? line : line.substr(space + 1));
        }
        return texts;
    }
};

TEST_F(GameServicesTest, AModeTheDisplayLacksIsReplacedBySavedDefaultsBeforeTheWindowOpens)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0);
    // The dummy display lists only its own 1024 x 768; a window of that size does not fit it. The
    // settings keep whatever mode the file holds, so that only the manager's check can replace it.
    writeUserFile("options.xml", "<options><display width=\"900\" height=\"700\" depth=\"32\" windowed=\"true\" "
                                 "numruns=\"3\"/></options>");
    ASSERT_NE(createEngineWindow(), nullptr);
    DisplayModes* modes = DisplayModes::getInstance();
    Options::Services services;
    services.desktopWidth = modes->getDesktopWidth();
    services.desktopHeight = modes->getDesktopHeight();
    services.isModeAvailable = [](int, int, int, bool) { return true; };
    // Has to precede the Options::getInstance below: a check that accepts any mode lets 900 x 700
    // through to the manager.
    Options::setServices(services);
    Options* options = Options::getInstance();
    Manager* manager = Manager::getInstance();

    EXPECT_TRUE(manager->isGameWindowOpen());
    // The file asked for a window, so fullscreen shows that the replacement covers more than the
    // size.
    EXPECT_FALSE(manager->isWindowed());
    EXPECT_EQ(manager->getScreenWidth(), options->getScreenWidth());
    EXPECT_NE(manager->getScreenWidth(), 900);
    EXPECT_EQ(readUserFile("options.xml").find("width=\"900\""), std::string::npos) << "the defaults are saved";
    const std::vector<std::string> texts = debugLogTexts();
    const std::string opened = "CreateGameWindow " + std::to_string(manager->getScreenWidth()) + " " +
                               std::to_string(manager->getScreenHeight()) + " depth: 32 windowed: false vsync: false";
    EXPECT_NE(std::find(texts.begin(), texts.end(), opened), texts.end()) << opened;
}

TEST_F(GameServicesTest, APointerThatJumpsLikeAFingerSwitchesTheSavedSettingsToTouch)
{
    Options* options = Options::getInstance();
    ASSERT_TRUE(options->getCustomCursor());
    // Calls the hook directly, as the library would; the switch must reach the options, the live
    // GUI settings and the saved file in one go.
    Manager::getServices().useTouchControls();
    EXPECT_EQ(options->getControlMethodType(), 2);
    EXPECT_TRUE(options->getProbablyTablet());
    EXPECT_FALSE(options->getCustomCursor());
    EXPECT_FALSE(PZUI::GuiSettings::current().customCursor);
    EXPECT_NE(readUserFile("options.xml").find("type=\"touch\""), std::string::npos);
}

TEST_F(GameServicesTest, TheDevelopersPathDisplayFlagMarksTheSamplesPathsSettleOn)
{
    PZUI::Path path;
    PZUI::SplinePoint point;
    path.addPoint(point);
    point.pos.set(300, 0);
    path.addPoint(point);
    path.segmentPath();
    Shapes* shapes = Shapes::getInstance();

    // The same query runs with the flag off, on and off again. The count goes 0, 1, 1: switching
    // the flag off stops new marks but does not take back the one already queued.
    path.findNearestFraction(150, 5, false, 0.5);
    EXPECT_EQ(shapes->getDelayedShapeCount(), 0u) << "no cheats";
    Cheats::getInstance()->showPathDebug = true;
    path.findNearestFraction(150, 5, false, 0.5);
    EXPECT_EQ(shapes->getDelayedShapeCount(), 1u);
    Cheats::getInstance()->showPathDebug = false;
    path.findNearestFraction(150, 5, false, 0.5);
    EXPECT_EQ(shapes->getDelayedShapeCount(), 1u);
}

TEST_F(GameServicesTest, UnitNamesAreStringKeysBuiltAtRunTime)
{
    const std::vector<std::string> keys = Manager::getServices().runtimeStringKeys();
    // The count catches a key added or dropped; the names below sample two units, each with its
    // _abr and its _full key.
    EXPECT_EQ(keys.size(), 36u);
    for (const char* key : {"picometers_abr", "picometers_full", "exaparsec_abr", "exaparsec_full"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

} // namespace
