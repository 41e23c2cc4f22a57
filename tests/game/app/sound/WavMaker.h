/*
 * Builds a WAV file in memory, writing its numbers byte by byte with the low byte first, as WAV
 * requires whatever the host's byte order.
 */
#pragma once

#include <cstdint>
#include <string>

namespace soundtest {

// A 16-bit stereo PCM WAV at 44100 Hz of a quiet square wave, seconds long.
inline std::string makeWav(double seconds)
{
    const auto frames = static_cast<std::uint32_t>(seconds * 44100.0);
    const std::uint32_t dataSize = frames * 4;
    std::string wav;
    auto put32 = [&wav](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto put16 = [&wav](std::uint16_t v) {
        wav.push_back(static_cast<char>(v));
        wav.push_back(static_cast<char>(v >> 8));
    };
    wav += "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the fmt chunk and
    // 8 for the data header make 36.
    put32(36 + dataSize);
    wav += "WAVEfmt ";
    put32(16);
    put16(1); // PCM
    put16(2);
    put32(44100);
    put32(44100 * 4);
    put16(4);
    put16(16);
    wav += "data";
    put32(dataSize);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The sign flips every 50 frames, which gives 441 Hz between -2048 and 2048.
        const std::uint16_t sample = (i / 50) % 2 ? 0x0800 : 0xF800;
        put16(sample);
        put16(sample);
    }
    return wav;
}

} // namespace soundtest
