/*
 * Synthesises a few effects in memory, writes the one-shot ones as WAV files and the looping one
 * as Ogg, then describes them in an XML sound table. The table refers to a file by its bare name,
 * so the strings in kWaveFiles and those passed to sample() have to agree. The catalogue's sounds
 * are handed the same root element before it is written, and the first step that fails ends the
 * run with false.
 */
#include "tools/contentgen/CatalogueSounds.h"
#include "tools/contentgen/ContentGenerator.h"
#include "tools/contentgen/Synth.h"

#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include <string>

namespace contentgen {

namespace {

constexpr int kEffectRate = 22050;

SoundBuffer makeSilence() { return SoundBuffer(0.1, kEffectRate); }

// A soft wooden tock with a bubbly top.
SoundBuffer makeClick()
{
    SoundBuffer sound(0.08, kEffectRate);
    addBubble(sound, 0.0, 1300.0, 0.05, 0.6, 0.0);
    addBell(sound, 0.0, 88.0, 0.25, 0.0, 0.008);
    Lcg noise(0xC11C);
    addShaker(sound, 0.0, 0.15, 0.0, noise);
    finish(sound, 0.7);
    return sound;
}

SoundBuffer makeBubble(double frequency, double length)
{
    // The extra 0.02 s leaves room for the start offset and a little tail: with a length of 0.09
    // the bubble runs from 0.005 to 0.095 in a buffer of 0.11.
    SoundBuffer sound(length + 0.02, kEffectRate);
    addBubble(sound, 0.005, frequency, length, 0.8, 0.0);
    finish(sound, 0.6);
    return sound;
}

// Three seconds of steady bubbling that repeats without a seam.
SoundBuffer makeBubbleLoop()
{
    constexpr double kLoop = 3.0;
    SoundBuffer sound(kLoop + 0.5, kEffectRate);
    Lcg random(0xB0B);
    // The latest start is 3.0 s and the longest bubble 0.14 s, so all of them end within the 3.5 s
    // buffer.
    for (int i = 0; i < 26; ++i)
        addBubble(sound, random.range(0.0, kLoop), random.range(350.0, 1100.0), random.range(0.05, 0.14),
                  random.range(0.3, 0.8), 0.0);
    applyLowPass(sound, 5000.0);
    // The tail is what lies past 66150 samples (3.0 s at 22050 a second), so the fold has to
    // follow the last bubble and the filter.
    foldTail(sound, static_cast<size_t>(kLoop * kEffectRate));
    finish(sound, 0.6);
    return sound;
}

struct EffectFile {
    const char* name;
    SoundBuffer (*make)();
};

// The bubble rows are lambdas without captures, since only those convert to the plain function
// pointer in EffectFile.
const EffectFile kWaveFiles[] = {
    {"silence", makeSilence},
    {"click", makeClick},
    {"bubble1", [] { return makeBubble(520.0, 0.09); }},
    {"bubble2", [] { return makeBubble(700.0, 0.07); }},
    {"bubble3", [] { return makeBubble(900.0, 0.06); }},
};

XmlElement sample(const char* fileName, double volume)
{
    XmlElement element("sample");
    element.setString("filename", fileName);
    element.setDouble("volume", volume);
    return element;
}

} // namespace

bool generateSoundEffects(Output& output)
{
    for (const EffectFile& effect : kWaveFiles) {
        if (!writeWav(output, std::string(Output::kSounds) + effect.name + ".wav", effect.make()))
            return false;
    }
    // An empty result counts as a failed encoding, so no empty file is written.
    const std::string loop = encodeOgg(makeBubbleLoop(), 1, 0.0f, 0xB0B);
    if (loop.empty() || !output.writeFile(std::string(Output::kSounds) + "bubbleloop.ogg", loop))
        return false;

    XmlElement root("soundeffects");
    {
        XmlElement click("sound");
        click.setString("name", "click");
        click.setBool("alwaysneeded", true);
        click.setDouble("mintimeapart", 0.05);
        XmlElement voice = sample("click", 0.8);
        click.addChild(voice);
        root.addChild(click);
    }
    {
        XmlElement bubble("sound");
        bubble.setString("name", "bubble");
        bubble.setDouble("mintimeapart", 0.1);
        for (const char* file : {"bubble1", "bubble2", "bubble3"}) {
            XmlElement voice = sample(file, 0.7);
            bubble.addChild(voice);
        }
        root.addChild(bubble);
    }
    {
        XmlElement bubbles("loopsound");
        bubbles.setString("name", "bubbles");
        bubbles.setString("filename", "bubbleloop");
        bubbles.setInt("num", 2);
        bubbles.setDouble("volume", 0.5);
        root.addChild(bubbles);
    }
    if (!writeCatalogueSounds(output, root))
        return false;
    XmlDocument document;
    document.setRootElement(root);
    return output.writeFile(std::string(Output::kSounds) + "soundeffects.xml", document.toText());
}

} // namespace contentgen
