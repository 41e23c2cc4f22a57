#pragma once

#include <string>
#include <vector>

class KSound;
class Song;

// The music of the levels and the comics: six preloaded songs, the songs the running level allows,
// an automatic choice of the next song when one ends, fade-outs and a switch of song after a fade.
// The GUI manager calls update once per update with the frame step. Main thread only.
class MusicSystem {
public:
    static constexpr int kSongCount = 6;

    // Created on first use, which preloads the songs (the audio device must be open by then).
    static MusicSystem* getInstance();
    static void deleteInstance();

    // Starts the song (0..5) at once, endlessly when loop is set; nothing when it already plays.
    void playSong(int song, bool loop);
    // Fades the playing song out over seconds and then starts the song.
    void playSongFaded(int song, double seconds, bool loop);
    // 0 or less stops the song at once.
    void fadeOut(double seconds);
    void update(double step);
    void updateSongSelection();
    // The position in the rotation list (the song number) to play after the one at position;
    // never the same song twice in a row while two or more are allowed. -1 when no allowed song
    // is a song of the table.
    int pickNextSong(int position) const;

    void addAllowedSong(int song) { m_allowedSongs.push_back(song); }
    void clearAllowedSongs() { m_allowedSongs.clear(); }
    void setRepeatSameSong(bool repeat) { m_repeat = repeat; }
    bool isRepeatSameSong() const { return m_repeat; }
    void setChangeSongOnEnd(bool change) { m_changeOnEnd = change; }
    // The one switch of automatic song selection.
    void setAutoPlay(bool autoPlay) { m_autoPlay = autoPlay; }
    void applyMusicVolume();

    // "none" outside 0..5.
    static std::string getTrackName(int song);
    // Exact, case-sensitive; -1 when no song has that track name.
    static int findTrackByName(const std::string& name);

    int getCurrentSong() const { return m_currentSong; }
    int getPendingSong() const { return m_pendingSong; }
    bool getChangeSongOnEnd() const { return m_changeOnEnd; }
    bool isAutoPlay() const { return m_autoPlay; }
    // The stream of the current song; null when none.
    KSound* getCurrentSound() const { return m_currentSound; }

    MusicSystem(const MusicSystem&) = delete;
    MusicSystem& operator=(const MusicSystem&) = delete;

private:
    MusicSystem();
    ~MusicSystem();

    bool isSoundPlaying() const;
    void destroySound();
    long engineVolume(double factor) const;

    KSound* m_currentSound = nullptr;
    int m_currentSong = -1;
    int m_currentPosition = -1;
    std::vector<Song*> m_songs;
    std::vector<int> m_rotation;
    double m_musicVolume = 1.0;
    double m_fadeLength = 0.0;
    double m_fadeElapsed = 0.0;
    int m_pendingSong = -1;
    bool m_pendingLoop = false;
    std::vector<int> m_allowedSongs;
    bool m_autoPlay = false;
    bool m_changeOnEnd = false;
    bool m_repeat = false;

    static MusicSystem* s_instance;
};
