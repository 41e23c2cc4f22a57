/*
 * Turns a voice sample into a schedule of mouth openings. Starting a voice looks its name up in a
 * table and queues the spans found there, either as active or as pending until their delay runs
 * out. The update then counts both lists down by the frame step, so it has to run once per frame
 * for the timing to follow the sound.
 */
#include "game/entities/TalkingAnim.h"

#include "game/app/sound/SoundSample.h"
#include "pzui/Timer.h"

#include <string>

namespace {

constexpr TalkSpan kUnknownVoiceSpan{0.0, 0.2};
// Sized by the longest row, dolphinlaugh1, which fills all 14 places; a longer row needs this
// raised.
constexpr int kMostSpans = 14;

// When the mouth opens in each of the creature voices, measured on the recordings.
struct VoiceSpans {
    const char* sampleName;
    // Must match the number of spans listed in the row, because talk reads exactly this many.
    int count;
    // Each pair is a delay from the start of the voice and a duration, not an end time: {0.335,
    // 0.17} ends at 0.505.
    TalkSpan spans[kMostSpans];
};

constexpr double kLaughBurst = 0.05;

const VoiceSpans kVoices[] = {
    {"dolphinsqueal1", 1, {{0, 0.15}}},
    {"dolphinsqueal2", 1, {{0, 0.72}}},
    {"dolphinsqueal3", 1, {{0, 0.25}}},
    {"dolphindie1", 1, {{0, 0.25}}},
    {"dolphinlaugh1",
     14,
     {{0, kLaughBurst},
      {0.11, kLaughBurst},
      {0.25, kLaughBurst},
      {0.37, kLaughBurst},
      {0.535, kLaughBurst},
      {0.635, kLaughBurst},
      {0.725, kLaughBurst},
      {0.813, kLaughBurst},
      {0.9, kLaughBurst},
      {0.99, kLaughBurst},
      {1.077, kLaughBurst},
      {1.167, kLaughBurst},
      {1.256, kLaughBurst},
      {1.343, kLaughBurst}}},
    {"dolphinlaugh2", 6, {{0.02, 0.05}, {0.112, 0.05}, {0.2, 0.05}, {0.293, 0.05}, {0.38, 0.05}, {0.47, 0.07}}},
    {"dolphinlaugh3",
     7,
     {{0, 0.085}, {0.112, 0.057}, {0.187, 0.07}, {0.276, 0.062}, {0.358, 0.077}, {0.458, 0.045}, {0.534, 0.058}}},
    {"goodie1", 1, {{0, 0.23}}},
    {"goodie2", 1, {{0, 0.25}}},
    {"gooyummy1", 2, {{0, 0.25}, {0.335, 0.17}}},
    {"gooyummy2", 2, {{0.024, 0.263}, {0.374, 0.125}}},
    {"gooyumyum1", 2, {{0.038, 0.183}, {0.441, 0.251}}},
    {"gooyumyum2", 2, {{0.029, 0.269}, {0.559, 0.239}}},
    {"goohmm1", 1, {{0, 0.65}}},
    {"goohmm2", 1, {{0, 0.944}}},
    {"oompah1", 2, {{0, 0.12}, {0.319, 0.417}}},
    {"oompah2", 2, {{0, 0.2}, {0.316, 0.382}}},
    {"goohurt1a", 1, {{0, 0.12}}},
    {"goohurt1b", 1, {{0, 0.153}}},
    {"goohurt2a", 1, {{0, 0.16}}},
    {"goohurt2b", 1, {{0.01, 0.2}}},
    {"sharkyumyum7", 2, {{0, 0.18}, {0.264, 0.235}}},
    {"sharkyumyum8", 1, {{0.031, 0.45}}},
    {"sharkyumyum9", 1, {{0, 0.225}}},
    {"sharkyumyum12", 2, {{0.107, 0.15}, {0.386, 0.21}}},
    {"sharkyumyum13", 2, {{0.127, 0.282}, {0.654, 0.248}}},
    {"sharkyumyum14", 2, {{0, 0.191}, {0.257, 0.141}}},
    {"sharkdamage4", 1, {{0.037, 0.214}}},
    {"sharkdamage5", 1, {{0.019, 0.194}}},
    {"sharkdamage6", 1, {{0, 0.28}}},
    {"sharkdamage7", 1, {{0, 0.15}}},
    {"sharkdamage8", 1, {{0.08, 0.19}}},
    {"sharkdamage9", 1, {{0.05, 0.182}}},
    {"sharkdamage10", 1, {{0.057, 0.238}}},
    {"sharkdie2", 1, {{0, 0.4}}},
    {"sharkoompah2", 2, {{0, 0.07}, {0.15, 0.24}}},
    {"sharkoompah3", 2, {{0, 0.13}, {0.176, 0.424}}},
    {"sharkoompah6", 2, {{0, 0.145}, {0.174, 0.286}}},
    {"sharkoompah7", 2, {{0, 0.13}, {0.18, 0.286}}},
};

// The match is exact, including case; null sends talk to the fallback span.
const VoiceSpans* findVoice(const std::string& sampleName)
{
    for (const VoiceSpans& voice : kVoices) {
        if (sampleName == voice.sampleName)
            return &voice;
    }
    return nullptr;
}

} // namespace

void TalkingAnim::addSpan(double delay, double duration)
{
    insertSpan(TalkSpan{delay, duration});
}

void TalkingAnim::insertSpan(const TalkSpan& span)
{
    if (span.delay == 0.0)
        m_active.push_back(span);
    else
        m_pending.push_back(span);
}

void TalkingAnim::talk(const SoundSample* voice)
{
    if (!voice)
        return;
    const VoiceSpans* known = findVoice(voice->getFileName());
    if (!known) {
        addSpan(kUnknownVoiceSpan.delay, kUnknownVoiceSpan.duration);
        return;
    }
    // Spans join whatever is still queued from an earlier voice; nothing is cleared first.
    for (int i = 0; i < known->count; ++i)
        addSpan(known->spans[i].delay, known->spans[i].duration);
}

void TalkingAnim::update()
{
    const double step = Timer::getFrameStep();
    std::size_t kept = 0;
    for (TalkSpan& span : m_active) {
        span.delay -= step;
        // An active delay runs on below zero, and the span ends once it has passed minus the
        // duration. With steps of 0.1, {0, 0.25} goes to -0.1, -0.2 and is dropped at -0.3.
        // Survivors are packed to the front in order, and the resize cuts off the rest.
        if (span.delay + span.duration > 0.0)
            m_active[kept++] = span;
    }
    m_active.resize(kept);

    // A span whose wait ends opens the mouth from now on but starts counting down next update.
    kept = 0;
    for (TalkSpan& span : m_pending) {
        span.delay -= step;
        // The overshoot is kept, so a late start does not push back the end. With steps of 0.1,
        // {0.11, 0.05} reaches -0.09 on the second update and moves over although its time has
        // already passed; it stays active until the next update drops it.
        if (span.delay <= 0.0)
            m_active.push_back(span);
        else
            m_pending[kept++] = span;
    }
    m_pending.resize(kept);
}
