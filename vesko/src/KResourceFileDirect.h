#pragma once

#include "KResourceFile.h"

#include <cstdio>

// A file of the plain file system; owns its stream and closes it on destruction.
class KResourceFileDirect : public KResourceFile {
public:
    explicit KResourceFileDirect(std::FILE* stream);
    ~KResourceFileDirect() override;
    KResourceFileDirect(const KResourceFileDirect&) = delete;
    KResourceFileDirect& operator=(const KResourceFileDirect&) = delete;

    int seek(int origin, long offset) override;
    int tell(long& position) override;
    int read(void* buffer, std::size_t length) override;

private:
    std::FILE* m_stream = nullptr;
};
