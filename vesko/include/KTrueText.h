#pragma once

#include "KTextFace.h"
#include "KTextGlyphLookup.h"

#include <array>
#include <cstdint>
#include <vector>

class KGraphic;
class KResource;
struct KTextGlyphPages;
struct KTrueTextFreeType;

// One rasterised character in an atlas page. x2 and y2 are exclusive of the +1 added when drawing,
// so a glyph of width w has x2 = x1 + w.
struct KTrueTextGlyph {
    int32_t codePoint;
    float x1, y1, x2, y2;
    float advance;
    int32_t page;
    float xOffset; // left bearing
    float yOffset; // from the line top to the glyph's top
};

// A TrueType font: every character of the process-wide character set is rasterised into up to eight
// atlas pages, then measured and drawn like a bitmap font. A font whose file cannot be opened measures 0
// and draws nothing.
class KTrueText : public KTextFace {
public:
    static constexpr int kMaxPages = 8;
    static constexpr int kMaxCharacterSet = 2048;

    // Builds the process-wide character set: U+FFFD, 32..127 and every other code point of the texts
    // (null texts are skipped). The encoding becomes every font's default encoding. False when code points
    // had to be dropped because the set was full.
    static bool setCharacterSet(long count, const char *const *texts, int encoding);
    // Number of code points in the set (0 while unset) and the sorted set itself.
    static long getCharacterSetSize();
    static const int32_t *getCharacterSet();
    // Back to "unset" with default encoding 0; fonts built afterwards make the default set again.
    static void resetCharacterSet();
    // Releases the process-wide FreeType library; every font must be deleted first.
    static void releaseFreeType();

    explicit KTrueText(const char *fontPath = nullptr);
    ~KTrueText() override;
    KTrueText(const KTrueText &) = delete;
    KTrueText &operator=(const KTrueText &) = delete;

    // Opens the font through the engine's resources; false (leaving a font without a face) on failure.
    bool loadFont(const char *path);
    // Rasterise at half (or double) the requested size; positions given and sizes reported stay in the
    // caller's units, which a world transform scaling by 2 (or 0.5) maps onto the screen.
    void setHalfResolution(bool enabled);
    void setDoubleResolution(bool enabled);
    void setPixelSize(long pixels);
    void setCharSize(long points);
    // Moves the glyph of codePoint down by delta until the atlas is rebuilt.
    void addCharSpacing(int codePoint, float delta);
    virtual int getUnscaledHeight();

    // Atlas inspection: pages in use, page picture (null when out of range or not made), glyph record.
    int getPageCount();
    KGraphic *getPagePicture(int page);
    // The record that draws codePoint (the U+FFFD or first record when the font lacks it); null without glyphs.
    const KTrueTextGlyph *getGlyph(int codePoint);
    // The pixel size of every atlas page (0 before the first build).
    int getPageSize();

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

    void closeFont();
    bool ready();
    void applySize(bool pixels, long value);
    void buildAtlas();
    // Places every glyph of the character set in the atlas pages and sizes the pages.
    void packGlyphs();
    // Renders the placed glyphs into the page pictures.
    void rasterisePages();
    void rebuildLookup();
    const KTrueTextGlyph *glyph(int codePoint) const;
    int resolveEncoding(int encoding) const;
    KTextGlyphPages pages() const;
    // Positions given by the caller become raster positions; raster sizes become the caller's sizes.
    float toRaster(float value) const;
    float fromRaster(float value) const;
    void drawClipped(const char *text, float x1, float y1, float x2, float y2, float xOffset, float yOffset,
                     float spacing, long caretIndex, KTextCaretCallback callback, void *callbackValue, int encoding,
                     bool roundPen);

    KTrueTextFreeType *m_freeType = nullptr;
    KResource *m_resource = nullptr;
    float m_alpha = 1.0f;
    int m_alphaMode = 1;
    float m_red = 1.0f, m_green = 1.0f, m_blue = 1.0f, m_colorAlpha = 1.0f;
    bool m_halfResolution = false;
    bool m_doubleResolution = false;
    float m_spaceWidth = 0;
    float m_lineSpacing = 0;
    bool m_sizeSet = false;
    bool m_atlasDirty = true;
    int m_extraLineHeight = 0;
    int m_pageCount = 0;
    int m_pageSize = 0;
    std::array<KGraphic *, kMaxPages> m_pages = {};
    std::vector<KTrueTextGlyph> m_glyphs;
    KTextGlyphLookup m_lookup;
    long m_replacementGlyph = -1;
    char m_path[1024] = {};
};
