#pragma once

#include "KTextFace.h"
#include "KTextGlyphLookup.h"

#include <array>
#include <cstdint>

class KGraphic;
struct KTextGlyphPages;

// One character of a bitmap font: 28 bytes, little-endian, no padding. A record with code point 0 ends a table.
struct KTextCharRecord {
    int32_t codePoint;
    int16_t x1, y1; // top-left pixel in the page picture
    int16_t x2, y2; // bottom-right pixel, inclusive
    int16_t advance;
    int16_t height; // the font's line height is the largest height of its table
    int32_t page;   // every character comes from page 0
    int32_t kerning;
    int32_t yOffset; // added to the drawing position when y offsets are enabled
};
static_assert(sizeof(KTextCharRecord) == 28, "bitmap font records are 28 bytes");

// A bitmap font: every character is a sub-rectangle of one page picture, described by a table of records.
class KText : public KTextFace {
public:
    static constexpr int kMaxPages = 8;

    // The table is not copied: the caller keeps it alive as long as the font. The page picture is loaded
    // from picturePath (a failed load is logged by the picture and leaves the font drawing nothing).
    KText(const char *picturePath, const KTextCharRecord *table);
    ~KText() override;
    KText(const KText &) = delete;
    KText &operator=(const KText &) = delete;

    // Replaces the table (null leaves the font empty). When a code point is listed twice, the first record wins.
    void setCharacterTable(const KTextCharRecord *table);
    // Page picture 0..7, or null.
    KGraphic *getPagePicture(int page);
    // Index of the code point's record in the table, or -1.
    long findCharRecord(int codePoint) const;

    virtual void setYOffsetsEnabled(bool enabled);

    int getDefaultEncoding() override;
    int getLineHeight() override;
    float getStringWidth(const char *text, float spacing = 0, float zoom = 1, int encoding = -1) override;
    float getNCharWidth(const char *text, long n, float spacing = 0, float zoom = 1) override;
    float getCharWidth(int codePoint, float spacing = 0) override;
    float getCharKerning(int codePoint) override;
    void setColor(float r, float g, float b, float a) override;
    void setBlitColor(float r, float g, float b, float a) override;
    void setAlpha(float alpha) override;
    void setAlphaMode(int mode) override;
    void drawStringLeft(const char *text, int x, int y, float spacing = 0, int encoding = -1) override;
    void drawStringRight(const char *text, int x, int y, float spacing = 0) override;
    void drawStringClipped(const char *text, int x1, int y1, int x2, int y2, int xOffset, int yOffset,
                           float spacing = 0, long caretIndex = -1, KTextCaretCallback callback = nullptr,
                           void *callbackValue = nullptr, int encoding = -1) override;
    void drawStringLeftF(const char *text, float x, float y, float spacing = 0, float zoom = 1,
                         int encoding = -1) override;
    void drawStringRightF(const char *text, float x, float y, float spacing = 0) override;
    void drawStringClippedF(const char *text, float x1, float y1, float x2, float y2, float xOffset, float yOffset,
                            float spacing = 0, long caretIndex = -1, KTextCaretCallback callback = nullptr,
                            void *callbackValue = nullptr, int encoding = -1) override;
    long getCharIndexAtXF(const char *text, float x, float unusedY, float xOffset, float spacing, float queryX,
                          bool clamp, int encoding = -1) override;
    bool hasChar(int codePoint) override;
    float getLineSpacing() override;
    void setLineSpacing(float spacing) override;
    void setSpaceWidth(float extra) override;

protected:
    bool canLayout() override;
    bool charXPosition(const char *text, float x, float xOffset, float spacing, long index, float *left,
                       float *right, int encoding, bool roundLeft) override;

private:
    class Glyphs;

    int resolveEncoding(int encoding) const;
    KTextGlyphPages pages() const;
    void drawClipped(const char *text, float x1, float y1, float x2, float y2, float xOffset, float yOffset,
                     float spacing, long caretIndex, KTextCaretCallback callback, void *callbackValue, int encoding,
                     bool roundPen);

    const KTextCharRecord *m_table = nullptr;
    KTextGlyphLookup m_lookup;
    float m_alpha = 1.0f;
    int m_alphaMode = 1;
    float m_red = 1.0f, m_green = 1.0f, m_blue = 1.0f, m_colorAlpha = 1.0f;
    float m_spaceWidth = 0;
    float m_lineSpacing = 0;
    std::array<KGraphic *, kMaxPages> m_pages = {};
    std::array<bool, kMaxPages> m_pageOwned = {};
    bool m_yOffsetsEnabled = false;
    int m_lineHeight = 0;
};
