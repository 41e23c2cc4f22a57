/*
 * Stops empty or oversized images before memory is spent on them: checkSize tests and logs, and
 * allocatePixels calls it before it allocates.
 */
#include "generic/KImageCodec.h"

#include <new>

#include "KEngine.h"
#include "KImage.h"

namespace KImageCodec {

bool checkSize(const char* codec, int64_t width, int64_t height)
{
    // The product is evaluated only after both sides have passed their own limit, so huge declared
    // sizes never reach the multiplication.
    if (width < 1 || height < 1 || width > KImage::kMaxDimension || height > KImage::kMaxDimension ||
        width * height > KImage::kMaxPixels) {
        KEngine::logMessage("%s: unsupported image size %lldx%lld (1 to %d pixels each way, %lld in all)", codec,
                            static_cast<long long>(width), static_cast<long long>(height),
                            static_cast<int>(KImage::kMaxDimension), static_cast<long long>(KImage::kMaxPixels));
        return false;
    }
    return true;
}

std::unique_ptr<uint32_t[]> allocatePixels(const char* codec, int64_t width, int64_t height)
{
    if (!checkSize(codec, width, height))
        return nullptr;
    const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // Nothrow turns a failed allocation into null instead of an exception. The pixels start
    // uninitialised, so the caller must write every one.
    std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[count]);
    if (!pixels)
        KEngine::logMessage("%s: out of memory for an image of %lldx%lld", codec,
                            static_cast<long long>(width), static_cast<long long>(height));
    return pixels;
}

} // namespace KImageCodec
