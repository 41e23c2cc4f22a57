#pragma once

#include "KObjectListable.h"

#include <cstddef>
#include <cstdint>

class KResourceFile;

struct KResourceFileInfo {
    bool isFolder = false;
    bool reservedFlag = false; // always false for the plain file system
    std::int64_t modificationTime = 0; // seconds since the epoch
    std::uint32_t size = 0;
};

// A source of files (the plain file system, or a packed archive).
class KResourceArchive : public KObjectListable {
public:
    ~KResourceArchive() override;

    virtual int reservedQueryValue(int first, int second, int third) = 0;
    virtual bool reservedQueryFlag(int first, int second, int third) = 0;
    virtual bool getFileInfo(const char* path, KResourceFileInfo& info) = 0;
    // A new open file owned by the caller, or null.
    virtual KResourceFile* openFile(const char* path) = 0;
    // The whole file in a new buffer owned by the caller (delete[]); one extra zero byte follows the
    // contents. On failure: false, buffer null and size 0.
    virtual bool loadFile(const char* path, unsigned char*& buffer, std::size_t& size) = 0;
};
