#pragma once

#include <cstddef>
#include <vector>

#include "KObjectBase.h"

class KImage;

// One picture codec. Codecs are made per call and keep no state between calls.
class KImageHandler : public KObjectBase {
public:
    ~KImageHandler() override;

    // Decodes a whole file image into the image. On failure logs one line, returns false and leaves the
    // image unchanged; no input, however truncated or hostile, reads outside the data.
    virtual bool decode(const unsigned char* data, size_t length, KImage* image) = 0;

    // Encodes the image into a file image that replaces the contents of out, which the caller owns.
    // Quality (0..100) matters to lossy codecs only. False, with one log line, when it cannot.
    virtual bool encode(std::vector<unsigned char>& out, const KImage* image, int quality) = 0;
};
