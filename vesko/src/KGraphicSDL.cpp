/*
 * Wraps one picture as an SDL texture, filled from a picture file, a file plus a mask, a pixel
 * array, or by drawing into it as a render target. File loads run in stages: bytes come through
 * KResource, KPictureDecoder turns them into pixels, textureFromPixels uploads them and
 * adoptTexture installs the result with its sizes. Reading back goes the other way, through a
 * temporary render target, into a caller's array or an image file. Pictures share the stack of
 * current render targets and the text of the last decode failure. Making or reading a texture
 * needs the current window's renderer, so a game window has to exist first.
 */
#include "KGraphicSDL.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <SDL.h>
#include <stb_image_write.h>

#include "KEngine.h"
#include "KPictureDecoder.h"
#include "KResource.h"
#include "KResourceFile.h"
#include "KWindowSDL.h"

namespace {

// Pictures being drawn into, newest first; only four are remembered and the oldest drops off.
KGraphicSDL* g_renderTargetStack[KGraphicSDL::kRenderTargetStackSize] = {};

const char kMipmapHint[] = "SDL_RENDER_FILTER_MIPMAP";

// Why the last decode failed: stb_image's reason, or ours.
const char* g_decodeFailure = "";

// The one place picture files are read; stb_image decodes the bytes in memory.
bool readPictureFile(const char* path, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    KResource resource;
    if (!path || !resource.open(path))
        return false;
    // The length comes from seeking to the end (2) and asking for the position; the seek back to
    // the start (0) must follow, or the read would begin at the end. An empty file counts as
    // unreadable.
    long size = 0;
    if (resource.seek(2, 0) != kResourceOk || resource.tell(size) != kResourceOk || size <= 0
        || resource.seek(0, 0) != kResourceOk)
        return false;
    // stb_image takes an int length.
    if (size > 0x7fffffffL)
        return false;
    bytes.resize(static_cast<size_t>(size));
    // After a failed read the vector keeps its full size, so callers must go by the return value,
    // not by whether it is empty.
    return resource.read(bytes.data(), bytes.size()) == kResourceOk;
}

using DecodedPicture = KPictureDecoder::Picture;

// requiredChannels 0 keeps the file's own channel count.
bool decodePicture(const char* path, int requiredChannels, DecodedPicture& out)
{
    // Drops what an earlier attempt left in out: decodeWithHiRes passes the same object twice when
    // the hi-res variant fails.
    out.release();
    std::vector<unsigned char> bytes;
    if (!readPictureFile(path, bytes)) {
        // Stands for every way readPictureFile can fail, an empty or oversized file included, not
        // just a failed open.
        g_decodeFailure = "can't fopen";
        return false;
    }
    return KPictureDecoder::decode(bytes.data(), bytes.size(), requiredChannels, out, g_decodeFailure);
}

// The hi-res variant when the current window asks for one and it decodes; else the path itself.
// Returns the scale of what was decoded (2 or 1), or 0 when nothing decoded.
float decodeWithHiRes(const char* path, int requiredChannels, DecodedPicture& out)
{
    KWindowSDL* window = KWindowSDL::getCurrent();
    if (window && window->getHiResPictures() && path) {
        // The 16 spare bytes leave room for what makeHiResFileName adds to the path; it is given
        // the buffer's size as well.
        std::vector<char> hiResName(strlen(path) + 16);
        if (KEngine::makeHiResFileName(hiResName.data(), hiResName.size(), path)
            && decodePicture(hiResName.data(), requiredChannels, out))
            return 2.0f;
    }
    // Also reached when the hi-res file is missing or broken, so that failure is not reported by
    // itself: g_decodeFailure ends up describing the plain path's attempt.
    return decodePicture(path, requiredChannels, out) ? 1.0f : 0.0f;
}

// Puts the renderer's target back as it was when the scope began.
struct TargetRestore {
    SDL_Renderer* renderer;
    SDL_Texture* previous;
    // The target is captured here, so the object has to be made before SDL_SetRenderTarget is
    // called. A null previous target is the window itself and is restored the same way.
    explicit TargetRestore(SDL_Renderer* r) : renderer(r), previous(SDL_GetRenderTarget(r)) {}
    ~TargetRestore() { SDL_SetRenderTarget(renderer, previous); }
};

// Returns size on success and 0 on a short write. A size of 0 writes nothing and still compares
// equal to what was asked, so callers test the result against size, not against zero.
int writeToFile(void* context, void* data, int size)
{
    FILE* file = static_cast<FILE*>(context);
    if (size > 0 && fwrite(data, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size))
        return 0;
    return size;
}

// Callback for stb_image_write. It appends rather than assigns, so the picture comes out whole
// however many chunks the encoder delivers it in.
void appendToBuffer(void* context, void* data, int size)
{
    std::vector<unsigned char>* buffer = static_cast<std::vector<unsigned char>*>(context);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (size > 0)
        buffer->insert(buffer->end(), bytes, bytes + size);
}

// State for writeSink. The encoder's callback returns nothing, so a failed write has to be
// remembered here; failed stays set even if later chunks are written.
struct JpegOrBmpSink {
    FILE* file = nullptr;
    bool failed = false;
};

void writeSink(void* context, void* data, int size)
{
    JpegOrBmpSink* sink = static_cast<JpegOrBmpSink*>(context);
    if (writeToFile(sink->file, data, size) != size)
        sink->failed = true;
}

} // namespace

KGraphic::~KGraphic() = default;

KGraphicSDL::KGraphicSDL() = default;

KGraphicSDL::~KGraphicSDL()
{
    // A deleted picture must not stay reachable through the stack.
    for (KGraphicSDL*& entry : g_renderTargetStack) {
        // The slot is emptied, not closed up, so the other entries keep their positions. While
        // slot 0 is such a gap, getCurrentRenderTarget returns null.
        if (entry == this)
            entry = nullptr;
    }
    freePicture();
}

// Forgets the stacked pictures without touching them or the target SDL is drawing to.
void KGraphicSDL::resetRenderTargetStack()
{
    for (KGraphicSDL*& entry : g_renderTargetStack)
        entry = nullptr;
}

KGraphicSDL* KGraphicSDL::getCurrentRenderTarget()
{
    return g_renderTargetStack[0];
}

void KGraphicSDL::setColorKey(bool on, unsigned char r, unsigned char g, unsigned char b)
{
    m_colorKeyOn = on;
    // Packed as 0x00RRGGBB: red 255, green 0, blue 128 gives 0xFF0080. Black packs to 0, the same
    // as no key, so m_colorKeyOn has to tell the two apart.
    m_colorKey = on ? (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b : 0;
}

void KGraphicSDL::setReservedFlag(bool flag)
{
    m_reservedFlag = flag;
}

void KGraphicSDL::setMipmapping(bool flag)
{
    m_mipmap = flag;
}

void KGraphicSDL::setHalfScale(bool flag)
{
    m_halfScale = flag;
}

// Takes ownership of the texture; the loaders call it after the upload has succeeded, so a failed
// load leaves the previous picture in place. The scale must not be zero, as the logical size is
// divided by it: 200 pixels at scale 2 count as 100 units, at scale 0.5 as 400.
void KGraphicSDL::adoptTexture(SDL_Texture* texture, int pixelWidth, int pixelHeight, float scale)
{
    dropMirroredTexture();
    // Loading over a picture that already holds a texture replaces it without leaking the old one.
    if (m_texture && m_texture != texture && KWindowSDL::getCurrentRenderer())
        SDL_DestroyTexture(m_texture);
    m_texture = texture;
    m_pictureScale = scale;
    m_pixelWidth = static_cast<float>(pixelWidth);
    m_pixelHeight = static_cast<float>(pixelHeight);
    m_logicalWidth = m_pixelWidth / scale;
    m_logicalHeight = m_pixelHeight / scale;
    // Filtering belongs to the SDL texture, so the stored setting is applied to each one adopted;
    // setTextureQuality returns early for an unchanged value and would not do it later.
    SDL_SetTextureScaleMode(texture, m_linearFiltering ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

// Expects tightly packed rows of 3 or 4 bytes a pixel, red first; a channel count other than 3 is
// read as RGBA. The caller owns the returned texture, and gets null, with the reason logged, on
// failure.
SDL_Texture* KGraphicSDL::textureFromPixels(void* pixels, int width, int height, int channels,
                                            const char* path)
{
    SDL_Renderer* renderer = KWindowSDL::getCurrentRenderer();
    const Uint32 format = channels == 3 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32;
    // The surface borrows the caller's pixels and the texture copies them, so freeing the surface
    // leaves the array alone and the caller may release it once this returns.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, channels * 8,
                                                              channels * width, format);
    if (!surface) {
        KEngine::logMessage("Creating surface failed: %s", SDL_GetError());
        return nullptr;
    }
    // Without a renderer SDL is not asked at all, so SDL_GetError would hold an unrelated message;
    // the logs below say "no game window" instead.
    SDL_Texture* texture = renderer ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    SDL_FreeSurface(surface);
    if (!texture) {
        if (path)
            KEngine::logMessage("Unable to create texture from %s! SDL Error: %s\n", path,
                                renderer ? SDL_GetError() : "no game window");
        else
            KEngine::logMessage("Unable to create texture ! SDL Error: %s\n",
                                renderer ? SDL_GetError() : "no game window");
    }
    return texture;
}

bool KGraphicSDL::loadPicture(const char* path, bool, bool, bool, bool, bool)
{
    if (m_mipmap)
        SDL_SetHint(kMipmapHint, "1");

    DecodedPicture picture;
    float scale = decodeWithHiRes(path, 0, picture);
    if (scale == 0.0f) {
        KEngine::logMessage("Loading image failed: %s", g_decodeFailure);
        return false;
    }
    // Replaces the scale whichever variant was decoded: a hi-res picture 200 pixels wide then
    // reports a width of 400, not 100.
    if (m_halfScale)
        scale = 0.5f;
    // The file's own channel count was kept, so greyscale pictures, with 1 or 2 channels, are
    // refused here.
    if (picture.channels != 3 && picture.channels != 4) {
        KEngine::logMessage("Unknown file format: %s", path);
        return false;
    }
    SDL_Texture* texture =
        textureFromPixels(picture.pixels, picture.width, picture.height, picture.channels, path);
    if (!texture)
        return false;
    adoptTexture(texture, picture.width, picture.height, scale);
    // Blending is a property of the texture too: this applies a mode chosen with setAlphaMode
    // before the picture was loaded.
    SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(m_sdlBlendMode));
    return true;
}

bool KGraphicSDL::loadPictureFromPtr(const char*, const unsigned char*, long, bool, bool, bool, bool,
                                     bool)
{
    KEngine::logMessage("!!!KGraphicSDL::loadPictureFromPtr stub.");
    return false;
}

// Decodes the picture to four channels whatever the file holds, then overwrites its alpha with the
// mask's first channel before uploading. Alpha stored in the picture file itself is lost.
bool KGraphicSDL::loadPictureWithMask(const char* picturePath, const char* maskPath, bool, bool, bool,
                                      bool)
{
    // Works through its destructor, so the hint goes back to "0" on every return below, failures
    // included.
    struct MipmapHintReset {
        bool active;
        ~MipmapHintReset()
        {
            if (active)
                SDL_SetHint(kMipmapHint, "0");
        }
    } hintReset{m_mipmap};
    if (m_mipmap)
        SDL_SetHint(kMipmapHint, "1");

    DecodedPicture picture;
    float scale = decodeWithHiRes(picturePath, 4, picture);
    if (scale == 0.0f) {
        KEngine::logMessage("Loading image failed: %s", g_decodeFailure);
        return false;
    }
    // A hi-res picture takes the hi-res variant of its mask too.
    std::vector<char> maskName(maskPath ? strlen(maskPath) + 16 : 1, '\0');
    // Decided by the variant that was really decoded, not by the window's setting: if the hi-res
    // picture fell back to the plain file, the plain mask is used and the sizes can still match.
    if (scale == 2.0f && maskPath)
        KEngine::makeHiResFileName(maskName.data(), maskName.size(), maskPath);
    else if (maskPath)
        memcpy(maskName.data(), maskPath, strlen(maskPath) + 1);
    // Must come after the mask's name is chosen, since that choice tests for a scale of 2.
    if (m_halfScale)
        scale = 0.5f;

    DecodedPicture mask;
    if (!maskPath || !decodePicture(maskName.data(), 0, mask)) {
        KEngine::logMessage("Loading mask image failed: %s", g_decodeFailure);
        return false;
    }
    // The loop below walks both pictures with one pixel index, so a smaller mask would be read
    // past its end.
    if (mask.width != picture.width || mask.height != picture.height) {
        KEngine::logMessage("Image and mask size don't match: %s", picturePath);
        return false;
    }
    if (mask.channels < 1 || mask.channels > 4) {
        KEngine::logMessage("Unknown file format: %s", picturePath);
        return false;
    }
    const size_t pixelCount = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    // The mask's step is its own channel count. Pixel 5 with an RGB mask: byte 15 of the mask, its
    // red, goes to byte 23 of the picture, its alpha. An RGBA mask also gives its red, not its
    // alpha.
    for (size_t i = 0; i < pixelCount; ++i)
        picture.pixels[i * 4 + 3] = mask.pixels[i * static_cast<size_t>(mask.channels)];

    SDL_Texture* texture = textureFromPixels(picture.pixels, picture.width, picture.height, 4,
                                             picturePath);
    if (!texture)
        return false;
    adoptTexture(texture, picture.width, picture.height, scale);
    return true;
}

bool KGraphicSDL::loadPictureWithMaskFromPtr(const char*, const unsigned char*, long, const char*,
                                             const unsigned char*, long, bool, bool, bool, bool)
{
    KEngine::logMessage("!!!KGraphicSDL::loadPictureWithMaskFromPtr stub.");
    return false;
}

bool KGraphicSDL::makePictureFromArray(uint32_t* pixels, int width, int height, bool flagA,
                                       bool flagB, bool, bool)
{
    m_arrayFlagA = flagA;
    m_arrayFlagB = flagB;
    // The width limit keeps the row length of 4 * width, worked out as an int in
    // textureFromPixels, from overflowing: 536870911 * 4 is 2147483644, just within range.
    if (!pixels || width <= 0 || height <= 0 || width > 0x7fffffff / 4) {
        KEngine::logMessage("makePictureFromArray: no pixels or bad size %dx%d", width, height);
        return false;
    }
    // Pixels are taken as bytes in the order R, G, B, A, which on a little-endian machine is the
    // value 0xAABBGGRR. readPixels hands out 0xAARRGGBB, so its arrays need red and blue swapped
    // before they are passed here.
    SDL_Texture* texture = textureFromPixels(pixels, width, height, 4, nullptr);
    if (!texture)
        return false;
    adoptTexture(texture, width, height, m_pictureScale);
    // The texture holds its own copy of the pixels; this merely remembers the caller's pointer.
    m_arrayPixels = pixels;
    return true;
}

void KGraphicSDL::pollArray()
{
    KEngine::logMessage("!!!KGraphicSDL::pollArray stub.");
}

// Can be called on an empty picture or twice, as the pointer is cleared. Filter and blend settings
// survive for the next load.
void KGraphicSDL::freePicture()
{
    // Without a game window its renderer has already destroyed every texture it made.
    if (m_texture && KWindowSDL::getCurrentRenderer())
        SDL_DestroyTexture(m_texture);
    dropMirroredTexture();
    m_texture = nullptr;
    m_pixelWidth = 0;
    m_pixelHeight = 0;
    m_logicalWidth = 0;
    m_logicalHeight = 0;
}

bool KGraphicSDL::makeRenderTarget(int width, int height, bool, bool, bool)
{
    SDL_Renderer* renderer = KWindowSDL::getCurrentRenderer();
    if (!renderer || width <= 0 || height <= 0)
        return false;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888,
                                             SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture)
        return false;
    // The size passed in is in pixels; the logical size also depends on the scale the picture
    // already had.
    adoptTexture(texture, width, height, m_pictureScale);
    m_renderTarget = true;

    // A new target starts transparent: callers measure what they drew by its non-zero alpha.
    TargetRestore restore(renderer);
    Uint8 r, g, b, a;
    // SDL_RenderClear fills with the renderer's draw colour, so the caller's colour is saved here
    // and put back afterwards.
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    if (SDL_SetRenderTarget(renderer, texture) == 0) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
    }
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    return true;
}

void KGraphicSDL::setReservedMark()
{
    m_reservedMark = true;
}

void KGraphicSDL::beginRenderToTarget()
{
    if (!m_renderTarget)
        return;
    // Moves entries from the far end first, so none is overwritten before it is copied. With A and
    // B stacked, [A, B, null, null] becomes [C, A, B, null] when C begins.
    for (int i = kRenderTargetStackSize - 1; i > 0; --i)
        g_renderTargetStack[i] = g_renderTargetStack[i - 1];
    g_renderTargetStack[0] = this;
    if (SDL_Renderer* renderer = KWindowSDL::getCurrentRenderer())
        SDL_SetRenderTarget(renderer, m_texture);
}

void KGraphicSDL::endRenderToTarget()
{
    if (!m_renderTarget)
        return;
    if (SDL_Renderer* renderer = KWindowSDL::getCurrentRenderer())
        SDL_SetRenderTarget(renderer, nullptr);
    // Removes slot 0 without checking that it is this picture, so begin and end calls must nest:
    // [C, A, B, null] becomes [A, B, null, null].
    for (int i = 0; i < kRenderTargetStackSize - 1; ++i)
        g_renderTargetStack[i] = g_renderTargetStack[i + 1];
    g_renderTargetStack[kRenderTargetStackSize - 1] = nullptr;
}

bool KGraphicSDL::isRenderTargetLost()
{
    KEngine::logMessage("!!!KGraphicSDL::isRenderTargetLost stub.");
    return false;
}

bool KGraphicSDL::grabBackBuffer(int, int, int)
{
    KEngine::logMessage("!!!KGraphicSDL::grabBackBuffer stub.");
    return false;
}

// In logical units, after division by the picture's scale, and 0 once freed. Saving and reading
// back use the texture's pixel size from queryTextureSize instead.
float KGraphicSDL::getWidth()
{
    return m_logicalWidth;
}

float KGraphicSDL::getHeight()
{
    return m_logicalHeight;
}

float KGraphicSDL::getSurfaceWidth()
{
    KEngine::logMessage("!!!KGraphicSDL::getSurfaceWidth stub.");
    return 0;
}

float KGraphicSDL::getSurfaceHeight()
{
    KEngine::logMessage("!!!KGraphicSDL::getSurfaceHeight stub.");
    return 0;
}

void KGraphicSDL::setTextureQuality(bool linear)
{
    if (linear == m_linearFiltering)
        return;
    m_linearFiltering = linear;
    // With no texture yet, the stored flag is enough: adoptTexture applies it.
    if (m_texture)
        SDL_SetTextureScaleMode(m_texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void KGraphicSDL::setAlphaMode(int mode)
{
    if (mode == m_alphaMode)
        return;
    m_alphaMode = mode;
    // Mode 0 adds and mode 1 blends by alpha; another value is stored but leaves the previous
    // blend mode in force.
    if (mode == 0)
        m_sdlBlendMode = SDL_BLENDMODE_ADD;
    else if (mode == 1)
        m_sdlBlendMode = SDL_BLENDMODE_BLEND;
    if (m_texture)
        SDL_SetTextureBlendMode(m_texture, static_cast<SDL_BlendMode>(m_sdlBlendMode));
}

void KGraphicSDL::setAlphaOp(int, int)
{
    KEngine::logMessage("!!!KGraphicSDL::setAlphaOp stub.");
}

void KGraphicSDL::setTextureWrap(int mode)
{
    // The renderer has no repeat mode: the draws honour the stored mode themselves.
    m_wrapMode = mode;
}

// Gives the size in pixels. The renderer is tested before the texture is touched, because the
// pointer can outlive the window whose renderer destroyed it.
bool KGraphicSDL::queryTextureSize(int& width, int& height)
{
    SDL_Renderer* renderer = KWindowSDL::getCurrentRenderer();
    if (!renderer || !m_texture || SDL_QueryTexture(m_texture, nullptr, nullptr, &width, &height) != 0) {
        KEngine::logMessage("Failed querying texture: %s\n",
                            renderer ? SDL_GetError() : "no game window");
        return false;
    }
    return true;
}

// SDL reads pixels from a render target, not from an ordinary texture, so the picture is drawn
// into a temporary target and read from there. Callers first run queryTextureSize, which proves
// the renderer and texture exist and gives the size; out must hold 4 * width * height bytes.
// ReadBackFailed means the drawing worked but the reading did not, a difference readPixels relies
// on.
KGraphicSDL::ReadResult KGraphicSDL::readThroughTarget(uint32_t format, unsigned char* out, int width,
                                                       int height)
{
    SDL_Renderer* renderer = KWindowSDL::getCurrentRenderer();
    SDL_Texture* copy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888,
                                          SDL_TEXTUREACCESS_TARGET, width, height);
    if (!copy) {
        KEngine::logMessage("Failed creating render texture: %s\n", SDL_GetError());
        return ReadResult::Failed;
    }
    ReadResult result = ReadResult::Failed;
    {
        // The inner scope ends before the copy is destroyed, so the earlier target is back in
        // place by then and SDL is not left drawing to a texture being deleted.
        TargetRestore restore(renderer);
        Uint8 r, g, b, a;
        SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        // Saved because the copy below changes the picture's own texture, whose later draws depend
        // on this mode.
        SDL_GetTextureBlendMode(m_texture, &blend);
        if (SDL_SetRenderTarget(renderer, copy) != 0) {
            KEngine::logMessage("Failed setting render target: %s\n", SDL_GetError());
        } else {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            SDL_RenderClear(renderer);
            // Copied as they are: blending onto transparent black would darken half-clear pixels.
            SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
            if (SDL_RenderCopy(renderer, m_texture, nullptr, nullptr) != 0) {
                KEngine::logMessage("Failed copying texture data: %s\n", SDL_GetError());
            } else if (SDL_RenderReadPixels(renderer, nullptr, format, out, 4 * width) != 0) {
                KEngine::logMessage("Failed reading pixel data: %s\n", SDL_GetError());
                result = ReadResult::ReadBackFailed;
            } else {
                result = ReadResult::Ok;
            }
            SDL_SetTextureBlendMode(m_texture, blend);
        }
        // Stands outside the branches so that the draw colour is put back after a failure as well.
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
    }
    SDL_DestroyTexture(copy);
    return result;
}

// Kind 3 writes PNG, 1 JPEG and 0 BMP; another kind returns false without creating a file.
bool KGraphicSDL::savePicture(const char* path, int kind)
{
    int width = 0;
    int height = 0;
    if (!queryTextureSize(width, height))
        return false;
    // Widened before multiplying, so a large picture's byte count does not overflow an int.
    const size_t byteCount = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[byteCount]);
    if (!pixels) {
        KEngine::logMessage("Failed allocating memory\n");
        return false;
    }
    // On a little-endian machine ABGR8888 lies in memory as R, G, B, A, the byte order
    // stb_image_write expects.
    if (readThroughTarget(SDL_PIXELFORMAT_ABGR8888, pixels.get(), width, height) != ReadResult::Ok)
        return false;

    const int stride = 4 * width;
    if (kind == 3) {
        std::vector<unsigned char> png;
        // Encoded in memory first, so a failed encode leaves an existing file untouched; the JPEG
        // and BMP branch opens, and so empties, the file before encoding.
        const int encoded =
            stbi_write_png_to_func(appendToBuffer, &png, width, height, 4, pixels.get(), stride);
        FILE* file = encoded && path ? fopen(path, "wb") : nullptr;
        const int length = static_cast<int>(png.size());
        bool written = file && writeToFile(file, png.data(), length) == length;
        // Buffered bytes may reach the disk as late as the close, so a failing fclose counts as a
        // failed save.
        if (file && fclose(file) != 0)
            written = false;
        if (!written)
            KEngine::logMessage("Failed stbi_write_png\n");
        return written;
    }
    if (kind == 1 || kind == 0) {
        JpegOrBmpSink sink;
        sink.file = path ? fopen(path, "wb") : nullptr;
        bool written = false;
        if (sink.file) {
            const int encoded = kind == 1
                ? stbi_write_jpg_to_func(writeSink, &sink, width, height, 4, pixels.get(), 85)
                : stbi_write_bmp_to_func(writeSink, &sink, width, height, 4, pixels.get());
            // The encoder cannot see a failed write, as its callback returns nothing, so its
            // result and the sink's flag must both be good.
            written = encoded != 0 && !sink.failed;
            if (fclose(sink.file) != 0)
                written = false;
        }
        if (!written)
            KEngine::logMessage(kind == 1 ? "Failed stbi_write_jpg\n" : "Failed stbi_write_bmp\n");
        return written;
    }
    return false;
}

void KGraphicSDL::copyPixels(uint32_t** outPixels)
{
    readPixels(outPixels);
}

// On success the caller receives a new[] array, one 0xAARRGGBB value a pixel, and must delete[]
// it; half-clear red is 0x80FF0000. The pointer is null if the size, the memory or the drawing
// fails.
void KGraphicSDL::readPixels(uint32_t** outPixels)
{
    if (!outPixels)
        return;
    *outPixels = nullptr;
    int width = 0;
    int height = 0;
    if (!queryTextureSize(width, height))
        return;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The trailing parentheses zero the array, which matters when the read-back fails and the
    // array is handed over all the same.
    uint32_t* pixels = new (std::nothrow) uint32_t[count]();
    if (!pixels) {
        KEngine::logMessage("Failed allocating memory\n");
        return;
    }
    const ReadResult result =
        readThroughTarget(SDL_PIXELFORMAT_ARGB8888, reinterpret_cast<unsigned char*>(pixels), width,
                          height);
    if (result == ReadResult::Failed) {
        delete[] pixels;
        return;
    }
    // A failed read-back still hands over the zero-filled array.
    *outPixels = pixels;
}

float KGraphicSDL::get3dUDivider()
{
    KEngine::logMessage("!!!KGraphicSDL::get3dUDivider stub.");
    return 1.0f;
}

float KGraphicSDL::get3dVDivider()
{
    KEngine::logMessage("!!!KGraphicSDL::get3dVDivider stub.");
    return 1.0f;
}

bool KGraphicSDL::getReservedFalse()
{
    return false;
}

void KGraphicSDL::reservedNoOp(int)
{
}
