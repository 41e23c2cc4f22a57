#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The joined command line: every argument after the program name but the options' values, each
// followed by one space.
const size_t kCommandLineSize = 1000;

// Joins argv[1..] into buffer (size bytes, terminator included; zero-filled first), leaving out
// every option's value: what follows '=' in "--name=value", and the argument after an address
// option given without '='. An argument that would not fit, with its space, is left out together
// with every later one, so the text is never cut inside an argument. Returns the number of
// arguments taken, the values left out included: fewer than argc - 1 means the line was full.
int joinCommandLine(int argc, const char* const* argv, char* buffer, size_t size);

// Switches found anywhere in the joined line (plain substring search), which holds no option's value.
struct LaunchSwitches {
    bool verbose = false;
    bool openGl = false;
    bool direct3d = false;
    bool metal = false;
    bool noMipmaps = false;
};

// "-opengl", "-direct3d" and "-metal" are tested in that order; each one present clears the
// other two, so the last present in that order wins.
LaunchSwitches readLaunchSwitches(const char* commandLine);

// The kind for KEngine::setRenderDriver: 0 (OpenGL) only when OpenGL was chosen, else 1.
int chooseRenderDriver(const LaunchSwitches& switches);

// The servers a player may point the game at without rebuilding it. Each is empty unless given,
// and an empty address sends nothing anywhere.
struct ServerAddresses {
    std::string scoreServer;
    std::string advertisementServer;
    std::string moreGamesPage;
};

// Where a value of the environment comes from: getenv, or a table in tests.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The options "--score-server", "--ad-server" and "--more-games-page", each followed by "=ADDRESS"
// or by the address as the next argument; an option absent from the command line is read from
// ZOLVANE_SCORE_SERVER, ZOLVANE_AD_SERVER or ZOLVANE_MORE_GAMES_PAGE. Only an http:// or https://
// address with a host and without spaces is taken; any other value is refused with one log line
// naming the option or variable, and that address stays empty.
ServerAddresses readServerAddresses(int argc, const char* const* argv, const EnvironmentLookup& environment);

// Hands the addresses to the score client, the advertisement feed and the more-games button; the
// feed's address gets the final '/' it needs.
void applyServerAddresses(const ServerAddresses& addresses);

// "--help" or "-h" anywhere among the arguments.
bool wantsHelp(int argc, const char* const* argv);

// What "--help" prints: every switch and option, with the environment variables.
std::string helpText();
