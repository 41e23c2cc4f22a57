#include "fuzz/FuzzEnvironment.h"

#include "game/app/ads/SplashAds.h"
#include "pzui/WinHttpHelperManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The input is the advertisement feed as the server answers it. The server address leads nowhere
// (nothing is ever pumped), so a chosen advertisement's picture request simply stays open.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    environment.makeSettings();
    SplashAds::setServerBaseAddress("http://127.0.0.1:9/ads/");
    // Every input starts from the same shown list: none.
    std::remove((environment.userFolder() + "splashads.xml").c_str());

    SplashAds* ads = SplashAds::getInstance();
    ads->parseFeed(std::string(reinterpret_cast<const char*>(data), size));
    const int32_t state = ads->getState();
    fuzzCheck(state == SplashAds::kStatePictureRequested || state == SplashAds::kStateFinished,
              "a feed either asks for a picture or ends");
    fuzzCheck(ads->getButtonCount() <= SplashAds::kMaxButtons, "an advertisement has at most 32 buttons");
    if (state == SplashAds::kStatePictureRequested)
        fuzzCheck(ads->getPictureAddress().find('\0') == std::string::npos, "a picture address is text");
    SplashAds::deleteInstance();
    WinHttpHelperManager::deleteInstance();
    return 0;
}
