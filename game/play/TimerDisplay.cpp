/*
 * Shows a clock text over a HUD picture and places itself to suit the screen layout. The
 * constructor builds a panel holding the label, and setTime rewrites the label's text. place
 * chooses anchors and margins from the running game window's views; the constructor does not call
 * it, so the top-right default holds until a caller, or a change through setShifted, does.
 */
#include "game/play/TimerDisplay.h"

#include "game/app/player/Options.h"
#include "game/play/GameWindow.h"
#include "game/play/HudLook.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/Label.h"
#include "pzui/Manager.h"
#include "pzui/Utilities.h"

#include <algorithm>

namespace {

// Below the centred level status in a side-by-side split, by the height of its layout.
constexpr int kBelowGrowthBar = 46;
constexpr int kBelowCounter = 36;

} // namespace

TimerDisplay::TimerDisplay()
    : m_timePanel(std::make_unique<PZUI::Window>())
    , m_timeLabel(std::make_unique<PZUI::Label>())
{
    setName("timerdisplay");
    setRaiseOnClick(false);
    const ImageMapCellRef* background = findHudCell("timer", "timer display");
    setImage(background ? background->getImageMap() : nullptr, background ? background->getCellIndex() : -1);
    setRelativePositionFlags(false, false);
    setRelativeSizeFlags(false, false);
    setMargins(10, 10);
    setAnchors(kAnchorRight, kAnchorTop);
    setAlpha(1.0);

    m_timePanel->setRelativePositionFlags(false, false);
    m_timePanel->setRelativeSizeFlags(false, false);
    // A fixed panel at the left edge gives the label an area of its own to be centred in, rather
    // than the whole picture.
    m_timePanel->setSize(90, 37);
    m_timePanel->setMargins(0, 0);
    m_timePanel->setAnchors(kAnchorLeft, kAnchorTop);
    // The tree gets a plain pointer; the unique_ptr members remain the owners.
    addChild(m_timePanel.get());
    m_timeLabel->setRelativePositionFlags(false, false);
    m_timeLabel->setAnchors(kAnchorCentre, kAnchorCentre);
    m_timeLabel->setColour(kHudTextRed, kHudTextGreen, kHudTextBlue, 1.0);
    m_timeLabel->setFontIndex(kHudFontIndex);
    m_timePanel->addChild(m_timeLabel.get());

    setTime(0.0);
}

// Members are destroyed before the window base, which would otherwise still list them as children.
TimerDisplay::~TimerDisplay()
{
    // Children are not owned by the tree: take them out before they go.
    m_timePanel->removeChild(m_timeLabel.get());
    removeChild(m_timePanel.get());
}

const std::string& TimerDisplay::getTimeText() const
{
    return m_timeLabel->getText();
}

void TimerDisplay::place()
{
    const GameWindow* gameWindow = GameWindow::getRunning();
    if (gameWindow && gameWindow->getNumViews() == 2) {
        // Views that are not side by side put the timer at mid-height on the right edge.
        if (!Options::getInstance()->isSplitVertical()) {
            setAnchors(kAnchorRight, kAnchorCentre);
            setMargins(getSafeRightMargin(), 0);
            return;
        }
        setAnchors(kAnchorCentre, kAnchorTop);
        // At least 4 pixels from the top. With a scaled safe area of 10, top is 14, so the timer
        // sits at 60 for victory type 0 and 50 for type 1.
        const int top = std::max(4, getScaledSafeAreaTop() + 4);
        const MultiLevelDef* multiLevel = gameWindow->getMultiLevel();
        const int victoryType = multiLevel ? multiLevel->getVictoryType() : -1;
        if (victoryType == 0)
            setMargins(0, top + kBelowGrowthBar);
        else if (victoryType == 1)
            setMargins(0, top + kBelowCounter);
        return;
    }
    setAnchors(kAnchorRight, kAnchorTop);
    // A larger right margin moves the timer left; the shift counts only in this layout.
    setMargins(getSafeRightMargin() + (m_shifted ? kShiftPixels : 0), getSafeTopMargin());
}

void TimerDisplay::setShifted(bool shifted)
{
    if (shifted == m_shifted)
        return;
    m_shifted = shifted;
    place();
}

void TimerDisplay::setTime(double seconds)
{
    m_time = seconds;
    m_timeLabel->setText(timeToClockString(seconds, false));
}

void TimerDisplay::draw()
{
    // Without a background picture the plain window drawing is used instead.
    if (!getImageMap()) {
        PZUI::Window::draw();
        return;
    }
    PZUI::Graphic::draw();
}
