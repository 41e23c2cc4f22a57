#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/ads/SplashButton.h"
#include "game/app/ads/SplashShownRecord.h"

class HttpRequest;
class KGraphic;
class KImage;

// The start-up advertisement feed: from the second run on, fetches "splash_release.xml" from the
// advertisement server, chooses at most one advertisement meant for this game that is due, fetches
// its picture and keeps it ready for the splash-ad window. "splashads.xml" in the per-user folder
// records how often each was shown. Every failure ends quietly (state 6 or 7): no advertisement is
// shown. Advanced once per update by the GUI manager; main thread only.
class SplashAds {
public:
    static constexpr int32_t kStateIdle = 0;
    static constexpr int32_t kStateFeedRequested = 1;
    static constexpr int32_t kStatePictureRequested = 2;
    static constexpr int32_t kStateReady = 3;
    static constexpr int32_t kStateShown = 4;
    static constexpr int32_t kStateFinished = 6;
    static constexpr int32_t kStateFailed = 7;

    // A picture answer this small is an error page, not a picture.
    static constexpr int32_t kMinPictureBytes = 4096;
    // Bounds on what a feed may make us keep: advertisements looked at, buttons of the chosen one,
    // and the picture's sides in pixels (a bigger one is refused before it becomes a texture).
    static constexpr int kMaxFeedSplashes = 64;
    static constexpr int kMaxButtons = 32;
    static constexpr int32_t kMaxPictureSide = 4096;

    // The server that serves the feed and the pictures: an absolute http:// or https:// address
    // ending in '/'. Empty by default, and then nothing is ever fetched. Read when the instance is
    // made; any other kind of address is refused (logged) and counts as empty.
    static void setServerBaseAddress(const std::string& address);
    static const std::string& getServerBaseAddress();

    // Made on first use: loads the shown list and, from the second run on, requests the feed.
    static SplashAds* getInstance();
    // Frees the request, the picture and the lists.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // One step of the state machine.
    void update();
    // What update does with the feed's answer once it has arrived: chooses the first due
    // advertisement meant for this game and requests its picture (state 2), or finishes (state 6);
    // the shown list is updated and saved either way.
    void parseFeed(const std::string& text);
    bool isReady() const { return m_state == kStateReady; }
    // Owned by the feed; null unless a picture was made.
    KGraphic* getSplashImage() const { return m_picture; }
    int getButtonCount() const { return static_cast<int>(m_buttons.size()); }
    // Null for an index outside 0..count-1.
    const SplashButton* getButton(int index) const;
    // The chosen advertisement is being shown: counted, the shown list saved, state 4.
    void markShown();
    // The page closed: the picture is freed, state 6.
    void finish();

    int32_t getState() const { return m_state; }
    const std::string& getChosenSplashName() const { return m_chosenName; }
    const std::string& getPictureAddress() const { return m_pictureAddress; }
    const std::vector<SplashShownRecord>& getShownList() const { return m_shownList; }
    const std::string& getShownListPath() const { return m_shownListPath; }

    // The category values this game answers to in a feed's conditions.
    static const char* const kGame;
    static const char* const kOs;
    static const char* const kDevice;
    static const char* const kVersion;
    static const char* const kInternet;
    static const char* const kStore;
    static const char* const kFeedName;

    SplashAds(const SplashAds&) = delete;
    SplashAds& operator=(const SplashAds&) = delete;

private:
    SplashAds();
    ~SplashAds();

    void loadShownList();
    void saveShownList() const;
    void countSkippedSplashes(const std::vector<std::string>& skipped);
    void receivePicture();
    void freePicture();
    SplashShownRecord* findShownRecord(const std::string& name);

    std::string m_serverBase;
    std::string m_shownListPath;
    int32_t m_state = kStateIdle;
    std::unique_ptr<HttpRequest> m_request;
    std::string m_pictureAddress;
    std::string m_chosenName;
    std::vector<SplashButton> m_buttons;
    KImage* m_image = nullptr;
    KGraphic* m_picture = nullptr;
    std::vector<SplashShownRecord> m_shownList;

    static SplashAds* s_instance;
    static std::string s_serverBaseAddress;
};
