/*
 * Synthesises the game's one-shot effects, engine loops and creature voices from tables of
 * numbers, writes them as sound files and lists them in an XML element. Effects go through
 * makeEffect and renderHit, loops through makeLoop, and voices through makeVoice with its
 * resonators; all of them fill a SoundBuffer frame by frame and pass it to finish. The last
 * function drives this in a fixed order, with one running seed counter for the random generators.
 * Table order therefore matters: a row added or moved changes the seeds, and so the noise, of the
 * sounds after it.
 */
#include "tools/contentgen/CatalogueSounds.h"

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace contentgen {

namespace {

// Frames per second for all buffers here, and the divisor wherever seconds or hertz turn into
// frames or phase. It can carry frequencies up to 11025 Hz, above the highest cutoff in the
// tables, 8000.
constexpr int kRate = 22050;

// kNone marks a recipe of noise alone; renderHit then skips the tone altogether.
enum Wave { kSine, kSquare, kSaw, kNone };

// One synthesised hit: a tone that glides from one pitch to another and coloured noise, both
// under one attack-and-decay envelope, struck `repeats` times.
struct Recipe {
    // Serves as the file name, the sound's name in the XML and the sample's file reference. The
    // table rows fill the fields by position, so a new field belongs at the end, with a default.
    const char* name;
    // Seconds of a single hit, not of the whole sound; repeats and gap lengthen that.
    double length;
    Wave wave;
    // Pitches in hertz; the glide between them is linear over the hit.
    double toneFrom, toneTo, toneLevel;
    // The cutoffs, in hertz, belong to a low-pass filter on the noise and glide linearly as the
    // pitch does. A noiseLevel of 0 skips the noise and its random draws.
    double noiseLevel, noiseCutFrom, noiseCutTo;
    // Both in seconds. Attack is the rise to full level; decay is the time in which the level then
    // falls to about 37 percent, so a sound can still be audible when its length runs out.
    double attack, decay;
    int repeats = 1;
    // Seconds from the start of one hit to the start of the next, so hits overlap when gap is
    // shorter than length.
    double gap = 0.0;
    // The wobble is a fraction of the pitch: 0.08 at 7 Hz swings the tone 8 percent up and down
    // seven times a second. It doesn't touch the noise.
    double wobbleHz = 0.0, wobble = 0.0;
    // Share of noise frames that are made louder, in units of 2 percent; see renderHit.
    double crackle = 0.0;
};

// The eaten, death and other one-shot sounds of the catalogue, and the splashes and puffs of
// eating and of crossing the surface.
const Recipe kEffects[] = {
    // name, length, wave, tone from, to, level, noise level, cut from, to, attack, decay, repeats, gap, wobble Hz,
    // wobble, crackle
    {"beachball", 0.35, kSine, 180, 120, 0.8, 0.2, 1200, 300, 0.005, 0.08, 2, 0.14},
    {"bear", 0.9, kSaw, 110, 80, 0.7, 0.5, 900, 400, 0.08, 0.35, 1, 0, 7, 0.08},
    {"beluga", 0.7, kSine, 1400, 2200, 0.8, 0.05, 3000, 3000, 0.02, 0.25, 2, 0.3, 9, 0.06},
    {"bird", 0.4, kSine, 2400, 3400, 0.7, 0.05, 4000, 4000, 0.005, 0.06, 3, 0.12, 30, 0.04},
    {"bluewhale", 1.6, kSine, 70, 55, 0.9, 0.1, 300, 200, 0.3, 0.6, 1, 0, 2, 0.05},
    {"bone", 0.25, kNone, 0, 0, 0, 0.9, 3500, 1200, 0.001, 0.03, 3, 0.05, 0, 0, 0.3},
    {"bucket", 0.4, kSine, 520, 500, 0.6, 0.4, 2500, 1500, 0.002, 0.12, 1, 0, 0, 0, 0.1},
    {"bullet", 0.3, kSquare, 900, 200, 0.4, 0.8, 6000, 800, 0.001, 0.06},
    {"coconut", 0.3, kSine, 300, 260, 0.8, 0.3, 1500, 600, 0.002, 0.06, 2, 0.09},
    {"coin", 0.45, kSine, 2600, 2600, 0.7, 0.0, 0, 0, 0.001, 0.15, 2, 0.08},
    {"crocodile", 0.8, kSaw, 90, 70, 0.7, 0.6, 700, 300, 0.03, 0.3, 1, 0, 12, 0.1},
    {"crunchsquish", 0.45, kNone, 0, 0, 0, 1.0, 2400, 500, 0.002, 0.15, 2, 0.1, 0, 0, 0.6},
    {"death", 0.7, kSaw, 420, 160, 0.7, 0.2, 1500, 600, 0.02, 0.3, 1, 0, 6, 0.05},
    {"dolphindie", 0.6, kSine, 2200, 900, 0.8, 0.05, 3000, 3000, 0.01, 0.25, 1, 0, 11, 0.05},
    {"duck", 0.35, kSquare, 600, 500, 0.5, 0.3, 1800, 1200, 0.01, 0.1, 2, 0.16, 25, 0.06},
    {"explosion", 1.2, kSine, 60, 35, 0.8, 1.0, 2500, 150, 0.002, 0.45, 1, 0, 0, 0, 0.4},
    {"fighterjetcrash", 1.3, kSaw, 300, 80, 0.4, 1.0, 4000, 200, 0.01, 0.5, 1, 0, 0, 0, 0.5},
    {"fish", 0.3, kSine, 900, 300, 0.6, 0.3, 2000, 600, 0.003, 0.08, 1, 0, 0, 0, 0.2},
    {"frog", 0.5, kSquare, 160, 140, 0.6, 0.1, 800, 800, 0.01, 0.08, 2, 0.2, 40, 0.2},
    {"glass", 0.5, kSine, 3200, 3100, 0.6, 0.5, 8000, 4000, 0.001, 0.12, 3, 0.06},
    {"goodie1", 0.45, kSine, 700, 1400, 0.8, 0.0, 0, 0, 0.01, 0.15, 2, 0.12},
    {"hat", 0.3, kNone, 0, 0, 0, 0.8, 1800, 900, 0.01, 0.1},
    {"helicoptercrash", 1.4, kSaw, 200, 60, 0.4, 1.0, 3000, 200, 0.01, 0.5, 1, 0, 15, 0.2, 0.4},
    {"horse", 0.9, kSaw, 500, 300, 0.6, 0.3, 2000, 800, 0.05, 0.3, 1, 0, 14, 0.15},
    {"hugemetal", 1.5, kSine, 95, 80, 0.8, 0.6, 900, 200, 0.002, 0.6, 1, 0, 3, 0.03, 0.2},
    {"iceburg", 1.0, kSine, 140, 120, 0.5, 0.9, 3000, 400, 0.005, 0.4, 1, 0, 0, 0, 0.5},
    {"jetcatapult", 0.9, kSaw, 120, 600, 0.4, 0.9, 800, 5000, 0.05, 0.35},
    {"jumbojetcrash", 1.6, kSaw, 150, 40, 0.4, 1.0, 2500, 150, 0.01, 0.6, 1, 0, 0, 0, 0.5},
    {"ladydeath", 0.7, kSaw, 700, 350, 0.7, 0.15, 2000, 900, 0.02, 0.3, 1, 0, 6, 0.05},
    {"largesquish", 0.6, kNone, 0, 0, 0, 1.0, 1200, 250, 0.005, 0.22, 1, 0, 0, 0, 0.6},
    {"mediummetal", 0.7, kSine, 310, 300, 0.7, 0.4, 2000, 600, 0.002, 0.25, 1, 0, 0, 0, 0.15},
    {"metalcrunch", 0.7, kSquare, 200, 120, 0.3, 1.0, 3000, 700, 0.002, 0.2, 2, 0.12, 0, 0, 0.5},
    {"missile", 0.9, kNone, 0, 0, 0, 1.0, 1500, 4000, 0.02, 0.4},
    {"orca", 0.7, kSine, 1200, 1800, 0.8, 0.05, 3000, 3000, 0.02, 0.2, 2, 0.25, 6, 0.08},
    {"penguin", 0.5, kSaw, 500, 420, 0.6, 0.1, 1800, 1800, 0.01, 0.12, 3, 0.13, 20, 0.05},
    {"planecrash", 1.3, kSaw, 250, 60, 0.4, 1.0, 3500, 180, 0.01, 0.5, 1, 0, 0, 0, 0.45},
    {"plasticlarge", 0.4, kSine, 240, 200, 0.6, 0.5, 1600, 700, 0.002, 0.1, 1, 0, 0, 0, 0.1},
    {"popcan", 0.35, kSine, 1400, 1300, 0.5, 0.6, 5000, 2000, 0.001, 0.08, 1, 0, 0, 0, 0.3},
    {"raft", 0.5, kSine, 160, 140, 0.6, 0.5, 1200, 500, 0.003, 0.15, 2, 0.12, 0, 0, 0.2},
    {"ring", 0.8, kSine, 1800, 1800, 0.8, 0.0, 0, 0, 0.001, 0.35, 1, 0, 5, 0.004},
    {"rip", 0.5, kNone, 0, 0, 0, 1.0, 2500, 5000, 0.02, 0.2, 1, 0, 0, 0, 0.7},
    {"scuba", 0.7, kNone, 0, 0, 0, 0.8, 600, 1500, 0.1, 0.25, 1, 0, 3, 0.5},
    {"seagull", 0.6, kSaw, 1300, 900, 0.6, 0.1, 3000, 3000, 0.01, 0.15, 2, 0.22, 18, 0.05},
    {"seal", 0.6, kSaw, 260, 200, 0.7, 0.2, 1400, 900, 0.02, 0.15, 3, 0.18, 8, 0.05},
    {"smallwhalesqueal", 0.5, kSine, 1800, 2600, 0.8, 0.05, 3000, 3000, 0.01, 0.18, 1, 0, 12, 0.05},
    {"spermwhale", 1.0, kSquare, 900, 900, 0.3, 0.3, 2500, 2500, 0.001, 0.02, 8, 0.11},
    {"squish", 0.35, kNone, 0, 0, 0, 1.0, 1800, 400, 0.003, 0.12, 1, 0, 0, 0, 0.5},
    {"steamboat", 1.0, kSaw, 220, 200, 0.5, 0.5, 1500, 900, 0.05, 0.4, 2, 0.45, 3, 0.04},
    {"stonea", 0.4, kNone, 0, 0, 0, 1.0, 1600, 500, 0.001, 0.1, 2, 0.07, 0, 0, 0.4},
    {"sword", 0.6, kSine, 2900, 2800, 0.5, 0.6, 7000, 3000, 0.001, 0.25, 1, 0, 0, 0, 0.05},
    {"tallship", 1.0, kSine, 130, 110, 0.5, 0.8, 1200, 300, 0.01, 0.4, 3, 0.12, 0, 0, 0.4},
    {"torpedo", 1.2, kSine, 55, 40, 0.8, 1.0, 1800, 150, 0.002, 0.45, 1, 0, 0, 0, 0.3},
    {"tree", 0.8, kSine, 110, 90, 0.5, 0.8, 1500, 300, 0.005, 0.3, 3, 0.07, 0, 0, 0.5},
    {"walrus", 0.9, kSaw, 140, 100, 0.7, 0.4, 900, 500, 0.04, 0.35, 1, 0, 9, 0.1},
    {"windsurfer", 0.6, kNone, 0, 0, 0, 0.9, 800, 3000, 0.05, 0.2, 1, 0, 4, 0.3},
    {"woodlarge", 0.6, kSine, 150, 120, 0.6, 0.7, 1400, 400, 0.002, 0.2, 2, 0.08, 0, 0, 0.35},
    {"puff", 0.25, kNone, 0, 0, 0, 0.9, 900, 300, 0.01, 0.07},
    {"shortwaterpuff", 0.3, kSine, 500, 900, 0.3, 0.8, 2000, 600, 0.005, 0.08, 1, 0, 0, 0, 0.2},
    {"shortunderwaterpuff", 0.3, kSine, 300, 700, 0.6, 0.4, 700, 300, 0.01, 0.08},
    {"waterspeed", 0.7, kSine, 400, 900, 0.2, 1.0, 1500, 4000, 0.03, 0.25, 1, 0, 0, 0, 0.3},
    {"tinysplash", 0.3, kSine, 900, 1500, 0.4, 0.7, 4000, 1500, 0.002, 0.06, 2, 0.05, 0, 0, 0.3},
    {"smallsplash", 0.45, kSine, 600, 1100, 0.4, 0.9, 3500, 900, 0.002, 0.1, 3, 0.06, 0, 0, 0.4},
    {"splash", 0.8, kSine, 400, 800, 0.3, 1.0, 3000, 500, 0.003, 0.22, 3, 0.08, 0, 0, 0.5},
    {"splashout", 0.7, kSine, 700, 300, 0.3, 1.0, 4000, 800, 0.01, 0.2, 2, 0.1, 0, 0, 0.4},
};

// Engines and rotors, repeating without a seam.
struct LoopRecipe {
    const char* name;
    double hum; // fundamental of the engine
    double beat; // rotor or piston beats per second
    // How far the beat pulls the level down: at 0.9 it swings between 1.0 and 0.1, at 0 the engine
    // runs evenly.
    double beatDepth;
    double noise;
    // Cutoff in hertz of the low-pass on the noise, constant over the loop so that both ends sound
    // alike.
    double noiseCut;
};

const LoopRecipe kLoops[] = {
    {"carloop1", 70, 25, 0.3, 0.3, 900},   {"helicopter", 55, 12, 0.9, 0.6, 1400},
    {"jet", 180, 0, 0.0, 1.0, 3000},       {"jetboat", 110, 30, 0.3, 0.8, 2000},
    {"largeboat", 40, 4, 0.3, 0.4, 400},   {"prop", 90, 30, 0.6, 0.4, 1500},
    {"smallboat", 95, 18, 0.4, 0.5, 1200}, {"submarine", 45, 2, 0.2, 0.5, 300},
    {"tinyboat", 140, 28, 0.5, 0.5, 1800},
};

double waveAt(Wave wave, double phase)
{
    // Phase counts whole cycles, so only its fraction matters. At phase 2.75, p is 0.75: the
    // square gives -0.6 and the saw 0.5.
    const double p = phase - std::floor(phase);
    switch (wave) {
    case kSine:
        return sinTurns(p);
    case kSquare:
        return p < 0.5 ? 0.6 : -0.6;
    case kSaw:
        return 2.0 * p - 1.0;
    case kNone:
        break;
    }
    return 0.0;
}

// One-pole low-pass step factor for a cutoff, with exact arithmetic only.
double lowPassFactor(double cutoff) { return 1.0 - detExp(-2.0 * kPi * cutoff / kRate); }

// Adds one hit into the buffer from `start` seconds on, mixing with what earlier hits left there.
// Frames beyond the buffer's end are dropped.
void renderHit(SoundBuffer& out, const Recipe& r, double start, Lcg& random)
{
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t frames = static_cast<size_t>(r.length * kRate);
    double phase = 0.0, low = 0.0;
    for (size_t i = 0; i < frames && first + i < out.frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double along = t / r.length;
        // Linear rise, then exponential fall. With attack 0.005 and decay 0.08 the level is 1 at
        // 0.005 s and 0.37 at 0.085 s. An attack of 0 never takes the first branch, so it doesn't
        // divide by zero; decay must not be 0.
        const double envelope = t < r.attack ? t / r.attack : detExp(-(t - r.attack) / r.decay);
        double value = 0.0;
        if (r.wave != kNone && r.toneFrom > 0.0) {
            const double pitch =
                (r.toneFrom + (r.toneTo - r.toneFrom) * along) * (1.0 + r.wobble * sinTurns(t * r.wobbleHz));
            // Phase is summed frame by frame because the pitch changes. Multiplying the current
            // pitch by t instead would make a linear glide sweep twice as far as the recipe says.
            phase += pitch / kRate;
            value += r.toneLevel * waveAt(r.wave, phase);
        }
        if (r.noiseLevel > 0.0) {
            const double cut = r.noiseCutFrom + (r.noiseCutTo - r.noiseCutFrom) * along;
            // One-pole low-pass: low moves a share of the way towards each new random value. At a
            // cutoff of 300 Hz the share is about 0.08, a dull rumble; at 3000 Hz about 0.57, a
            // bright hiss.
            low += (random.range(-1.0, 1.0) - low) * lowPassFactor(cut);
            double grain = 1.0;
            // Now and then a single frame of noise is tripled. With crackle 0.5 the chance is 1
            // percent per frame, some 220 clicks a second. Recipes without crackle draw no number
            // here, so turning it on also shifts the random values that follow.
            if (r.crackle > 0.0 && random.unit() < r.crackle * 0.02)
                grain = 3.0;
            value += r.noiseLevel * low * 2.0 * grain;
        }
        out.add(first + i, value * envelope, 0.0);
    }
}

SoundBuffer makeEffect(const Recipe& r, uint32_t seed)
{
    // Room for the last hit to play out plus 0.02 s. For beluga that is 0.7 + 0.3 * 1 + 0.02 =
    // 1.02 s.
    SoundBuffer sound(r.length + r.gap * (r.repeats - 1) + 0.02, kRate);
    Lcg random(seed);
    for (int i = 0; i < r.repeats; ++i) {
        // A fresh copy per hit, so the variation is taken from the recipe and doesn't pile up from
        // hit to hit.
        Recipe hit = r;
        // Each repeat a little different, so a rattle does not sound like a machine.
        hit.toneFrom *= random.range(0.92, 1.08);
        // Drawn apart from toneFrom, so the width of the glide varies as well as its pitch. A
        // sound with a single hit is shifted too, by up to 8 percent from the table.
        hit.toneTo *= random.range(0.92, 1.08);
        // The same generator runs on through the hits, which gives each one different noise.
        renderHit(sound, hit, i * r.gap, random);
    }
    finish(sound, 0.8);
    return sound;
}

SoundBuffer makeLoop(const LoopRecipe& r, uint32_t seed)
{
    constexpr double kSeconds = 2.0;
    SoundBuffer sound(kSeconds, kRate);
    Lcg random(seed);
    double low = 0.0;
    // Whole cycles of every part in the loop, so that its end meets its start.
    const double hum = std::floor(r.hum * kSeconds) / kSeconds;
    // Rounds down to a multiple of 0.5 Hz, the slowest rate that fits whole cycles into two
    // seconds: 12.3 becomes 12, which makes 24 beats.
    const double beat = std::floor(r.beat * kSeconds) / kSeconds;
    for (size_t i = 0; i < sound.frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Moves between 1 and 1 - beatDepth, and scales hum and noise together. With beat and
        // depth 0 it stays at 1.
        const double pulse = 1.0 - r.beatDepth * (0.5 + 0.5 * sinTurns(t * beat));
        // The overtones are whole multiples of the rounded hum, so they complete whole cycles in
        // the two seconds as well.
        double value = 0.5 * sinTurns(t * hum) + 0.25 * sinTurns(t * hum * 2.0) + 0.12 * sinTurns(t * hum * 3.0);
        low += (random.range(-1.0, 1.0) - low) * lowPassFactor(r.noiseCut);
        value += r.noise * low * 2.0;
        sound.add(i, value * pulse, 0.0);
    }
    // The noise alone is not periodic: cross-fade its last tenth into the start.
    const size_t fade = sound.frames() / 10;
    // With 44100 frames, fade is 4410 and keep 39690, so the finished loop lasts 1.8 s.
    const size_t keep = sound.frames() - fade;
    for (size_t i = 0; i < fade; ++i) {
        const double w = static_cast<double>(i) / fade;
        // At i = 0 the weight w is 0, so the first frame becomes the old frame `keep`, the very
        // one that followed keep - 1. When the loop jumps from its last frame to its first, the
        // wave simply runs on. The reads come from the tail beyond `keep`, which this loop never
        // writes.
        sound.left[i] = static_cast<float>(sound.left[i] * w + sound.left[keep + i] * (1.0 - w));
    }
    // The tail now lives in the start and has to go, or it would be heard twice. Both channels are
    // cut so that they stay equally long.
    sound.left.resize(keep);
    sound.right.resize(keep);
    finish(sound, 0.7);
    return sound;
}

// A voice: a buzzing throat through two mouth resonances, one syllable per talking span, so the
// creature's mouth moves with what is heard.
struct Span {
    // Seconds, with delay counted from the start of the file and not from the previous span.
    double delay, duration;
};

// One spoken take, written as a file of its own. VoiceEffect refers to it by `file`.
struct VoiceFile {
    const char* file;
    // Also the row index into makeVoice's resonance table, so it must stay within 0 to 3.
    int character; // 0 dolphin, 1 small goo, 2 big goo, 3 shark
    // In hertz, at the start of a syllable.
    double pitch;
    double rise; // pitch change over a syllable, in octaves
    std::vector<Span> spans;
};

const std::vector<VoiceFile>& voiceFiles()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<VoiceFile> files = {
        {"dolphinsqueal1", 0, 1800, 0.6, {{0, 0.15}}},
        {"dolphinsqueal2", 0, 1500, 0.9, {{0, 0.72}}},
        {"dolphinsqueal3", 0, 2100, -0.4, {{0, 0.25}}},
        {"dolphindie1", 0, 1600, -1.2, {{0, 0.25}}},
        {"dolphinlaugh1",
         0,
         2000,
         0.3,
         {{0, 0.05},
          {0.11, 0.05},
          {0.25, 0.05},
          {0.37, 0.05},
          {0.535, 0.05},
          {0.635, 0.05},
          {0.725, 0.05},
          {0.813, 0.05},
          {0.9, 0.05},
          {0.99, 0.05},
          {1.077, 0.05},
          {1.167, 0.05},
          {1.256, 0.05},
          {1.343, 0.05}}},
        {"dolphinlaugh2",
         0,
         2300,
         0.2,
         {{0.02, 0.05}, {0.112, 0.05}, {0.2, 0.05}, {0.293, 0.05}, {0.38, 0.05}, {0.47, 0.07}}},
        {"dolphinlaugh3",
         0,
         1900,
         0.4,
         {{0, 0.085}, {0.112, 0.057}, {0.187, 0.07}, {0.276, 0.062}, {0.358, 0.077}, {0.458, 0.045}, {0.534, 0.058}}},
        {"goodie1", 1, 420, -0.8, {{0, 0.23}}},
        {"goodie2", 2, 260, -0.8, {{0, 0.25}}},
        {"gooyummy1", 1, 460, 0.2, {{0, 0.25}, {0.335, 0.17}}},
        {"gooyummy2", 2, 280, 0.2, {{0.024, 0.263}, {0.374, 0.125}}},
        {"gooyumyum1", 1, 480, 0.15, {{0.038, 0.183}, {0.441, 0.251}}},
        {"gooyumyum2", 2, 300, 0.15, {{0.029, 0.269}, {0.559, 0.239}}},
        {"goohmm1", 1, 400, -0.1, {{0, 0.65}}},
        {"goohmm2", 2, 250, -0.1, {{0, 0.944}}},
        {"oompah1", 1, 380, 0.3, {{0, 0.12}, {0.319, 0.417}}},
        {"oompah2", 2, 240, 0.3, {{0, 0.2}, {0.316, 0.382}}},
        {"goohurt1a", 1, 560, -0.3, {{0, 0.12}}},
        {"goohurt1b", 1, 600, -0.4, {{0, 0.153}}},
        {"goohurt2a", 2, 330, -0.3, {{0, 0.16}}},
        {"goohurt2b", 2, 350, -0.4, {{0.01, 0.2}}},
        {"sharkyumyum7", 3, 170, 0.2, {{0, 0.18}, {0.264, 0.235}}},
        {"sharkyumyum8", 3, 160, 0.1, {{0.031, 0.45}}},
        {"sharkyumyum9", 3, 180, 0.25, {{0, 0.225}}},
        {"sharkyumyum12", 3, 165, 0.2, {{0.107, 0.15}, {0.386, 0.21}}},
        {"sharkyumyum13", 3, 155, 0.15, {{0.127, 0.282}, {0.654, 0.248}}},
        {"sharkyumyum14", 3, 175, 0.2, {{0, 0.191}, {0.257, 0.141}}},
        {"sharkdamage4", 3, 210, -0.4, {{0.037, 0.214}}},
        {"sharkdamage5", 3, 220, -0.5, {{0.019, 0.194}}},
        {"sharkdamage6", 3, 200, -0.3, {{0, 0.28}}},
        {"sharkdamage7", 3, 230, -0.4, {{0, 0.15}}},
        {"sharkdamage8", 3, 215, -0.5, {{0.08, 0.19}}},
        {"sharkdamage9", 3, 205, -0.4, {{0.05, 0.182}}},
        {"sharkdamage10", 3, 225, -0.35, {{0.057, 0.238}}},
        {"sharkdie2", 3, 190, -1.0, {{0, 0.4}}},
        {"sharkoompah2", 3, 150, 0.3, {{0, 0.07}, {0.15, 0.24}}},
        {"sharkoompah3", 3, 145, 0.35, {{0, 0.13}, {0.176, 0.424}}},
        {"sharkoompah6", 3, 155, 0.3, {{0, 0.145}, {0.174, 0.286}}},
        {"sharkoompah7", 3, 150, 0.3, {{0, 0.13}, {0.18, 0.286}}},
    };
    return files;
}

// A two-pole filter that rings at one frequency, used for one mouth resonance. It remembers its
// last two outputs, so step must be called once per frame, in order, and a new sound needs a new
// Resonator.
struct Resonator {
    double b1 = 0, b2 = 0, gain = 0, y1 = 0, y2 = 0;
    Resonator(double frequency, double bandwidth)
    {
        // Turns bandwidth into the decay per frame: 120 Hz gives about 0.983. Any positive
        // bandwidth keeps r below 1, so the ringing dies away; a narrower one rings longer.
        const double r = detExp(-kPi * bandwidth / kRate);
        b1 = 2.0 * r * cosTurns(frequency / kRate);
        b2 = -r * r;
        gain = 1.0 - r;
    }
    double step(double x)
    {
        const double y = gain * x + b1 * y1 + b2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

SoundBuffer makeVoice(const VoiceFile& v, uint32_t seed)
{
    double end = 0.0;
    // Takes the latest end among the spans, so the length is right even if they aren't listed in
    // order of time.
    for (const Span& span : v.spans)
        end = std::max(end, span.delay + span.duration);
    SoundBuffer sound(end + 0.06, kRate);
    Lcg random(seed);
    // Vowel resonances: "oo" then "ah" then "m" for the goo voices, a bright whistle for the dolphin.
    const double formants[4][2] = {{2800, 5200}, {650, 1200}, {500, 950}, {420, 900}};
    const double* f = formants[v.character];
    int index = 0;
    for (const Span& span : v.spans) {
        // Filters and phase start afresh for each syllable, so no ringing carries over from the
        // one before.
        Resonator first(f[0], 120.0), second(f[1], 180.0);
        const size_t start = static_cast<size_t>(span.delay * kRate);
        const size_t frames = static_cast<size_t>(span.duration * kRate);
        double phase = 0.0;
        // Every second syllable rises 0.12 octaves less, so repeated syllables differ: with rise
        // 0.2 the first ends at 1.15 times its pitch, the second at 1.06.
        const double lift = (index % 2) ? -0.12 : 0.0;
        for (size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / frames;
            // The rise counts in octaves: dolphindie1 starts at 1600 Hz and, with -1.2, falls to
            // about 700. The vibrato of 3 percent makes five waves per syllable however long it
            // is, so it is faster in short ones.
            const double pitch = v.pitch * detExp2((v.rise + lift) * t) * (1.0 + 0.03 * sinTurns(t * 5.0));
            phase += pitch / kRate;
            const double p = phase - std::floor(phase);
            // Soft syllable edges: 15 ms in and out.
            const double seconds = static_cast<double>(i) / kRate;
            // The smaller of the two ramps wins. A span needs more than 0.03 s to hold full level;
            // the shortest in the table, 0.045 s, holds it for 0.015 s.
            const double edge = std::min(1.0, std::min(seconds / 0.015, (span.duration - seconds) / 0.015));
            double value;
            if (v.character == 0) {
                // The dolphin is a nearly pure whistle with one overtone and a little breath, and
                // goes round the resonators.
                value = sinTurns(phase) + 0.3 * sinTurns(phase * 2.0) + 0.05 * random.range(-1.0, 1.0);
            } else {
                // A saw wave stands for the throat; its many overtones give both resonators
                // something to pick out. They run side by side on the same input, and their
                // outputs are added.
                const double buzz = 2.0 * p - 1.0 + 0.05 * random.range(-1.0, 1.0);
                value = 6.0 * (first.step(buzz) + 0.6 * second.step(buzz));
                // The shark's extra noise is added after the resonators, so it stays unfiltered
                // and sounds rough.
                if (v.character == 3)
                    value += 0.15 * random.range(-1.0, 1.0);
            }
            sound.add(start + i, value * std::max(0.0, edge), 0.0);
        }
        ++index;
    }
    finish(sound, 0.8);
    return sound;
}

// Groups takes under the one name listed in the XML. The entries in `files` must match VoiceFile
// names, since nothing here checks them.
struct VoiceEffect {
    const char* name;
    std::vector<const char*> files;
};

// The four voices of each of the three voice sets, each a few takes the game picks from.
const std::vector<VoiceEffect>& voiceEffects()
{
    static const std::vector<VoiceEffect> effects = {
        {"dolphindie", {"dolphindie1"}},
        {"dolphinhurt", {"dolphinsqueal1", "dolphinsqueal3"}},
        {"dolphinvictory", {"dolphinlaugh1", "dolphinlaugh2"}},
        {"dolphinyumyum", {"dolphinlaugh3", "dolphinsqueal2"}},
        {"goodie1", {"goodie1"}},
        {"goohurt1", {"goohurt1a", "goohurt1b"}},
        {"goovictory1", {"oompah1", "goohmm1"}},
        {"gooyumyum1", {"gooyumyum1", "gooyummy1"}},
        {"goodie2", {"goodie2", "sharkdie2"}},
        {"goohurt2",
         {"goohurt2a", "goohurt2b", "sharkdamage4", "sharkdamage5", "sharkdamage6", "sharkdamage7", "sharkdamage8",
          "sharkdamage9", "sharkdamage10"}},
        {"goovictory2", {"oompah2", "goohmm2", "sharkoompah2", "sharkoompah3", "sharkoompah6", "sharkoompah7"}},
        {"gooyumyum2",
         {"gooyumyum2", "gooyummy2", "sharkyumyum7", "sharkyumyum8", "sharkyumyum9", "sharkyumyum12", "sharkyumyum13",
          "sharkyumyum14"}},
    };
    return effects;
}

// The file is named without folder or extension, just as the tables give it.
XmlElement sampleElement(const std::string& file, double volume)
{
    XmlElement element("sample");
    element.setString("filename", file);
    element.setDouble("volume", volume);
    return element;
}

} // namespace

bool writeCatalogueSounds(Output& output, XmlElement& root)
{
    // Raised once for each sound written, before use, so no two sounds share a seed. The recipes
    // skipped below don't use one up.
    uint32_t seed = 0x5EED;
    // dolphindie is left out for the same reason as goodie1: voiceEffects lists that name too, and
    // root would otherwise hold two sounds called the same.
    for (const Recipe& recipe : kEffects) {
        // "goodie1" is a voice as well; the voice set's take is the one written.
        if (std::string(recipe.name) == "goodie1" || std::string(recipe.name) == "dolphindie")
            continue;
        // The file is written before its entry is added, so root lists an effect only once its
        // file exists. On failure the function stops at once, and root keeps the entries added so
        // far.
        if (!writeWav(output, std::string(Output::kSounds) + recipe.name + ".wav", makeEffect(recipe, ++seed)))
            return false;
        XmlElement sound("sound");
        sound.setString("name", recipe.name);
        sound.setDouble("mintimeapart", 0.08);
        XmlElement sample = sampleElement(recipe.name, 0.8);
        sound.addChild(sample);
        root.addChild(sound);
    }
    for (const LoopRecipe& recipe : kLoops) {
        // Raised on a line of its own because the seed is used twice below, for the noise and for
        // the encoder.
        ++seed;
        const std::string bytes = encodeOgg(makeLoop(recipe, seed), 1, 0.0f, static_cast<int>(seed));
        // An empty result from the encoder counts as a failure, just like a failed write.
        if (bytes.empty() || !output.writeFile(std::string(Output::kSounds) + recipe.name + ".ogg", bytes))
            return false;
        XmlElement loop("loopsound");
        loop.setString("name", recipe.name);
        loop.setString("filename", recipe.name);
        loop.setInt("num", 2);
        loop.setDouble("volume", 0.5);
        root.addChild(loop);
    }
    for (const VoiceFile& voice : voiceFiles()) {
        // Takes get no entry of their own; the loop after this one lists them under their effects.
        if (!writeWav(output, std::string(Output::kSounds) + voice.file + ".wav", makeVoice(voice, ++seed)))
            return false;
    }
    // Writes no files and draws no seed, it only refers to the takes written above. goohurt2, for
    // example, becomes one sound with nine samples.
    for (const VoiceEffect& effect : voiceEffects()) {
        XmlElement sound("sound");
        sound.setString("name", effect.name);
        sound.setDouble("mintimeapart", 0.2);
        for (const char* file : effect.files) {
            XmlElement sample = sampleElement(file, 0.9);
            sound.addChild(sample);
        }
        root.addChild(sound);
    }
    return true;
}

} // namespace contentgen
