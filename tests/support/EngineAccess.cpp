/*
 * Reaches the SDL side of the engine by casting KWindow pointers down to KWindowSDL, and supplies
 * a window with a made-up desktop. The cast is not checked at run time, so a window passed in must
 * really be a KWindowSDL or null.
 */
#include "tests/support/EngineAccess.h"

#include <utility>

#include "KWindowSDL.h"
#include "generic/KImageHandlerBmp.h"

namespace testsupport {

namespace {

// Overrides only the desktop queries, answering them from the constructor's values instead of the
// real display; everything else stays as KWindowSDL has it.
class FakeDisplay : public KWindowSDL {
public:
    FakeDisplay(int desktopWidth, int desktopHeight, std::vector<KDisplayMode> modes)
        : KWindowSDL(0, true), m_width(desktopWidth), m_height(desktopHeight), m_modes(std::move(modes))
    {
    }
    int getDesktopWidth() override { return m_width; }
    int getDesktopHeight() override { return m_height; }
    // On an 800 x 600 desktop a window of 800 x 570 fits and one of 800 x 571 does not.
    bool fitsDesktop(int width, int height) override { return m_width >= width && m_height >= height + 30; }
    void enumerateDisplayModes(const KDisplayModeCallback& callback) override
    {
        for (const KDisplayMode& mode : m_modes) {
            callback(mode);
        }
    }

private:
    int m_width;
    int m_height;
    std::vector<KDisplayMode> m_modes;
};

} // namespace

SDL_Window* sdlWindowOf(KWindow* window)
{
    return window ? static_cast<KWindowSDL*>(window)->getSdlWindow() : nullptr;
}

SDL_Renderer* rendererOf(KWindow* window)
{
    return window ? static_cast<KWindowSDL*>(window)->getRenderer() : nullptr;
}

SDL_Renderer* currentRenderer() { return KWindowSDL::getCurrentRenderer(); }

std::vector<unsigned char> encodeBmp(const KImage& image)
{
    std::vector<unsigned char> bytes;
    KImageHandlerBmp().encode(bytes, &image, 100);
    return bytes;
}

std::unique_ptr<KWindow> makeFakeDisplay(int desktopWidth, int desktopHeight, std::vector<KDisplayMode> modes)
{
    return std::make_unique<FakeDisplay>(desktopWidth, desktopHeight, std::move(modes));
}

} // namespace testsupport
