#pragma once

#include <cstdint>
#include <string>

class KText;
class KTextFace;
class KTrueText;
struct KTextCharRecord;

// One text face of the GUI: a TrueType face or a bitmap font (at most one of the two), with the
// game's kerning and an optional clip rule for drawLeft. Texts are UTF-8; coordinates are screen
// pixels. A font without a face, or whose TrueType file could not be opened, draws nothing,
// measures 1 pixel wide and 1 line high.
class Font {
public:
    Font() = default;
    ~Font();

    // Replaces any face by a TrueType face on the file; the face rasterises the characters of
    // every string-table text. A missing file still gives a face, one that draws nothing.
    void loadTrueTypeFont(const std::string& path, float kerning);
    // Replaces any face by a bitmap font on the picture and the character table (not copied:
    // it must outlive the font).
    void loadBitmapFont(const std::string& path, const KTextCharRecord* table, float kerning);
    // The title font: "title42.png" of the fonts folder with the title character table.
    static Font* createTitleFont(const std::string& fontsFolder);
    // Destroys both faces and clears the name.
    void unload();

    // With the clip on, the whole text is drawn only when its line lies inside the clip
    // rectangle vertically and overlaps it horizontally; otherwise nothing is drawn.
    void drawLeft(const std::string& text, int x, int y);
    // The text ends at x.
    void drawRight(const std::string& text, int x, int y);
    void drawRightF(const std::string& text, float x, float y);
    // Centred between x1 and x2, its top at y.
    void drawCentred(const std::string& text, int x1, int x2, int y);
    // Word-wrapped in the column x1..x2 from y. Alignment 0 left, 1 right, 2 centre, 3 justify,
    // 4 and 5 per-character justify; any other value is left. A negative line height means the
    // face's own.
    void drawMultiline(const std::string& text, int x1, int x2, int y, int alignment,
                       float charSpacing, float lineHeight);
    int getMultilineHeight(const std::string& text, int x1, int x2, int y, int alignment,
                           float charSpacing, float lineHeight);

    int getTextWidth(const std::string& text);
    // Never below 1, so callers may divide by it.
    int getLineHeight();

    float getKerning() const { return static_cast<float>(m_kerning); }
    // Stored rounded to the nearest integer, halves up.
    void setKerning(float kerning);
    void setColour(double r, double g, double b, double a);
    // TrueType: the pixel size; bitmap: the line height.
    void setHeight(int height);
    // TrueType only: the size in points.
    void setCharSize(int points);
    // TrueType only.
    void addCharSpacing(int codePoint, float delta);
    // Bitmap only: the per-character y offsets of the table.
    void setUseYOffsets(bool enabled);

    void setClip(bool enabled, int left, int top, int right, int bottom);
    bool isClipped() const { return m_clip; }

    const std::string& getName() const { return m_name; }
    KTrueText* getTrueTypeFace() const { return m_trueType; }
    KText* getBitmapFace() const { return m_bitmap; }

    static int mapAlignment(int alignment);

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    // The face in use, or null.
    KTextFace* face() const;

    KTrueText* m_trueType = nullptr;
    bool m_trueTypeOpened = false;
    KText* m_bitmap = nullptr;
    std::string m_name;
    int32_t m_kerning = 0;
    bool m_clip = false;
    int32_t m_clipLeft = 0;
    int32_t m_clipTop = 0;
    int32_t m_clipRight = 0;
    int32_t m_clipBottom = 0;
    int32_t m_lineHeight = 0;
};
