/*
 * Builds sounds in code and turns them into Ogg Vorbis or WAV. The add functions mix notes into a
 * shared SoundBuffer by summing, so they may overlap and come in varying order, and
 * SoundBuffer::add drops frames past the end. Echo and low-pass then rework the whole buffer,
 * foldTail wraps what rings past the loop point, and finish sets the peak. Folding belongs after
 * the effects, whose tails it must catch, and before finish, whose curve is not linear. The
 * writers take the samples as they stand.
 */
#include "tools/contentgen/Synth.h"

#include "pzui/BinaryWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace contentgen {

namespace {

// Rounds to the nearest frame, so 0.15 s at 44100 gives 6615. Negative times become frame 0, since
// converting a negative double to size_t is undefined.
size_t frameAt(const SoundBuffer& out, double seconds)
{
    const double frame = std::floor(seconds * out.rate + 0.5);
    return frame <= 0.0 ? 0 : static_cast<size_t>(frame);
}

// A rise over `attack` seconds and, after `hold`, a fall over `release` seconds.
double swell(double t, double attack, double hold, double release)
{
    // A zero attack starts at full level and never hands smoothStep an empty range.
    double level = attack > 0.0 ? smoothStep(0.0, attack, t) : 1.0;
    // The fall multiplies the rise instead of replacing it, so a hold shorter than the attack
    // still fades from the level reached, without a jump.
    if (t > hold)
        level *= 1.0 - smoothStep(0.0, release, t - hold);
    return level;
}

// Factor per sample for an exponential decay with that time constant.
double decayPerSample(double seconds, int rate) { return detExp(-1.0 / (seconds * rate)); }

} // namespace

// The right side takes its length from the left, which works because left is declared before
// right. Both must stay equally long, as add checks only the left length.
SoundBuffer::SoundBuffer(double seconds, int sampleRate)
    : rate(sampleRate)
    , left(static_cast<size_t>(std::floor(seconds * sampleRate + 0.5)), 0.0f)
    , right(left.size(), 0.0f)
{
}

PanGains::PanGains(double pan)
{
    // Clamping keeps both square roots away from negative arguments.
    const double p = pan < -1.0 ? -1.0 : (pan > 1.0 ? 1.0 : pan);
    // The squares of the two gains add up to 1. Centre gives 0.707 on each side; a pan of 0.45
    // gives about 0.524 left and 0.851 right.
    left = std::sqrt((1.0 - p) * 0.5);
    right = std::sqrt((1.0 + p) * 0.5);
}

void SoundBuffer::addPanned(size_t frame, double value, double pan)
{
    // The gains are worked out on each call; loops with a fixed pan can hold a PanGains and call
    // add, as addBell does.
    const PanGains gains(pan);
    add(frame, value * gains.left, value * gains.right);
}

namespace {

// A sine at a fixed pitch by rotating a unit vector: a few multiplications per sample.
class Oscillator {
public:
    // Both arguments are in turns, not radians: the step is frequency divided by sample rate.
    Oscillator(double turnsPerSample, double phaseTurns)
        : m_sin(sinTurns(phaseTurns))
        , m_cos(cosTurns(phaseTurns))
        , m_stepSin(sinTurns(turnsPerSample))
        , m_stepCos(cosTurns(turnsPerSample))
    {
    }

    double next()
    {
        // Returns the value before the step, so the first call gives the starting phase.
        const double value = m_sin;
        // Angle-sum formulas turn the vector by one step. The new sine waits in a local because
        // the cosine line still needs the old one.
        const double nextSin = m_sin * m_stepCos + m_cos * m_stepSin;
        m_cos = m_cos * m_stepCos - m_sin * m_stepSin;
        m_sin = nextSin;
        return value;
    }

private:
    double m_sin;
    double m_cos;
    double m_stepSin;
    double m_stepCos;
};

// One period of a note's harmonics, played back with linear interpolation: one look-up per sample
// instead of one per harmonic.
class Waveform {
public:
    static constexpr int kSize = 2048;

    // The table has one entry more than kSize, holding the value after a full turn, so
    // interpolation from the last index needs no wrap. Whole-number harmonics make that entry
    // match the first.
    Waveform(const double* weights, int harmonics, double phaseSeed)
        : m_table(kSize + 1)
    {
        for (int i = 0; i <= kSize; ++i) {
            const double turns = static_cast<double>(i) / kSize;
            double value = 0.0;
            for (int k = 0; k < harmonics; ++k)
                value += weights[k] * sinTurns(turns * (k + 1) + 0.13 * k + phaseSeed);
            m_table[static_cast<size_t>(i)] = value;
        }
    }

    double at(double phase) const
    {
        // Only the fraction of the phase counts, so callers may let it grow: 3.25 reads position
        // 512.
        const double position = (phase - std::floor(phase)) * kSize;
        int index = static_cast<int>(position);
        // A tiny negative phase can round up to exactly 1.0; the clamp then reads the final entry
        // with a fraction of 1 instead of running past the table.
        if (index >= kSize)
            index = kSize - 1;
        const double fraction = position - index;
        return m_table[static_cast<size_t>(index)] +
               (m_table[static_cast<size_t>(index) + 1] - m_table[static_cast<size_t>(index)]) * fraction;
    }

private:
    std::vector<double> m_table;
};

} // namespace

void addPad(SoundBuffer& out, double start, double length, const std::vector<double>& notes, double level,
            double brightness)
{
    constexpr int kHarmonics = 6;
    // The rise takes 40% of the note up to 1.2 s: a 2 s note rises for 0.8 s, a 5 s note for 1.2
    // s.
    const double attack = std::min(1.2, length * 0.4);
    const double release = 1.6;
    const size_t first = frameAt(out, start);
    // The release is added to the length, so a pad sounds 1.6 s longer than asked.
    const size_t count = frameAt(out, length + release);
    double weights[kHarmonics];
    double weight = 1.0;
    for (int k = 0; k < kHarmonics; ++k) {
        // Harmonic k weighs brightness^k / (k + 1). With brightness 0.5 the first three are 1,
        // 0.25 and 0.083.
        weights[k] = weight / (k + 1);
        weight *= brightness;
    }
    const PanGains leftSide(-0.45);
    const PanGains rightSide(0.45);
    for (size_t n = 0; n < notes.size(); ++n) {
        const Waveform wave(weights, kHarmonics, 0.37 * static_cast<double>(n));
        const double frequency = noteFrequency(notes[n]);
        // Two copies a few cents apart, one on each side, make the chorus.
        const double stepLow = frequency * (1.0 - 0.0035) / out.rate;
        // For 440 Hz the copies run at 438.46 and 441.54 Hz, so their fundamentals beat about
        // three times a second.
        const double stepHigh = frequency * (1.0 + 0.0035) / out.rate;
        double phaseLow = 0.0;
        double phaseHigh = 0.5;
        // One tremolo cycle lasts about 5.6 s, and each note starts at another point of it, so the
        // chord does not pulse as one.
        Oscillator tremolo(0.18 / out.rate, 0.31 * static_cast<double>(n));
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / out.rate;
            // The tremolo moves the level between 0.7 and 1.0 of the envelope, never above it.
            const double envelope = swell(t, attack, length, release) * (0.85 + 0.15 * tremolo.next()) * level;
            const double low = wave.at(phaseLow) * envelope;
            const double high = wave.at(phaseHigh) * envelope;
            out.add(first + i, low * leftSide.left + high * rightSide.left, low * leftSide.right + high * rightSide.right);
            phaseLow += stepLow;
            phaseHigh += stepHigh;
        }
    }
}

void addBell(SoundBuffer& out, double start, double note, double level, double pan, double decaySeconds)
{
    const double frequency = noteFrequency(note);
    const double ratios[] = {1.0, 2.0, 3.0, 4.07};
    const double gains[] = {1.0, 0.32, 0.12, 0.06};
    const size_t first = frameAt(out, start);
    const PanGains side(pan);
    for (int p = 0; p < 4; ++p) {
        const double partial = frequency * ratios[p];
        // Skips partials near half the sample rate, where they would alias: at 44100 the limit is
        // 19845 Hz.
        if (partial > out.rate * 0.45)
            continue;
        // Each partial stops once it has fallen to under one percent.
        const double timeConstant = decaySeconds / (1.0 + p * 0.9);
        const size_t count = frameAt(out, timeConstant * 5.0);
        const double fall = decayPerSample(timeConstant, out.rate);
        double envelope = gains[p] * level;
        Oscillator tone(partial / out.rate, 0.0);
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / out.rate;
            // A 4 ms ramp from zero avoids a click at the strike.
            const double onset = std::min(1.0, t / 0.004);
            const double value = tone.next() * envelope * onset;
            out.add(first + i, value * side.left, value * side.right);
            envelope *= fall;
        }
    }
}

void addBass(SoundBuffer& out, double start, double length, double note, double level)
{
    const double frequency = noteFrequency(note);
    const size_t first = frameAt(out, start);
    // The extra 0.15 s equals the release given to swell below; change them together or the note
    // is cut off early.
    const size_t count = frameAt(out, length + 0.15);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / out.rate;
        // The second factor gives a plucked start: 1.0 at first, about 0.71 after a second,
        // settling at 0.7.
        const double envelope = swell(t, 0.015, length, 0.15) * (0.7 + 0.3 * detExp(-t * 3.0));
        const double value = sinTurns(frequency * t) + 0.28 * sinTurns(2.0 * frequency * t + 0.1) +
                             0.08 * sinTurns(3.0 * frequency * t + 0.2);
        out.addPanned(first + i, value * envelope * level, 0.0);
    }
}

void addBubble(SoundBuffer& out, double start, double frequency, double length, double level, double pan)
{
    const size_t first = frameAt(out, start);
    const size_t count = frameAt(out, length);
    // Four time constants fit into the length, so the bubble ends at about 2% of its level.
    const double fall = decayPerSample(length / 4.0, out.rate);
    double envelope = level;
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / out.rate;
        const double pitch = frequency * (1.0 + 1.8 * t / length);
        // The phase is summed step by step because the pitch moves from 1 to 2.8 times the
        // frequency. Taking pitch times t instead would end the sweep at 4.6 times.
        phase += pitch / out.rate;
        const double onset = std::min(1.0, t / 0.002);
        out.addPanned(first + i, sinTurns(phase) * envelope * onset, pan);
        envelope *= fall;
    }
}

void addKick(SoundBuffer& out, double start, double level)
{
    const size_t first = frameAt(out, start);
    const size_t count = frameAt(out, 0.5);
    const double fall = decayPerSample(0.11, out.rate);
    const double drop = decayPerSample(0.05, out.rate);
    double envelope = level;
    double sweep = 1.0;
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        // The pitch drops from 115 Hz towards 45 Hz and is near 71 Hz after 0.05 s.
        phase += (45.0 + 70.0 * sweep) / out.rate;
        const double onset = std::min(1.0, static_cast<double>(i) / (0.003 * out.rate));
        out.addPanned(first + i, sinTurns(phase) * envelope * onset, 0.0);
        envelope *= fall;
        sweep *= drop;
    }
}

void addShaker(SoundBuffer& out, double start, double level, double pan, Lcg& noise)
{
    const size_t first = frameAt(out, start);
    const size_t count = frameAt(out, 0.2);
    const double fall = decayPerSample(0.035, out.rate);
    double envelope = level;
    double previous = 0.0;
    for (size_t i = 0; i < count; ++i) {
        // Draws one number per frame even past the buffer's end, so how far the shared generator
        // advances depends only on the rate, 8820 draws at 44100, and not on where the hit falls.
        const double white = noise.unit() * 2.0 - 1.0;
        // The difference of neighbouring samples cancels slow movement and keeps the hiss.
        const double bright = white - previous;
        previous = white;
        const double onset = std::min(1.0, static_cast<double>(i) / (0.006 * out.rate));
        out.addPanned(first + i, bright * envelope * onset, pan);
        envelope *= fall;
    }
}

// The buffer does not grow, so repeats past its end are lost; leave room for the tail. Feedback
// must stay below 1 in size for the repeats to die away.
void applyEcho(SoundBuffer& out, double delaySeconds, double feedback, double mix)
{
    const size_t delay = frameAt(out, delaySeconds);
    if (delay == 0)
        return;
    const size_t frames = out.frames();
    std::vector<double> echoLeft(frames, 0.0);
    std::vector<double> echoRight(frames, 0.0);
    // Ping-pong: each repeat crosses sides and loses some of its top.
    double softLeft = 0.0;
    double softRight = 0.0;
    for (size_t i = delay; i < frames; ++i) {
        // Both filtered values are updated before either is used. A left impulse of 1 with
        // feedback 0.5 returns on the left at full size after one delay, then on the right at
        // 0.225 after two.
        softLeft += 0.45 * (echoLeft[i - delay] - softLeft);
        softRight += 0.45 * (echoRight[i - delay] - softRight);
        echoLeft[i] = out.left[i - delay] + feedback * softRight;
        echoRight[i] = out.right[i - delay] + feedback * softLeft;
    }
    // Mixing waits until the echoes are complete, because the loop above must read the dry signal.
    for (size_t i = 0; i < frames; ++i) {
        out.left[i] += static_cast<float>(mix * echoLeft[i]);
        out.right[i] += static_cast<float>(mix * echoRight[i]);
    }
}

void applyLowPass(SoundBuffer& out, double cutoffHertz)
{
    // One-pole smoothing factor: 1000 Hz at 44100 gives about 0.133, and higher cutoffs bring it
    // closer to 1, which lets the input through.
    const double a = 1.0 - detExp(-2.0 * kPi * cutoffHertz / out.rate);
    for (std::vector<float>* channel : {&out.left, &out.right}) {
        double state = 0.0;
        for (float& sample : *channel) {
            state += a * (sample - state);
            sample = static_cast<float>(state);
        }
    }
}

void foldTail(SoundBuffer& out, size_t loopFrames)
{
    for (std::vector<float>* channel : {&out.left, &out.right}) {
        // The modulo lets a tail longer than the loop wrap repeatedly: with a loop of 100, frame
        // 250 lands on 50. loopFrames must be above zero, and a shorter buffer keeps its length.
        for (size_t i = loopFrames; i < channel->size(); ++i)
            (*channel)[(i - loopFrames) % loopFrames] += (*channel)[i];
        channel->resize(std::min(channel->size(), loopFrames));
    }
}

void finish(SoundBuffer& out, double peak)
{
    float loudest = 0.0f;
    for (const std::vector<float>* channel : {&out.left, &out.right})
        for (float sample : *channel)
            loudest = std::max(loudest, std::fabs(sample));
    // Silence stays silent, and the division by loudest below is avoided.
    if (loudest <= 0.0f)
        return;
    // u / sqrt(1 + u^2) rounds the loudest peaks off and lifts the quiet parts a little.
    const double drive = 1.5;
    // Dividing by the curve's value at the loudest sample puts that sample exactly at peak. A
    // sample half as loud ends at about 0.72 of peak.
    const double top = drive / std::sqrt(1.0 + drive * drive);
    for (std::vector<float>* channel : {&out.left, &out.right}) {
        for (float& sample : *channel) {
            const double u = drive * sample / loudest;
            sample = static_cast<float>(peak * (u / std::sqrt(1.0 + u * u)) / top);
        }
    }
}

// Returns an empty string when the encoder refuses the settings, so callers can test for that.
std::string encodeOgg(const SoundBuffer& sound, int channels, float quality, int serial)
{
    std::string file;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sound.rate, quality) != 0) {
        vorbis_info_clear(&info);
        return file;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    auto appendPage = [&file, &page]() {
        file.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        file.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };
    // Flushing forces the headers out now, so the audio starts on a fresh page as Vorbis in Ogg
    // requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage();

    // Moves each finished block through analysis and the bitrate manager into pages. It runs after
    // every write, and pageout releases only full pages.
    auto drain = [&]() {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    appendPage();
            }
        }
    };
    constexpr size_t kChunk = 1024;
    for (size_t done = 0; done < sound.frames(); done += kChunk) {
        const size_t count = std::min(kChunk, sound.frames() - done);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) {
            buffer[0][i] = sound.left[done + i];
            if (channels > 1)
                buffer[1][i] = sound.right[done + i];
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    // Writing zero frames marks the end of the stream; the drain after it brings out the last
    // blocks.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    // The last page is rarely full, so it has to be forced out.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage();

    // Cleared in reverse order of setup, with info last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return file;
}

bool writeWav(Output& output, const std::string& relativePath, const SoundBuffer& sound)
{
    // Two bytes for each frame of the single channel.
    const uint32_t dataBytes = static_cast<uint32_t>(sound.frames() * 2);
    BinaryWriter writer;
    if (!writer.open(output.claim(relativePath))) {
        std::fprintf(stderr, "contentgen: cannot write '%s'\n", relativePath.c_str());
        return false;
    }
    auto tag = [&writer](const char* text) {
        for (int i = 0; i < 4; ++i)
            writer.writeByte(static_cast<uint8_t>(text[i]));
    };
    // Writes the low byte first, as WAV expects; masking also gives negative samples their two's
    // complement bytes.
    auto word = [&writer](int value) {
        writer.writeByte(static_cast<uint8_t>(value & 0xFF));
        writer.writeByte(static_cast<uint8_t>((value >> 8) & 0xFF));
    };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    writer.writeInt(static_cast<int32_t>(36 + dataBytes));
    tag("WAVE");
    tag("fmt ");
    writer.writeInt(16);
    word(1); // PCM
    word(1); // mono
    writer.writeInt(sound.rate);
    writer.writeInt(sound.rate * 2);
    word(2);
    word(16);
    tag("data");
    writer.writeInt(static_cast<int32_t>(dataBytes));
    for (float sample : sound.left) {
        // Without the clamp a sample beyond full scale would wrap to the opposite sign. 1.0
        // becomes 32767 and -1.0 becomes -32767.
        const double clamped = sample < -1.0f ? -1.0 : (sample > 1.0f ? 1.0 : sample);
        word(static_cast<int>(std::floor(clamped * 32767.0 + 0.5)));
    }
    // A failed close also counts as a failed write, so success is reported only after it.
    if (!writer.close()) {
        std::fprintf(stderr, "contentgen: writing '%s' failed\n", relativePath.c_str());
        return false;
    }
    return true;
}

} // namespace contentgen
