/*
 * Steps through a list of slides and then chains a transition to the main menu. Input handlers
 * just set a skip flag; update turns it into a step, so slides change in one place, once per frame
 * at most for each cause. The index decides which slide is current: a slide is started on becoming
 * current and released before the index moves on or when the window hides.
 */
#include "game/screens/LogoScreens.h"

#include "game/app/sound/IntroLoop.h"
#include "game/screens/LogoSlide.h"
#include "game/screens/ScreenFramework.h"
#include "pzui/DebugLog.h"
#include "pzui/GuiEvent.h"
#include "pzui/Input.h"
#include "pzui/Paths.h"
#include "pzui/Transition.h"

namespace {

const double kMenuFadeSeconds = 0.5;

} // namespace

LogoScreens::LogoScreens(const std::string& graphicsFolder)
{
    const std::string folder = graphicsFolder.empty() ? Paths::getInstance()->getGraphicsFolder() : graphicsFolder;
    setName("logoscreens");
    setFocusLock(false);
    setRaiseOnClick(false);
    setRelativePositionFlags(false, false);
    setRelativeSizeFlags(false, false);
    setWidth(800);
    setHeight(600);
    setAnchors(kAnchorCentre, kAnchorCentre);
    m_slides.push_back(std::make_unique<LogoSlide>("brivologo", folder, true));
    // The three share one picture name and differ by subfolder. The parts are joined without a
    // separator, so the graphics folder has to end in one.
    for (const char* distributor : {"distributorlogo1/", "distributorlogo2/", "distributorlogo3/"})
        m_slides.push_back(std::make_unique<LogoSlide>("distributor_logo", folder + distributor, false));
    setModal(true);
}

LogoScreens::~LogoScreens() = default;

// Null when the index lies outside the list, so callers test the result.
LogoSlide* LogoScreens::currentSlide() const
{
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_slides.size()))
        return nullptr;
    return m_slides[static_cast<size_t>(m_currentIndex)].get();
}

const LogoSlide* LogoScreens::getCurrentSlide() const { return currentSlide(); }

bool LogoScreens::hasNextSlide() const { return m_currentIndex + 1 < static_cast<int>(m_slides.size()); }

void LogoScreens::moveToNextSlide()
{
    // The release has to come before the increment, because currentSlide looks the slide up by
    // index.
    if (LogoSlide* slide = currentSlide())
        slide->release();
    ++m_currentIndex;
    if (LogoSlide* slide = currentSlide())
        slide->start();
}

void LogoScreens::onShow()
{
    m_currentIndex = 0;
    if (LogoSlide* slide = currentSlide())
        slide->start();
}

void LogoScreens::onHide()
{
    if (LogoSlide* slide = currentSlide())
        slide->release();
}

void LogoScreens::draw()
{
    if (!m_visible || !m_visibleAtFrameStart)
        return;
    if (LogoSlide* slide = currentSlide())
        slide->draw();
    // The base window draws last, over the slide.
    PZUI::Window::draw();
}

void LogoScreens::mouseUp(int x, int y, int button)
{
    m_skipRequested = true;
    PZUI::Window::mouseUp(x, y, button);
}

void LogoScreens::handleEvent(const GuiEvent& event)
{
    if (event.type == GuiEvent::kKeyUp)
        m_skipRequested = true;
}

void LogoScreens::update()
{
    if (PZUI::Input::getInstance()->findJoystickWithAPressed())
        m_skipRequested = true;
    if (m_skipRequested) {
        if (hasNextSlide()) {
            moveToNextSlide();
            // Cleared once acted on. On the last slide a request that meets a running transition
            // stays set, and finish is not run a second time.
            m_skipRequested = false;
        } else if (!getTransition()) {
            finish();
            m_skipRequested = false;
        }
    }
    // Looked up after the skip, so a slide that has just started is advanced in this same update.
    // A slide without a picture is finished here at once, which passes over one missing logo per
    // update.
    LogoSlide* slide = currentSlide();
    if (slide) {
        slide->advance();
        if (slide->isFinished()) {
            if (hasNextSlide())
                moveToNextSlide();
            else if (!getTransition())
                finish();
        }
    }
    PZUI::Window::update();
}

void LogoScreens::finish()
{
    DebugLog::getInstance()->write("Play IntroLoop");
    IntroLoop::getInstance()->play();
    PZUI::Transition* out = makeTransition(PZUI::Transition::kHide, 0, 0.0, 0.0);
    PZUI::Transition* in = makeTransition(PZUI::Transition::kOverlayOut, 0, 0.0, kMenuFadeSeconds);
    PZUI::Window* menu = findScreen("mainmenu");
    // The menu is the screen that takes the input from here on.
    if (menu)
        menu->setFocusLock(true);
    chainTransitions(*this, out, in, menu);
    setFocusLock(false);
}
