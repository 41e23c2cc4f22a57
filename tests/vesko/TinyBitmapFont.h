#pragma once

// A tiny bitmap font for text tests: every printable letter, digit and two CJK characters draw the
// same solid 8x12 box (so drawn positions show as runs of lit pixels), the space draws a transparent
// box. Letters advance 10 pixels and the space 5 unless a test asks otherwise.

#include "KText.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tinyfont {

constexpr int kSheetWidth = 32;
constexpr int kSheetHeight = 16;
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 12;

inline KTextCharRecord solid(int32_t codePoint, int advance, int width = kGlyphWidth, int yOffset = 0)
{
    return KTextCharRecord{codePoint, 0, 0, static_cast<int16_t>(width - 1), kGlyphHeight - 1,
                           static_cast<int16_t>(advance), kGlyphHeight, 0, 0, yOffset};
}

inline KTextCharRecord blank(int32_t codePoint, int advance)
{
    return KTextCharRecord{codePoint, 16, 0, 16 + kGlyphWidth - 1, kGlyphHeight - 1,
                           static_cast<int16_t>(advance), kGlyphHeight, 0, 0, 0};
}

inline KTextCharRecord end() { return KTextCharRecord{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }

// Letters a-z, A-Z, digits, '.', U+4E00 and U+4E8C, and the space; '#' has no record.
inline std::vector<KTextCharRecord> table(int letterAdvance = 10, int spaceAdvance = 5,
                                          int glyphWidth = kGlyphWidth)
{
    std::vector<KTextCharRecord> records;
    for (int c = 'a'; c <= 'z'; ++c)
        records.push_back(solid(c, letterAdvance, glyphWidth));
    for (int c = 'A'; c <= 'Z'; ++c)
        records.push_back(solid(c, letterAdvance, glyphWidth));
    for (int c = '0'; c <= '9'; ++c)
        records.push_back(solid(c, letterAdvance, glyphWidth));
    records.push_back(solid('.', letterAdvance, glyphWidth));
    records.push_back(solid(0x4E00, letterAdvance, glyphWidth));
    records.push_back(solid(0x4E8C, letterAdvance, glyphWidth));
    records.push_back(blank(' ', spaceAdvance));
    records.push_back(end());
    return records;
}

// The glyph sheet as an uncompressed 32-bit TGA: the solid box at (0, 0), transparent elsewhere.
inline void writeSheet(const std::string &path)
{
    std::vector<unsigned char> file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       kSheetWidth, 0, kSheetHeight, 0, 32, 0x28};
    for (int y = 0; y < kSheetHeight; ++y) {
        for (int x = 0; x < kSheetWidth; ++x) {
            const unsigned char value = (x < kGlyphWidth && y < kGlyphHeight) ? 255 : 0;
            file.insert(file.end(), {255, 255, 255, value}); // B, G, R, A
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(file.data()), static_cast<std::streamsize>(file.size()));
}

} // namespace tinyfont
