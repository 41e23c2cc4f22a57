/*
 * Synthesises the looping songs from a table of plans and writes each as an Ogg file under the
 * sounds folder. One sound buffer per song collects pad, bass, bells, drums, sparkles and bubbles,
 * and then passes through filter, echo, tail folding and level setting before it is encoded. A
 * single generator per song supplies the sparkles and bubbles in sequence, so adding or removing a
 * draw shifts the random choices that follow it.
 */
#include "tools/contentgen/ContentGenerator.h"
#include "tools/contentgen/Synth.h"

#include <string>
#include <vector>

namespace contentgen {

namespace {

// One song: a chord loop with pad, bass, a bell arpeggio, optional soft drums, sparkles
// and bubbles. Every song loops seamlessly.
struct SongPlan {
    const char* fileName;
    // Starts the song's random generator and is also handed to the Ogg encoder.
    uint32_t seed;
    double bpm;
    int beatsPerChord;
    std::vector<std::vector<int>> chords; // MIDI notes of the pad, around middle C
    // Read with the chord's index and no wrap-around, so it must be at least as long as the chord
    // list.
    std::vector<int> bass;                // one root per chord
    std::vector<int> arpeggio;            // chord-tone indexes; past the chord's size go an octave up
    // At least 1, because it serves as both divisor and modulus.
    int arpeggioPerBeat;
    double arpeggioLevel;
    // Applies to the arpeggio only; sparkles use a fixed decay of 1.6.
    double bellDecay;
    double padBrightness;
    bool drums;
    double sparkleChance; // per beat
    double bubblesPerSecond;
};

const std::vector<SongPlan>& songPlans()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<SongPlan> plans = {
        // The menu loop: slow, open major sevenths.
        {"loop.ogg", 0x100, 64, 4,
         {{63, 67, 70, 74}, {60, 63, 67, 70}, {56, 60, 63, 67}, {58, 62, 65, 67}},
         {39, 36, 44, 46}, {0, 1, 2, 3, 4, 3, 2, 1}, 2, 0.22, 0.9, 0.45, false, 0.35, 1.2},
        // Bright and bouncy.
        {"a.ogg", 0x200, 108, 4,
         {{60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67},
          {60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 64}, {55, 59, 62, 65}},
         {36, 45, 41, 43, 36, 45, 41, 43}, {0, 2, 1, 3, 2, 4, 3, 5}, 2, 0.2, 0.45, 0.5, true, 0.2, 0.6},
        // Slow and spacious.
        {"b.ogg", 0x300, 60, 4,
         {{62, 66, 69, 73}, {62, 67, 71, 74}, {59, 62, 66, 69}, {57, 61, 64, 71}},
         {38, 43, 35, 45}, {0, 2, 4, 2}, 1, 0.24, 1.3, 0.35, false, 0.45, 1.6},
        // Swaying, with light percussion.
        {"g.ogg", 0x400, 100, 4,
         {{57, 60, 64, 67}, {60, 62, 66, 69}, {59, 62, 66, 67}, {59, 60, 64, 67},
          {55, 59, 62, 64}, {57, 61, 64, 67}, {57, 60, 62, 65}, {56, 59, 62, 64}},
         {45, 38, 43, 36, 40, 45, 38, 40}, {0, 3, 1, 2, 4, 2, 3, 1}, 2, 0.18, 0.6, 0.5, true, 0.15, 0.8},
        // Quick and cheerful.
        {"j.ogg", 0x500, 112, 4,
         {{60, 65, 69, 72}, {60, 64, 67, 72}, {57, 62, 65, 69}, {58, 62, 65, 70},
          {58, 62, 65, 67}, {57, 60, 65, 69}, {55, 58, 62, 65}, {55, 60, 64, 67}},
         {41, 40, 38, 46, 43, 45, 43, 36}, {0, 1, 2, 3, 4, 3, 2, 1}, 2, 0.19, 0.4, 0.5, true, 0.2, 0.7},
        // Mysterious, in threes.
        {"h.ogg", 0x600, 84, 3,
         {{59, 64, 67, 71}, {59, 60, 64, 67}, {57, 60, 64, 67}, {59, 63, 66, 69},
          {59, 64, 67, 71}, {59, 62, 67, 71}, {60, 64, 67, 72}, {59, 64, 66, 69}},
         {40, 36, 45, 47, 40, 43, 36, 47}, {0, 2, 4, 3, 1, 2}, 2, 0.2, 1.0, 0.4, false, 0.3, 1.4},
        // Warm and resolving, for the end.
        {"ending.ogg", 0x700, 92, 4,
         {{55, 59, 62, 67}, {54, 57, 62, 66}, {55, 59, 62, 64}, {55, 59, 60, 64},
          {55, 59, 62, 67}, {54, 57, 62, 66}, {57, 60, 64, 67}, {57, 62, 66, 69}},
         {43, 42, 40, 36, 43, 42, 45, 38}, {0, 1, 2, 3, 4, 5, 4, 2}, 2, 0.2, 0.8, 0.45, false, 0.3, 0.9},
    };
    return plans;
}

constexpr float kVorbisQuality = 0.1f;

std::string renderSong(const SongPlan& plan)
{
    constexpr int kRate = 44100;
    // Room after the loop for notes and echoes that start near its end and ring past it.
    constexpr double kTailSeconds = 4.0;
    const double beat = 60.0 / plan.bpm;
    const double chordLength = beat * plan.beatsPerChord;
    const double loopLength = chordLength * static_cast<double>(plan.chords.size());
    SoundBuffer sound(loopLength + kTailSeconds, kRate);
    Lcg random(plan.seed);

    for (size_t c = 0; c < plan.chords.size(); ++c) {
        const std::vector<int>& chord = plan.chords[c];
        const double start = chordLength * static_cast<double>(c);
        addPad(sound, start, chordLength, std::vector<double>(chord.begin(), chord.end()), 0.035, plan.padBrightness);
        addBass(sound, start, chordLength * 0.55, plan.bass[c], 0.32);
        // The second bass note alternates between a fifth (7 semitones) and an octave (12) above
        // the root. It starts at 0.625 of the chord, after the first has ended at 0.55.
        addBass(sound, start + chordLength * 0.625, chordLength * 0.3, plan.bass[c] + (c % 2 == 0 ? 7 : 12), 0.2);

        const int steps = plan.beatsPerChord * plan.arpeggioPerBeat;
        const int size = static_cast<int>(chord.size());
        for (int s = 0; s < steps; ++s) {
            // The step count restarts with each chord, so the pattern does too; a pattern shorter
            // than the chord repeats, and it must not be empty.
            const int index = plan.arpeggio[static_cast<size_t>(s) % plan.arpeggio.size()];
            // Bells start an octave above the pad. With the four-note chord 60, 64, 67, 72, index
            // 1 gives 64 + 12 = 76, and index 5 wraps to the same tone one octave higher, 64 + 24
            // = 88.
            const int note = chord[static_cast<size_t>(index % size)] + 12 * (1 + index / size);
            const double accent = s % plan.arpeggioPerBeat == 0 ? 1.0 : 0.7;
            const double pan = (s % 2 == 0 ? -0.35 : 0.35);
            addBell(sound, start + s * beat / plan.arpeggioPerBeat, note, plan.arpeggioLevel * accent, pan,
                    plan.bellDecay);
        }
        for (int b = 0; b < plan.beatsPerChord; ++b) {
            const double at = start + b * beat;
            if (plan.drums) {
                // Kicks fall on beats 0 and 2 of a four-beat chord; with three beats, the last
                // kick would run straight into the next chord's first.
                if (b % 2 == 0)
                    addKick(sound, at, 0.55);
                addShaker(sound, at + beat * 0.5, 0.07, 0.4, random);
                addShaker(sound, at + beat * 0.75, 0.035, -0.4, random);
            }
            // Drawn once per beat: 16 beats at 0.35 give between five and six sparkles on average.
            if (random.unit() < plan.sparkleChance) {
                const int note = chord[static_cast<size_t>(random.below(size))] + 24;
                addBell(sound, at + beat * 0.5, note, 0.11, random.range(-0.8, 0.8), 1.6);
            }
        }
    }
    // The fraction is dropped: 0.6 per second over a loop of about 17.8 seconds gives 10 bubbles.
    const int bubbles = static_cast<int>(plan.bubblesPerSecond * loopLength);
    for (int i = 0; i < bubbles; ++i) {
        const double at = random.range(0.0, loopLength);
        addBubble(sound, at, random.range(500.0, 1400.0), random.range(0.05, 0.12), 0.09, random.range(-0.9, 0.9));
    }

    // Under water the top end is soft; the echo gives the space.
    applyLowPass(sound, 6500.0);
    // Three quarters of a beat keeps the repeats in rhythm at any tempo. The echo comes before the
    // folding so that repeats beyond the loop's end are still part of the tail.
    applyEcho(sound, beat * 0.75, 0.38, 0.32);
    // The loop length is rounded to the nearest sample: four chords of 3.75 seconds make 15
    // seconds, or 661500 samples.
    foldTail(sound, static_cast<size_t>(loopLength * kRate + 0.5));
    // Music plays under the effects: leave headroom, also for the encoder's overshoot.
    finish(sound, 0.6);
    return encodeOgg(sound, 2, kVorbisQuality, static_cast<int>(plan.seed));
}

} // namespace

// Stops at the first song that renders empty or cannot be written; songs written before it stay in
// place.
bool generateMusic(Output& output)
{
    for (const SongPlan& plan : songPlans()) {
        const std::string file = renderSong(plan);
        if (file.empty() || !output.writeFile(std::string(Output::kSounds) + plan.fileName, file))
            return false;
    }
    return true;
}

} // namespace contentgen
