/*
 * Hands each input to the shared decode checks as JPEG.
 */
#include "fuzz/PictureChecks.h"

#include "KImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkPictureDecode(KImage::kKindJpg, data, size);
    return 0;
}
