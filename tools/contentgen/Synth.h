#pragma once

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Output.h"

#include <cstddef>
#include <string>
#include <vector>

namespace contentgen {

// Stereo samples (-1..1) at one rate; mono sounds use only the left channel.
struct SoundBuffer {
    int rate = 44100;
    std::vector<float> left;
    std::vector<float> right;

    SoundBuffer(double seconds, int sampleRate);
    size_t frames() const { return left.size(); }
    // Adds one sample at a pan from -1 (left) to 1 (right), equal power.
    void addPanned(size_t frame, double value, double pan);
    // Adds one sample to each side.
    void add(size_t frame, double leftValue, double rightValue)
    {
        if (frame < left.size()) {
            left[frame] += static_cast<float>(leftValue);
            right[frame] += static_cast<float>(rightValue);
        }
    }
};

// Equal-power gains of a pan from -1 (left) to 1 (right).
struct PanGains {
    explicit PanGains(double pan);
    double left;
    double right;
};

// Instruments: each adds one note into the buffer, starting at `start` seconds.
// A soft chord pad of detuned harmonics that swells in and fades out.
void addPad(SoundBuffer& out, double start, double length, const std::vector<double>& notes, double level,
            double brightness);
// A glassy bell; the partials above the first die away faster.
void addBell(SoundBuffer& out, double start, double note, double level, double pan, double decaySeconds);
// A round sine bass.
void addBass(SoundBuffer& out, double start, double length, double note, double level);
// A bubble: a short sine whose pitch rises as it fades.
void addBubble(SoundBuffer& out, double start, double frequency, double length, double level, double pan);
// A soft low thump.
void addKick(SoundBuffer& out, double start, double level);
// A brushed shaker from seeded noise.
void addShaker(SoundBuffer& out, double start, double level, double pan, Lcg& noise);

// Effects, all linear so that a loop's tail can be folded back onto its start.
void applyEcho(SoundBuffer& out, double delaySeconds, double feedback, double mix);
void applyLowPass(SoundBuffer& out, double cutoffHertz);
// Adds everything past loopFrames onto the beginning and cuts it off, so the sound repeats seamlessly.
void foldTail(SoundBuffer& out, size_t loopFrames);
// Gentle saturation and a fixed peak level.
void finish(SoundBuffer& out, double peak);

// Ogg Vorbis file bytes of the first `channels` channels (1 or 2), with a fixed stream serial.
std::string encodeOgg(const SoundBuffer& sound, int channels, float quality, int serial);
// A 16-bit mono PCM WAV file of the left channel.
bool writeWav(Output& output, const std::string& relativePath, const SoundBuffer& sound);

} // namespace contentgen
