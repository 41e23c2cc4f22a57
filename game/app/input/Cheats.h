#pragma once

#include <array>
#include <string>
#include <vector>

class LevelsUnlockedListener;
struct GuiEvent;

// Watches every GUI event for typed words and developer keys, and keeps the developer flags that
// level drawing, movement, the level select, the GUI draw and the camera read. Typing "levels"
// opens every level; typing the developer code (a setting, Options::getDeveloperCode) switches the
// developer mode, under which Tab plus a digit toggles debug drawings and the backquote key opens
// the console. Flags are never saved. Main thread only.
class Cheats {
public:
    static constexpr int kTypedLength = 8;
    // GUI key indexes (the remap table of the input state).
    static constexpr int kKeyTab = 23;
    static constexpr int kKeyDigit0 = 51;
    static constexpr int kKeyBackquote = 101;
    static constexpr int kDisplayModeCount = 9;

    // Created on first use; reads the developer code from the settings then.
    static Cheats* getInstance();
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // Every GUI event, after the windows and the console have seen it.
    void onKeyEvent(const GuiEvent& event);
    // Opens every level and tells the listeners (the level select refreshes).
    void unlockLevels();
    // Kept apart from any instance: a listener stays until it removes itself, which it must do
    // before it goes.
    static void addLevelsUnlockedListener(LevelsUnlockedListener* listener);
    static void removeLevelsUnlockedListener(LevelsUnlockedListener* listener);
    // True while no cheat-active flag is set; nothing in the game sets one, so true all run.
    bool noCheatsActive() const;
    // developerDisplayMode: 0 off, 1..8 a simulated device screen.
    int getScreenPreviewMode() const { return developerDisplayMode; }
    const std::string& getDeveloperCode() const { return m_developerCode; }

    // The last accepted typed characters, oldest first; eight spaces after a word was recognised.
    std::string typedCharacters;
    bool developerMode = false;
    bool allLevelsUnlocked = false;
    bool showPhysicsDebug = false;
    bool showWaterDebug = false;
    bool showPathDebug = false;
    bool showLayerCells = false;
    int developerDisplayMode = 0;

    Cheats(const Cheats&) = delete;
    Cheats& operator=(const Cheats&) = delete;

private:
    Cheats();
    ~Cheats() = default;

    void acceptTypedCharacter(char character);
    void handleDeveloperKey(int key);
    void resetTypedCharacters();
    void toggleConsole();

    // Empty switches the developer mode off for good.
    std::string m_developerCode;
    std::array<bool, 4> m_cheatActive{};

    static Cheats* s_instance;
    static std::vector<LevelsUnlockedListener*> s_levelsUnlockedListeners;
};
