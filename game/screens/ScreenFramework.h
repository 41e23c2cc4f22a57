#pragma once

#include <string>

namespace PZUI {
class Transition;
class Window;
} // namespace PZUI

// The rules every screen and dialog of the front end shares: the modal hit test, the backdrops,
// the black clear, covering the options menu, and the two standard hand-overs by window name.
// Main thread only.

// A transition of the given type and secondary type (0 none), slide angle in degrees and duration
// in seconds; the caller hands it to a window, which takes ownership.
PZUI::Transition* makeTransition(int type, int secondaryType, double angle, double seconds);

// The string-table text of the key with "%1%" filled in: for a key the table lacks, its not-found
// text "#####", which shows the gap on screen, and a line in the debug log.
std::string screenText(const std::string& key, const std::string& argument1 = std::string());

// The top-level screen of that name, or null with one log line naming it.
PZUI::Window* findScreen(const std::string& name);

// Chains `in` to run on `target` once `out` has finished, and gives `out` to `from`. Takes
// ownership of both transitions (a null target only drops `in`).
void chainTransitions(PZUI::Window& from, PZUI::Transition* out, PZUI::Transition* in, PZUI::Window* target);

// The modal rule: a focus-locked dialog takes the point, an input-blocked one (hidden, sliding or
// under a parent's transition) lets it through, a shown one takes every point of the screen.
bool dialogHitTest(const PZUI::Window& dialog, int x, int y);
bool dialogHitTestRelative(const PZUI::Window& dialog, double fractionX, double fractionY);

// The whole screen in black at the dialog's effective alpha (opaque) or three quarters of it
// (dimmed); the caller draws its frame and children afterwards.
void fillOpaqueBackdrop(const PZUI::Window& dialog);
void fillDimmedBackdrop(const PZUI::Window& dialog);

// The next frame is cleared in black, then the window's own step (PZUI::Window::update).
void updateWithBlackClear(PZUI::Window& window);

// Typing into a dialog's text input hides its error label; other senders change nothing.
void hideErrorOnTextChange(const PZUI::Window* sender, const PZUI::Window* textInput, PZUI::Window* errorLabel);

// When a dialog has finished opening over the options menu, the menu stops drawing itself.
void coverOptionsWhenShown(bool endsVisible);

// The standard opening: slide in and fade in, upwards, 0.25 s; the opener gives up the focus lock
// and the dialog takes it and comes to the front. False (one log line) when no such dialog exists.
bool openDialog(PZUI::Window& opener, const std::string& name);

// The standard closing: the dialog slides and fades out upwards in 0.25 s and the named window
// gets the focus lock (the options menu is uncovered) and is shown. False (one log line, the
// dialog still closes) when no window of that name exists.
bool closeDialogTo(PZUI::Window& dialog, const std::string& name);
