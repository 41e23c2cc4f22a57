/*
 * Compresses a generated grey pattern into a JPEG held in memory. libjpeg writes through the three
 * sink callbacks: sinkInit offers a fixed buffer, sinkEmpty moves it to the vector whenever it is
 * full, and sinkTerm adds the remainder at the end.
 */
#include "tests/support/JpegWriter.h"

#include <cstdio>

#include <jpeglib.h>

namespace testsupport {

namespace {

// pub has to stay the first member, because the callbacks cast cinfo->dest, which points at pub,
// back to the whole Sink.
struct Sink {
    jpeg_destination_mgr pub;
    std::vector<unsigned char>* out;
    unsigned char buffer[4096];
};

void sinkInit(j_compress_ptr cinfo)
{
    Sink* sink = reinterpret_cast<Sink*>(cinfo->dest);
    sink->pub.next_output_byte = sink->buffer;
    sink->pub.free_in_buffer = sizeof(sink->buffer);
}

boolean sinkEmpty(j_compress_ptr cinfo)
{
    Sink* sink = reinterpret_cast<Sink*>(cinfo->dest);
    // libjpeg expects the whole buffer to be taken here, whatever free_in_buffer says, and TRUE
    // tells it to carry on.
    sink->out->insert(sink->out->end(), sink->buffer, sink->buffer + sizeof(sink->buffer));
    sinkInit(cinfo);
    return TRUE;
}

void sinkTerm(j_compress_ptr cinfo)
{
    Sink* sink = reinterpret_cast<Sink*>(cinfo->dest);
    // Only the used part counts: with 4000 of 4096 bytes free, 96 are appended.
    sink->out->insert(sink->out->end(), sink->buffer, sink->buffer + sizeof(sink->buffer) - sink->pub.free_in_buffer);
}

} // namespace

std::vector<unsigned char> writeGreyJpeg(int width, int height, bool progressive)
{
    std::vector<unsigned char> out;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The standard handler prints a message and exits the program on a fatal error, such as a
    // width of 0, so no failure is returned to the caller.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    Sink sink;
    sink.out = &out;
    sink.pub.init_destination = sinkInit;
    sink.pub.empty_output_buffer = sinkEmpty;
    sink.pub.term_destination = sinkTerm;
    cinfo.dest = &sink.pub;
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(width);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Brightness rises by 4 per column and 1 per row and wraps at 256: column 10 of row 3 is
        // 43, and column 64 of row 0 is 0 again.
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<unsigned char>(x * 4 + cinfo.next_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return out;
}

} // namespace testsupport
