/*
 * Reads the sound table once, in the constructor, and from then on answers lookups by name, bulk
 * loading and effect volume requests out of what it built. Sounds and loop sounds live in separate
 * maps, so one name may stand in both. The first getInstance creates everything, and a script's
 * playSound can be that first call. The effect volume is a cached copy of the value in Options; a
 * changed setting reaches later starts only after applyEffectVolume has run.
 */
#include "game/app/sound/SoundEffectSystem.h"

#include "game/app/player/Options.h"
#include "game/app/sound/LoopSound.h"
#include "game/app/sound/SoundEffect.h"
#include "game/app/sound/SoundFiles.h"

#include "pzui/XmlDocument.h"

#include "KEngine.h"

#include <lua.hpp>

SoundEffectSystem* SoundEffectSystem::s_instance = nullptr;

namespace {

void logRecord(const std::string& path, const std::string& problem)
{
    // The text goes through "%s" because paths and sound names may hold a percent sign, which must
    // not act as a format.
    KEngine::logMessage("%s", ("sound table '" + path + "': " + problem).c_str());
}

} // namespace

SoundEffectSystem* SoundEffectSystem::getInstance()
{
    // s_instance stays null until the constructor returns, so code that runs during construction
    // must not call getInstance: it would start a second system. currentEffectVolume copes with
    // that phase by asking Options.
    if (!s_instance)
        s_instance = new SoundEffectSystem();
    return s_instance;
}

void SoundEffectSystem::deleteInstance()
{
    delete s_instance;
    // Keeps exists() truthful after deletion; a later getInstance builds a new system and reads
    // the table again.
    s_instance = nullptr;
}

bool SoundEffectSystem::exists()
{
    return s_instance != nullptr;
}

double SoundEffectSystem::currentEffectVolume()
{
    if (s_instance)
        return s_instance->m_effectVolume;
    return Options::getInstance()->getEffectVolumeFactor();
}

SoundEffectSystem::SoundEffectSystem()
{
    m_effectVolume = Options::getInstance()->getEffectVolumeFactor();
    readTable(soundfiles::getFolder() + "soundeffects.xml");
    // Nothing is needed yet at creation; kept so that the rule "needed means loaded" holds from
    // the start whatever the table says.
    loadNeededSounds();
}

// Defined here because destroying the maps needs the full SoundEffect and LoopSound types, which
// the header only declares.
SoundEffectSystem::~SoundEffectSystem() = default;

void SoundEffectSystem::readTable(const std::string& path)
{
    XmlDocument document;
    // Either failure leaves both maps empty, so lookups give null and playSound stays silent.
    if (!document.loadFile(path) || !document.rootElement().isValid()) {
        KEngine::logMessage("%s", ("sound table '" + path + "' could not be read; no sound effects").c_str());
        return;
    }

    XmlElement root = document.rootElement();
    root.resetIteration();
    // Elements that are neither "sound" nor "loopsound" are passed over without a log line.
    for (XmlElement element = root.nextChildElement(); element.isValid(); element = root.nextChildElement()) {
        const std::string kind = element.getName();
        if (kind == "sound") {
            std::string name;
            if (element.getString("name", name) == XmlGet::NoValue) {
                logRecord(path, "a sound without a name is skipped");
                continue;
            }
            bool alwaysNeeded = false;
            // The result is not checked: the value set beforehand stands unless the read replaces
            // it. The other optional attributes work the same way.
            element.getBool("alwaysneeded", alwaysNeeded);
            double minTimeApart = SoundEffect::kDefaultMinTimeApart;
            element.getDouble("mintimeapart", minTimeApart);

            auto sound = std::make_unique<SoundEffect>();
            sound->setMinTimeApart(minTimeApart);
            int samplesLeftOut = 0;
            element.resetIteration();
            for (XmlElement sample = element.nextChildElement("sample"); sample.isValid();
                 sample = element.nextChildElement("sample")) {
                std::string fileName;
                if (sample.getString("filename", fileName) == XmlGet::NoValue) {
                    logRecord(path, "a sample of sound '" + name + "' has no filename and is skipped");
                    continue;
                }
                // Tested after the filename, so a sample without a filename uses up no voice and
                // is not counted as left out.
                if (sound->getSampleCount() >= kMaxVoices) {
                    ++samplesLeftOut;
                    continue;
                }
                float volume = 1.0f;
                sample.getFloat("volume", volume);
                sound->addSample(fileName, volume);
            }
            // Samples are left out only once the sound is full, so the sum is the number of
            // samples with a filename: 18 of them give 16 kept, 2 left out and one line saying 18.
            if (samplesLeftOut > 0)
                logRecord(path, "sound '" + name + "' has " + std::to_string(kMaxVoices + samplesLeftOut) +
                                    " samples, at most " + std::to_string(kMaxVoices) + "; the first " +
                                    std::to_string(kMaxVoices) + " are kept");
            // Must follow the sample loop, since load works on the voices added so far. It loads
            // directly and does not go through setNeeded.
            if (alwaysNeeded)
                sound->load();
            // A later record with the same name replaces the earlier sound and frees it.
            m_sounds[name] = std::move(sound);
        } else if (kind == "loopsound") {
            std::string name;
            std::string fileName;
            if (element.getString("name", name) == XmlGet::NoValue ||
                element.getString("filename", fileName) == XmlGet::NoValue) {
                logRecord(path, "a loopsound without a name or filename is skipped");
                continue;
            }
            bool alwaysNeeded = false;
            element.getBool("alwaysneeded", alwaysNeeded);
            int voiceCount = 1;
            element.getInt("num", voiceCount);
            if (voiceCount > kMaxVoices) {
                // Logged before the value is cut, so that a request for 20 voices is reported as
                // 20 and then becomes 16.
                logRecord(path, "loopsound '" + name + "' asks for " + std::to_string(voiceCount) +
                                    " voices, at most " + std::to_string(kMaxVoices) + "; it gets " +
                                    std::to_string(kMaxVoices));
                voiceCount = kMaxVoices;
            }
            float volume = 1.0f;
            element.getFloat("volume", volume);
            auto loopSound = std::make_unique<LoopSound>(fileName, voiceCount, volume);
            if (alwaysNeeded)
                loopSound->load();
            m_loopSounds[name] = std::move(loopSound);
        }
    }
}

SoundEffect* SoundEffectSystem::findSound(const std::string& name) const
{
    // Uses find because operator[] would insert a null entry, which the loops over the map would
    // then dereference. The map keeps ownership; callers must not hold the pointer past
    // deleteInstance.
    auto found = m_sounds.find(name);
    return found == m_sounds.end() ? nullptr : found->second.get();
}

LoopSound* SoundEffectSystem::findLoopSound(const std::string& name) const
{
    auto found = m_loopSounds.find(name);
    return found == m_loopSounds.end() ? nullptr : found->second.get();
}

void SoundEffectSystem::loadNeededSounds()
{
    for (auto& entry : m_sounds)
        entry.second->loadIfNeeded();
    for (auto& entry : m_loopSounds)
        entry.second->loadIfNeeded();
}

void SoundEffectSystem::applyEffectVolume()
{
    // Only the cached number changes here; no voice is visited.
    m_effectVolume = Options::getInstance()->getEffectVolumeFactor();
}

void SoundEffectSystem::stopAllLoopSounds()
{
    for (auto& entry : m_loopSounds)
        entry.second->stopAll();
}

int SoundEffectSystem::playSound(lua_State* state)
{
    const char* name = lua_tostring(state, 1);
    // Lua also accepts a numeric string as a number, so "0.5" plays at 0.5.
    const double volume = lua_isnumber(state, 2) ? lua_tonumber(state, 2) : 0.0;
    if (!name)
        return 0;
    SoundEffect* sound = getInstance()->findSound(name);
    // A sound that is not loaded is skipped, not loaded on demand, so a script call never waits
    // for a sample file to load.
    if (sound && sound->isLoaded())
        sound->play(static_cast<float>(volume), 0.0f);
    return 0;
}
