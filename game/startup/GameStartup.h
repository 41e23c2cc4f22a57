#pragma once

#include <vector>

class Cheats;
class Options;
struct GuiEvent;

// The settings and the developer cheats as start-up keeps them; null before start-up and after
// shutdown.
extern Options* gameOptions;
extern Cheats* gameCheats;

// The signals a failed write raises, which would end the game, are caught and let pass: a write past
// a limit on the size of files (ulimit -f) then fails with an error that a save reports, and a write
// to a pipe or FIFO whose reader has gone (the standard output of a game started as `zolvane | head`,
// a script's pipe or FIFO) fails with "Broken pipe" as any failed write. The commands the game
// starts begin with both signals at their defaults. initGame does it first; main does it before
// anything else, for the files it may write earlier.
void catchFailedWriteSignals();

// Builds the running game before the first frame: the settings, cheats, advertisement feed, the GUI
// manager with its game window, the menu music, the active profile's data and every screen, hidden
// and added to the root window; then the logo screens start to show. False when the game window
// could not be opened: the caller shuts down and exits with an error.
bool initGame();

// After the main loop: writes the settings and the player's files, deletes the screens, then the
// singletons, the GUI manager last, and opens a web address the advertisement page queued.
void shutdownGame();

// The singletons shutdown deletes after the screens, in its order, each with the class name its log
// line gives; tests put a process back between cases by the same list.
struct GameSingleton {
    const char* className;
    void (*deleteInstance)();
};
const std::vector<GameSingleton>& gameSingletons();

// The GUI manager's hook: every event, after the windows have seen it.
void onGameEvent(const GuiEvent& event);

// Hands the GUI manager everything it calls in the game (Manager::Services). initGame does it
// before it makes the manager; tests that run the library against the game's data do it too.
void setManagerServices();

// Hands level play what it uses of the front end above it: the game window's tip panel and offer
// to switch to touch controls (GameWindow::ScreenMakers) and the online scores' script functions
// (ScriptManager::provideFunction). initGame does it before it makes the game window; tests and
// tools that make a game window of their own do it first too.
void setPlayServices();
