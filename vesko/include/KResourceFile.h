#pragma once

#include "KObjectListable.h"

#include <cstddef>

// Answers of every resource-file operation: success, or any failure at all.
constexpr int kResourceOk = 0;
constexpr int kResourceFailed = 1002;

// One open file of a resource archive. Deleting it closes the file.
class KResourceFile : public KObjectListable {
public:
    ~KResourceFile() override;

    // origin 0 = start, 1 = current position, 2 = end.
    virtual int seek(int origin, long offset) = 0;
    virtual int tell(long& position) = 0;
    // kResourceOk only when exactly length bytes were read.
    virtual int read(void* buffer, std::size_t length) = 0;
};
