/*
 * Serves files straight from the file system, either as an open stream or loaded whole into
 * memory. Both ways go through openRegularFile, which turns away folders and other special files.
 * getFileInfo asks only for a path's status, so it reports on folders too.
 */
#include "KResourceArchiveDirect.h"

#include "KEngine.h"
#include "KResourceFileDirect.h"

#include <sys/stat.h>

#include <cstdio>
#include <limits>
#include <new>

KResourceArchive::~KResourceArchive() = default;

namespace {

// Only regular files: a folder opens here too, and would then measure as an endless file.
std::FILE* openRegularFile(const char* path)
{
    std::FILE* stream = std::fopen(path, "rb");
    if (!stream)
        return nullptr;
    struct stat status;
    // Checks the stream already open, not the path again, so the answer is about the very file
    // that will be read.
    if (fstat(fileno(stream), &status) != 0 || !S_ISREG(status.st_mode)) {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}

} // namespace

int KResourceArchiveDirect::reservedQueryValue(int, int, int)
{
    return 1000;
}

bool KResourceArchiveDirect::reservedQueryFlag(int, int, int)
{
    return true;
}

bool KResourceArchiveDirect::getFileInfo(const char* path, KResourceFileInfo& info)
{
    struct stat status;
    if (!path || stat(path, &status) != 0)
        return false;
    info.isFolder = S_ISDIR(status.st_mode);
    info.reservedFlag = false;
    info.modificationTime = static_cast<std::int64_t>(status.st_mtime);
    const auto largest = std::numeric_limits<std::uint32_t>::max();
    // Sizes past 32 bits are reported as 4294967295 instead of wrapping round.
    info.size = status.st_size > static_cast<off_t>(largest) ? largest : static_cast<std::uint32_t>(status.st_size);
    return true;
}

KResourceFile* KResourceArchiveDirect::openFile(const char* path)
{
    if (!path)
        return nullptr;
    std::FILE* stream = openRegularFile(path);
    if (!stream)
        return nullptr;
    // The new object takes over the stream and closes it.
    return new KResourceFileDirect(stream);
}

bool KResourceArchiveDirect::loadFile(const char* path, unsigned char*& buffer, std::size_t& size)
{
    // Reset first, so every failure leaves a null buffer and size 0.
    buffer = nullptr;
    size = 0;
    if (!path)
        return false;
    std::FILE* stream = openRegularFile(path);
    if (!stream)
        return false;
    long length = -1;
    if (std::fseek(stream, 0, SEEK_END) == 0)
        length = std::ftell(stream);
    if (length < 0 || std::fseek(stream, 0, SEEK_SET) != 0) {
        KEngine::logMessage("Cannot measure file %s", path);
        std::fclose(stream);
        return false;
    }
    const auto contentSize = static_cast<std::size_t>(length);
    // One byte more for the closing zero, which size leaves out: a 5-byte file takes 6 bytes and
    // reports 5, and an empty file still gets a buffer. The caller must free it with delete[].
    unsigned char* contents = new (std::nothrow) unsigned char[contentSize + 1];
    if (!contents) {
        KEngine::logMessage("Not enough memory to load file %s (%ld bytes)", path, length);
        std::fclose(stream);
        return false;
    }
    const std::size_t got = std::fread(contents, 1, contentSize, stream);
    std::fclose(stream);
    // A short read fails the whole load; no partial contents are handed out.
    if (got != contentSize) {
        delete[] contents;
        return false;
    }
    contents[contentSize] = 0;
    buffer = contents;
    size = contentSize;
    return true;
}
