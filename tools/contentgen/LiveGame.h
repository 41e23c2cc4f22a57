#pragma once

#include <string>

class GameWindow;

namespace contentgen {

// Starts the whole game in a real window for a tool that plays levels: a user folder of its own
// in the system's temporary folder (a real player's settings and progress stay out of reach), SDL
// and the game's start-up. False, with one line on stderr naming the tool, when any of it fails
// (the game is then already shut down); after true the caller ends with shutdownGame.
bool startLiveGame(const std::string& tool);

// The game window alone in front, as when a level starts from the level select; null when the
// game has none.
GameWindow* showGameWindow();

// A player reads a tip and presses Continue; a tool that plays only lets the game go on.
void closeTip(GameWindow& game);

} // namespace contentgen
