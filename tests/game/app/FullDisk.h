#pragma once

#include "game/app/player/PlayerFile.h"
#include "pzui/XmlDocument.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace apptest {

// While it lives, saves of the player's files fail as they do on a full disk: every save, or only
// those whose path contains `failingPathPart`; the others are written as usual.
class FullDisk {
public:
    explicit FullDisk(const std::string& failingPathPart = std::string())
    {
        setPlayerFileWriter([failingPathPart](const XmlDocument& document, const std::string& path,
                                              std::string& reason) {
            if (path.find(failingPathPart) == std::string::npos)
                return document.saveFile(path, &reason);
            reason = std::strerror(ENOSPC);
            return false;
        });
    }
    ~FullDisk() { setPlayerFileWriter(nullptr); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

} // namespace apptest
