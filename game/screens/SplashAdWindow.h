#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/ads/SplashButton.h"
#include "pzui/Listener.h"
#include "pzui/Window.h"

class KGraphic;

namespace PZUI {
class Button;
} // namespace PZUI

// The advertisement page of the start-up advertisement feed: the picture fitted to the screen with
// a 2 % border, its clickable regions as invisible buttons. A region either closes the page (back to
// the main menu) or ends the game and opens its web address on the way out. Named "splashad";
// start-up creates it hidden and adds it to the root window; the main menu hands over to it once
// per run. Choosing an address queues it (pendingWebAddress), which shutdown opens once the game is
// gone.
class SplashAdWindow : public PZUI::Window, public PZUI::Listener {
public:
    // A click or Escape in the first third of a second after the page has opened is ignored.
    static constexpr double kClickGuardSeconds = 0.33;

    SplashAdWindow();
    ~SplashAdWindow() override;

    // Takes the feed's advertisement: false, with one log line, when the feed has no usable picture
    // (none, or one without a width or height); the page is then not to be shown.
    bool prepare();
    // The same for a given picture (not owned; it must outlive the page's showing) and regions.
    bool prepare(KGraphic* picture, const std::vector<SplashButton>& regions);

    void buttonClicked(PZUI::Window* sender) override;
    void handleEvent(const GuiEvent& event) override;
    bool hitTest(int x, int y) const override;
    bool hitTestRelative(double fractionX, double fractionY) const override;
    void transitionFinished(bool endsVisible) override;
    void update() override;
    void draw() override;

    // Back to the main menu (after the guard time; nothing while a transition runs).
    void close();
    // Ends the game and opens the address at exit; an address that is not http:// or https:// is
    // refused with one log line and the page closes instead.
    void openUrlAndQuit(const std::string& url);

    double getScale() const { return m_scale; }
    float getLeft() const { return m_left; }
    float getTop() const { return m_top; }
    float getRight() const { return m_right; }
    float getBottom() const { return m_bottom; }
    double getShownTime() const { return m_shownTime; }
    const std::vector<std::unique_ptr<PZUI::Button>>& getRegionButtons() const { return m_regionButtons; }

    // Writes "URL: " + the queued address to the debug log; nothing when none is queued. Shutdown
    // calls it while the log is still open, so the run's trace keeps the line.
    static void logPendingUrl();
    // Opens the queued address in the browser and waits 2000 ms so the browser can start before
    // the process ends. Only http:// and https:// addresses are opened; anything else is refused
    // with an engine log line and no wait. Returns whether an address was opened.
    static bool openPendingUrl();
    // What opens an address (0 on success) and what waits a number of milliseconds at exit; empty
    // restores the browser and the real wait. For tests.
    static void setExitServices(std::function<int(const std::string&)> openAddress,
                                std::function<void(int)> wait);

private:
    bool mayAct() const;
    void drawButtonGlow() const;

    std::vector<std::unique_ptr<PZUI::Button>> m_regionButtons;
    std::vector<SplashButton> m_regions;
    KGraphic* m_picture = nullptr;
    float m_pictureWidth = 0.0f;
    float m_pictureHeight = 0.0f;
    double m_scale = 0.0;
    float m_left = 0.0f;
    float m_top = 0.0f;
    float m_right = 0.0f;
    float m_bottom = 0.0f;
    double m_shownTime = 0.0;
};
