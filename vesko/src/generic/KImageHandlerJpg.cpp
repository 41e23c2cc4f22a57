/*
 * Turns JPEG bytes in memory into KImage pixels and back through libjpeg. The public decode and
 * encode check their arguments, fill a job struct on their own stack and pass it, with the libjpeg
 * structs, to runDecode or runEncode, which hold the jump point. Results go back through the job,
 * so the caller can use or free them however the run ended. Input and output pass through source
 * and destination managers that each cover one memory block. A failed or truncated decode leaves
 * the image untouched, and a failed encode leaves the output vector as it was.
 */
#include "generic/KImageHandlerJpg.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

#include "KEngine.h"
#include "KImage.h"
#include "generic/KImageCodec.h"

using namespace KImageCodec;

// libjpeg reports errors by calling error_exit, which must not return; ours jumps back into the codec.
// The functions that hold the jump point keep only plain data on their stack, so the jump skips no
// destructor; everything they allocate is released by their callers.

namespace {

struct ErrorManager {
    // Must stay the first member: the callbacks get only cinfo->err and cast that pointer back to
    // ErrorManager.
    jpeg_error_mgr pub;
    jmp_buf jump;
    void (*defaultEmit)(j_common_ptr, int);
    // libjpeg needed bits of a scan that the data did not hold (it pads them with zeros).
    bool scanDataCut;
};

// Wraps the library's own emit_message, saved by runDecode in defaultEmit, to note one warning on
// the way. Warnings come with level -1 and trace messages with 0 or more, so the sign test leaves
// traces out.
void emitMessage(j_common_ptr cinfo, int level)
{
    ErrorManager* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 && cinfo->err->msg_code == JWRN_HIT_MARKER)
        err->scanDataCut = true;
    err->defaultEmit(cinfo, level);
}

void errorExit(j_common_ptr cinfo)
{
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    KEngine::logMessage("Jpeg: library error: %s", message);
    // Lands in the setjmp branch of runDecode or runEncode, which destroys the libjpeg object and
    // returns false.
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

struct MemorySource {
    jpeg_source_mgr pub;
    const unsigned char* data;
    size_t length;
    // When libjpeg asks for more than there is, it gets an end-of-image marker from here, never from
    // (or into) the caller's data.
    JOCTET fakeEnd[2];
    bool ranOut;
};

void initSource(j_decompress_ptr) {}

// Returning TRUE promises fresh input, so decoding goes on instead of suspending; each further
// call offers the same two marker bytes again.
boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    MemorySource* src = reinterpret_cast<MemorySource*>(cinfo->src);
    std::fprintf(stderr, "jmem_src: fill_input_buffer: should not be called.\n");
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->fakeEnd[0] = 0xFF;
    src->fakeEnd[1] = JPEG_EOI;
    src->pub.next_input_byte = src->fakeEnd;
    src->pub.bytes_in_buffer = 2;
    src->ranOut = true;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    if (static_cast<unsigned long>(count) > cinfo->src->bytes_in_buffer) {
        fillInputBuffer(cinfo);
        return;
    }
    cinfo->src->next_input_byte += count;
    cinfo->src->bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

const long kMemoryLimitBytes = 160L * 1024 * 1024;

// Huffman coding gives every block of every scan at least one bit, so the data must hold at least one
// bit per MCU; anything shorter only claims a size it cannot fill. Arithmetic coding can go below
// that, and is left to the memory limit.
bool holdsEveryBlock(const jpeg_decompress_struct& cinfo, size_t length)
{
    if (cinfo.arith_code)
        return true;
    int maxH = 1;
    int maxV = 1;
    for (int i = 0; i < cinfo.num_components; ++i) {
        if (cinfo.comp_info[i].h_samp_factor > maxH)
            maxH = cinfo.comp_info[i].h_samp_factor;
        if (cinfo.comp_info[i].v_samp_factor > maxV)
            maxV = cinfo.comp_info[i].v_samp_factor;
    }
    // An MCU covers 8 * maxH by 8 * maxV pixels, and a partial one at the edge counts as whole.
    // With 2x2 sampling, 1024x768 gives 64 * 48 = 3072 MCUs, so at least 384 bytes are needed.
    const uint64_t across = (static_cast<uint64_t>(cinfo.image_width) + 8 * maxH - 1) / (8 * maxH);
    const uint64_t down = (static_cast<uint64_t>(cinfo.image_height) + 8 * maxV - 1) / (8 * maxV);
    if (across * down / 8 <= length)
        return true;
    KEngine::logMessage("Jpeg: %u bytes cannot hold an image of %ux%u", static_cast<unsigned>(length),
                        cinfo.image_width, cinfo.image_height);
    return false;
}

// Lives in decode's frame, so pixels and row keep their values after a longjmp; locals of
// runDecode changed since setjmp would have no such guarantee.
struct DecodeJob {
    const unsigned char* data;
    size_t length;
    uint32_t* pixels;
    unsigned char* row;
    int32_t width;
    int32_t height;
};

bool runDecode(DecodeJob& job, jpeg_decompress_struct& cinfo, ErrorManager& err, MemorySource& src)
{
    // jpeg_std_error fills in the callbacks, so the overrides must follow it, and defaultEmit must
    // be saved before emit_message is replaced.
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.defaultEmit = err.pub.emit_message;
    err.pub.emit_message = emitMessage;
    err.scanDataCut = false;
    // The jump point must exist before jpeg_create_decompress, as that call can already fail.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    src.pub.init_source = initSource;
    src.pub.fill_input_buffer = fillInputBuffer;
    src.pub.skip_input_data = skipInputData;
    src.pub.resync_to_restart = jpeg_resync_to_restart;
    src.pub.term_source = termSource;
    src.pub.next_input_byte = job.data;
    src.pub.bytes_in_buffer = job.length;
    src.data = job.data;
    src.length = job.length;
    src.ranOut = false;
    cinfo.src = &src.pub;

    // What libjpeg may allocate beyond the decoded pixels (a progressive picture keeps every
    // coefficient of the whole picture): enough for the largest picture accepted, and no more.
    cinfo.mem->max_memory_to_use = kMemoryLimitBytes;
    jpeg_read_header(&cinfo, TRUE);
    // Taken now, since later a missing end marker alone can also set ranOut.
    const bool headersCut = src.ranOut;
    // Both tests come before jpeg_start_decompress, which allocates by the claimed size and, for a
    // progressive file, reads its scans.
    if (!checkSize("Jpeg", cinfo.image_width, cinfo.image_height) || !holdsEveryBlock(cinfo, job.length)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    // Valid only after jpeg_start_decompress. Grey gives 1 and colour 3; a CMYK picture gives 4
    // and is refused.
    const int components = cinfo.output_components;
    if (components != 1 && components != 3) {
        KEngine::logMessage("Jpeg: unsupported number of color components (%d)", components);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    job.width = static_cast<int32_t>(cinfo.output_width);
    job.height = static_cast<int32_t>(cinfo.output_height);
    // Released to a raw pointer so that a later error leaves it in the job, where decode takes
    // ownership again.
    job.pixels = allocatePixels("Jpeg", job.width, job.height).release();
    job.row = new (std::nothrow) unsigned char[static_cast<size_t>(job.width) * components];
    if (!job.pixels || !job.row) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        uint32_t* dst = job.pixels + static_cast<size_t>(cinfo.output_scanline) * job.width;
        JSAMPROW rows[1] = {job.row};
        // The source never suspends, so 0 rows is not expected; if it came, the break prevents an
        // endless loop and jpeg_finish_decompress raises an error for the missing rows.
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1)
            break;
        const unsigned char* s = job.row;
        if (components == 1) {
            for (int32_t x = 0; x < job.width; ++x)
                dst[x] = packPixel(s[x], s[x], s[x]);
        } else {
            for (int32_t x = 0; x < job.width; ++x, s += 3)
                dst[x] = packPixel(s[0], s[1], s[2]);
        }
    }
    // A file that ends inside its headers or its image data is truncated. One that lacks only its
    // end marker is whole, although the decoder's read-ahead meets the stand-in marker there too.
    const bool truncated = headersCut || err.scanDataCut;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (truncated) {
        KEngine::logMessage("Jpeg: file ends inside its image data");
        return false;
    }
    return true;
}

struct MemoryDestination {
    // Must come first, because initDestination casts cinfo->dest back to MemoryDestination.
    jpeg_destination_mgr pub;
    unsigned char* buffer;
    size_t size;
};

void initDestination(j_compress_ptr cinfo)
{
    MemoryDestination* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    if (!dest->buffer) {
        std::fprintf(stderr, "jmem_dest: init_destination: buffer not allocated\n");
        ERREXIT(cinfo, JERR_BUFFER_SIZE);
    }
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = dest->size;
}

// The buffer never grows: filling it ends the encode through errorExit, so the return is not
// reached.
boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
    std::fprintf(stderr, "jmem_dest: empty_output_buffer: buffer should not ever be full\n");
    ERREXIT(cinfo, JERR_BUFFER_SIZE);
    return FALSE;
}

void termDestination(j_compress_ptr) {}

struct EncodeJob {
    const uint32_t* pixels;
    int32_t width;
    int32_t height;
    int quality;
    unsigned char* buffer;
    size_t size;
    unsigned char* row;
    size_t written;
};

bool runEncode(EncodeJob& job, jpeg_compress_struct& cinfo, ErrorManager& err, MemoryDestination& dest)
{
    cinfo.err = jpeg_std_error(&err.pub);
    // emit_message stays the library's own here, so defaultEmit and scanDataCut are unset and must
    // not be read during an encode.
    err.pub.error_exit = errorExit;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    dest.pub.init_destination = initDestination;
    dest.pub.empty_output_buffer = emptyOutputBuffer;
    dest.pub.term_destination = termDestination;
    dest.buffer = job.buffer;
    dest.size = job.size;
    cinfo.dest = &dest.pub;
    cinfo.image_width = static_cast<JDIMENSION>(job.width);
    cinfo.image_height = static_cast<JDIMENSION>(job.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. They also reset the
    // quantization tables, so jpeg_set_quality has to follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, job.quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which drives the loop. Alpha is dropped, as
    // JCS_RGB takes three bytes a pixel.
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* src = job.pixels + static_cast<size_t>(cinfo.next_scanline) * job.width;
        unsigned char* d = job.row;
        for (int32_t x = 0; x < job.width; ++x) {
            *d++ = static_cast<unsigned char>(pixelRed(src[x]));
            *d++ = static_cast<unsigned char>(pixelGreen(src[x]));
            *d++ = static_cast<unsigned char>(pixelBlue(src[x]));
        }
        JSAMPROW rows[1] = {job.row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // free_in_buffer is final only once jpeg_finish_compress has flushed the last bytes: a size of
    // 10000 with 7500 free means 2500 written.
    job.written = job.size - dest.pub.free_in_buffer;
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

bool KImageHandlerJpg::decode(const unsigned char* data, size_t length, KImage* image)
{
    if (!data || !image || length == 0) {
        KEngine::logMessage("Jpeg: no data to decode");
        return false;
    }
    DecodeJob job{data, length, nullptr, nullptr, 0, 0};
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    MemorySource src;
    const bool ok = runDecode(job, cinfo, err, src);
    // Ownership is taken before ok is tested, so a failed decode frees both buffers too; either
    // may be null.
    std::unique_ptr<uint32_t[]> pixels(job.pixels);
    delete[] job.row;
    if (!ok)
        return false;
    image->setPixels(job.width, job.height, false, std::move(pixels));
    return true;
}

bool KImageHandlerJpg::encode(std::vector<unsigned char>& out, const KImage* image, int quality)
{
    if (!image || !image->getPixels() || image->getWidth() < 1 || image->getHeight() < 1 ||
        image->getWidth() > KImage::kMaxDimension || image->getHeight() > KImage::kMaxDimension) {
        KEngine::logMessage("Jpeg: nothing to encode, or the image is too large");
        return false;
    }
    // Six bytes a pixel plus a fixed reserve: 640x480 gets 307200 * 6 + 4096 = 1847296 bytes. This
    // is a hard ceiling, since emptyOutputBuffer fails the encode.
    const size_t size = static_cast<size_t>(image->getWidth()) * image->getHeight() * 6 + 4096;
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size]);
    std::unique_ptr<unsigned char[]> row(new (std::nothrow) unsigned char[static_cast<size_t>(image->getWidth()) * 3]);
    if (!buffer || !row) {
        KEngine::logMessage("Jpeg: out of memory for encoding");
        return false;
    }
    EncodeJob job{image->getPixels(), image->getWidth(), image->getHeight(), quality, buffer.get(), size, row.get(), 0};
    jpeg_compress_struct cinfo;
    ErrorManager err;
    MemoryDestination dest;
    if (!runEncode(job, cinfo, err, dest))
        return false;
    // Copies only the bytes written, not the whole oversized buffer.
    out.assign(buffer.get(), buffer.get() + job.written);
    return true;
}
