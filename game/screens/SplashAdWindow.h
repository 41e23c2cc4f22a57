#pragma once

#include "pzui/Window.h"

// The advertisement page of the start-up advertisement feed. Named "splashad"; start-up creates it
// hidden and adds it to the root window. Choosing the advertisement queues its web address
// (pendingWebAddress), which shutdown opens once the game is gone.
class SplashAdWindow : public PZUI::Window {
public:
    SplashAdWindow();
    ~SplashAdWindow() override;

    // Takes the feed's advertisement: false (nothing to show) without a usable picture.
    bool prepare();

    // Writes "URL: " + the queued address to the debug log; nothing when none is queued. Shutdown
    // calls it while the log is still open, so the run's trace keeps the line.
    static void logPendingUrl();
    // Opens the queued address in the browser and waits 2000 ms so the browser can start before
    // the process ends. Only http:// and https:// addresses are opened; anything else is refused
    // with an engine log line and no wait. Returns whether an address was opened.
    static bool openPendingUrl();
};
