#pragma once

#include <memory>
#include <vector>

#include "KWindow.h"

class KImage;
struct SDL_Renderer;
struct SDL_Window;

// What tests above the engine need of its SDL side, without seeing the engine's own sources.
namespace testsupport {

// The SDL window and renderer behind an engine window; null for none.
SDL_Window* sdlWindowOf(KWindow* window);
SDL_Renderer* rendererOf(KWindow* window);
// The renderer of the engine's current game window; null while there is none.
SDL_Renderer* currentRenderer();

// The picture as the bytes of a BMP file, through the engine's own encoder.
std::vector<unsigned char> encodeBmp(const KImage& image);

// An engine window in its test form (never current, no window of its own) that reports the given
// modes, in order, on a desktop of the given size; it fits a window of at most that width and
// 30 pixels less than that height.
std::unique_ptr<KWindow> makeFakeDisplay(int desktopWidth, int desktopHeight, std::vector<KDisplayMode> modes);

} // namespace testsupport
