#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/ContentGenerator.h"
#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Palette.h"

#include "KText.h"
#include "pzui/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace contentgen {

namespace {

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kDejaVuLicence = "/usr/share/doc/fonts-dejavu-core/copyright";

// How one bitmap font sheet is drawn: its glyph boxes come from the game's own character table.
struct BitmapFontStyle {
    const char* fileName;
    const KTextCharRecord* table;
    int sheetWidth;
    int sheetHeight;
    int pixelSize;       // FreeType pixel size of DejaVu Sans Bold
    int baseline;        // baseline row inside each glyph box
    double outlineWidth; // dark rim around every glyph, in pixels
    int shadowOffset;    // a soft drop shadow this far below, 0 for none
    double widest;       // how far a glyph may be widened to fill its box
};

bool readFile(const char* path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "contentgen: cannot read '%s' (install fonts-dejavu-core)\n", path);
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    bytes = buffer.str();
    return true;
}

// Coverage (0..1) of one glyph inside its box, centred horizontally on its ink.
std::vector<double> rasteriseGlyph(FT_Face face, int codePoint, int boxWidth, int boxHeight, int baseline,
                                   double margin, double widest)
{
    std::vector<double> coverage(static_cast<size_t>(boxWidth) * boxHeight, 0.0);
    FT_Set_Transform(face, nullptr, nullptr);
    if (FT_Load_Char(face, static_cast<FT_ULong>(codePoint), FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
        return coverage;
    const double room = boxWidth - 2.0 * margin;
    const int inkWidth = static_cast<int>(face->glyph->bitmap.width);
    // The boxes are fixed by the game's table: a glyph is condensed when it is too wide for its box
    // and widened a little when it would leave the box looking empty.
    const double scale = inkWidth > 0 ? std::min(widest, room / (inkWidth + 1)) : 1.0;
    if (scale < 0.98 || scale > 1.02) {
        FT_Matrix stretch = {static_cast<FT_Fixed>(std::floor(65536.0 * scale)), 0, 0, 0x10000};
        FT_Set_Transform(face, &stretch, nullptr);
        const FT_Error error = FT_Load_Char(face, static_cast<FT_ULong>(codePoint), FT_LOAD_RENDER | FT_LOAD_NO_HINTING);
        FT_Set_Transform(face, nullptr, nullptr);
        if (error != 0)
            return coverage;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    const int left = static_cast<int>(std::floor((boxWidth - width) * 0.5 + 0.5));
    const int top = baseline - face->glyph->bitmap_top;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            const int bx = left + x;
            const int by = top + y;
            if (bx < 0 || by < 0 || bx >= boxWidth || by >= boxHeight)
                continue;
            const unsigned char value = bitmap.buffer[y * bitmap.pitch + x];
            coverage[static_cast<size_t>(by) * boxWidth + bx] = value / 255.0;
        }
    }
    return coverage;
}

// The glyph grown by `radius` pixels with a soft edge: the coverage of its outline.
std::vector<double> dilate(const std::vector<double>& coverage, int width, int height, double radius)
{
    std::vector<double> grown(coverage.size(), 0.0);
    const int reach = static_cast<int>(std::ceil(radius)) + 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double best = 0.0;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                        continue;
                    const double source = coverage[static_cast<size_t>(sy) * width + sx];
                    if (source <= 0.0)
                        continue;
                    const double falloff = clamp01(radius + 0.5 - std::sqrt(double(dx * dx + dy * dy)));
                    best = std::max(best, source * falloff);
                }
            }
            grown[static_cast<size_t>(y) * width + x] = best;
        }
    }
    return grown;
}

// Fill light enough to take any tint the game gives the font; the rim stays dark under every tint.
Canvas drawGlyph(const std::vector<double>& coverage, int width, int height, const BitmapFontStyle& style)
{
    Canvas glyph(width, height);
    const std::vector<double> rim = dilate(coverage, width, height, style.outlineWidth);
    if (style.shadowOffset > 0) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                glyph.blendPixel(x, y + style.shadowOffset, withAlpha(palette::kAbyss, 0.45),
                                 rim[static_cast<size_t>(y) * width + x]);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            glyph.blendPixel(x, y, withAlpha(palette::kAbyss, 0.92), rim[static_cast<size_t>(y) * width + x]);
    const int inkTop = style.baseline - style.pixelSize * 3 / 4;
    const Paint fill = verticalGradient(inkTop, hexColour(0xFFFFFF), style.baseline, hexColour(0xD2F1F4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            glyph.blendPixel(x, y, fill(x + 0.5, y + 0.5), coverage[static_cast<size_t>(y) * width + x]);
    return glyph;
}

bool writeBitmapFont(Output& output, FT_Face face, const BitmapFontStyle& style)
{
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.pixelSize)) != 0)
        return false;
    Canvas sheet(style.sheetWidth, style.sheetHeight);
    for (const KTextCharRecord* record = style.table; record->codePoint != 0; ++record) {
        if (record->codePoint == ' ')
            continue;
        // Boxes are inclusive of x2 and y2, as the engine draws them.
        const int boxWidth = record->x2 - record->x1 + 1;
        const int boxHeight = record->y2 - record->y1 + 1;
        if (boxWidth <= 0 || boxHeight <= 0 || record->x2 >= style.sheetWidth || record->y2 >= style.sheetHeight) {
            std::fprintf(stderr, "contentgen: %s: glyph box of %d lies outside the sheet\n", style.fileName,
                         static_cast<int>(record->codePoint));
            return false;
        }
        const double margin = style.outlineWidth + 0.5;
        const std::vector<double> coverage =
            rasteriseGlyph(face, record->codePoint, boxWidth, boxHeight, style.baseline, margin, style.widest);
        sheet.paste(drawGlyph(coverage, boxWidth, boxHeight, style), record->x1, record->y1);
    }
    return output.writeFile(std::string(Output::kFonts) + style.fileName, sheet.toPng());
}

} // namespace

bool generateFonts(Output& output)
{
    std::string bytes;
    if (!readFile(kDejaVuSans, bytes) || !output.writeFile(std::string(Output::kFonts) + "ar.ttf", bytes))
        return false;
    if (!readFile(kDejaVuLicence, bytes) ||
        !output.writeFile(std::string(Output::kFonts) + "DejaVu-LICENSE.txt", bytes))
        return false;

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    bool ok = FT_New_Face(library, kDejaVuSansBold, 0, &face) == 0;
    if (!ok)
        std::fprintf(stderr, "contentgen: cannot open '%s' (install fonts-dejavu-core)\n", kDejaVuSansBold);

    const BitmapFontStyle styles[] = {
        {"button50.png", Fonts::getButtonCharacterTable(), 256, 128, 16, 15, 1.2, 0, 1.3},
        {"title42.png", Fonts::getTitleCharacterTable(), 256, 256, 34, 24, 2.0, 2, 1.15},
    };
    for (const BitmapFontStyle& style : styles) {
        if (ok)
            ok = writeBitmapFont(output, face, style);
    }
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

} // namespace contentgen
