/*
 * Turns a font file into texture pages with one record per packed character, on top of a FreeType
 * library and a character set that fonts share. Opening a font marks its atlas dirty and ready()
 * rebuilds it on the next use. A rebuild packs the glyph boxes, indexes the records by code point,
 * then renders the glyphs again into their pages. An atlas holds the characters that were in the
 * set when it was built, so choose the set before a font is first used. Records stay in raster
 * units; toRaster() and fromRaster() convert for callers at half or double resolution.
 */
#include "KTrueText.h"

#include "KEngine.h"
#include "KGraphic.h"
#include "KResource.h"
#include "KResourceFile.h"
#include "KTrueTextFreeType.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include FT_MODULE_H

namespace {

constexpr int kReplacementCharacter = 0xFFFD;
// Kept out of the set and given no glyph, so a mark at the start of a text draws nothing and does
// not move the pen.
constexpr int kByteOrderMark = 0xFEFF;
// FreeType counts sizes in 1/64 units: 768 stands for 12 points, which at 96 dpi is 12 * 96 / 72 =
// 16 pixels.
constexpr long kDefaultCharSize26Dot6 = 12 * 64;
constexpr unsigned kDpi = 96;
// Both passes render with the same hinting: a second rendering hinted differently could come out
// larger than the box packed for it, and the glyph would be cut or land off its recorded offsets.
constexpr FT_Int32 kGlyphLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT;

FT_Library s_library = nullptr;

void *freeTypeAlloc(FT_Memory, long size) { return std::malloc(static_cast<size_t>(size)); }
void freeTypeFree(FT_Memory, void *block) { std::free(block); }
void *freeTypeRealloc(FT_Memory, long, long newSize, void *block)
{
    return std::realloc(block, static_cast<size_t>(newSize));
}
// The library keeps a pointer to this record for as long as it lives, so it needs static storage.
FT_MemoryRec_ s_memory = {nullptr, freeTypeAlloc, freeTypeFree, freeTypeRealloc};

// Sorted ascending once built; empty while unset.
std::vector<int32_t> s_characterSet;
int s_characterSetKeys = 0;
int s_defaultEncoding = kTextEncodingBytes;

bool ensureLibrary()
{
    if (s_library)
        return true;
    if (FT_New_Library(&s_memory, &s_library) != 0) {
        s_library = nullptr;
        KEngine::logMessage("%s", "KTrueText: unable to start the FreeType library");
        return false;
    }
    // FT_New_Library gives a library without font drivers; no face could be opened before the
    // modules are added.
    FT_Add_Default_Modules(s_library);
    return true;
}

void finishCharacterSet()
{
    std::sort(s_characterSet.begin(), s_characterSet.end());
    s_characterSetKeys = 0;
    for (size_t i = 0; i < s_characterSet.size(); ++i) {
        // Sorting puts equal keys side by side, so counting the changes counts the distinct blocks
        // of 2048 code points. The default set has two: 32 to 255 give key 0 and 0xFFFD gives key
        // 31.
        if (i == 0 || (s_characterSet[i] >> 11) != (s_characterSet[i - 1] >> 11))
            ++s_characterSetKeys;
    }
}

void makeDefaultCharacterSet()
{
    s_characterSet.assign(1, kReplacementCharacter);
    for (int codePoint = 32; codePoint <= 255; ++codePoint)
        s_characterSet.push_back(codePoint);
    s_defaultEncoding = kTextEncodingBytes;
    finishCharacterSet();
}

// FreeType calls this in two ways. With a count of 0 it only seeks, and a nonzero result means
// failure; otherwise the result is the number of bytes read, and 0 means failure.
unsigned long streamRead(FT_Stream stream, unsigned long offset, unsigned char *buffer, unsigned long count)
{
    auto *resource = static_cast<KResource *>(stream->descriptor.pointer);
    if (!resource || resource->seek(0, static_cast<long>(offset)) != kResourceOk)
        return count == 0 ? 1 : 0;
    if (count == 0)
        return 0;
    // The resource answers all or nothing, so never ask past the end of the file.
    if (offset >= stream->size)
        return 0;
    // With a size of 1000, a request for 64 bytes at offset 990 is cut to 10.
    count = std::min(count, stream->size - offset);
    if (resource->read(buffer, count) != kResourceOk)
        return 0;
    return count;
}

void streamClose(FT_Stream stream)
{
    if (auto *resource = static_cast<KResource *>(stream->descriptor.pointer))
        resource->close();
}

} // namespace

// Replaces the shared set with U+FFFD, 32 to 127 and the characters found in the texts. Returns
// false when the size limit left some out. Atlases already built keep their glyphs until their
// next rebuild.
bool KTrueText::setCharacterSet(long count, const char *const *texts, int encoding)
{
    if (encoding < 0 || encoding > kTextEncodingUtf32)
        encoding = kTextEncodingBytes;
    // One flag for each code point up to 0x10FFFF; the range check in the loop keeps the index
    // inside.
    std::vector<bool> present(0x110000, false);
    s_characterSet.reserve(kMaxCharacterSet);
    s_characterSet.assign(1, kReplacementCharacter);
    present[kReplacementCharacter] = true;
    for (int codePoint = 32; codePoint <= 127; ++codePoint) {
        s_characterSet.push_back(codePoint);
        present[static_cast<size_t>(codePoint)] = true;
    }

    bool keptAll = true;
    for (long t = 0; texts && t < count; ++t) {
        const char *text = texts[t];
        if (!text)
            continue;
        long position = 0;
        for (int codePoint; (codePoint = nextCodePoint(encoding, text, position)) != 0;) {
            if (codePoint < 32 || codePoint > 0x10FFFF || codePoint == kByteOrderMark)
                continue;
            // Tested before the size limit, so a repeated character never counts as one left out.
            if (present[static_cast<size_t>(codePoint)])
                continue;
            if (s_characterSet.size() >= kMaxCharacterSet) {
                keptAll = false;
                continue;
            }
            present[static_cast<size_t>(codePoint)] = true;
            s_characterSet.push_back(codePoint);
        }
    }
    s_defaultEncoding = encoding;
    finishCharacterSet();
    return keptAll;
}

long KTrueText::getCharacterSetSize() { return static_cast<long>(s_characterSet.size()); }

// The pointer holds until the set is next changed or reset.
const int32_t *KTrueText::getCharacterSet() { return s_characterSet.data(); }

// Leaves the set empty; the next font constructed then fills in the default one.
void KTrueText::resetCharacterSet()
{
    s_characterSet.clear();
    s_characterSetKeys = 0;
    s_defaultEncoding = kTextEncodingBytes;
}

// Close the fonts first: FT_Done_Library also destroys the faces still open, and closeFont() would
// then be handed a dead pointer.
void KTrueText::releaseFreeType()
{
    if (s_library) {
        FT_Done_Library(s_library);
        s_library = nullptr;
    }
}

KTrueText::KTrueText(const char *fontPath)
{
    ensureLibrary();
    if (s_characterSet.empty())
        makeDefaultCharacterSet();
    if (fontPath)
        loadFont(fontPath);
}

KTrueText::~KTrueText()
{
    for (KGraphic *&page : m_pages) {
        delete page;
        page = nullptr;
    }
    closeFont();
}

// The order matters. FT_Done_Face closes the stream through streamClose(), which uses the
// resource, and the stream record itself lies inside m_freeType, so the face goes first and the
// resource last.
void KTrueText::closeFont()
{
    if (m_freeType) {
        if (m_freeType->face)
            FT_Done_Face(m_freeType->face);
        delete m_freeType;
        m_freeType = nullptr;
    }
    delete m_resource;
    m_resource = nullptr;
}

// The previous font is closed before the new path is tried, so after a failure the object has no
// font at all and ready() returns false.
bool KTrueText::loadFont(const char *path)
{
    closeFont();
    m_atlasDirty = true;
    m_sizeSet = false; // a new face starts without a size of its own
    if (!path || !ensureLibrary())
        return false;

    m_resource = new KResource();
    long size = 0;
    if (!m_resource->open(path)) {
        KEngine::logMessage("KTrueText: %s: cannot open the font file", path);
        closeFont();
        return false;
    }
    // The position at the end of the file is its size, which the stream record must carry; the
    // last seek returns to the start.
    if (m_resource->seek(2, 0) != kResourceOk || m_resource->tell(size) != kResourceOk || size <= 0 ||
        m_resource->seek(0, 0) != kResourceOk) {
        KEngine::logMessage("KTrueText: %s: the font file is empty or unreadable", path);
        closeFont();
        return false;
    }

    m_freeType = new KTrueTextFreeType();
    // The face keeps using this record after FT_Open_Face returns, so it lives in m_freeType. The
    // arguments below are needed only during the call and can be local.
    FT_StreamRec_ &stream = m_freeType->stream;
    std::memset(&stream, 0, sizeof stream);
    stream.size = static_cast<unsigned long>(size);
    stream.descriptor.pointer = m_resource;
    stream.read = streamRead;
    stream.close = streamClose;

    FT_Open_Args args;
    std::memset(&args, 0, sizeof args);
    args.flags = FT_OPEN_STREAM;
    args.stream = &stream;
    if (FT_Open_Face(s_library, &args, 0, &m_freeType->face) != 0) {
        m_freeType->face = nullptr;
        KEngine::logMessage("KTrueText: %s: not a usable font file", path);
        closeFont();
        return false;
    }
    std::snprintf(m_path, sizeof m_path, "%s", path);
    return true;
}

// Line height in raster units. Going through ready() matters, because a font without a size of its
// own gets the default one while its atlas is built.
int KTrueText::getUnscaledHeight()
{
    if (!ready())
        return 0;
    return static_cast<int>(m_freeType->face->size->metrics.height >> 6) + m_extraLineHeight;
}

int KTrueText::getLineHeight()
{
    const int height = getUnscaledHeight();
    // Half resolution wins when both flags are set, here as in applySize() and the unit
    // conversions. A raster height of 19 is reported as 38.
    if (m_halfResolution)
        return height * 2;
    if (m_doubleResolution)
        return height / 2;
    return height;
}

// The unit conversions follow the flag at once, but the raster size changes only with the next
// setPixelSize() or setCharSize(), so set the flag before the size.
void KTrueText::setHalfResolution(bool enabled) { m_halfResolution = enabled; }

void KTrueText::setDoubleResolution(bool enabled) { m_doubleResolution = enabled; }

void KTrueText::applySize(bool pixels, long value)
{
    if (!m_freeType)
        return;
    if (m_halfResolution)
        value /= 2;
    else if (m_doubleResolution)
        value *= 2;
    FT_Face face = m_freeType->face;
    const long heightBefore = face->size->metrics.height >> 6;
    FT_Error error;
    if (pixels) {
        // Keeps the size in the range FreeType accepts. One pixel at half resolution becomes 1 / 2
        // = 0 and is raised back to 1.
        const long clamped = value <= 0 ? 1 : std::min(value, 65535L);
        error = FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(clamped), static_cast<FT_UInt>(clamped));
    } else {
        // Points become 26.6 units, with one point as the minimum: 10 gives 640, while 0 or less
        // gives 64.
        const long size26Dot6 = std::max(value * 64, 64L);
        error = FT_Set_Char_Size(face, size26Dot6, size26Dot6, kDpi, kDpi);
    }
    if (error != 0) {
        KEngine::logMessage("KTrueText: %s: size %ld is not available", m_path, value);
        return;
    }
    // Stops buildAtlas() from putting the default size over this one. A refused size returns
    // earlier and leaves the flag as it was.
    m_sizeSet = true;
    if ((face->size->metrics.height >> 6) != heightBefore) {
        m_atlasDirty = true;
        buildAtlas();
    }
}

void KTrueText::setPixelSize(long pixels) { applySize(true, pixels); }

void KTrueText::setCharSize(long points) { applySize(false, points); }

void KTrueText::addCharSpacing(int codePoint, float delta)
{
    if (!ready())
        return;
    for (KTrueTextGlyph &record : m_glyphs) {
        if (record.codePoint == codePoint)
            record.yOffset += delta;
    }
}

// Gate for the methods that need glyphs: it rebuilds a dirty atlas first. True means a font is
// open, not that any glyph was packed.
bool KTrueText::ready()
{
    if (!m_freeType)
        return false;
    if (m_atlasDirty)
        buildAtlas();
    return true;
}

bool KTrueText::canLayout() { return m_freeType != nullptr; }

int KTrueText::getPageCount()
{
    ready();
    return m_pageCount;
}

int KTrueText::getPageSize()
{
    ready();
    return m_pageSize;
}

// The font owns the picture and deletes it at the next rebuild, so don't keep the pointer. It is
// null for a page that has no picture.
KGraphic *KTrueText::getPagePicture(int page)
{
    ready();
    if (page < 0 || page >= kMaxPages)
        return nullptr;
    return m_pages[page];
}

// Points into the record list, so it holds only until the atlas is rebuilt.
const KTrueTextGlyph *KTrueText::getGlyph(int codePoint)
{
    if (!ready())
        return nullptr;
    return glyph(codePoint);
}

void KTrueText::buildAtlas()
{
    // Cleared before the work, so a build that yields nothing is not repeated on every call.
    m_atlasDirty = false;
    for (KGraphic *&page : m_pages) {
        delete page;
        page = nullptr;
    }
    m_pageCount = 0;
    m_pageSize = 0;
    m_glyphs.clear();
    m_lookup.clear();
    m_replacementGlyph = -1;
    if (!m_freeType)
        return;
    // A width of 0 tells FreeType to use the height for both.
    if (!m_sizeSet)
        FT_Set_Char_Size(m_freeType->face, 0, kDefaultCharSize26Dot6, kDpi, kDpi);
    // Packing comes first because the lookup indexes its records, and rendering needs its boxes,
    // page count and page size.
    packGlyphs();
    rebuildLookup();
    rasterisePages();
}

// Fills pages row by row in ascending code point order. Each glyph is rendered here just to learn
// its size and offsets; its pixels are copied later by rasterisePages().
void KTrueText::packGlyphs()
{
    FT_Face face = m_freeType->face;
    // Records are sized by the set as it stands now: the set may have grown since the font was made.
    m_glyphs.reserve(s_characterSet.size() + 1);

    const int rasterLineHeight = static_cast<int>(face->size->metrics.height >> 6) + m_extraLineHeight;
    const int pageLimit = rasterLineHeight > 19 ? 512 : 256;
    const float ascender = static_cast<float>(face->size->metrics.ascender >> 6);

    int penX = 2, rowY = 2, rowHeight = 0;
    int widestExtent = 0;
    int usedHeight = 0;
    float largestExcess = 0;
    int page = 0;
    for (const int32_t codePoint : s_characterSet) {
        // A character the font does not map gets index 0, so the font's missing-glyph shape is
        // packed as its record.
        const FT_UInt glyphIndex = FT_Get_Char_Index(face, static_cast<FT_ULong>(codePoint));
        if (FT_Load_Glyph(face, glyphIndex, kGlyphLoadFlags) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const int width = static_cast<int>(slot->bitmap.width);
        const int rows = static_cast<int>(slot->bitmap.rows);
        // Glyphs start at 2 and keep 2 pixels free after them, so a 256 page takes a width of at
        // most 252. Without this test an oversized glyph would fit on no page.
        if (width + 4 > pageLimit || rows + 4 > pageLimit) {
            KEngine::logMessage("KTrueText: %s: glyph %d is larger than an atlas page, left out", m_path,
                                static_cast<int>(codePoint));
            continue;
        }

        // On a 256 page with the pen at 240, a glyph 20 wide would need 262, so it opens a new
        // row.
        if (width + 2 + penX > pageLimit) {
            rowY += rowHeight + 2;
            widestExtent = std::max(widestExtent, penX);
            penX = 2;
        }
        // A glyph taller than the row so far must still end inside the page.
        if (std::max(rowHeight, rows) + rowY > pageLimit) {
            if (page + 1 >= kMaxPages) {
                KEngine::logMessage(
                    "KTrueText: %s: maximum graphics per font reached, some characters will be missing, WARNING.",
                    m_path);
                // The set is sorted, so the characters lost here are the highest ones, which can
                // include U+FFFD.
                break;
            }
            ++page;
            penX = 2;
            rowY = 2;
            rowHeight = 0;
        }

        KTrueTextGlyph record;
        record.codePoint = codePoint;
        record.x1 = static_cast<float>(penX);
        record.y1 = static_cast<float>(rowY);
        record.x2 = static_cast<float>(penX + width);
        record.y2 = static_cast<float>(rowY + rows);
        record.advance = static_cast<float>(slot->advance.x >> 6);
        record.page = page;
        record.xOffset = static_cast<float>(slot->bitmap_left);
        // Distance from the line top down to the bitmap: an ascender of 15 and a top of 12 give 3.
        record.yOffset = ascender - static_cast<float>(slot->bitmap_top);
        m_glyphs.push_back(record);
        // Remembers how far the tallest glyph rises over the ascender. With an ascender of 15 and
        // a top of 17 the excess is 2; adding it to every record lifts that glyph's offset from -2
        // to 0 and keeps the baseline common.
        largestExcess = std::max(largestExcess, static_cast<float>(slot->bitmap_top) - ascender);
        // The first glyph of 10 rows sets 15, so the next row starts at 2 + 15 + 2 = 19. The
        // height carries over to later rows and is reset only by a new page.
        if (rowHeight < rows)
            rowHeight = rows + 5;
        // Glyphs are drawn up to x2 + 1, one column beyond the bitmap, so the gap of 2 keeps a
        // neighbour out of the picture.
        penX += width + 2;
        widestExtent = std::max(widestExtent, penX);
        usedHeight = std::max(usedHeight, rowY + std::min(rowHeight, pageLimit - rowY));
    }
    m_pageCount = m_glyphs.empty() ? 0 : page + 1;

    // No glyph may start above the line top.
    for (KTrueTextGlyph &record : m_glyphs)
        record.yOffset += largestExcess;

    // All pages share one size, the smallest power of two that holds the widest row and the
    // greatest height: 250 by 131 gives 256.
    int size = 4;
    while (size < widestExtent || size < usedHeight)
        size *= 2;
    m_pageSize = std::min(size, pageLimit);
}

void KTrueText::rasterisePages()
{
    if (m_pageCount == 0)
        return;
    FT_Face face = m_freeType->face;
    std::vector<uint32_t> pixels(static_cast<size_t>(m_pageSize) * static_cast<size_t>(m_pageSize));
    // Runs through the records once across all pages, which works because packing appends them in
    // page order.
    auto next = m_glyphs.cbegin();
    for (int p = 0; p < m_pageCount; ++p) {
        KGraphic *picture = KEngine::createKGraphic();
        if (!picture)
            return; // no game window: measuring works, drawing has nothing to draw
        // Transparent white, so linear filtering at glyph edges blends toward the glyph's own colour.
        std::fill(pixels.begin(), pixels.end(), 0x00FFFFFFu);
        for (; next != m_glyphs.cend() && next->page == p; ++next) {
            const KTrueTextGlyph &record = *next;
            const FT_UInt glyphIndex = FT_Get_Char_Index(face, static_cast<FT_ULong>(record.codePoint));
            if (FT_Load_Glyph(face, glyphIndex, kGlyphLoadFlags) != 0)
                continue;
            const FT_Bitmap &bitmap = face->glyph->bitmap;
            const int left = static_cast<int>(record.x1);
            const int top = static_cast<int>(record.y1);
            // Copy no more than the packed box, inside the page, whatever the second rendering gave.
            const int width = std::min({static_cast<int>(bitmap.width), static_cast<int>(record.x2) - left,
                                        m_pageSize - left});
            const int rows = std::min({static_cast<int>(bitmap.rows), static_cast<int>(record.y2) - top,
                                       m_pageSize - top});
            const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
            for (int row = 0; row < rows; ++row) {
                // A negative pitch stores the bottom row first, so with 10 rows the top one is
                // read from row 9.
                const int sourceRow = bitmap.pitch < 0 ? static_cast<int>(bitmap.rows) - 1 - row : row;
                const unsigned char *source = bitmap.buffer + static_cast<ptrdiff_t>(sourceRow) * pitch;
                uint32_t *target = &pixels[static_cast<size_t>(top + row) * static_cast<size_t>(m_pageSize) +
                                           static_cast<size_t>(left)];
                for (int column = 0; column < width; ++column) {
                    uint32_t coverage;
                    // One bit per pixel, highest bit first: column 10 is in byte 1 under the mask
                    // 0x20.
                    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                        coverage = (source[column >> 3] & (0x80 >> (column & 7))) ? 0xFF : 0x00;
                    else
                        coverage = source[column];
                    // Coverage goes into the top byte as alpha over white: 0x80 gives 0x80FFFFFF.
                    target[column] = coverage * 0x1000000u + 0xFFFFFFu;
                }
            }
        }
        picture->setTextureQuality(true);
        if (!picture->makePictureFromArray(pixels.data(), m_pageSize, m_pageSize, false, false)) {
            // The page stays null and drawing skips its glyphs; the other pages are still made.
            delete picture;
            continue;
        }
        // A rebuild creates new pictures, so the stored colour and alpha mode have to be applied
        // again.
        picture->setBlitColor(m_red, m_green, m_blue, m_colorAlpha);
        picture->setAlphaMode(m_alphaMode);
        m_pages[static_cast<size_t>(p)] = picture;
    }
}

void KTrueText::rebuildLookup()
{
    m_lookup.build(static_cast<long>(m_glyphs.size()),
                   [this](long i) { return m_glyphs[static_cast<size_t>(i)].codePoint; });
    m_replacementGlyph = m_lookup.find(kReplacementCharacter);
}

// Expects a built atlas. An unknown character falls back to U+FFFD or, if that was not packed, to
// the first record, so null comes back only for the byte order mark or an empty atlas.
const KTrueTextGlyph *KTrueText::glyph(int codePoint) const
{
    if (codePoint == kByteOrderMark || m_glyphs.empty())
        return nullptr;
    long index = m_lookup.find(codePoint);
    if (index < 0)
        index = m_replacementGlyph >= 0 ? m_replacementGlyph : 0;
    return &m_glyphs[static_cast<size_t>(index)];
}

// Asks the lookup directly, since glyph() would answer with the fallback.
bool KTrueText::hasChar(int codePoint)
{
    if (!ready() || codePoint == kByteOrderMark)
        return false;
    return m_lookup.find(codePoint) >= 0;
}

int KTrueText::getDefaultEncoding() { return s_defaultEncoding; }

// An out-of-range value such as -1 selects the encoding of the last character set.
int KTrueText::resolveEncoding(int encoding) const
{
    if (encoding < 0 || encoding > kTextEncodingUtf32)
        return s_defaultEncoding;
    return encoding;
}

float KTrueText::toRaster(float value) const
{
    if (m_halfResolution)
        return value * 0.5f;
    if (m_doubleResolution)
        return value * 2.0f;
    return value;
}

float KTrueText::fromRaster(float value) const
{
    if (m_halfResolution)
        return value * 2.0f;
    if (m_doubleResolution)
        return value * 0.5f;
    return value;
}

void KTrueText::setColor(float r, float g, float b, float a)
{
    m_red = r;
    m_green = g;
    m_blue = b;
    m_colorAlpha = a;
    for (KGraphic *page : m_pages) {
        if (page)
            page->setBlitColor(r, g, b, a);
    }
}

void KTrueText::setBlitColor(float r, float g, float b, float a) { setColor(r, g, b, a); }

// Handed over with each draw through pages(), so the pictures need no update.
void KTrueText::setAlpha(float alpha) { m_alpha = alpha; }

void KTrueText::setAlphaMode(int mode)
{
    m_alphaMode = mode;
    for (KGraphic *page : m_pages) {
        if (page)
            page->setAlphaMode(mode);
    }
}

float KTrueText::getLineSpacing() { return m_lineSpacing; }

void KTrueText::setLineSpacing(float spacing) { m_lineSpacing = spacing; }

// Kept in the caller's units; the drawing and locating calls convert it.
void KTrueText::setSpaceWidth(float extra) { m_spaceWidth = extra; }
