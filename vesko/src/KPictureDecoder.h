#pragma once

#include <cstddef>

// Decodes picture files held in memory with stb_image: the pictures the game ships (sheets, fonts,
// chunked pictures). stb_image decodes whatever size a header declares, builds a JPEG's Huffman
// tables without checking them, decodes with tables never defined, sizes a PNG's image data buffer
// from lengths it has not checked and misreads some PNM pictures, so all of these are checked
// before it sees the bytes.
class KPictureDecoder {
public:
    // Decoded pixels, rows from the top, `channels` bytes each; freed with the object.
    struct Picture {
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        int channels = 0;

        Picture() = default;
        ~Picture() { release(); }
        Picture(const Picture&) = delete;
        Picture& operator=(const Picture&) = delete;
        void release();
    };

    // requiredChannels 0 keeps the file's own channel count. Pictures larger than KImage's cap
    // (KImage::kMaxDimension a side, KImage::kMaxPixels in all) are refused from their header. On
    // failure returns false, leaves out empty and points reason at why (valid until the next call).
    static bool decode(const unsigned char* bytes, size_t length, int requiredChannels, Picture& out,
                       const char*& reason);

    // Why stb_image cannot decode a JPEG's Huffman coding safely, or null when it can (anything
    // that is not a JPEG passes): a table segment listing more than 256 codes in one table, which
    // stb_image would write past its tables, or a scan decoded with a table the file has not
    // defined before it, which stb_image would read from whatever its memory held.
    static const char* jpegHuffmanProblem(const unsigned char* bytes, size_t length);

    // Why stb_image cannot read a PNG's image data safely, or null when it can (anything that is not
    // a PNG passes): a data chunk longer than the rest of the file, for which stb_image would
    // allocate that length before finding the data missing. Empty data chunks before the first with
    // data, which it would copy from a buffer not yet made, are no problem: decode leaves them out.
    static const char* pngImageDataProblem(const unsigned char* bytes, size_t length);

    // Why stb_image cannot read a binary PGM or PPM picture safely with that channel count (0 the
    // file's own), or null when it can (anything else passes): a header number past the int range,
    // which overflows stb_image's reading of it, or 16-bit samples asked for another channel count,
    // which stb_image converts as if they were 8-bit and then reads past its buffer.
    static const char* pnmProblem(const unsigned char* bytes, size_t length, int requiredChannels);
};
