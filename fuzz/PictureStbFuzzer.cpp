#include "fuzz/FuzzEnvironment.h"

#include "KImage.h"
#include "KPictureDecoder.h"

#include <cstddef>
#include <cstdint>

// The shipped pictures (sheets, fonts, chunked pictures) are decoded with four channels; masks keep
// their own. Odd-sized inputs take the mask path, so both are reached.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int requiredChannels = size % 2 == 0 ? 4 : 0;
    KPictureDecoder::Picture picture;
    const char* reason = nullptr;
    if (!KPictureDecoder::decode(data, size, requiredChannels, picture, reason)) {
        fuzzCheck(reason != nullptr, "a refused picture says why");
        fuzzCheck(picture.pixels == nullptr, "a refused picture leaves nothing behind");
        return 0;
    }
    fuzzCheck(picture.pixels != nullptr, "a decoded picture has pixels");
    fuzzCheck(picture.width >= 1 && picture.height >= 1 && picture.width <= KImage::kMaxDimension &&
                  picture.height <= KImage::kMaxDimension &&
                  int64_t(picture.width) * picture.height <= KImage::kMaxPixels,
              "a decoded picture lies inside the size cap");
    fuzzCheck(picture.channels >= 1 && picture.channels <= 4, "a decoded picture has one to four channels");
    if (requiredChannels)
        fuzzCheck(picture.channels == requiredChannels, "a decoded picture has the channels asked for");
    return 0;
}
