#pragma once

#include <cstddef>

// The joined command line: every argument after the program name, each followed by one space.
const size_t kCommandLineSize = 1000;

// Joins argv[1..] into buffer (size bytes, terminator included; zero-filled first). An argument
// that would not fit, with its space, is left out together with every later one, so the text is
// never cut inside an argument. Returns the number of arguments joined.
int joinCommandLine(int argc, const char* const* argv, char* buffer, size_t size);

// Switches found anywhere in the joined line (plain substring search).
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
