/*
 * Picks an image format from a file name's extension and decodes memory with the matching handler.
 * getImageKind turns the name into a small number, and decodeImage creates a handler for that
 * number and passes it this image. The BMP and GIF handlers deliver their result by calling
 * setPixels, which takes ownership of the buffer and frees the one held before.
 */
#include "KImage.h"

#include <cctype>
#include <string>
#include <utility>

#include "generic/KImageHandlerBmp.h"
#include "generic/KImageHandlerGif.h"
#include "generic/KImageHandlerJpg.h"
#include "generic/KImageHandlerPng.h"
#include "generic/KImageHandlerTga.h"

KImage::KImage() = default;

KImage::~KImage() = default;

int KImage::getImageKind(const char* fileName)
{
    if (!fileName)
        return -1;
    std::string name(fileName);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return -1;
    std::string extension = name.substr(dot);
    // tolower is undefined for negative values, so each char is made unsigned first.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* const kExtensions[] = {".bmp", ".jpg", ".tga", ".png", ".gif"};
    // The table index is the result, so "a.b.PNG" gives 3 and reordering the table changes the
    // kinds.
    for (int kind = 0; kind < 5; ++kind) {
        if (extension == kExtensions[kind])
            return kind;
    }
    return -1;
}

bool KImage::decodeImage(int kind, const unsigned char* data, size_t length)
{
    std::unique_ptr<KImageHandler> handler;
    switch (kind) {
    case kKindBmp: handler.reset(new KImageHandlerBmp()); break;
    case kKindJpg: handler.reset(new KImageHandlerJpg()); break;
    case kKindTga: handler.reset(new KImageHandlerTga()); break;
    case kKindPng: handler.reset(new KImageHandlerPng()); break;
    case kKindGif: handler.reset(new KImageHandlerGif()); break;
    default: return false;
    }
    return handler->decode(data, length, this);
}

void KImage::setPixels(int32_t width, int32_t height, bool hasAlpha, std::unique_ptr<uint32_t[]> pixels)
{
    m_width = width;
    m_height = height;
    m_hasAlpha = hasAlpha;
    m_pixels = std::move(pixels);
}
