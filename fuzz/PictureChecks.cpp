/*
 * Decodes one input into an image that already holds a known pixel, then checks whichever outcome
 * follows. The size is checked before any decoded pixel is read, because the loops rely on width
 * times height. Small pictures are also encoded as PNG, loaded into a second image and compared
 * pixel by pixel.
 */
#include "fuzz/PictureChecks.h"

#include "fuzz/FuzzEnvironment.h"

#include "KImage.h"
#include "generic/KImageHandlerPng.h"

#include <memory>
#include <vector>

namespace {

// Saving and loading again costs as much as the decode; big pictures are left to the size checks.
const int64_t kRoundTripPixels = 256 * 256;

} // namespace

void checkPictureDecode(int kind, const uint8_t* data, size_t size)
{
    KImage image;
    // A distinctive value, so a failed decode that cleared or overwrote the pixel shows up.
    const uint32_t kMarker = 0x12345678;
    std::unique_ptr<uint32_t[]> before(new uint32_t[1]{kMarker});
    image.setPixels(1, 1, true, std::move(before));

    if (!image.decodeImage(kind, data, size)) {
        fuzzCheck(image.getWidth() == 1 && image.getHeight() == 1 && image.hasAlpha() &&
                      image.getPixels() && image.getPixels()[0] == kMarker,
                  "a failed decode leaves the image as it was");
        return;
    }
    // Held in 64 bits so that width * height cannot overflow before it is compared with the cap.
    const int64_t width = image.getWidth();
    const int64_t height = image.getHeight();
    fuzzCheck(width >= 1 && height >= 1 && width <= KImage::kMaxDimension && height <= KImage::kMaxDimension &&
                  width * height <= KImage::kMaxPixels,
              "a decoded picture lies inside the size cap");
    fuzzCheck(image.getPixels() != nullptr, "a decoded picture has pixels");

    const uint32_t* pixels = image.getPixels();
    const int64_t count = width * height;
    if (!image.hasAlpha()) {
        for (int64_t i = 0; i < count; ++i)
            fuzzCheck(pixels[i] >> 24 == 0xFF, "a picture without alpha is opaque");
    }

    // A picture of 256 x 256 (65536 pixels) still goes on; 257 x 256 (65792) stops here.
    if (count > kRoundTripPixels)
        return;
    KImageHandlerPng png;
    std::vector<unsigned char> saved;
    fuzzCheck(png.encode(saved, &image, 100), "a decoded picture can be saved");
    KImage loaded;
    fuzzCheck(loaded.decodeImage(KImage::kKindPng, saved.data(), saved.size()), "a saved picture loads");
    fuzzCheck(loaded.getWidth() == width && loaded.getHeight() == height, "a saved picture keeps its size");
    const uint32_t* back = loaded.getPixels();
    // A pixel is skipped only when both alphas are 0, so one that turns from transparent to
    // visible, or back, still fails.
    for (int64_t i = 0; i < count; ++i) {
        // Colours under alpha 0 are the codec's business; what shows must match.
        if ((pixels[i] >> 24) != 0 || (back[i] >> 24) != 0)
            fuzzCheck(back[i] == pixels[i], "a saved picture keeps its pixels");
    }
}
