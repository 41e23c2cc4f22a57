/*
 * Joins the arguments into one text, finds switches in it by substring and derives the render
 * driver number from them. Because the search ignores argument borders, "-opengl" inside a longer
 * argument counts too.
 */
#include "game/app/startup/CommandLine.h"

#include <cstring>

int joinCommandLine(int argc, const char* const* argv, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return 0;
    memset(buffer, 0, size);
    if (!argv)
        return 0;
    // Stays below size, so size - length cannot wrap. With size 10, "-metal" takes 7 bytes; "-x"
    // then needs 4 of the remaining 3 and ends the loop.
    size_t length = 0;
    int joined = 0;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i] ? argv[i] : "";
        const size_t argumentLength = strlen(argument);
        // The argument, its space and the terminator must all fit.
        if (argumentLength + 2 > size - length)
            break;
        memcpy(buffer + length, argument, argumentLength);
        length += argumentLength;
        buffer[length++] = ' ';
        ++joined;
    }
    buffer[length] = '\0';
    return joined;
}

LaunchSwitches readLaunchSwitches(const char* commandLine)
{
    LaunchSwitches switches;
    if (!commandLine)
        return switches;
    const auto has = [commandLine](const char* text) { return strstr(commandLine, text) != nullptr; };
    switches.verbose = has("-verbose");
    if (has("-opengl")) {
        switches.openGl = true;
        switches.direct3d = false;
        switches.metal = false;
    }
    if (has("-direct3d")) {
        switches.openGl = false;
        switches.direct3d = true;
        switches.metal = false;
    }
    if (has("-metal")) {
        switches.openGl = false;
        switches.direct3d = false;
        switches.metal = true;
    }
    switches.noMipmaps = has("-nomipmaps");
    return switches;
}

int chooseRenderDriver(const LaunchSwitches& switches)
{
    // Metal, or no driver switch at all, also ends at 1, through the last line.
    if (switches.direct3d)
        return 1;
    return switches.openGl ? 0 : 1;
}
