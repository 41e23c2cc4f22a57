#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Small helpers the picture codecs share: bounded little-endian reads, the pixel layout of KImage and
// the one place where a decoded size is checked and its pixels allocated.
namespace KImageCodec {

inline uint32_t readLe16(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }

inline uint32_t readLe32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline void writeLe16(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

inline void writeLe32(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// A KImage pixel: bytes R, G, B, A in memory.
inline uint32_t packPixel(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

inline unsigned pixelRed(uint32_t p) { return p & 0xFF; }
inline unsigned pixelGreen(uint32_t p) { return (p >> 8) & 0xFF; }
inline unsigned pixelBlue(uint32_t p) { return (p >> 16) & 0xFF; }
inline unsigned pixelAlpha(uint32_t p) { return p >> 24; }

// Checks a declared size: 1..KImage::kMaxDimension each way and at most KImage::kMaxPixels in all.
// Logs "<codec>: ..." and returns false when it is out of range.
bool checkSize(const char* codec, int64_t width, int64_t height);

// Checks the size as checkSize does and allocates its pixels. Logs "<codec>: ..." and returns null
// when the size is out of range or memory runs out.
std::unique_ptr<uint32_t[]> allocatePixels(const char* codec, int64_t width, int64_t height);

} // namespace KImageCodec
