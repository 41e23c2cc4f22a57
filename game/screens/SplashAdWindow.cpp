#include "game/screens/SplashAdWindow.h"

#include <chrono>
#include <thread>

#include "KEngine.h"
#include "KMiscTools.h"
#include "game/app/startup/Globals.h"
#include "pzui/DebugLog.h"

namespace {

const int kBrowserStartWaitMs = 2000;

} // namespace

SplashAdWindow::SplashAdWindow()
{
    setName("splashad");
}

SplashAdWindow::~SplashAdWindow() = default;

bool SplashAdWindow::prepare() { return false; }

void SplashAdWindow::logPendingUrl()
{
    if (!pendingWebAddress.isSet)
        return;
    DebugLog::getInstance()->write("URL: " + pendingWebAddress.address);
}

bool SplashAdWindow::openPendingUrl()
{
    if (!pendingWebAddress.isSet)
        return false;
    // The address came from the advertisement server: only a web page may be opened.
    if (KMiscTools::launchURL(pendingWebAddress.address.c_str()) != 0) {
        KEngine::logMessage("%s", ("Advertisement address refused: '" + pendingWebAddress.address + "'").c_str());
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kBrowserStartWaitMs));
    return true;
}
