#pragma once

#include "tests/support/TempDir.h"

#include <optional>
#include <string>

namespace testsupport {

// Points the per-user folder (SDL's pref path, under XDG_DATA_HOME on Linux) at a temporary folder
// for the lifetime of the object, and restores the previous value afterwards.
class UserFolder {
public:
    UserFolder();
    ~UserFolder();

    // The XDG data folder the game's per-user folder is made in.
    const std::string& dataHome() const { return m_dir.path(); }
    // Where SDL puts the game's own per-user folder, with a trailing slash.
    std::string gameFolder() const;

private:
    TempDir m_dir;
    std::optional<std::string> m_previous;
};

} // namespace testsupport
