#pragma once

#include <string>
#include <vector>

namespace contentgen {

// Where the generated files go: the assets folder laid out as the game's Paths expects it, and
// the list of every file written (relative to that folder, '/'-separated) for the check that
// committed assets match a fresh run.
class Output {
public:
    explicit Output(const std::string& assetsFolder);

    static constexpr const char* kEditable = "editabledirect/";
    static constexpr const char* kStrings = "editabledirect/strings/";
    static constexpr const char* kScripts = "editabledirect/scripts/";
    static constexpr const char* kLevels = "editabledirect/levels/";
    static constexpr const char* kMultiLevels = "editabledirect/levels/multilevels/";
    static constexpr const char* kFonts = "editabledirect/fonts/";
    static constexpr const char* kGraphics = "built/graphics/";
    static constexpr const char* kSounds = "built/sounds/";

    // Creates the folders; false, with a message on stderr, when one cannot be made.
    bool prepare();
    // Writes bytes to assets folder + relative path and records it. False (with a message) on failure.
    bool writeFile(const std::string& relativePath, const std::string& bytes);
    // Gives the full path for a writer that opens the file itself, and records it.
    std::string claim(const std::string& relativePath);

    const std::string& folder() const { return m_folder; }
    const std::vector<std::string>& written() const { return m_written; }

private:
    std::string m_folder;
    std::vector<std::string> m_written;
};

} // namespace contentgen
