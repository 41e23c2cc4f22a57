#pragma once

namespace PZUI {

// The player's settings that the GUI library reads. The game owns them and hands them over at
// start-up and whenever one changes; until then the library sees these defaults, which are the
// game's own for a first run without a settings file. Main thread only.
struct GuiSettings {
    // The active display, in pixels.
    int screenWidth = 800;
    int screenHeight = 600;
    // -1 when windowed.
    int fullscreenDepth = 32;
    bool vsync = false;
    bool windowed = false;
    // A screen below 1024 x 768 gets the smaller fonts.
    bool smallScreen = true;
    // The game draws its own pointer instead of the system's.
    bool customCursor = true;
    // Runs so far, this one included.
    int numRuns = 1;
    bool joystickOnNew = true;

    static const GuiSettings& current();
    static void set(const GuiSettings& settings);
};

} // namespace PZUI
