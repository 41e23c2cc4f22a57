#include "KPictureDecoder.h"

#include <climits>
#include <cstdio>

#include <stb_image.h>

#include "KImage.h"

namespace {

// Reads as stb_image does: zero past the end.
unsigned byteAt(const unsigned char* bytes, size_t length, size_t at)
{
    return at < length ? bytes[at] : 0;
}

// Walks one Huffman table segment (starting at its length field) the way stb_image reads it.
bool tablesInSegmentFit(const unsigned char* bytes, size_t length, size_t at)
{
    long left = static_cast<long>((byteAt(bytes, length, at) << 8) | byteAt(bytes, length, at + 1)) - 2;
    at += 2;
    while (left > 0) {
        const unsigned classAndSlot = byteAt(bytes, length, at++);
        // stb_image refuses these itself, before it builds anything.
        if ((classAndSlot >> 4) > 1 || (classAndSlot & 15) > 3)
            return true;
        long codes = 0;
        for (int i = 0; i < 16; ++i)
            codes += byteAt(bytes, length, at++);
        if (codes > 256)
            return false;
        at += static_cast<size_t>(codes);
        left -= 17 + codes;
    }
    return true;
}

} // namespace

void KPictureDecoder::Picture::release()
{
    if (pixels)
        stbi_image_free(pixels);
    pixels = nullptr;
    width = 0;
    height = 0;
    channels = 0;
}

bool KPictureDecoder::jpegHuffmanTablesFit(const unsigned char* bytes, size_t length)
{
    if (!bytes || length < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return true;
    // Every marker stb_image could act on: segments are skipped by their length, entropy-coded data
    // byte by byte (its 0xFF bytes are followed by 0 or a restart marker).
    size_t at = 2;
    while (at + 1 < length) {
        if (bytes[at] != 0xFF) {
            ++at;
            continue;
        }
        const unsigned marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9)
            break;
        if (marker == 0xC4 && !tablesInSegmentFit(bytes, length, at + 2))
            return false;
        if (at + 4 > length)
            break;
        at += 2 + ((static_cast<size_t>(bytes[at + 2]) << 8) | bytes[at + 3]);
    }
    return true;
}

bool KPictureDecoder::decode(const unsigned char* bytes, size_t length, int requiredChannels, Picture& out,
                             const char*& reason)
{
    static char tooLarge[96];
    out.release();
    if (!bytes || length == 0 || length > INT_MAX) {
        reason = "no picture data";
        return false;
    }
    if (!jpegHuffmanTablesFit(bytes, length)) {
        reason = "JPEG Huffman table lists more than 256 codes";
        return false;
    }
    const int size = static_cast<int>(length);
    int width = 0;
    int height = 0;
    int fileChannels = 0;
    if (!stbi_info_from_memory(bytes, size, &width, &height, &fileChannels)) {
        const char* stbReason = stbi_failure_reason();
        reason = stbReason ? stbReason : "unknown";
        return false;
    }
    if (width < 1 || height < 1 || width > KImage::kMaxDimension || height > KImage::kMaxDimension ||
        static_cast<long long>(width) * height > KImage::kMaxPixels) {
        std::snprintf(tooLarge, sizeof(tooLarge), "picture of %dx%d is larger than %d pixels a side", width,
                      height, static_cast<int>(KImage::kMaxDimension));
        reason = tooLarge;
        return false;
    }
    out.pixels = stbi_load_from_memory(bytes, size, &out.width, &out.height, &fileChannels, requiredChannels);
    if (!out.pixels) {
        const char* stbReason = stbi_failure_reason();
        reason = stbReason ? stbReason : "unknown";
        out.release();
        return false;
    }
    out.channels = requiredChannels ? requiredChannels : fileChannels;
    return true;
}
