#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "KObjectBase.h"

// A decoded picture in memory: rows from the top, one 32-bit pixel each, laid out in memory as bytes
// R, G, B, A (the value 0xAABBGGRR), which is what KGraphic::makePictureFromArray takes.
class KImage : public KObjectBase {
public:
    // Image kinds, as getImageKind reports them and decodeImage takes them.
    static constexpr int kKindBmp = 0;
    static constexpr int kKindJpg = 1;
    static constexpr int kKindTga = 2;
    static constexpr int kKindPng = 3;
    static constexpr int kKindGif = 4;

    // Pictures decoded here come from outside (downloads). No codec accepts one wider or taller than
    // this, or of more pixels than kMaxPixels. Each checks the size its header declares, and where
    // the format bounds it, that the data present can hold that size, before it allocates anything
    // for the pixels.
    static constexpr int32_t kMaxDimension = 4096;
    static constexpr int64_t kMaxPixels = int64_t(kMaxDimension) * kMaxDimension;

    KImage();
    ~KImage() override;
    KImage(const KImage&) = delete;
    KImage& operator=(const KImage&) = delete;

    // The kind of a file by its last extension, compared without case; -1 when unknown or absent.
    static int getImageKind(const char* fileName);

    // Decodes an encoded file image with the codec of the kind. False (and the image unchanged) for a
    // kind outside 0..4 or data the codec rejects; the codec logs one line naming the problem.
    bool decodeImage(int kind, const unsigned char* data, size_t length);

    // Replaces the picture. Codecs call it once a decode has fully succeeded; also the way to build an
    // image to encode. The pixel array must hold width x height values.
    void setPixels(int32_t width, int32_t height, bool hasAlpha, std::unique_ptr<uint32_t[]> pixels);

    int32_t getWidth() const { return m_width; }
    int32_t getHeight() const { return m_height; }
    bool hasAlpha() const { return m_hasAlpha; }
    // Null until a picture is set; the image keeps ownership.
    uint32_t* getPixels() { return m_pixels.get(); }
    const uint32_t* getPixels() const { return m_pixels.get(); }

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_hasAlpha = false;
    std::unique_ptr<uint32_t[]> m_pixels;
};
