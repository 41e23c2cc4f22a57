#pragma once

#include <vector>

class KWindow;

// One allowed screen size and the colour depths it exists at.
struct DisplayMode {
    int width = 0;
    int height = 0;
    bool has16 = false;
    bool has32 = false;
};

// The screen sizes the game may use, one list for full-screen and one for windowed play, built
// once from the engine window's display modes. Created on first use (start-up does that before the
// settings are read); deleted at shutdown.
class DisplayModes {
public:
    static constexpr int kMaxModes = 100;

    // Built from the current engine window; with none, only the full-screen fallback is listed.
    static DisplayModes* getInstance();
    // Builds the singleton from the given engine window (null: the fallback only) unless it
    // exists already; getInstance passes the current engine window.
    static DisplayModes* createInstance(KWindow* window);
    static void deleteInstance();

    // Depth -1 accepts either depth, 16 and 32 need that depth, any other depth is never available.
    bool isModeAvailable(int width, int height, int depth, bool windowed) const;

    int getDesktopWidth() const { return m_desktopWidth; }
    int getDesktopHeight() const { return m_desktopHeight; }
    const std::vector<DisplayMode>& getFullscreenModes() const { return m_fullscreenModes; }
    const std::vector<DisplayMode>& getWindowedModes() const { return m_windowedModes; }

    DisplayModes(const DisplayModes&) = delete;
    DisplayModes& operator=(const DisplayModes&) = delete;

private:
    explicit DisplayModes(KWindow* window);
    ~DisplayModes() = default;

    void addMode(std::vector<DisplayMode>& list, bool windowed, int width, int height, int bits);

    KWindow* m_window = nullptr;
    int m_desktopWidth = 1920;
    int m_desktopHeight = 1080;
    std::vector<DisplayMode> m_fullscreenModes;
    std::vector<DisplayMode> m_windowedModes;

    static DisplayModes* s_instance;
};
