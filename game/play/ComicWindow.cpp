/*
 * Shows comic pages over the whole screen and, once they are through, passes control to the window
 * that follows. A click on the next button or a joystick's A button reaches onNextPressed, which
 * moves the comic manager on; when no further comic is pending, finish picks the follower from the
 * next mode. Mouse movement is passed to the comic manager in page coordinates. Clicks beside the
 * button are counted, and from the second one a pulsing arrow points at it. The comic manager is
 * set from outside and may be null, so its uses are guarded.
 */
#include "game/play/ComicWindow.h"

#include "KEngine.h"
#include "game/app/player/Options.h"
#include "game/app/sound/IntroLoop.h"
#include "game/app/sound/MusicSystem.h"
#include "game/play/ComicManager.h"
#include "game/play/GameWindow.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/Shapes.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"
#include "pzui/Timer.h"
#include "pzui/Transition.h"

namespace {

constexpr int kButtonWidth = 200;
constexpr int kButtonMargin = 10;
// The hint arrow's top lies this far below the button's top edge.
constexpr int kArrowDrop = 26;
// Opacity change per second of the pulsing arrow: at 4.0 a rise from 0 to 1 takes a quarter of a
// second and a full pulse half a second.
constexpr double kArrowPulseRate = 4.0;
constexpr double kFadeSeconds = 0.5;
constexpr double kCreditsFadeInSeconds = 1.0;
constexpr double kLevelMusicFadeSeconds = 0.3;
constexpr double kSlideAngle = 90.0;
constexpr int kEndingSong = 5;

} // namespace

ComicWindow::ComicWindow()
{
    setName("comicwindow");
    setFocusLock(false);
    setRaiseOnClick(false);
    setRelativePositionFlags(false, false);
    setRelativeSizeFlags(false, false);

    const Options* options = Options::getInstance();
    const int width = options->getLayoutWidth();
    const int height = options->getLayoutHeight();
    setSize(width, height);
    setAnchors(kAnchorCentre, kAnchorCentre);
    // The virtual rectangle equals the window's size, so one virtual unit is one layout pixel.
    setVirtualLeft(0.0);
    setVirtualTop(0.0);
    setVirtualRight(width);
    setVirtualBottom(height);

    m_nextButton = new PZUI::TextButton(PZUI::TextButton::kLarge);
    m_nextButton->setText(StringTable::getInstance()->getText("nextcomic"));
    m_nextButton->setSize(kButtonWidth, 0);
    m_nextButton->setMargins(kButtonMargin, kButtonMargin);
    m_nextButton->setAnchors(kAnchorRight, kAnchorBottom);
    m_nextButton->setListener(this);
    addChild(m_nextButton);

    setModal(true);

    // The cell is asked for before it is fetched, so a missing picture costs a log line and the
    // comic still works without its arrow.
    if (ImageMaps::getInstance()->hasCell("tutorial_arrow"))
        m_arrowCell = ImageMaps::getInstance()->findCell("tutorial_arrow");
    else
        KEngine::logMessage("%s", "comic window: no picture \"tutorial_arrow\" for the hint arrow");
}

ComicWindow::~ComicWindow()
{
    // The window tree must let go of the button before it is freed, or it would keep a dangling
    // child pointer.
    removeChild(m_nextButton);
    delete m_nextButton;
    m_nextButton = nullptr;
}

void ComicWindow::update()
{
    PZUI::Window::update();
    // The transition check keeps an A press during the closing fade from running the hand-over a
    // second time.
    if (PZUI::Input::hasInstance() && PZUI::Input::getInstance()->findJoystickWithAPressed() && isVisible()
        && !getTransition()) {
        onNextPressed();
    }
    updateHintArrow();
}

// Moves the arrow's opacity up and down between 0 and 1. Before the second click outside the
// button it returns at once, so the opacity stays at the 0 that onFocus set and drawHintArrow
// paints an invisible arrow.
void ComicWindow::updateHintArrow()
{
    if (m_clicksOutside < 2)
        return;
    const double step = kArrowPulseRate * Timer::getFrameStep();
    if (m_arrowRising) {
        m_arrowAlpha += step;
        // An overshoot is cut to the limit and the direction turns in the same frame: from 0.95
        // with a step of 0.07 the value becomes 1.0, not 1.02, and falls from the next frame on.
        if (m_arrowAlpha > 1.0) {
            m_arrowAlpha = 1.0;
            m_arrowRising = false;
        }
    } else {
        m_arrowAlpha -= step;
        if (m_arrowAlpha < 0.0) {
            m_arrowAlpha = 0.0;
            m_arrowRising = true;
        }
    }
}

void ComicWindow::draw()
{
    if (!isVisible())
        return;
    const double alpha = getEffectiveAlpha();
    const Options* options = Options::getInstance();
    // White goes round the page out to the screen edges, since the window has the layout's size,
    // which can differ from the screen's. It uses the window's own opacity so that surround and
    // page fade together.
    Shapes::getInstance()->fillFrame(nullptr, 0, 0, options->getScreenWidth(), options->getScreenHeight(),
                                     getScreenLeft(), getScreenTop(), getScreenRight(), getScreenBottom(), 1.0,
                                     1.0, 1.0, alpha);
    if (m_comicManager)
        m_comicManager->draw(getScreenLeft(), getScreenTop(), alpha);
    // The arrow is drawn after the page so that it lies over it, and before the base class draws
    // the window's children.
    drawHintArrow(alpha);
    PZUI::Window::draw();
}

void ComicWindow::drawHintArrow(double alpha)
{
    ImageMap* map = ImageMapCellRef::selectCell(m_arrowCell);
    if (!map)
        return;
    map->setColour(1.0f, 0.0f, 0.0f, 1.0f);
    // The arrow's right edge touches the button's left edge. Its opacity is the product of window
    // and pulse: a window at 0.5 with a pulse at 0.5 gives 0.25, so the arrow fades out with the
    // comic.
    map->drawCellClippedFx(m_nextButton->getScreenLeft() - map->getCellWidth(),
                           m_nextButton->getScreenTop() + kArrowDrop, 0.0f, 1.0f,
                           static_cast<float>(alpha * m_arrowAlpha), false, false);
    // The red set above belongs to the image map, not to this one draw, so it has to be undone for
    // whatever is drawn from the map next.
    map->resetColour();
}

void ComicWindow::mouseMove(int x, int y, int button, bool moved)
{
    // Subtracting the window's corner turns screen coordinates into page coordinates: a pointer at
    // 300 over a window that starts at 100 is at 200 on the page. The last argument tells the
    // manager that a child window lies under the pointer.
    if (m_comicManager)
        m_comicManager->updateMouseOver(x - getScreenLeft(), y - getScreenTop(), childContainsPoint(x, y));
    PZUI::Window::mouseMove(x, y, button, moved);
}

void ComicWindow::mouseDrag(int x, int y, int button, bool moved)
{
    if (m_comicManager)
        m_comicManager->updateMouseOver(x - getScreenLeft(), y - getScreenTop(), childContainsPoint(x, y));
    PZUI::Window::mouseDrag(x, y, button, moved);
}

void ComicWindow::mouseDown(int x, int y, int button)
{
    // The hit test wants coordinates relative to this window. Clicks that miss the button count
    // towards the hint arrow; the count starts again at zero on focus.
    if (!m_nextButton->hitTest(x - getScreenLeft(), y - getScreenTop()))
        ++m_clicksOutside;
    PZUI::Window::mouseDown(x, y, button);
}

void ComicWindow::onFocus()
{
    // A comic that gains focus starts without the hint. The pulse restarts from invisible and
    // rising, so the arrow does not pop in half bright.
    m_clicksOutside = 0;
    m_arrowRising = true;
    m_arrowAlpha = 0.0;
}

void ComicWindow::onHide()
{
    if (m_comicManager)
        m_comicManager->clear();
}

void ComicWindow::handleEvent(const GuiEvent&) {}

void ComicWindow::buttonClicked(PZUI::Window* sender)
{
    if (sender == m_nextButton)
        onNextPressed();
}

void ComicWindow::onNextPressed()
{
    if (!m_comicManager)
        return;
    // The manager has to advance first; asking whether a comic is pending before that would still
    // see the page just left.
    m_comicManager->next();
    if (!m_comicManager->isComicPending())
        finish();
}

// Starts what follows the comic, chosen by m_nextMode. A mode without a case here starts no
// transition and leaves the comic window as it is.
void ComicWindow::finish()
{
    if (PZUI::Input::hasInstance())
        PZUI::Input::getInstance()->checkTouchInput();
    switch (m_nextMode) {
    case kNextGame:
        handOverToGame();
        break;
    case kNextVictory:
        handOverTo("victorywindow", kFadeSeconds, true);
        // The intro loop comes in over 0.5 seconds while the level music goes in 0.3, so the two
        // overlap only briefly.
        IntroLoop::getInstance()->fadeIn(kFadeSeconds);
        MusicSystem::getInstance()->fadeOut(kLevelMusicFadeSeconds);
        MusicSystem::getInstance()->setAutoPlay(false);
        break;
    case kNextCredits:
        handOverTo("creditswindow", kCreditsFadeInSeconds, false);
        MusicSystem::getInstance()->playSongFaded(kEndingSong, kFadeSeconds, true);
        break;
    default:
        break;
    }
}

// Unlike handOverTo, this does not wait for the fade to end: the game is unsuspended, given the
// focus lock and made visible at once. If the game window is missing, the comic still fades and
// gives up its own lock.
void ComicWindow::handOverToGame()
{
    auto* fade = new PZUI::Transition();
    fade->setType(PZUI::Transition::kFadeOut);
    fade->setDuration(kFadeSeconds);
    setTransition(fade);
    Manager* manager = Manager::getInstance();
    if (PZUI::Window* game = manager->findWindow("gamewindow")) {
        if (auto* gameWindow = dynamic_cast<GameWindow*>(game))
            gameWindow->setSuspended(false);
        game->setFocusLock(true);
        game->setVisible(true);
    } else {
        KEngine::logMessage("%s", "comic window: no window \"gamewindow\" to hand over to");
    }
    setFocusLock(false);
    // The game already runs beneath: the comic fades out in front of it.
    manager->queueBringToFront(this);
}

// Chains two transitions: this window's runs first, and the one for the named window is attached
// as its successor. The focus lock moves at once, before either has finished.
void ComicWindow::handOverTo(const char* windowName, double fadeInSeconds, bool slideIn)
{
    auto* fadeOut = new PZUI::Transition();
    fadeOut->setType(PZUI::Transition::kOverlayIn);
    fadeOut->setDuration(kFadeSeconds);
    setTransition(fadeOut);
    setFocusLock(false);
    PZUI::Window* next = Manager::getInstance()->findWindow(windowName);
    // The comic's own transition is already running here, so a wrong name still closes the comic;
    // just the follow-up is missing, and the log says which name failed.
    if (!next) {
        KEngine::logMessage("comic window: no window \"%s\" to hand over to", windowName);
        return;
    }
    auto* fadeIn = new PZUI::Transition();
    fadeIn->setType(PZUI::Transition::kOverlayOut);
    if (slideIn) {
        fadeIn->setSecondaryType(PZUI::Transition::kSlideIn);
        fadeIn->setAngle(kSlideAngle);
    }
    fadeIn->setDuration(fadeInSeconds);
    next->setFocusLock(true);
    // The follower's transition is hung on the comic's instead of being set on the next window,
    // which is what makes it wait its turn.
    fadeOut->setNextTransition(fadeIn);
    fadeOut->setNextWindow(next);
}
