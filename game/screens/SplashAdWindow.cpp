/*
 * Fits an advertisement picture to the screen, lays an invisible button over each of its regions
 * and acts on the one clicked. prepare must succeed before the page is shown, as it computes the
 * scale, the picture's edges and the buttons. A click goes to close, which fades to the main menu,
 * or to openUrlAndQuit, which queues the address and fades out; both ask mayAct first. When the
 * fade ends, transitionFinished releases the advertisement and quits if an address is queued. The
 * static functions at the end then work on that queued address, without needing a window.
 */
#include "game/screens/SplashAdWindow.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "KEngine.h"
#include "KGraphic.h"
#include "KMiscTools.h"
#include "game/app/ads/PendingWebAddress.h"
#include "game/app/ads/SplashAds.h"
#include "game/app/player/Options.h"
#include "game/screens/ScreenFramework.h"
#include "pzui/Button.h"
#include "pzui/DebugLog.h"
#include "pzui/GuiEvent.h"
#include "pzui/Manager.h"
#include "pzui/Shapes.h"
#include "pzui/Transition.h"

namespace {

const int kBrowserStartWaitMs = 2000;
const double kFadeSeconds = 0.25;
const double kFitFactor = 0.98;
// The page keeps its own clock in fixed steps, whatever the game's time scale.
const double kPageStep = 0.01;
const int kEscapeKey = 24;
const int kGlowLayers = 10;
const double kGlowShrinkPerLayer = 0.03;
const double kGlowAlpha = 0.015;

// The local static is built on first use. An empty function means that the real browser call is
// used.
std::function<int(const std::string&)>& addressOpener()
{
    static std::function<int(const std::string&)> opener;
    return opener;
}

std::function<void(int)>& exitWait()
{
    static std::function<void(int)> wait;
    return wait;
}

bool isWebAddress(const std::string& url)
{
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Rounds halves upwards: 2.5 gives 3 and -2.5 gives -2. A plain cast would cut towards zero
// instead.
int nearest(double value) { return static_cast<int>(std::floor(value + 0.5)); }

} // namespace

SplashAdWindow::SplashAdWindow()
{
    Options* options = Options::getInstance();
    setName("splashad");
    setFocusLock(false);
    setRaiseOnClick(false);
    setRelativePositionFlags(false, false);
    setRelativeSizeFlags(false, false);
    setWidth(options->getScreenWidth());
    setHeight(options->getScreenHeight());
    setAnchors(kAnchorCentre, kAnchorCentre);
}

SplashAdWindow::~SplashAdWindow() = default;

bool SplashAdWindow::prepare()
{
    SplashAds* ads = SplashAds::getInstance();
    std::vector<SplashButton> regions;
    // Null entries are skipped, so the copied list can be shorter than the feed's count.
    for (int i = 0; i < ads->getButtonCount(); ++i) {
        if (const SplashButton* region = ads->getButton(i))
            regions.push_back(*region);
    }
    return prepare(ads->getSplashImage(), regions);
}

bool SplashAdWindow::prepare(KGraphic* picture, const std::vector<SplashButton>& regions)
{
    // The earlier page is dropped before the size check, so a refused picture leaves no buttons or
    // regions behind. The buttons leave the child list before clear() destroys them, because
    // addChild was given raw pointers.
    for (auto& button : m_regionButtons)
        removeChild(button.get());
    m_regionButtons.clear();
    m_regions.clear();
    m_picture = nullptr;

    // A null picture counts as 0 by 0 and is refused below. The negated comparisons there also
    // refuse NaN, which "width < 1" would let through.
    const float width = picture ? picture->getWidth() : 0.0f;
    const float height = picture ? picture->getHeight() : 0.0f;
    // A picture without area would scale the page to infinity.
    if (!(width >= 1.0f) || !(height >= 1.0f)) {
        KEngine::logMessage("%s", "Advertisement page: the picture has no size, the page is not shown");
        return false;
    }
    m_picture = picture;
    m_pictureWidth = width;
    m_pictureHeight = height;
    m_shownTime = 0.0;

    Manager* manager = Manager::getInstance();
    const double screenWidth = manager->getScreenWidth();
    const double screenHeight = manager->getScreenHeight();
    // The side that fills the screen first sets the scale. For an 800 by 600 picture on a 1280 by
    // 720 screen, 0.75 is above 0.5625, so the height decides: 0.98 * 720 / 600 = 1.176. The
    // picture becomes 940.8 by 705.6, with its left edge at 169.6 and its top at 7.2.
    const bool tallerThanScreen = static_cast<double>(height) / width > screenHeight / screenWidth;
    m_scale = kFitFactor * (tallerThanScreen ? screenHeight / height : screenWidth / width);
    m_left = static_cast<float>((screenWidth - m_scale * width) / 2.0);
    m_top = static_cast<float>((screenHeight - m_scale * height) / 2.0);
    m_right = static_cast<float>(m_left + m_scale * width);
    m_bottom = static_cast<float>(m_top + m_scale * height);

    m_regions = regions;
    for (const SplashButton& region : m_regions) {
        // Regions are in picture pixels. Each edge is rounded by itself and the size is taken from
        // the rounded edges, so two regions that share an edge still meet without a gap. With
        // scale 1.176 and left edge 169.6, x1 = 100 becomes 287.2, hence 287.
        const int x1 = nearest(region.x1 * m_scale + m_left);
        const int y1 = nearest(region.y1 * m_scale + m_top);
        const int x2 = nearest(region.x2 * m_scale + m_left);
        const int y2 = nearest(region.y2 * m_scale + m_top);
        auto button = std::make_unique<PZUI::Button>();
        button->setRelativePositionFlags(false, false);
        button->setRelativeSizeFlags(false, false);
        button->setMargins(x1, y1);
        button->setWidth(x2 - x1);
        button->setHeight(y2 - y1);
        button->setAnchors(kAnchorLeft, kAnchorTop);
        addChild(button.get());
        button->setListener(this);
        m_regionButtons.push_back(std::move(button));
    }
    return true;
}

void SplashAdWindow::buttonClicked(PZUI::Window* sender)
{
    if (!sender)
        return;
    // Button i belongs to region i, since prepare fills both lists in the same order; a change to
    // one list must keep the other in step.
    for (size_t i = 0; i < m_regionButtons.size() && i < m_regions.size(); ++i) {
        if (sender != m_regionButtons[i].get())
            continue;
        if (m_regions[i].closes)
            close();
        else
            openUrlAndQuit(m_regions[i].url);
        return;
    }
}

void SplashAdWindow::handleEvent(const GuiEvent& event)
{
    // Escape goes through close and so obeys the same guard as a click. The base class gets the
    // event in either case.
    if (event.type == GuiEvent::kKeyDown && event.key == kEscapeKey)
        close();
    PZUI::Window::handleEvent(event);
}

bool SplashAdWindow::hitTest(int x, int y) const { return dialogHitTest(*this, x, y); }

bool SplashAdWindow::hitTestRelative(double fractionX, double fractionY) const
{
    return dialogHitTestRelative(*this, fractionX, fractionY);
}

// The running-transition test makes the first choice final: once a fade has begun, later clicks
// and keys do nothing. At 0.01 per update, the guard lasts about 33 updates.
bool SplashAdWindow::mayAct() const { return isVisible() && !getTransition() && m_shownTime > kClickGuardSeconds; }

void SplashAdWindow::close()
{
    if (!mayAct())
        return;
    PZUI::Transition* out = makeTransition(PZUI::Transition::kOverlayIn, 0, 0.0, kFadeSeconds);
    PZUI::Transition* in = makeTransition(PZUI::Transition::kOverlayOut, 0, 0.0, kFadeSeconds);
    // Without a main menu the page still fades out: chainTransitions accepts a null target and
    // just drops the incoming transition.
    PZUI::Window* menu = findScreen("mainmenu");
    if (menu)
        menu->setFocusLock(true);
    Manager::getInstance()->bringWindowToFront("mainmenu");
    chainTransitions(*this, out, in, menu);
    setFocusLock(false);
}

void SplashAdWindow::openUrlAndQuit(const std::string& url)
{
    if (!mayAct())
        return;
    // Nothing has been changed yet at this point, so close passes mayAct again and the player gets
    // back to the menu.
    if (!isWebAddress(url)) {
        KEngine::logMessage("%s", ("Advertisement address refused: '" + url + "'").c_str());
        close();
        return;
    }
    // The game does not quit here. The queued address is what transitionFinished looks for when
    // this fade has ended, so the player sees the fade before the exit.
    setTransition(makeTransition(PZUI::Transition::kOverlayIn, 0, 0.0, kFadeSeconds));
    setFocusLock(false);
    pendingWebAddress.address = url;
    pendingWebAddress.isSet = true;
}

void SplashAdWindow::transitionFinished(bool endsVisible)
{
    // Restarts the clock when the opening is complete, so time counted while the page was hidden
    // or fading in does not use up the guard.
    if (endsVisible) {
        m_shownTime = 0.0;
        return;
    }
    SplashAds::getInstance()->finish();
    // The picture is not owned, so the pointer is dropped together with the advertisement; draw
    // skips a null picture.
    m_picture = nullptr;
    if (pendingWebAddress.isSet)
        Manager::getInstance()->quit();
}

void SplashAdWindow::update()
{
    PZUI::Window::update();
    m_shownTime += kPageStep;
}

void SplashAdWindow::draw()
{
    if (!m_visible || !m_visibleAtFrameStart)
        return;
    Manager* manager = Manager::getInstance();
    const double alpha = getEffectiveAlpha();
    // The order matters: black over the whole screen, then the picture, the glow on top of it, and
    // the children last.
    Shapes::getInstance()->fillRect(nullptr, 0.0, 0.0, manager->getScreenWidth(), manager->getScreenHeight(), 0.0,
                                    0.0, 0.0, alpha);
    if (m_picture) {
        const float x = static_cast<float>(getScreenLeft());
        const float y = static_cast<float>(getScreenTop());
        // The blit colour carries over from earlier draws of the picture.
        m_picture->resetBlitColor();
        // The corners run clockwise from the top left, first in picture pixels and then on the
        // screen. The window's own position is added, so the picture moves with its buttons.
        m_picture->blitArbitraryQuad(0.0f, 0.0f, m_pictureWidth, 0.0f, m_pictureWidth, m_pictureHeight, 0.0f,
                                     m_pictureHeight, x + m_left, y + m_top, x + m_right, y + m_top, x + m_right,
                                     y + m_bottom, x + m_left, y + m_bottom);
    }
    drawButtonGlow();
    PZUI::Window::draw();
}

// Lightens the button under the pointer, darkens a pressed one and leaves the others unmarked.
void SplashAdWindow::drawButtonGlow() const
{
    const double alpha = kGlowAlpha * getEffectiveAlpha();
    Shapes* shapes = Shapes::getInstance();
    for (const auto& button : m_regionButtons) {
        const int state = button->getState();
        double shade = 0.0;
        if (state == PZUI::Button::kOver)
            shade = 1.0;
        else if (state != PZUI::Button::kDown)
            continue;
        const double centreX = (button->getScreenLeft() + button->getScreenRight()) / 2.0;
        const double centreY = (button->getScreenTop() + button->getScreenBottom()) / 2.0;
        const double halfWidth = button->getWidth() / 2.0;
        const double halfHeight = button->getHeight() / 2.0;
        for (int layer = 0; layer < kGlowLayers; ++layer) {
            // The layers shrink around the centre from full size to 0.73 of it (1 - 0.03 * 9).
            // Each adds 1.5 % at full page alpha, so the glow grows from 1.5 % at the rim to about
            // 14 % in the middle, which gives it a soft edge.
            const double t = 1.0 - kGlowShrinkPerLayer * layer;
            shapes->fillRect(nullptr, centreX - t * halfWidth, centreY - t * halfHeight, centreX + t * halfWidth,
                             centreY + t * halfHeight, shade, shade, shade, alpha);
        }
    }
}

void SplashAdWindow::setExitServices(std::function<int(const std::string&)> openAddress,
                                     std::function<void(int)> wait)
{
    addressOpener() = std::move(openAddress);
    exitWait() = std::move(wait);
}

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
    // A refused address yields -1 and so shares the failure path of an opener that returns
    // non-zero: one log line, no wait. The address is tested again here because the queue is a
    // global, not private to this page.
    const std::string& address = pendingWebAddress.address;
    // The address came from the advertisement server: only a web page may be opened.
    const int result = !isWebAddress(address) ? -1
                       : addressOpener()      ? addressOpener()(address)
                                              : KMiscTools::launchURL(address.c_str());
    if (result != 0) {
        KEngine::logMessage("%s", ("Advertisement address refused: '" + address + "'").c_str());
        return false;
    }
    if (exitWait())
        exitWait()(kBrowserStartWaitMs);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(kBrowserStartWaitMs));
    return true;
}
