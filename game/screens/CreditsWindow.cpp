/*
 * Rolls one long text up the screen and then moves on to another window. The text is joined once
 * in the constructor, onFocus places it below the screen, update moves it up by a fixed step and
 * draw paints it at the nearest whole pixel. The skip button and the end of the roll both lead to
 * finish, which changes the music and picks the next window.
 */
#include "game/screens/CreditsWindow.h"

#include <cmath>

#include "game/app/player/Options.h"
#include "game/app/sound/IntroLoop.h"
#include "game/app/sound/MusicSystem.h"
#include "game/screens/ScreenFramework.h"
#include "pzui/Font.h"
#include "pzui/Manager.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"

namespace {

// Half a pixel per update: a fixed step of 0.01 at 50 pixels per second.
const double kRollStep = 0.01 * 50.0;
const int kFontCentred = 2;
const double kFadeToBlackSeconds = 1.0;
const double kNextWindowSeconds = 0.5;
const double kMenuMusicFadeInSeconds = 1.5;
const double kLevelMusicFadeOutSeconds = 0.6;
const double kUpwards = 90.0;

} // namespace

CreditsWindow::CreditsWindow()
{
    Options* options = Options::getInstance();
    setName("creditswindow");
    setFocusLock(false);
    setRaiseOnClick(false);
    setRelativePositionFlags(false, false);
    setRelativeSizeFlags(false, false);
    setWidth(options->getScreenWidth());
    setHeight(options->getScreenHeight());
    setAnchors(kAnchorCentre, kAnchorCentre);

    m_skipButton = std::make_unique<PZUI::TextButton>(PZUI::TextButton::kLarge);
    m_skipButton->setText(screenText("skipcredits"));
    m_skipButton->setRelativePositionFlags(false, false);
    m_skipButton->setRelativeSizeFlags(false, false);
    m_skipButton->setWidth(240);
    m_skipButton->setMargins(getSafeRightMargin(), getSafeBottomMargin());
    m_skipButton->setAnchors(kAnchorRight, kAnchorBottom);
    m_skipButton->setListener(this);
    addChild(m_skipButton.get());

    m_leaving = false;
    // The string keys are numbered from 1, so the loop includes kCreditLines itself.
    for (int line = 1; line <= kCreditLines; ++line)
        m_creditsText += screenText("credits" + std::to_string(line)) + "\n";
    m_scrollY = 0.0;
}

CreditsWindow::~CreditsWindow() = default;

void CreditsWindow::buttonClicked(PZUI::Window* sender)
{
    if (sender && sender == m_skipButton.get())
        finish();
}

void CreditsWindow::onFocus()
{
    m_leaving = false;
    // Each time the window gets focus the roll starts again, one screen height down. On a screen
    // 600 pixels high, the first line needs 1200 updates of half a pixel to reach the top.
    m_scrollY = Manager::getInstance()->getScreenHeight();
}

int CreditsWindow::getTextHeight()
{
    // A negative height means not measured yet; afterwards the stored value is reused. Without a
    // font the height is 0, and the roll ends once the position drops below the top.
    if (m_textHeight < 0) {
        Font* font = getFont();
        // The column width and the centring flag must match those in draw, or the measured height
        // would not fit the text as it is wrapped there.
        m_textHeight = font ? font->getMultilineHeight(m_creditsText, 0, kColumnWidth, 0, kFontCentred, 0.0f, -1.0f) : 0;
    }
    return m_textHeight;
}

void CreditsWindow::update()
{
    Manager::getInstance()->resetClearColour();
    PZUI::Window::update();
    m_scrollY -= kRollStep;
    // A text 900 pixels high is done when the position falls below -900, when its last line has
    // left the top. The m_leaving check matters because updates go on during the fade, and each
    // one would otherwise call finish again.
    if (!m_leaving && m_scrollY < -getTextHeight()) {
        // Only a roll that reaches its end is recorded as played; the skip button goes straight to
        // finish.
        Options::getInstance()->setPlayedCredits(true);
        finish();
    }
}

void CreditsWindow::draw()
{
    if (!m_visible || !m_visibleAtFrameStart)
        return;
    if (Font* font = getFont()) {
        const int left = Manager::getInstance()->getScreenWidth() / 2 - kColumnWidth / 2;
        // Adding 0.5 and taking the floor rounds to the nearest pixel above the top edge too:
        // -10.7 becomes -10.2 and then -11, where the cast alone would cut it to -10.
        const int top = static_cast<int>(std::floor(getScreenTop() + m_scrollY + 0.5));
        font->setColour(1.0, 1.0, 1.0, 1.0);
        font->drawMultiline(m_creditsText, left, left + kColumnWidth, top, kFontCentred, 0.0f, -1.0f);
    }
    // Comes after the text, so whatever the base window draws lies over the roll.
    PZUI::Window::draw();
}

void CreditsWindow::finish()
{
    IntroLoop::getInstance()->fadeIn(kMenuMusicFadeInSeconds);
    MusicSystem* music = MusicSystem::getInstance();
    music->fadeOut(kLevelMusicFadeOutSeconds);
    music->setAutoPlay(false);

    Options* options = Options::getInstance();
    std::string target = "victorywindow";
    // The bonus window comes up the first time only. The flag is written out at once, so the
    // choice holds after a restart; later runs go to the victory window.
    if (!options->getShownUnlockedBonus()) {
        options->setShownUnlockedBonus(true);
        options->writeXML();
        target = "unlockedbonuswindow";
    }
    PZUI::Transition* out = makeTransition(PZUI::Transition::kOverlayIn, 0, 0.0, kFadeToBlackSeconds);
    PZUI::Transition* in =
        makeTransition(PZUI::Transition::kFadeIn, PZUI::Transition::kSlideIn, kUpwards, kNextWindowSeconds);
    PZUI::Window* next = findScreen(target);
    if (next)
        next->setFocusLock(true);
    chainTransitions(*this, out, in, next);
    setFocusLock(false);
    m_leaving = true;
}
