#pragma once

#include "KResourceArchive.h"

// The plain file system as a resource archive: paths are opened as they are given.
class KResourceArchiveDirect : public KResourceArchive {
public:
    int reservedQueryValue(int first, int second, int third) override;
    bool reservedQueryFlag(int first, int second, int third) override;
    bool getFileInfo(const char* path, KResourceFileInfo& info) override;
    KResourceFile* openFile(const char* path) override;
    bool loadFile(const char* path, unsigned char*& buffer, std::size_t& size) override;
};
