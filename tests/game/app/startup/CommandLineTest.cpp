/*
 * Checks how launch arguments are joined into one fixed-size line and how such a line is read into
 * switches and a render driver number. The join helper builds an argv, lets joinCommandLine fill a
 * prepared buffer and returns the text, so the first two tests compare plain strings and counts.
 * The last test starts from ready-made lines and passes each through readLaunchSwitches and then
 * chooseRenderDriver.
 */
#include "game/app/startup/CommandLine.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string join(const std::vector<std::string>& arguments, int* joined = nullptr)
{
    std::vector<const char*> argv = {"zolvane"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    char buffer[kCommandLineSize];
    // With the buffer full of 'z', a zero in the last byte can only have been written by
    // joinCommandLine, however short the line is.
    memset(buffer, 'z', sizeof(buffer));
    const int count = joinCommandLine(static_cast<int>(argv.size()), argv.data(), buffer,
                                      sizeof(buffer));
    if (joined)
        *joined = count;
    EXPECT_EQ(buffer[sizeof(buffer) - 1], '\0');
    return buffer;
}

TEST(CommandLineTest, ArgumentsAreJoinedEachWithASpace)
{
    EXPECT_EQ(join({}), "");
    EXPECT_EQ(join({"-opengl"}), "-opengl ");
    EXPECT_EQ(join({"-verbose", "", "-nomipmaps"}), "-verbose  -nomipmaps ");
}

TEST(CommandLineTest, AnArgumentThatWouldOverflowEndsTheLine)
{
    int joined = 0;
    // 501 + 498 = 999 characters: the most the 1000-byte buffer holds.
    std::string line = join({std::string(500, 'a'), std::string(497, 'b'), "c"}, &joined);
    EXPECT_EQ(joined, 2);
    EXPECT_EQ(line.size(), 999u);
    EXPECT_EQ(line.back(), ' ');

    // 501 + 499 = 1000 characters would leave no byte for the terminator, so the second argument
    // is dropped whole. "-opengl" would still fit but is not tried.
    line = join({std::string(500, 'a'), std::string(498, 'b'), "-opengl"}, &joined);
    EXPECT_EQ(joined, 1);
    EXPECT_EQ(line, std::string(500, 'a') + " ");

    line = join({std::string(2000, 'a')}, &joined);
    EXPECT_EQ(joined, 0);
    EXPECT_EQ(line, "");
}

TEST(CommandLineTest, SwitchesAndRenderDriver)
{
    struct Case {
        const char* line;
        bool openGl, direct3d, metal, verbose, noMipmaps;
        int driver;
    };
    // Matching is by case-sensitive substring, so "x-verbosey" counts and "-OPENGL" does not.
    // Direct3D or Metal beats OpenGL in either order.
    const Case cases[] = {
        {"", false, false, false, false, false, 1},
        {"-opengl ", true, false, false, false, false, 0},
        {"-opengl -direct3d ", false, true, false, false, false, 1},
        {"-direct3d -opengl ", false, true, false, false, false, 1},
        {"-metal ", false, false, true, false, false, 1},
        {"-metal -opengl ", false, false, true, false, false, 1},
        {"x-verbosey -nomipmaps ", false, false, false, true, true, 1},
        {"-OPENGL ", false, false, false, false, false, 1},
    };
    for (const Case& c : cases) {
        const LaunchSwitches switches = readLaunchSwitches(c.line);
        EXPECT_EQ(switches.openGl, c.openGl) << c.line;
        EXPECT_EQ(switches.direct3d, c.direct3d) << c.line;
        EXPECT_EQ(switches.metal, c.metal) << c.line;
        EXPECT_EQ(switches.verbose, c.verbose) << c.line;
        EXPECT_EQ(switches.noMipmaps, c.noMipmaps) << c.line;
        EXPECT_EQ(chooseRenderDriver(switches), c.driver) << c.line;
    }
}

} // namespace
