/*
 * Collects the screen sizes the engine window reports into a windowed and a full-screen list, and
 * answers whether a size and depth is among them. Each reported mode is offered to both lists;
 * addMode filters it and folds the depths of one size into a single entry. The lists are filled in
 * the constructor and not changed afterwards.
 */
#include "game/screens/DisplayModes.h"

#include "KWindow.h"
#include "pzui/Manager.h"

namespace {

const int kMinWidth = 800;
const int kMaxWidth = 4096;
const int kMinHeight = 600;
const int kMaxHeight = 2160;

bool sizeAllowed(int width, int height)
{
    return width >= kMinWidth && width <= kMaxWidth && height >= kMinHeight && height <= kMaxHeight;
}

} // namespace

DisplayModes* DisplayModes::s_instance = nullptr;

DisplayModes* DisplayModes::getInstance()
{
    if (!s_instance) {
        createInstance(getCurrentEngineWindow());
    }
    return s_instance;
}

DisplayModes* DisplayModes::createInstance(KWindow* window)
{
    if (!s_instance) {
        s_instance = new DisplayModes(window);
    }
    return s_instance;
}

// References to the lists obtained earlier dangle after this; a later getInstance builds a new
// object.
void DisplayModes::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

DisplayModes::DisplayModes(KWindow* window)
    : m_window(window)
{
    if (m_window) {
        m_desktopWidth = m_window->getDesktopWidth();
        m_desktopHeight = m_window->getDesktopHeight();
        m_window->enumerateDisplayModes([this](const KDisplayMode& mode) {
            addMode(m_windowedModes, true, mode.width, mode.height, mode.bitsPerPixel);
            addMode(m_fullscreenModes, false, mode.width, mode.height, mode.bitsPerPixel);
            return true;
        });
    }
    // Keeps the full-screen list from ever being empty; the windowed list gets no such entry and
    // can be. A 1280x720 desktop is under 768 high and gets 800x600, while the default 1920x1080
    // gets 1024x768.
    if (m_fullscreenModes.empty()) {
        DisplayMode fallback;
        const bool small = m_desktopWidth < 1024 || m_desktopHeight < 768;
        fallback.width = small ? 800 : 1024;
        fallback.height = small ? 600 : 768;
        fallback.has32 = true;
        m_fullscreenModes.push_back(fallback);
    }
}

void DisplayModes::addMode(std::vector<DisplayMode>& list, bool windowed, int width, int height,
                           int bits)
{
    // A size already listed only gains depths, so 1024x768 reported at 16 and then at 32 bits is
    // one entry with both flags. This comes before the limit below, so a full list still picks up
    // depths for its sizes.
    for (DisplayMode& mode : list) {
        if (mode.width == width && mode.height == height) {
            mode.has16 = mode.has16 || bits == 16;
            mode.has32 = mode.has32 || bits == 32;
            return;
        }
    }
    if (bits != 16 && bits != 32) {
        return;
    }
    if (!sizeAllowed(width, height)) {
        return;
    }
    // Windowed sizes must also fit the desktop; full-screen sizes are not held to that.
    if (windowed && m_window && !m_window->fitsDesktop(width, height)) {
        return;
    }
    if (static_cast<int>(list.size()) >= kMaxModes) {
        return;
    }
    DisplayMode mode;
    mode.width = width;
    mode.height = height;
    mode.has16 = bits == 16;
    mode.has32 = bits == 32;
    list.push_back(mode);
}

bool DisplayModes::isModeAvailable(int width, int height, int depth, bool windowed) const
{
    const std::vector<DisplayMode>& list = windowed ? m_windowedModes : m_fullscreenModes;
    // A size occurs at most once per list, so the first match decides the answer.
    for (const DisplayMode& mode : list) {
        if (mode.width != width || mode.height != height) {
            continue;
        }
        switch (depth) {
        case -1:
            return mode.has16 || mode.has32;
        case 16:
            return mode.has16;
        case 32:
            return mode.has32;
        default:
            return false;
        }
    }
    return false;
}
