#pragma once

// Store, statistics, on-screen keyboard and pause requests of platforms that have them. On this
// desktop they are stubs: queries give constant answers and notifications do nothing. The GUI
// manager creates it last and destroys it first.
class PlatformServices {
public:
    PlatformServices() = default;
    virtual ~PlatformServices() = default;

    virtual bool isPauseRequested() const { return false; }
    virtual bool isTextEntryActive() const { return false; }
    // The text input hands over its screen rectangle.
    virtual void beginTextEntry(int, int, int, int) {}
    virtual bool isSteamDeck() const { return false; }
    virtual int getEatenTotal() const { return 0; }
    virtual void reportEatenTotal(int) {}
    virtual void onVictory() {}

    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;
};
