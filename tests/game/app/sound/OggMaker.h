/*
 * Encodes a sine tone as an Ogg Vorbis stream in memory and returns its bytes. Samples pass from
 * the analysis buffer through blocks and packets into Ogg pages, which appendPage copies to the
 * result as they are completed. The three header packets have to go in first, and a zero-length
 * write ends the stream.
 */
#pragma once

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <string>

namespace soundtest {

// An Ogg Vorbis file of a quiet mono tone at 22050 Hz, seconds long: music streams are decoded by
// their file name's extension, so the songs have to be real Ogg files.
inline std::string makeOgg(double seconds)
{
    constexpr long kRate = 22050;
    std::string out;
    auto appendPage = [&out](const ogg_page& page) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };

    vorbis_info info;
    vorbis_info_init(&info);
    // One channel at a low quality setting. If the setup fails, the caller gets an empty string.
    if (vorbis_encode_init_vbr(&info, 1, kRate, 0.1f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header;
    ogg_packet headerComment;
    ogg_packet headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing puts the headers out without waiting for a full page, since Vorbis audio data must
    // begin on a new page.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(page);

    const long frames = static_cast<long>(seconds * kRate);
    const long chunk = 1024;
    long written = 0;
    bool ended = false;
    bool allWritten = false;
    while (!ended) {
        // 0.15 s is 3307 frames, which makes three chunks of 1024 and a last one of 235.
        const long count = frames - written < chunk ? frames - written : chunk;
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i)
                buffer[0][i] = 0.1f * static_cast<float>(std::sin((written + i) * 0.06));
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            written += count;
        } else if (!allWritten) {
            // Writing 0 frames tells the encoder that the input is over, so that it marks its last
            // packet as the end of the stream.
            vorbis_analysis_wrote(&dsp, 0);
            allWritten = true;
        } else {
            break;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
    }

    // info is cleared last, as the encoder state was set up from it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace soundtest
