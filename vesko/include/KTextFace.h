#pragma once

#include "KObjectBase.h"

#include <cstdint>

// Text encodings understood by every face. Texts are passed as byte pointers whatever the encoding;
// 16- and 32-bit texts are read unit by unit without any alignment requirement.
enum KTextEncoding {
    kTextEncodingDefault = -1,
    kTextEncodingBytes = 0,
    kTextEncodingUtf8 = 1,
    kTextEncodingUtf16 = 2,
    kTextEncodingUtf16Pairs = 3,
    kTextEncodingUtf16Swapped = 4,
    kTextEncodingUtf32 = 5,
};

// Alignments of multi-line text.
enum KTextAlignment {
    kTextAlignLeft = 0,
    kTextAlignRight = 1,
    kTextAlignCentered = 2,
    kTextAlignJustified = 3,
    kTextAlignJustifiedAllChars = 4,
    kTextAlignJustifiedAllCharsUntrimmed = 5,
};

class KTextFace;

// Called around the glyph at the caret position of a clipped draw: phase 0 before the glyph is drawn,
// 1 after it, and 2 once after the whole text when phase 0 was called. The box is the glyph's visible
// part (x range) and the line's visible part (y range), in drawing coordinates.
typedef void (*KTextCaretCallback)(KTextFace *face, void *value, int phase, float left, float top, float right,
                                   float bottom);

// The engine's text interface: measures, draws and lays out text in one of the six encodings.
// Text ends at its first zero code point. Spacing is extra advance added after every character.
// An encoding of -1 means the face's default encoding.
class KTextFace : public KObjectBase {
public:
    ~KTextFace() override;

    virtual int getDefaultEncoding() = 0;
    virtual int getLineHeight() = 0;

    virtual float getStringWidth(const char *text, float spacing = 0, float zoom = 1, int encoding = -1) = 0;
    // Width of the first n characters in the default encoding, trailing spacing included.
    virtual float getNCharWidth(const char *text, long n, float spacing = 0, float zoom = 1) = 0;
    virtual float getCharWidth(int codePoint, float spacing = 0) = 0;
    virtual float getCharKerning(int codePoint) = 0;

    virtual void setColor(float r, float g, float b, float a) = 0;
    virtual void setBlitColor(float r, float g, float b, float a) = 0;
    virtual void setAlpha(float alpha) = 0;
    virtual void setAlphaMode(int mode) = 0;

    virtual void drawNumberLeft(long number, int x, int y, float spacing = 0);
    virtual void drawStringLeft(const char *text, int x, int y, float spacing = 0, int encoding = -1) = 0;
    virtual void drawNumberRight(long number, int x, int y, float spacing = 0);
    // The text ends at x; default encoding.
    virtual void drawStringRight(const char *text, int x, int y, float spacing = 0) = 0;
    virtual void drawNumberCentered(long number, int x1, int x2, int y, float spacing = 0);
    virtual void drawStringCentered(const char *text, int x1, int x2, int y, float spacing = 0);

    // Draws the text from (x1 + xOffset, y1 + yOffset), cut to the clip box (x1, y1)-(x2, y2).
    // caretIndex counts decoded characters; the end of the text is one more position.
    virtual void drawStringClipped(const char *text, int x1, int y1, int x2, int y2, int xOffset, int yOffset,
                                   float spacing = 0, long caretIndex = -1, KTextCaretCallback callback = nullptr,
                                   void *callbackValue = nullptr, int encoding = -1) = 0;
    // Pixel range of the character at index (index == character count: the end position).
    // Left and right are left at x when the index is out of range, and the result is false.
    virtual bool getCharXPosition(const char *text, int x, int unusedY, int xOffset, float spacing, long index,
                                  int *left, int *right, int encoding = -1);
    // Position of the character under queryX; -1 when none and clamp is off.
    virtual long getCharIndexAtX(const char *text, int x, int unusedY, int xOffset, float spacing, int queryX,
                                 bool clamp, int encoding = -1);

    virtual void drawNumberLeftF(long number, float x, float y, float spacing = 0, float zoom = 1);
    virtual void drawStringLeftF(const char *text, float x, float y, float spacing = 0, float zoom = 1,
                                 int encoding = -1) = 0;
    virtual void drawNumberRightF(long number, float x, float y, float spacing = 0);
    virtual void drawStringRightF(const char *text, float x, float y, float spacing = 0) = 0;
    virtual void drawNumberCenteredF(long number, float x1, float x2, float y, float spacing = 0);
    virtual void drawStringCenteredF(const char *text, float x1, float x2, float y, float spacing = 0);
    virtual void drawStringClippedF(const char *text, float x1, float y1, float x2, float y2, float xOffset,
                                    float yOffset, float spacing = 0, long caretIndex = -1,
                                    KTextCaretCallback callback = nullptr, void *callbackValue = nullptr,
                                    int encoding = -1) = 0;
    virtual bool getCharXPositionF(const char *text, float x, float unusedY, float xOffset, float spacing,
                                   long index, float *left, float *right, int encoding = -1);
    virtual long getCharIndexAtXF(const char *text, float x, float unusedY, float xOffset, float spacing,
                                  float queryX, bool clamp, int encoding = -1) = 0;

    virtual bool hasChar(int codePoint) = 0;
    virtual float getLineSpacing() = 0;
    virtual void setLineSpacing(float spacing) = 0;
    // Extra width added after every space (set temporarily by the layout engine for justified lines).
    virtual void setSpaceWidth(float extra) = 0;

    // Multi-line text in the box x1..x2 from y, in the face's default encoding. A line height below 0
    // means getLineHeight(). The alignment is one of KTextAlignment.
    virtual void drawMultiline(const char *text, int x1, int x2, int y, int alignment, float spacing = 0,
                               float lineHeight = -1);
    // Width of the widest line, truncated.
    virtual int getMultilineWidth(const char *text, int x1, int x2, int y, int alignment, float spacing = 0,
                                  float lineHeight = -1);
    // Height of the laid-out block; the line spacing after the last line is not counted.
    virtual int measureMultiline(const char *text, int x1, int x2, int y, int alignment, float spacing = 0,
                                 float lineHeight = -1);
    // Draws clipped to (x1, y1)-(x2, y2), offset by (xOffset, yOffset), with the caret callback at caretIndex
    // (a position in the whole text, counting every code point read, line feeds included).
    virtual void drawMultilineWithCallback(const char *text, int x1, int y1, int x2, int y2, int alignment,
                                           int xOffset, int yOffset, float spacing, long caretIndex,
                                           KTextCaretCallback callback, void *callbackValue,
                                           float lineHeight = -1);
    // Caret box at caretIndex: x absolute, y relative to y1. Outputs are written only when found.
    virtual bool getMultilineCaretPosition(const char *text, int x1, int y1, int x2, int y2, int alignment,
                                           int xOffset, int yOffset, float spacing, long caretIndex, int *left,
                                           int *top, int *right, int *bottom, float lineHeight = -1);
    // Text position under (queryX absolute, queryY relative to y1), or -1.
    virtual long getMultilineCharIndexAt(const char *text, int x1, int y1, int x2, int y2, int alignment,
                                         int xOffset, int yOffset, float spacing, int queryX, int queryY,
                                         float lineHeight = -1);

    // Decodes the code point at position (in units of the encoding: bytes, 16-bit or 32-bit units) and moves
    // position past it; backward moves position onto the previous code point and returns it. Encodings 0..5.
    static int nextCodePoint(int encoding, const char *text, long &position, bool forward = true);

    // Most code points one paragraph of multi-line text keeps; further ones are dropped but still counted.
    static constexpr int kMaxParagraphCodePoints = 4094;

protected:
    // False for a face that can never measure or draw (a bitmap font without a character table).
    virtual bool canLayout() { return true; }
    // The measuring behind getCharXPosition (roundLeft set) and getCharXPositionF, in the caller's units.
    virtual bool charXPosition(const char *text, float x, float xOffset, float spacing, long index, float *left,
                               float *right, int encoding, bool roundLeft) = 0;

    enum MultilineMode {
        kModeHeight = 0,
        kModeDraw = 1,
        kModeDrawWithCallback = 2,
        kModeCaretBox = 3,
        kModeHitTest = 4,
        kModeWidestLine = 5,
    };
    struct MultilineRequest {
        int encoding = 0;
        const char *text = nullptr;
        float x1 = 0, y = 0, x2 = 0, y2 = 0;
        int alignment = 0;
        float xOffset = 0, yOffset = 0;
        float spacing = 0;
        float lineHeight = 0;
        float lineSpacing = 0;
        int mode = kModeHeight;
        long index = -1; // caret index (modes 2, 3)
        float queryX = 0, queryY = 0; // mode 4
        KTextCaretCallback callback = nullptr;
        void *callbackValue = nullptr;
        // Mode 3 outputs, written only when the caret is found.
        float caretLeft = 0, caretTop = 0, caretRight = 0, caretBottom = 0;
        bool caretFound = false;
        long hitIndex = -1; // mode 4 result
    };
    // The one layout engine behind every multi-line operation. Returns the widest line width (mode 5) or
    // the final line top minus the line spacing (the others).
    static float layoutMultiline(KTextFace *face, MultilineRequest &request);

private:
    class MultilineLayout;

    MultilineRequest newRequest(const char *text, int x1, int y1, int x2, int y2, int alignment, int xOffset,
                                int yOffset, float spacing, float lineHeight, int mode);
};
