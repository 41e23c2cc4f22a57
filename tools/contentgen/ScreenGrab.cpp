/*
 * Renders a frame of the running game on demand and copies its pixels into memory as three bytes
 * each, ready to be saved as a PNG.
 */
#include "tools/contentgen/ScreenGrab.h"

#include "pzui/Manager.h"

#include "KWindowSDL.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

namespace contentgen {

bool grabScreen(ScreenPicture& picture)
{
    auto* window = static_cast<KWindowSDL*>(Manager::getInstance()->getEngineWindow());
    SDL_Renderer* renderer = window ? window->getRenderer() : nullptr;
    int width = 0;
    int height = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0)
        return false;
    // The frame is drawn and read back before the flip, because SDL does not keep the back
    // buffer's contents once it has been presented.
    Manager::getInstance()->draw();
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, picture.rgb.data(), width * 3) != 0)
        return false;
    window->flipBackBuffer(false);
    return true;
}

bool writePng(const ScreenPicture& picture, const std::string& path)
{
    return stbi_write_png(path.c_str(), picture.width, picture.height, 3, picture.rgb.data(), picture.width * 3) != 0;
}

} // namespace contentgen
