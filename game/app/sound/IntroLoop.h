#pragma once

class KSound;

// The menu music: one looping sound, "loop.ogg", faded out when a level starts and in when the
// menus take over again. The GUI manager calls update once per update with the frame step.
// Main thread only.
class IntroLoop {
public:
    static IntroLoop* getInstance();
    static void deleteInstance();

    // Ends any fade, sets the full volume and starts the loop unless it plays already.
    void play();
    // Ramps the volume up from 0 over seconds; 0 or less plays at full volume at once.
    void fadeIn(double seconds);
    // Ramps the volume down over seconds and stops the loop; 0 or less stops it at once.
    void fadeOut(double seconds);
    // Takes the music volume from the settings and sets the full volume.
    void applyMusicVolume();
    void update(double elapsed);

    bool isFadingIn() const { return m_fadingIn; }
    bool isFadingOut() const { return m_fadingOut; }
    KSound* getSound() const { return m_sound; }

    IntroLoop(const IntroLoop&) = delete;
    IntroLoop& operator=(const IntroLoop&) = delete;

private:
    IntroLoop();
    ~IntroLoop();

    // floor(factor x music volume x 100), factor 1 for full volume.
    void setVolumeFactor(double factor);

    KSound* m_sound = nullptr;
    double m_volume = 1.0;
    bool m_fadingOut = false;
    bool m_fadingIn = false;
    double m_fadeDuration = 0.0;
    double m_elapsed = 0.0;

    static IntroLoop* s_instance;
};
