#pragma once

#include "game/app/player/PlayerFile.h"

#include <cerrno>
#include <string>

namespace apptest {

// While it lives, saves of the player's files fail as they do on a full disk (or with another
// error of the system): every save, or only those whose path contains `failingPathPart`; the others
// are written as usual.
class FullDisk {
public:
    explicit FullDisk(const std::string& failingPathPart = std::string(), int error = ENOSPC)
    {
        setPlayerFileWriter([failingPathPart, error](const XmlDocument& document, const std::string& path,
                                                     int& failure) {
            if (path.find(failingPathPart) == std::string::npos)
                return writePlayerFile(document, path, failure);
            failure = error;
            return false;
        });
    }
    ~FullDisk() { setPlayerFileWriter(nullptr); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

} // namespace apptest
