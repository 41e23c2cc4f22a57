#include "fuzz/FuzzEnvironment.h"

#include "game/app/ads/SplashAds.h"
#include "pzui/WinHttpHelperManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

bool sameList(const std::vector<SplashShownRecord>& a, const std::vector<SplashShownRecord>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].timesShown != b[i].timesShown ||
            a[i].runsSinceLastShown != b[i].runsSinceLastShown)
            return false;
    }
    return true;
}

} // namespace

// The input is "splashads.xml", the per-user record of advertisements shown, which the feed reads
// whenever it is made. A feed of two is answered and one shown, which saves the list; the saved list
// reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    environment.makeSettings();
    SplashAds::setServerBaseAddress("http://127.0.0.1:9/ads/");
    environment.writeUserFile("splashads.xml", data, size);

    SplashAds* ads = SplashAds::getInstance();
    const size_t count = ads->getShownList().size();
    ads->parseFeed("<splashes><splash splashname=\"a\"/><splash splashname=\"b\"/></splashes>");
    ads->markShown();
    fuzzCheck(ads->getShownList().size() <= count + 2, "a feed of two adds at most two records");
    const std::vector<SplashShownRecord> saved = ads->getShownList();
    SplashAds::deleteInstance();
    fuzzCheck(sameList(SplashAds::getInstance()->getShownList(), saved), "the saved list reads back the same");
    SplashAds::deleteInstance();
    WinHttpHelperManager::deleteInstance();
    return 0;
}
