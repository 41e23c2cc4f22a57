/*
 * Covers a level load with a black screen and starts the level from update. Two flags join drawing
 * and updating: draw sets m_fullyShown once it has painted at full opacity, and update starts
 * nothing before that and nothing more after m_started is set. The mode picks the route, either
 * LevelSelect::startLevel or a restart directly in the game window.
 */
#include "game/screens/LevelLoadingWindow.h"

#include "game/app/player/Options.h"
#include "game/play/GameWindow.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/ScreenFramework.h"
#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/Manager.h"
#include "pzui/Shapes.h"
#include "pzui/Transition.h"

namespace {

const double kFadeSeconds = 0.25;
const int kTextFont = 6;

} // namespace

LevelLoadingWindow::LevelLoadingWindow()
{
    Options* options = Options::getInstance();
    setName("levelloadingwindow");
    setFocusLock(false);
    setRaiseOnClick(false);
    setRelativePositionFlags(false, false);
    setRelativeSizeFlags(false, false);
    setWidth(options->getScreenWidth());
    setHeight(options->getScreenHeight());
    setAnchors(kAnchorCentre, kAnchorCentre);
    setModal(true);
    setAlwaysOnTop(true);
}

LevelLoadingWindow::~LevelLoadingWindow() = default;

void LevelLoadingWindow::setLevel(const std::string& levelName, int players, bool deadly)
{
    m_levelName = levelName;
    m_players = players;
    m_deadly = deadly;
    // Both flags are cleared, so the window has to be drawn opaque again before the new level
    // starts.
    m_started = false;
    m_fullyShown = false;
}

bool LevelLoadingWindow::hitTest(int x, int y) const { return dialogHitTest(*this, x, y); }

bool LevelLoadingWindow::hitTestRelative(double fractionX, double fractionY) const
{
    return dialogHitTestRelative(*this, fractionX, fractionY);
}

void LevelLoadingWindow::draw()
{
    if (!m_visible || !m_visibleAtFrameStart)
        return;
    const double alpha = getEffectiveAlpha();
    Manager* manager = Manager::getInstance();
    Shapes::getInstance()->fillRect(nullptr, 0.0, 0.0, manager->getScreenWidth(), manager->getScreenHeight(), 0.0,
                                    0.0, 0.0, alpha);
    const std::string text = screenText("ingameloading");
    Font* font = Fonts::getInstance()->getFont(kTextFont);
    if (font && !text.empty()) {
        font->setColour(1.0, 235.0 / 255.0, 0.0, alpha);
        font->drawCentred(text, 0, Options::getInstance()->getScreenWidth(),
                          manager->getScreenHeight() / 2 - font->getLineHeight() / 2);
    }
    // The margin below 1 allows for rounding at the end of the fade.
    if (alpha > 0.999)
        m_fullyShown = true;
    PZUI::Window::draw();
}

void LevelLoadingWindow::update()
{
    PZUI::Window::update();
    if (!m_fullyShown || m_started)
        return;
    if (m_mode == kFromPlayDialog || m_mode == kRetryFromFailure) {
        PZUI::Window* levelSelect = Manager::getInstance()->findWindow("levelselect");
        // The level select is still on its way out. Returning with m_started unset makes the next
        // update try again.
        if (levelSelect && levelSelect->isVisible())
            return;
        // Set before the call, so a level that fails to start is not tried again on every update.
        m_started = true;
        LevelSelect::startLevel(*this, m_levelName, m_players, m_deadly);
    } else if (m_mode == kRestartFromPause) {
        restartInGameWindow();
    }
}

void LevelLoadingWindow::restartInGameWindow()
{
    auto* game = dynamic_cast<GameWindow*>(findScreen("gamewindow"));
    // Waits in the same way for the game window to finish hiding.
    if (!game || game->isVisible())
        return;
    m_started = true;
    // GamePaused::restart left the menu standing; it is removed here, where the black screen hides
    // the change.
    if (PZUI::Window* pause = findScreen("gamepaused")) {
        pause->setVisible(false);
        pause->setFocusLock(false);
    }
    game->setFocusLock(true);
    game->startLevel(m_levelName, m_players, m_deadly);
    game->setSuspended(false);
    // This window has to be in front of the game for its fade to uncover the running level.
    Manager::getInstance()->queueBringToFront(this);
    chainTransitions(*this, makeTransition(PZUI::Transition::kOverlayIn, 0, 0.0, kFadeSeconds),
                     makeTransition(PZUI::Transition::kOverlayOut, 0, 0.0, kFadeSeconds), game);
    setFocusLock(false);
}
