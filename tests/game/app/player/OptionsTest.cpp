/*
 * Tests how the player's settings are chosen, read, limited, saved and passed on to the GUI
 * library and to Lua scripts. The tests share one Options singleton. Creating it reads
 * options.xml, picks a display mode, counts the run and writes the file back, so services and file
 * contents have to be in place before getInstance() builds it. Results are then checked from three
 * sides: the getters, the text of the file on disk and the log lines collected in m_log. A second
 * start of the game is played by deleting the instance and creating it again.
 */
#include "game/app/player/Options.h"
#include "pzui/DebugLog.h"
#include "pzui/GuiSettings.h"
#include "pzui/StringTable.h"
#include "pzui/Timer.h"
#include "tests/game/app/AppFixture.h"

#include <lua.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace {

using apptest::kPrefix;

// One row of the default mode table: the desktop and the modes on offer go in, and width, height
// and depth are what has to come out. For example, a 2560x1440 desktop that lists only 1366x768
// and 1024x768 at 32 bits must end up at 1366x768x32.
struct DisplayCase {
    const char* label;
    int desktopWidth;
    int desktopHeight;
    // Listed full-screen modes as (width, height, depth).
    std::vector<std::tuple<int, int, int>> modes;
    int width;
    int height;
    int depth;
};

class OptionsTest : public apptest::AppFixture {
protected:
    // Replaces the services with a given desktop and a fixed mode list. Call it before the
    // instance is created, because the mode is already chosen during creation.
    void offerModes(int desktopWidth, int desktopHeight, std::vector<std::tuple<int, int, int>> modes)
    {
        // Services that are not set here keep the defaults of a fresh Services object.
        Options::Services services;
        services.desktopWidth = desktopWidth;
        services.desktopHeight = desktopHeight;
        // The list is captured by value because the function is called long after this parameter
        // has gone out of scope.
        services.isModeAvailable = [modes](int width, int height, int depth, bool windowed) {
            // Windowed requests are refused outright. Full-screen requests must match in depth
            // too, so a listed 1440x900x16 does not answer for 1440x900x32.
            if (windowed)
                return false;
            return std::find(modes.begin(), modes.end(), std::make_tuple(width, height, depth)) != modes.end();
        };
        Options::setServices(services);
    }

    // Plays a restart of the game: whatever was only in memory is lost, and the new instance knows
    // only what options.xml holds. Callers must go on with the returned pointer instead of the one
    // they held before.
    Options* recreate()
    {
        Options::deleteInstance();
        return Options::getInstance();
    }

    // Counts lines, not occurrences, so a line that contains the text twice still counts once.
    int logLinesContaining(const std::string& text) const
    {
        return static_cast<int>(std::count_if(m_log.begin(), m_log.end(),
                                              [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
};

// With no settings file, creation alone has to choose the mode, count run 1 and write the file.
// The test never calls writeXML(), so the text compared at the end comes from creation.
TEST_F(OptionsTest, FirstRunChoosesTheDesktopModeAndWritesTheDefaultsInTheFileLayout)
{
    offerModes(1920, 1080, {{1920, 1080, 32}, {1024, 768, 32}});
    Options* options = Options::getInstance();

    EXPECT_EQ(options->getScreenWidth(), 1920);
    EXPECT_EQ(options->getScreenHeight(), 1080);
    EXPECT_EQ(options->getFullscreenDepth(), 32);
    EXPECT_FALSE(options->getWindowed());
    EXPECT_FALSE(options->getVsync());
    EXPECT_EQ(options->getViewWidth(), 1920);
    EXPECT_EQ(options->getNumRuns(), 1);
    EXPECT_EQ(options->getSaveFilePrefix(), kPrefix);
    EXPECT_EQ(options->getBuildCode(), "PZ");
    EXPECT_EQ(logLinesContaining("options.xml"), 1);

    // The whole file is compared as text, so attribute order, the six decimals, the four-space
    // indent and the blank before each closing slash are all part of what is pinned here. A new
    // setting with a written default has to be added to this string.
    const std::string expected =
        "<options lih=\"56523\" numlevelsplayed=\"0\" shownunlockedbonus=\"false\" probablytablet=\"false\" "
        "blood=\"false\" bloodamount=\"0.500000\" allowattracttoedible=\"true\" highdetail=\"true\" "
        "customcursor=\"true\" difficulty=\"easy\" playedcredits=\"false\" trackpadsensitivity=\"0.250000\" "
        "customcursorbeforetouch=\"true\">\n"
        "    <display width=\"1920\" height=\"1080\" depth=\"32\" vsync=\"false\" windowed=\"false\" "
        "splitscreen=\"false\" splitscreenhorizontal=\"false\" numruns=\"1\" numthreefing=\"0\" />\n"
        "    <control sensitivity=\"0.500000\" joystickonnew2=\"true\" />\n"
        "    <sound musicvolume=\"0.550000\" effectvolume=\"0.550000\" />\n"
        "    <controlmethod type=\"mousekeyboard\" />\n"
        "    <defaultcontrolmethod type=\"none\" />\n"
        "    <tilt calangle=\"35.000000\" sens=\"0.271000\" />\n"
        "    <controljoystick floating=\"true\" joysticksize=\"0.340000\" />\n"
        "</options>\n";
    EXPECT_EQ(readUserFile("options.xml"), expected);
}

TEST_F(OptionsTest, DefaultDisplayModeFollowsTheDesktopAndTheListedModes)
{
    // Size counts before depth: 1440x900x16 wins over 1024x768x32 because it matches the desktop,
    // and 1920x1080x16 wins over 1366x768x32 on a 2560x1600 desktop. On the 1600x1200 desktop the
    // listed 1920x1080 is passed over, yet 1366x768 is still accepted. With an empty list the
    // result is 800x600 at 32 bits, which no service has confirmed.
    const DisplayCase cases[] = {
        {"desktop mode only at 16 bits", 1440, 900, {{1440, 900, 16}, {1024, 768, 32}}, 1440, 900, 16},
        {"desktop match before the wide modes", 1280, 800, {{1280, 800, 32}, {1920, 1080, 32}}, 1280, 800, 32},
        {"wide desktop without its own mode", 2560, 1440, {{1366, 768, 32}, {1024, 768, 32}}, 1366, 768, 32},
        {"wide desktop prefers 1920x1080", 2560, 1600, {{1920, 1080, 16}, {1366, 768, 32}}, 1920, 1080, 16},
        {"4:3 desktop never tries the wide modes", 1600, 1200, {{1920, 1080, 32}, {1366, 768, 32}}, 1366, 768, 32},
        {"4:3 desktop with nothing listed", 1600, 1200, {}, 800, 600, 32},
        {"fallback order", 1680, 1050, {{800, 600, 16}, {1024, 768, 16}}, 1024, 768, 16},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.label);
        offerModes(c.desktopWidth, c.desktopHeight, c.modes);
        Options* options = Options::getInstance();
        // From the second row on, creation finds the options.xml that the row before left behind.
        // The explicit call makes the choice depend on this row's desktop and list alone.
        options->chooseDefaultDisplayMode();
        EXPECT_EQ(options->getScreenWidth(), c.width);
        EXPECT_EQ(options->getScreenHeight(), c.height);
        EXPECT_EQ(options->getFullscreenDepth(), c.depth);
        // The stored values, which are the ones that go to the file, must move together with the
        // active ones.
        EXPECT_EQ(options->getStoredWidth(), c.width);
        EXPECT_EQ(options->getStoredDepth(), c.depth);
        EXPECT_FALSE(options->getStoredWindowed());
        // The instance goes away before the next row sets its services, so that the next creation
        // already sees them.
        Options::deleteInstance();
    }
}

TEST_F(OptionsTest, SettingsSurviveAWriteAndARead)
{
    Options* options = Options::getInstance();
    // The stored values are what writeXML() puts in the file, and they become the active ones at
    // the next creation. The width 1280 set here therefore comes back from getScreenWidth() after
    // recreate().
    options->setStoredWidth(1280);
    options->setStoredHeight(720);
    options->setStoredDepth(16);
    options->setStoredVsync(true);
    options->setStoredWindowed(true);
    options->setStoredSplitScreen(true);
    options->setStoredSplitScreenHorizontal(true);
    options->setMusicVolumeFactor(0.25);
    options->setEffectVolumeFactor(0.75);
    options->setSensitivity(0.8);
    options->setJoystickOnNew(false);
    options->setBlood(true);
    options->setBloodAmount(0.3);
    options->setAllowAttractToEdible(false);
    options->setHighDetail(false);
    options->setDifficulty(4);
    options->setPlayedCredits(true);
    options->setShownUnlockedBonus();
    options->setProbablyTablet(true);
    options->setControlMethodType(7);
    options->addLevelPlayed();
    options->addLevelPlayed();
    ASSERT_TRUE(options->writeXML());

    options = recreate();
    EXPECT_EQ(options->getScreenWidth(), 1280);
    EXPECT_EQ(options->getScreenHeight(), 720);
    // The depth of 16 was stored, but a windowed run has no full-screen depth and reports -1.
    EXPECT_EQ(options->getFullscreenDepth(), -1);
    EXPECT_TRUE(options->getVsync());
    EXPECT_TRUE(options->getWindowed());
    EXPECT_TRUE(options->getStoredWindowed());
    EXPECT_TRUE(options->getStoredSplitScreen());
    EXPECT_TRUE(options->isSplitScreenOn());
    EXPECT_DOUBLE_EQ(options->getMusicVolumeFactor(), 0.25);
    EXPECT_DOUBLE_EQ(options->getEffectVolumeFactor(), 0.75);
    EXPECT_DOUBLE_EQ(options->getSensitivity(), 0.8);
    EXPECT_FALSE(options->getJoystickOnNew());
    EXPECT_TRUE(options->getBlood());
    EXPECT_DOUBLE_EQ(options->getBloodAmount(), 0.3);
    EXPECT_FALSE(options->getAllowAttractToEdible());
    EXPECT_FALSE(options->getHighDetail());
    // Entity, water and light ray detail have no attributes of their own in the file. They come
    // back as false because highdetail was written as false.
    EXPECT_FALSE(options->getEntityDetail());
    EXPECT_FALSE(options->getWaterDetail());
    EXPECT_FALSE(options->getLightRayDetail());
    EXPECT_EQ(options->getDifficulty(), 4);
    EXPECT_TRUE(options->getPlayedCredits());
    EXPECT_TRUE(options->getShownUnlockedBonus());
    EXPECT_TRUE(options->getProbablyTablet());
    EXPECT_EQ(options->getControlMethodType(), 7);
    EXPECT_EQ(options->getNumLevelsPlayed(), 2);
    // The first creation counted run 1 and recreate() counted run 2.
    EXPECT_EQ(options->getNumRuns(), 2);
    // The view keeps the default mode's size until a level or the menu sets it.
    EXPECT_EQ(options->getViewWidth(), 1920);
}

TEST_F(OptionsTest, ReadingAppliesTheFileRulesForEachAttribute)
{
    // The root element's name and its lih value do not stop the file from being read. They are
    // replaced on writing, as the search for the options root with lih 56523 at the end shows.
    writeUserFile("options.xml",
                  "<settings lih=\"99999\" highdetail=\"false\" customcursor=\"True\">\n"
                  "  <display width=\"1024\" height=\"768\" depth=\"32\" windowed=\"true\" splitscreen=\"true\" "
                  "splitscreenhorizontal=\"true\" numruns=\"41\" numthreefing=\"3\"/>\n"
                  "  <display width=\"1280\" height=\"720\"/>\n"
                  "  <controlmethod type=\"Touch\"/>\n"
                  "  <defaultcontrolmethod/>\n"
                  "  <tilt calangle=\"12.5\" sens=\"oops\"/>\n"
                  "  <sound musicvolume=\"1e400\" effectvolume=\"-0.5\"/>\n"
                  "</settings>\n");
    Options* options = Options::getInstance();

    EXPECT_EQ(options->getSaveFilePrefix(), kPrefix);
    EXPECT_EQ(options->getDifficulty(), 0) << "a file without difficulty reads as very easy";
    // The file says "Touch" with a capital, which matches no known name. Such a name reads as type
    // 1, the one written back below as "accelerometer".
    EXPECT_EQ(options->getControlMethodType(), 1) << "names match case and all";
    EXPECT_EQ(options->getDefaultControlMethodType(), 1) << "an element without type reads the empty name";
    EXPECT_FALSE(options->getEntityDetail());
    EXPECT_TRUE(options->getCustomCursor()) << "only exact true/false convert";
    EXPECT_DOUBLE_EQ(options->getTiltCalibrationAngle(), 12.5);
    // The text "oops" is no number, so the default of 0.271 stays, while the valid angle beside it
    // is taken. One bad attribute does not spoil its element.
    EXPECT_DOUBLE_EQ(options->getTiltSensitivity(), 0.271);
    EXPECT_EQ(options->getScreenWidth(), 1024) << "the first element of a name counts";
    EXPECT_TRUE(options->getWindowed()) << "a file that was read keeps its windowed flag";
    // The 41 runs in the file plus this one.
    EXPECT_EQ(options->getNumRuns(), 42);
    EXPECT_EQ(options->getNumThreeFingerTaps(), 3);
    // 1e400 is beyond the range of a double and ends at the upper limit of 1, and -0.5 ends at the
    // lower limit of 0.
    EXPECT_DOUBLE_EQ(options->getMusicVolumeFactor(), 1.0) << "volumes are kept within 0..1";
    EXPECT_DOUBLE_EQ(options->getEffectVolumeFactor(), 0.0);

    // Changing the stored flag is only half the step; applySplitScreenSettings() carries it over
    // to the active state. With the split off, isSplitVertical() is false as well.
    options->setStoredSplitScreen(false);
    options->applySplitScreenSettings();
    EXPECT_FALSE(options->isSplitScreenOn());
    EXPECT_FALSE(options->isSplitVertical());

    // No writeXML() call is made in this test. The numbers read above appear here as names:
    // difficulty 0 as "veryeasy" and control method 1 as "accelerometer".
    const std::string written = readUserFile("options.xml");
    EXPECT_NE(written.find("<options lih=\"56523\""), std::string::npos);
    EXPECT_NE(written.find("difficulty=\"veryeasy\""), std::string::npos);
    EXPECT_NE(written.find("<controlmethod type=\"accelerometer\" />"), std::string::npos);
}

// A pointer that jumps like a pen switches to touch controls and turns the game cursor off; the
// player's "I use a mouse", in this run or a later one, puts the cursor back as it was.
TEST_F(OptionsTest, TheGameCursorFromBeforeTheSwitchToTouchOutlivesTheRun)
{
    struct Case {
        const char* label;
        int methodBefore;
        bool cursorBefore;
    };
    // One row has the game cursor on and one has it off, so an undo that simply turned the cursor
    // on would fail the second row.
    const Case cases[] = {{"mouse and the game cursor", 0, true}, {"click to swim, no game cursor", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The second row starts from the file the first one left, which is why the method and the
        // cursor are both set explicitly.
        Options* options = recreate();
        options->setControlMethodType(c.methodBefore);
        options->setCustomCursor(c.cursorBefore);
        options->switchToTouchControls();
        // By now the cursor is already off. If the second call remembered the cursor again, it
        // would store false over the true of the first row, and the undo could no longer bring the
        // game cursor back.
        options->switchToTouchControls();
        EXPECT_EQ(options->getControlMethodType(), 2);
        EXPECT_TRUE(options->getProbablyTablet());
        EXPECT_FALSE(options->getCustomCursor());
        EXPECT_FALSE(PZUI::GuiSettings::current().customCursor);
        options->undoTouchSwitch();
        EXPECT_EQ(options->getControlMethodType(), c.methodBefore) << "in the run of the switch";
        EXPECT_FALSE(options->getProbablyTablet());
        EXPECT_EQ(options->getCustomCursor(), c.cursorBefore) << "a second switch kept what the first found";
        EXPECT_EQ(PZUI::GuiSettings::current().customCursor, c.cursorBefore);

        // The player answered "tablet" and quit; a later run still knows the cursor.
        options->switchToTouchControls();
        // recreate() drops everything held in memory, so the cursor from before the switch has to
        // travel through the file, in the customcursorbeforetouch attribute.
        ASSERT_TRUE(options->writeXML());
        options = recreate();
        EXPECT_TRUE(options->getProbablyTablet());
        EXPECT_FALSE(options->getCustomCursor());
        options->undoTouchSwitch();
        // Unlike the cursor, the earlier control method does not outlive the run. The second row
        // began with method 2 and still gets 0 here.
        EXPECT_EQ(options->getControlMethodType(), 0) << "a later run answers with mouse and keyboard";
        EXPECT_FALSE(options->getProbablyTablet());
        EXPECT_EQ(options->getCustomCursor(), c.cursorBefore);
        ASSERT_TRUE(options->writeXML());
        const std::string written = readUserFile("options.xml");
        // The equals sign directly after the name keeps this search from matching
        // customcursorbeforetouch, which begins with the same word.
        EXPECT_NE(written.find(std::string("customcursor=\"") + (c.cursorBefore ? "true" : "false")), std::string::npos)
            << written;
        EXPECT_NE(written.find("probablytablet=\"false\""), std::string::npos) << written;
    }

    // A file written before the cursor was remembered: the game cursor was on, as it is by default.
    writeUserFile("options.xml", "<options probablytablet=\"true\" customcursor=\"false\">"
                                 "<controlmethod type=\"touch\"/></options>");
    // The file has no customcursorbeforetouch, so the undo has only the default to go by and turns
    // the cursor on, although customcursor itself says false.
    Options* options = recreate();
    options->undoTouchSwitch();
    EXPECT_TRUE(options->getCustomCursor());
    EXPECT_FALSE(options->getProbablyTablet());
    EXPECT_EQ(options->getControlMethodType(), 0);
}

TEST_F(OptionsTest, CountersFromTheFileStopAtTheLargestNumber)
{
    // A run counter that wrapped to a negative number would read as a first run again.
    writeUserFile("options.xml", "<options numlevelsplayed=\"2147483647\"><display numruns=\"2147483647\"/></options>");
    // Creation counts this run too, and 2147483647 + 1 does not fit in a 32-bit int. The counter
    // has to stay at the limit, both in memory and in the file.
    Options* options = Options::getInstance();
    EXPECT_EQ(options->getNumRuns(), 2147483647);
    options->addLevelPlayed();
    EXPECT_EQ(options->getNumLevelsPlayed(), 2147483647);
    ASSERT_TRUE(options->writeXML());
    const std::string written = readUserFile("options.xml");
    EXPECT_NE(written.find("numruns=\"2147483647\""), std::string::npos);
    EXPECT_NE(written.find("numlevelsplayed=\"2147483647\""), std::string::npos);
}

TEST_F(OptionsTest, AFileNestedTooDeeplyIsSetAsideLikeAnyUnreadableOne)
{
    // The blood attribute is a marker: if it were true afterwards, part of the unreadable file
    // would have been applied.
    std::string deep = "<options blood=\"true\">";
    // None of the elements is closed, so the file would be malformed at any depth. Only the log
    // text checked below tells that the nesting limit was what stopped the reader.
    for (int i = 0; i < 50000; ++i)
        deep += "<x>";
    writeUserFile("options.xml", deep);
    Options* options = Options::getInstance();
    EXPECT_FALSE(options->getBlood());
    // The copy has to equal the input to the last character, so nothing of the player's file is
    // lost when new settings are written in its place.
    EXPECT_EQ(readUserFile("options.xml.bad"), deep);
    EXPECT_EQ(logLinesContaining("nested deeper than"), 1);
}

TEST_F(OptionsTest, MissingCorruptAndUnlistedSettingsFallBackToTheDefaults)
{
    offerModes(1920, 1080, {{1920, 1080, 32}});

    // 1024x768 is not on the offered list, and the offered services refuse windowed modes as well,
    // so this display element cannot be used.
    writeUserFile("options.xml", "<options blood=\"true\"><display width=\"1024\" height=\"768\" depth=\"32\" "
                                 "windowed=\"true\"/></options>");
    Options* options = Options::getInstance();
    EXPECT_EQ(options->getScreenWidth(), 1920);
    EXPECT_FALSE(options->getWindowed());
    // Only the display mode is replaced; the other settings of a readable file stay in force.
    EXPECT_TRUE(options->getBlood());
    EXPECT_EQ(logLinesContaining("failed resolution, setting to default"), 1);
    // The replacement mode is already on the disk, without a call to writeXML().
    EXPECT_NE(readUserFile("options.xml").find("width=\"1920\" height=\"1080\""), std::string::npos);

    // The text breaks off inside an attribute, as a half-written file would.
    const std::string corrupt = "<options blood=\"true\"><display width=";
    writeUserFile("options.xml", corrupt);
    // The log is emptied before each restart so that its size counts the lines of that start
    // alone.
    m_log.clear();
    options = recreate();
    EXPECT_FALSE(options->getBlood());
    // The run counter was lost with the file, so counting begins again at 1.
    EXPECT_EQ(options->getNumRuns(), 1);
    EXPECT_EQ(m_log.size(), 1u) << "one line for the corrupt file";
    EXPECT_EQ(readUserFile("options.xml.bad"), corrupt) << "the unreadable file is kept aside";
    EXPECT_NE(readUserFile("options.xml").find("numruns=\"1\""), std::string::npos);

    // An empty file is no valid document either, and it must cost one log line just like the
    // broken one.
    writeUserFile("options.xml", "");
    m_log.clear();
    recreate();
    EXPECT_EQ(m_log.size(), 1u);
    EXPECT_TRUE(userFileExists("options.xml.bad"));

    // With the file gone, the restart behaves like a first run: one log line, full screen, and a
    // new file on the disk.
    std::remove(userFile("options.xml").c_str());
    m_log.clear();
    options = recreate();
    EXPECT_EQ(m_log.size(), 1u) << "one line for the missing file";
    EXPECT_FALSE(options->getWindowed());
    EXPECT_TRUE(userFileExists("options.xml"));
}

TEST_F(OptionsTest, AFailedSaveKeepsTheOldFileWhole)
{
    Options* options = Options::getInstance();
    const std::string before = readUserFile("options.xml");
    // A directory under the temporary file's name makes it impossible to open that file for
    // writing. The save then fails before the real options.xml is touched.
    ASSERT_EQ(mkdir(userFile("options.xml.tmp").c_str(), 0700), 0);

    options->setBlood(true);
    EXPECT_FALSE(options->writeXML());
    EXPECT_EQ(readUserFile("options.xml"), before);
    rmdir(userFile("options.xml.tmp").c_str());
}

TEST_F(OptionsTest, LayoutSizesFollowTheScreen)
{
    struct Case {
        int width, height, layoutWidth, layoutHeight, menuWidth;
        bool small;
    };
    // A screen counts as small when it is under 1024 wide or under 768 high: 1280x720 fails on
    // height and 1023x900 on width, while 1024x768 just passes. Small screens get 800x600 and a
    // menu width of 800. The large ones get 1024x768, and their menu widths fit the screen width
    // capped at 1366: 1280 stays 1280, 1920 becomes 1366.
    const Case cases[] = {
        {1920, 1080, 1024, 768, 1366, false}, {1280, 720, 800, 600, 800, true}, {1024, 768, 1024, 768, 1024, false},
        {1280, 800, 1024, 768, 1280, false},  {800, 600, 800, 600, 800, true},  {1023, 900, 800, 600, 800, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The size goes in through the file, so it takes the same way as at a normal start.
        writeUserFile("options.xml", "<options><display width=\"" + std::to_string(c.width) + "\" height=\""
                                         + std::to_string(c.height) + "\"/></options>");
        Options* options = recreate();
        EXPECT_EQ(options->getLayoutWidth(), c.layoutWidth);
        EXPECT_EQ(options->getLayoutHeight(), c.layoutHeight);
        EXPECT_EQ(options->getMenuLayoutWidth(), c.menuWidth);
        EXPECT_EQ(options->isSmallScreen(), c.small);
    }
}

TEST_F(OptionsTest, ResolutionLimits)
{
    Options::Services services;
    // Plays a 1920x1080 desktop where a window needs 30 extra rows: 1050 + 30 = 1080 still fits,
    // but 1080 + 30 = 1110 does not.
    services.fitsDesktop = [](int width, int height) { return width <= 1920 && height + 30 <= 1080; };
    Options::setServices(services);
    Options* options = Options::getInstance();

    // Both limits are inclusive, 800x600 below and 4096x2160 above, and the rejected sizes are
    // each one pixel outside. The desktop check plays no part in full screen, or 4096 would fail
    // against the 1920 of the service.
    EXPECT_TRUE(options->isResolutionAllowed(4096, 2160, false));
    EXPECT_TRUE(options->isResolutionAllowed(800, 600, false));
    EXPECT_FALSE(options->isResolutionAllowed(4097, 2160, false));
    EXPECT_FALSE(options->isResolutionAllowed(800, 599, false));
    EXPECT_FALSE(options->isResolutionAllowed(799, 600, false));
    EXPECT_FALSE(options->isResolutionAllowed(1920, 2161, false));
    EXPECT_TRUE(options->isResolutionAllowed(1920, 1050, true));
    EXPECT_FALSE(options->isResolutionAllowed(1920, 1080, true));
}

TEST_F(OptionsTest, UserFilesAreThoseBeginningWithTheSavePrefix)
{
    Options* options = Options::getInstance();
    // Two of the names belong in the list. The other two come close: one is just the first four
    // characters of the prefix, the other begins with different digits.
    for (const std::string& name : {kPrefix + "p123.xml", kPrefix.substr(0, 4), std::string("56524ea.xml"),
                                    kPrefix + "0005381pr.xml"})
        writeUserFile(name, "x");

    // The files were written after creation, and they stay unknown until rescanUserFiles() is
    // called.
    EXPECT_FALSE(options->hasMoreUserFiles());
    options->rescanUserFiles();
    std::vector<std::string> listed;
    while (options->hasMoreUserFiles())
        listed.push_back(options->nextUserFile());
    // The names come back in sorted order, although the p123.xml file was written first. Asking
    // again past the end gives an empty string, not an error.
    EXPECT_EQ(listed, (std::vector<std::string>{kPrefix + "0005381pr.xml", kPrefix + "p123.xml"}));
    EXPECT_EQ(options->nextUserFile(), "");
}

TEST_F(OptionsTest, DeveloperCodeIsASettingWithTheUsualDefault)
{
    Options* options = Options::getInstance();
    EXPECT_EQ(options->getDeveloperCode(), "quimbel");
    // The default code is left out of the file. Only a code that was set has to be saved.
    EXPECT_EQ(readUserFile("options.xml").find("developercode"), std::string::npos);

    // The rejected codes are empty, nine characters long, split by a space, and one with a letter
    // outside ASCII. A refused code leaves the current one untouched.
    for (const char* rejected : {"", "ninechars", "two words", "caf\xc3\xa9"}) {
        SCOPED_TRACE(rejected);
        EXPECT_FALSE(options->setDeveloperCode(rejected));
        EXPECT_EQ(options->getDeveloperCode(), "quimbel");
    }

    ASSERT_TRUE(options->setDeveloperCode("reef42"));
    options->writeXML();
    EXPECT_EQ(recreate()->getDeveloperCode(), "reef42");

    // A code from the file has to pass a check as well: this one has twelve characters and two
    // spaces, so the default stays and one log line names the attribute.
    writeUserFile("options.xml", "<options developercode=\"far too long\"/>");
    m_log.clear();
    EXPECT_EQ(recreate()->getDeveloperCode(), "quimbel");
    EXPECT_EQ(logLinesContaining("developercode"), 1);
}

TEST_F(OptionsTest, CustomCursorHidesAndShowsTheSystemPointer)
{
    std::vector<bool> visibility;
    Options::Services services;
    services.setSystemCursorVisible = [&](bool visible) { visibility.push_back(visible); };
    Options::setServices(services);
    Options* options = Options::getInstance();

    // The two pointers take turns: game cursor off means system pointer visible, and the reverse.
    // The exact list of two calls also shows that creating the instance did not touch the system
    // pointer.
    options->setCustomCursor(false);
    EXPECT_FALSE(options->getCustomCursor());
    options->setCustomCursor(true);
    EXPECT_EQ(visibility, (std::vector<bool>{true, false}));
}

TEST_F(OptionsTest, TheGuiLibrarySeesTheActiveSettingsAsTheyChange)
{
    writeUserFile("options.xml", "<options customcursor=\"false\"><display width=\"1280\" height=\"720\" depth=\"16\" "
                                 "vsync=\"true\" windowed=\"false\" numruns=\"4\"/><control joystickonnew2=\"false\"/>"
                                 "</options>");
    Options* options = Options::getInstance();
    // The reference is taken once and kept. The later checks depend on the library's settings
    // being updated in place after each change, without being fetched again.
    const PZUI::GuiSettings& gui = PZUI::GuiSettings::current();
    EXPECT_EQ(gui.screenWidth, 1280);
    EXPECT_EQ(gui.screenHeight, 720);
    EXPECT_EQ(gui.fullscreenDepth, 16);
    EXPECT_TRUE(gui.vsync);
    EXPECT_FALSE(gui.windowed);
    EXPECT_TRUE(gui.smallScreen);
    EXPECT_FALSE(gui.customCursor);
    // The four runs in the file plus this one.
    EXPECT_EQ(gui.numRuns, 5);
    EXPECT_FALSE(gui.joystickOnNew);

    // Going windowed also has to reset the library's full-screen depth, from the 16 of the file to
    // -1.
    options->setWindowed(true);
    EXPECT_TRUE(gui.windowed);
    EXPECT_EQ(gui.fullscreenDepth, -1);
    options->setCustomCursor(true);
    EXPECT_TRUE(gui.customCursor);
    options->setJoystickOnNew(true);
    EXPECT_TRUE(gui.joystickOnNew);
    // Choosing the default mode leaves the window again. The results are compared with Options
    // itself, so this part holds whatever mode the fixture's services lead to.
    options->chooseDefaultDisplayMode();
    EXPECT_EQ(gui.screenWidth, options->getScreenWidth());
    EXPECT_EQ(gui.screenHeight, options->getScreenHeight());
    EXPECT_FALSE(gui.windowed);
    EXPECT_EQ(gui.smallScreen, options->isSmallScreen());
}

TEST_F(OptionsTest, WindowTitlePrefersTheAsciiSafeText)
{
    Options* options = Options::getInstance();
    StringTable* strings = StringTable::getInstance();
    const struct {
        const char* key;
        const char* text;
        const char* title;
    } steps[] = {
        {nullptr, nullptr, "#####"},
        {"windowtitle", "Zolvane \xe2\x80\x93 Deep", "Zolvane \xe2\x80\x93 Deep"},
        {"windowtitleasciisafe", "Zolvane - Deep", "Zolvane - Deep"},
    };
    // The steps run in this order on purpose: first no strings at all, which gives the
    // placeholder, then the plain title with its UTF-8 dash, then the ASCII-safe one, which must
    // win.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.title);
        if (step.key) {
            // This is the smallest table the loader needs here: one row whose first cell is the
            // key and whose second is the text.
            writeUserFile("strings.xml", std::string("<Workbook><Worksheet><Table><Row><Cell><Data>") + step.key
                                             + "</Data></Cell><Cell><Data>" + step.text
                                             + "</Data></Cell></Row></Table></Worksheet></Workbook>");
            ASSERT_TRUE(strings->loadFile(userFile("strings.xml")));
        }
        EXPECT_EQ(options->getWindowTitle(), step.title);
    }
    // These singletons would outlive the test and carry their state into the next one.
    StringTable::deleteInstance();
    DebugLog::deleteInstance();
}

TEST_F(OptionsTest, DetailSetsAndPlayTime)
{
    Options* options = Options::getInstance();
    options->setHighDetail(false);
    EXPECT_FALSE(options->getWaterDetail());
    options->setHighDetail(true);
    // Two-player detail does not take the water detail away once high detail is on.
    options->useTwoPlayerDetail();
    EXPECT_TRUE(options->getWaterDetail());

    // The frame step is shared by the whole program, so it is saved here and put back before the
    // check.
    const double savedStep = Timer::getFrameStep();
    Timer::setFrameStep(0.016);
    // Each call adds one frame step, so two calls make 2 * 0.016 = 0.032 seconds.
    options->addTotalPlayTime();
    options->addTotalPlayTime();
    Timer::setFrameStep(savedStep);
    EXPECT_DOUBLE_EQ(options->getTotalPlayTime(), 0.032);
}

// Gives each test its own Lua state with the script functions bound as globals. They take no
// Options pointer, so they act on the singleton, and tests can check a script's effect through
// getInstance().
class OptionsScriptTest : public OptionsTest {
protected:
    OptionsScriptTest() : m_state(luaL_newstate())
    {
        luaL_openlibs(m_state);
        for (const Options::ScriptFunction& function : Options::scriptFunctions())
            lua_register(m_state, function.name, function.function);
    }
    ~OptionsScriptTest() override { lua_close(m_state); }

    // Runs one chunk and answers its result as text ("nil" for nothing).
    std::string run(const std::string& chunk)
    {
        // The chunk is wrapped in tostring() and returned, so it has to be an expression, not a
        // statement. Success leaves one string on the Lua stack and failure leaves the error
        // message.
        if (luaL_dostring(m_state, ("return tostring(" + chunk + ")").c_str()) != 0) {
            // The text is copied before the pop, because Lua keeps the pointer valid only while
            // the value is on the stack. Popping on both paths keeps the stack level from one
            // chunk to the next.
            std::string error = lua_tostring(m_state, -1);
            lua_pop(m_state, 1);
            return "error: " + error;
        }
        std::string result = lua_tostring(m_state, -1);
        lua_pop(m_state, 1);
        return result;
    }

    lua_State* m_state;
};

TEST_F(OptionsScriptTest, EveryFunctionIsBoundOnce)
{
    // The set swallows repeated names, so its size equals the size of the list only if each name
    // occurs once. The fixed count has to be changed when a function is added or removed.
    std::set<std::string> names;
    for (const Options::ScriptFunction& function : Options::scriptFunctions())
        names.insert(function.name);
    EXPECT_EQ(names.size(), 23u);
    EXPECT_EQ(names.size(), Options::scriptFunctions().size());
}

TEST_F(OptionsScriptTest, ScriptsReadAndChangeTheSettings)
{
    // The service reads this variable by reference, so the test can let a second player join later
    // without setting the services again.
    int players = 1;
    Options::Services services;
    services.isModeAvailable = [](int, int, int, bool) { return true; };
    services.desktopWidth = 1920;
    services.desktopHeight = 1080;
    services.gameWindowPlayerCount = [&] { return players; };
    Options::setServices(services);

    struct Step {
        const char* chunk;
        const char* result;
    };
    // The steps build on each other in one Lua state. A setter gives no value, which counts as nil
    // in an expression, so "setter or getter" runs both and answers with the getter. Volumes that
    // are text or not a number become 0, and the others are held within 0 and 1. A number passed
    // to setControlMethod() leaves "trackpad" in place, while the unknown name 'Joystick' selects
    // "accelerometer".
    const Step steps[] = {
        {"getWidth()", "1920"},
        {"getHeight()", "1080"},
        {"getGraphicsQuality()", "100"},
        {"getNumLevelsPlayed()", "0"},
        {"getCasualControls() and isDownloadable() and areLevelsUnlocked()", "true"},
        {"isIOS() or isSteamDeck() or isIPad() or isIPhone() or is0_5DeviceByWindowSize()", "false"},
        {"isJapanese() or isFrench() or isInternational()", "false"},
        {"setMusicVolume(0.25) or getMusicVolume()", "0.25"},
        {"setMusicVolume('loud') or getMusicVolume()", "0.0"},
        {"setMusicVolume(1e300) or getMusicVolume()", "1.0"},
        {"setMusicVolume(0/0) or getMusicVolume()", "0.0"},
        {"setMusicVolume(-2) or getMusicVolume()", "0.0"},
        {"setControlMethod('trackpad') or getControlMethod()", "trackpad"},
        {"isThreeFingerTapPauseOnlyMode()", "true"},
        {"setControlMethod(3) or getControlMethod()", "trackpad"},
        {"setControlMethod('Joystick') or getControlMethod()", "accelerometer"},
        {"setControlMethod('touch') or getEffectiveControlMethod()", "touch"},
        {"setBloodOn(true) or isSplitScreen()", "false"},
    };
    for (const Step& step : steps)
        EXPECT_EQ(run(step.chunk), step.result) << step.chunk;
    EXPECT_TRUE(Options::getInstance()->getBlood());
    // The result is ignored because only the effect counts: nil turns the blood off, just as false
    // would.
    run("setBloodOn(nil)");
    EXPECT_FALSE(Options::getInstance()->getBlood());

    players = 2;
    // With two players the effective method becomes mouse and keyboard, but the player's own
    // choice is kept and getControlMethod() still answers "touch".
    EXPECT_EQ(run("getEffectiveControlMethod()"), "mousekeyboard");
    EXPECT_EQ(run("isThreeFingerTapPauseOnlyMode()"), "false");
    EXPECT_EQ(run("getControlMethod()"), "touch");
}

} // namespace
