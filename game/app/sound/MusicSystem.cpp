/*
 * Streams one song at a time and decides what follows it. playSong replaces the stream at once,
 * while playSongFaded and fadeOut can record a fade that update carries out step by step. After
 * the fade, update starts the pending song if there is one; with automatic play on, it also looks
 * for a song whenever nothing is playing. The current song number and position outlive the stream,
 * so the next choice can avoid the song heard last.
 */
#include "game/app/sound/MusicSystem.h"

#include "game/app/player/Options.h"
#include "game/app/sound/Song.h"
#include "game/app/sound/SoundFiles.h"

#include "pzui/Utilities.h"

#include "KSound.h"

#include <algorithm>

MusicSystem* MusicSystem::s_instance = nullptr;

namespace {

struct SongEntry {
    const char* file;
    const char* trackName;
};

// The index is the song number, so reordering renumbers the songs. Each number below kSongCount
// needs an entry: a missing one would hold null pointers, which the constructor would append to
// the folder.
const SongEntry kSongTable[MusicSystem::kSongCount] = {
    {"a.ogg", "redcat"},
    {"b.ogg", "meditation"},
    {"g.ogg", "muito"},
    {"j.ogg", "fourleaf"},
    {"h.ogg", "outin"},
    {"ending.ogg", "amerry"},
};

bool isSongNumber(int song)
{
    return song >= 0 && song < MusicSystem::kSongCount;
}

} // namespace

MusicSystem* MusicSystem::getInstance()
{
    if (!s_instance)
        s_instance = new MusicSystem();
    return s_instance;
}

void MusicSystem::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

MusicSystem::MusicSystem()
{
    const std::string folder = soundfiles::getFolder();
    for (int i = 0; i < kSongCount; ++i) {
        m_songs.push_back(new Song(folder + kSongTable[i].file));
        // Each position holds its own number, which lets updateSongSelection pass a position to
        // playSong as a song.
        m_rotation.push_back(i);
    }
    m_musicVolume = Options::getInstance()->getMusicVolumeFactor();
}

MusicSystem::~MusicSystem()
{
    destroySound();
    for (Song* song : m_songs)
        delete song;
}

bool MusicSystem::isSoundPlaying() const
{
    return m_currentSound && m_currentSound->isPlaying();
}

void MusicSystem::destroySound()
{
    // The stream belongs to the mixer, not to the sound: it would play on after the sound is gone.
    if (isSoundPlaying())
        m_currentSound->stopStream();
    delete m_currentSound;
    m_currentSound = nullptr;
}

long MusicSystem::engineVolume(double factor) const
{
    return roundToInt(factor * m_musicVolume * 100.0);
}

void MusicSystem::playSong(int song, bool loop)
{
    // Scripts may have added the -1 of an unknown track name: such a song starts nothing.
    if (!isSongNumber(song))
        return;
    // A song that has ended passes this test and starts again, which the repeat in
    // updateSongSelection relies on.
    if (isSoundPlaying() && song == m_currentSong)
        return;

    m_currentSong = song;
    const auto position = std::find(m_rotation.begin(), m_rotation.end(), song);
    m_currentPosition = position == m_rotation.end() ? -1 : static_cast<int>(position - m_rotation.begin());

    destroySound();
    m_currentSound = new KSound();
    m_currentSound->setVolume(engineVolume(1.0));
    m_currentSound->loadMusic(m_songs[static_cast<size_t>(song)]->getPath().c_str());
    m_currentSound->playStream(loop);

    // Ends a fade still running, which would otherwise silence the new song and then destroy it.
    m_pendingSong = -1;
    m_fadeLength = 0.0;
    m_fadeElapsed = 0.0;
}

void MusicSystem::playSongFaded(int song, double seconds, bool loop)
{
    if (isSoundPlaying() && song == m_currentSong)
        return;
    if (seconds > 0.0 && isSoundPlaying()) {
        // A negative number still fades the music out but starts nothing, as update only starts a
        // pending song of 0 or more.
        m_pendingSong = song;
        m_pendingLoop = loop;
        m_fadeLength = seconds;
        return;
    }
    playSong(song, loop);
}

void MusicSystem::fadeOut(double seconds)
{
    if (seconds <= 0.0) {
        if (m_currentSound)
            m_currentSound->stopStream();
        destroySound();
        m_fadeLength = 0.0;
        m_fadeElapsed = 0.0;
        return;
    }
    // Drops a switch asked for earlier; otherwise that song would start when this fade ends.
    m_pendingSong = -1;
    m_fadeLength = seconds;
    m_fadeElapsed = 0.0;
}

void MusicSystem::update(double step)
{
    // A length above 0 marks a running fade. After 0.5 of 2 seconds the factor is 0.75.
    if (m_fadeLength > 0.0) {
        m_fadeElapsed += step;
        double factor = 1.0 - m_fadeElapsed / m_fadeLength;
        clampDouble(factor, 0.0, 1.0);
        if (m_currentSound)
            m_currentSound->setVolume(engineVolume(factor));
        if (m_fadeElapsed >= m_fadeLength) {
            destroySound();
            m_fadeLength = 0.0;
            m_fadeElapsed = 0.0;
            if (m_pendingSong >= 0)
                playSong(m_pendingSong, m_pendingLoop);
            m_pendingSong = -1;
            m_pendingLoop = false;
        }
    }
    if (m_autoPlay)
        updateSongSelection();
}

void MusicSystem::updateSongSelection()
{
    if (m_currentSound && m_currentSound->isPlaying())
        return;
    // Repeat needs the ended sound to still exist: after a fade-out it is gone and a song is
    // picked instead. The change flag overrides repeat until the next picked song has been
    // started.
    if (m_currentSound && m_repeat && !m_changeOnEnd) {
        playSong(m_currentSong, false);
        return;
    }
    const int next = pickNextSong(m_currentPosition);
    if (next < 0)
        return;
    playSong(next, false);
    m_changeOnEnd = false;
}

int MusicSystem::pickNextSong(int position) const
{
    const int count = static_cast<int>(m_allowedSongs.size());
    if (count == 0)
        return -1;

    int chosen = m_allowedSongs.front();
    if (count > 1) {
        int lastPlayed = -1;
        if (position >= 0 && position < static_cast<int>(m_rotation.size())) {
            const int song = m_rotation[static_cast<size_t>(position)];
            for (int i = 0; i < count; ++i) {
                if (m_allowedSongs[static_cast<size_t>(i)] == song)
                    lastPlayed = i;
            }
        }
        // A step of 1 to count - 1 from the last entry, wrapped round, cannot land on that entry:
        // with 3 entries and the last at 2, steps 1 and 2 give 0 and 1.
        if (lastPlayed >= 0)
            chosen = m_allowedSongs[static_cast<size_t>((lastPlayed + randomIntRange(1, count)) % count)];
        else
            chosen = m_allowedSongs[static_cast<size_t>(randomIntRange(0, count))];
    }

    // An allowed number that is not in the rotation, such as -1, ends as -1, and the caller starts
    // nothing.
    const auto found = std::find(m_rotation.begin(), m_rotation.end(), chosen);
    return found == m_rotation.end() ? -1 : static_cast<int>(found - m_rotation.begin());
}

void MusicSystem::applyMusicVolume()
{
    m_musicVolume = Options::getInstance()->getMusicVolumeFactor();
    if (m_currentSound)
        m_currentSound->setVolume(engineVolume(1.0));
}

std::string MusicSystem::getTrackName(int song)
{
    return isSongNumber(song) ? kSongTable[song].trackName : "none";
}

int MusicSystem::findTrackByName(const std::string& name)
{
    for (int i = 0; i < kSongCount; ++i) {
        if (name == kSongTable[i].trackName)
            return i;
    }
    return -1;
}
