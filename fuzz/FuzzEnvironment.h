#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class KWindow;

// What every fuzz target shares: a scratch folder of its own (also the per-user folder, so player
// files land there), a quiet engine log, and on request a headless game window for the readers that
// make pictures. Made on first use, for the life of the process; the folder is removed at exit.
class FuzzEnvironment {
public:
    static FuzzEnvironment& get();

    // The scratch folder, ending in '/'.
    const std::string& folder() const { return m_folder; }
    // The game's per-user folder (inside the scratch folder), ending in '/'.
    std::string userFolder() const;

    // The whole file of that name in the per-user folder; empty when there is none.
    std::string readUserFile(const std::string& name) const;
    // Makes a folder inside the scratch folder (fine when it exists); its path, ending in '/'.
    std::string makeFolder(const std::string& name) const;
    // Writes the bytes to the scratch folder under that name; the file's path.
    std::string writeFile(const std::string& name, const uint8_t* data, size_t size) const;
    std::string writeFile(const std::string& name, const std::string& text) const;
    // Writes the bytes to the per-user folder under that name; the file's path.
    std::string writeUserFile(const std::string& name, const uint8_t* data, size_t size) const;

    // Writes a 16 x 16 PNG sheet with a transparent border under that name; the file's path.
    std::string writeSheet(const std::string& name) const;

    // Makes the settings instance once, on a display that offers every mode: the player's files take
    // their names from it.
    void makeSettings();

    // Opens a small window under SDL's dummy video driver with the software renderer, once; false
    // when SDL cannot make one.
    bool openWindow();

    FuzzEnvironment(const FuzzEnvironment&) = delete;
    FuzzEnvironment& operator=(const FuzzEnvironment&) = delete;

private:
    FuzzEnvironment();

    std::string m_folder;
    KWindow* m_window = nullptr;
    bool m_windowTried = false;
    bool m_settingsMade = false;
};

// Stops the run with the reason when a property the reader promises does not hold; libFuzzer then
// keeps the input as a crash.
void fuzzCheck(bool holds, const char* property);
