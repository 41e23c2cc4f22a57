#include "game/app/player/PlayerFile.h"

#include "pzui/Paths.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"
#include "KEngine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The set-aside copies of one file: ".bad", then ".bad1" up to ".bad9".
constexpr int kSetAsideCopies = 10;
const char* const kTemporarySuffix = ".tmp";

PlayerFileWriter s_writer;
PlayerFileFlush s_flush;
PlayerFileSaveFailureHandler s_saveFailureHandler;

std::string setAsidePath(const std::string& path, int copy)
{
    return path + ".bad" + (copy == 0 ? std::string() : std::to_string(copy));
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// 0, or the error number of the failure.
int writeAll(int descriptor, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return count < 0 ? errno : EIO;
        written += static_cast<std::size_t>(count);
    }
    return 0;
}

// 0, or the error number of the failure. A file system that cannot flush at all (EINVAL) has
// nothing more to give.
int flushToDisk(int descriptor)
{
    const int result = s_flush ? s_flush(descriptor) : ::fsync(descriptor);
    if (result == 0 || errno == EINVAL)
        return 0;
    return errno;
}

// The rename is on the disk only once the folder that holds the name is.
int flushFolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    const int error = flushToDisk(descriptor);
    ::close(descriptor);
    return error;
}

} // namespace

bool loadPlayerFile(XmlDocument& document, const std::string& path)
{
    // Without a per-user folder the path is a bare name in the folder the game was started from.
    if (!Paths::getInstance()->hasUserFolder())
        return false;
    if (document.loadFile(path))
        return true;

    std::FILE* probe = std::fopen(path.c_str(), "rb");
    if (!probe)
        return false;
    std::fclose(probe);

    setPlayerFileAside(path, "could not be read");
    return false;
}

void setPlayerFileAside(const std::string& path, const std::string& problem)
{
    int copy = 0;
    while (copy < kSetAsideCopies - 1 && fileExists(setAsidePath(path, copy)))
        ++copy;
    const std::string asidePath = setAsidePath(path, copy);
    // Only the last copy can be there still: the earlier ones hold older data and stay.
    std::remove(asidePath.c_str());
    const bool kept = std::rename(path.c_str(), asidePath.c_str()) == 0;
    KEngine::logMessage("%s", ("'" + path + "': " + problem + (kept ? "; kept as '" + asidePath + "'" : "")).c_str());
}

bool savePlayerFile(const XmlDocument& document, const std::string& path)
{
    const bool hasFolder = Paths::getInstance()->hasUserFolder();
    int error = ENOENT;
    if (hasFolder && (s_writer ? s_writer(document, path, error) : writePlayerFile(document, path, error)))
        return true;
    if (error == 0)
        error = EIO;
    const std::string reason = hasFolder ? std::strerror(error) : "there is no per-user folder";
    KEngine::logMessage("%s", ("'" + path + "' could not be saved: " + reason).c_str());
    if (s_saveFailureHandler)
        s_saveFailureHandler(path, error);
    return false;
}

bool writePlayerFile(const XmlDocument& document, const std::string& path, int& error)
{
    const std::string temporaryPath = path + kTemporarySuffix;
    const int descriptor = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        error = errno;
        return false;
    }
    error = writeAll(descriptor, document.toText());
    // A rename of a file whose bytes are still only in memory can leave an empty file after a
    // power cut.
    if (error == 0)
        error = flushToDisk(descriptor);
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename(temporaryPath.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        std::remove(temporaryPath.c_str());
        return false;
    }
    error = flushFolderOf(path);
    return error == 0;
}

void setPlayerFileWriter(PlayerFileWriter writer)
{
    s_writer = std::move(writer);
}

void setPlayerFileFlush(PlayerFileFlush flush)
{
    s_flush = std::move(flush);
}

void setPlayerFileSaveFailureHandler(PlayerFileSaveFailureHandler handler)
{
    s_saveFailureHandler = std::move(handler);
}

void removeStalePlayerFileTemporaries(const std::string& folder, const std::string& saveFilePrefix)
{
    std::vector<std::string> names;
    Paths::listFiles(folder, names);
    for (const std::string& name : names) {
        const bool ours = name == std::string("options.xml") + kTemporarySuffix
            || (!saveFilePrefix.empty() && name.compare(0, saveFilePrefix.size(), saveFilePrefix) == 0);
        if (ours && endsWith(name, kTemporarySuffix))
            deleteFile(folder + name);
    }
}
