#pragma once

#include <cstddef>
#include <cstdint>

// The checks every picture codec's fuzz target makes: the decode of the kind (KImage::kKind...)
// either fails and leaves the image as it was, or gives a picture inside the size cap, fully opaque
// unless it says it has alpha, that survives a lossless save and load unchanged.
void checkPictureDecode(int kind, const uint8_t* data, size_t size);
