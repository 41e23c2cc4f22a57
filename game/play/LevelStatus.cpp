/*
 * Shows the level's goal in one of two modes that replace each other: a growth bar with the
 * player's size, or a count of eaten creatures. The constructor builds both sets of parts once;
 * showGrowthBar and showEatenCounter then swap visibility, background and panel size. The mode
 * flags they set decide what updateGrowth does with a new area. Scale, start area and multi-level
 * must be set after reset, which clears them, and before updateGrowth, which reads them.
 */
#include "game/play/LevelStatus.h"

#include "game/app/levels/UnitConverter.h"
#include "game/app/player/Options.h"
#include "game/play/GameWindow.h"
#include "game/play/HudLook.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/GraphicProgressBar.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/Label.h"
#include "pzui/Manager.h"
#include "pzui/StringTable.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265359;
const char* const kBarCells[3] = {"growthbar_progress_bar_left", "growthbar_progress_bar_middle",
                                  "growthbar_progress_bar_right"};

// Length units per diameter for the player's kind: 0 dolphin, 1 shark, 2 goldfish.
double sizeFactorOf(int unitStyle)
{
    // The table is indexed by the kind; a number outside 0 to 2 gets 1.0, so the shown size is
    // then the plain diameter times the scale.
    static const double kFactors[] = {1.94, 1.62, 1.39};
    return unitStyle >= 0 && unitStyle < 3 ? kFactors[unitStyle] : 1.0;
}

} // namespace

LevelStatus::LevelStatus()
    : m_growthBack(findHudCell("growthbar_back", "level status"))
    , m_counterBack(findHudCell("timer", "level status"))
    , m_sizePanel(std::make_unique<PZUI::Window>())
    , m_sizeLabel(std::make_unique<PZUI::Label>())
    , m_growthBar(std::make_unique<PZUI::GraphicProgressBar>(kBarCells[0], kBarCells[1], kBarCells[2], "", "",
                                                             "", 0, 0, 0))
    , m_counterPanel(std::make_unique<PZUI::Window>())
    , m_counterLabel(std::make_unique<PZUI::Label>())
{
    // The bar draws nothing without its three cells; say which one the content lacks.
    for (const char* cellName : kBarCells)
        findHudCell(cellName, "level status");
    setName("levelstatus");
    setRaiseOnClick(false);
    setBackground(m_growthBack);
    setRelativePositionFlags(false, false);
    setRelativeSizeFlags(false, false);
    setMargins(10, 10);
    setAnchors(kAnchorLeft, kAnchorTop);
    setAlpha(1.0);

    m_sizePanel->setRelativePositionFlags(false, false);
    m_sizePanel->setRelativeSizeFlags(false, false);
    m_sizePanel->setAnchors(kAnchorLeft, kAnchorTop);
    m_sizePanel->setSize(100, 40);
    m_sizePanel->setMargins(0, 0);
    addChild(m_sizePanel.get());
    m_sizeLabel->setRelativePositionFlags(false, false);
    m_sizeLabel->setAnchors(kAnchorCentre, kAnchorTop);
    m_sizeLabel->setMargins(0, 7);
    m_sizeLabel->setColour(kHudTextRed, kHudTextGreen, kHudTextBlue, 1.0);
    m_sizeLabel->setFontIndex(kHudFontIndex);
    m_sizeLabel->setVisible(false);
    m_sizePanel->addChild(m_sizeLabel.get());

    m_growthBar->setRelativePositionFlags(false, false);
    m_growthBar->setRelativeSizeFlags(false, false);
    m_growthBar->setAnchors(kAnchorLeft, kAnchorTop);
    m_growthBar->setWidth(183);
    m_growthBar->setMargins(13, 27);
    m_growthBar->setFillColour(kHudTextRed, kHudTextGreen, kHudTextBlue, 1.0f);
    addChild(m_growthBar.get());

    m_counterPanel->setRelativePositionFlags(false, false);
    m_counterPanel->setRelativeSizeFlags(false, false);
    m_counterPanel->setSize(88, 74);
    m_counterPanel->setAnchors(kAnchorLeft, kAnchorTop);
    m_counterPanel->setMargins(0, 0);
    m_counterPanel->setVisible(false);
    addChild(m_counterPanel.get());
    m_counterLabel->setFontIndex(kHudFontIndex);
    m_counterLabel->setRelativePositionFlags(false, false);
    m_counterLabel->setAnchors(kAnchorCentre, kAnchorTop);
    m_counterLabel->setMargins(0, 11);
    m_counterLabel->setColour(kHudTextRed, kHudTextGreen, kHudTextBlue, 1.0);
    m_counterPanel->addChild(m_counterLabel.get());

    reset();
}

// Members are destroyed before the base classes, so a child still linked in would leave the tree
// with a pointer to a deleted object. Labels come out of their panels first, then the panels out
// of this window.
LevelStatus::~LevelStatus()
{
    // Children are not owned by the tree: take them out before they go.
    m_counterPanel->removeChild(m_counterLabel.get());
    removeChild(m_counterPanel.get());
    removeChild(m_growthBar.get());
    m_sizePanel->removeChild(m_sizeLabel.get());
    removeChild(m_sizePanel.get());
}

const std::string& LevelStatus::getCounterText() const
{
    return m_counterLabel->getText();
}

void LevelStatus::setBackground(const ImageMapCellRef* cell)
{
    setImage(cell ? cell->getImageMap() : nullptr, cell ? cell->getCellIndex() : -1);
}

void LevelStatus::reset()
{
    m_area = 0.0;
    m_startArea = 0.0;
    m_sizeScale = 0.0;
    m_specialTotal = 0;
    m_growthMode = false;
    m_counterMode = false;
    m_sizeText.clear();
    m_growthBar->setValueImmediate(0.0);
    setEatenCount(0);
    m_multiLevel = nullptr;
    // No size is negative with a scale of 0 or more, so the next updateSizeText writes its text
    // even when the size comes out as 0.
    m_lastSize = -1.0;
    m_complete = false;
    m_holdBelowFull = false;
    m_growthBar->setVisible(false);
    m_counterLabel->setVisible(false);
}

void LevelStatus::showGrowthBar()
{
    setBackground(m_growthBack);
    m_growthMode = true;
    m_counterMode = false;
    m_counterLabel->setVisible(false);
    m_counterPanel->setVisible(false);
    m_growthBar->setVisible(true);
    m_sizePanel->setSize(209, 53);
    m_sizePanel->setMargins(0, 0);
    m_sizeLabel->setVisible(true);
    place();
}

void LevelStatus::showEatenCounter(int total)
{
    m_growthMode = false;
    m_counterMode = true;
    m_specialTotal = total;
    setBackground(m_counterBack);
    m_counterLabel->setVisible(true);
    m_counterPanel->setVisible(true);
    m_growthBar->setVisible(false);
    m_sizeLabel->setVisible(false);
    m_sizePanel->setSize(203, 21);
    m_sizePanel->setMargins(63, 7);
    // The counter is read from the level's first frame, often under its tip, before play writes it.
    setEatenCount(m_specialEaten);
    place();
}

// The number of views and the split are read only here, so a change of either after a show call
// takes effect at the next call of place.
void LevelStatus::place()
{
    const GameWindow* gameWindow = GameWindow::getRunning();
    if (gameWindow && gameWindow->getNumViews() == 2) {
        if (Options::getInstance()->isSplitVertical()) {
            setAnchors(kAnchorCentre, kAnchorTop);
            // The margin is never under 4, even with a negative safe area: an inset of 0 gives 4,
            // one of 20 gives 24.
            setMargins(0, std::max(4, getScaledSafeAreaTop() + 4));
        } else {
            // On the left edge, between the two views.
            setAnchors(kAnchorLeft, kAnchorCentre);
            setMargins(getSafeLeftMargin(), 0);
        }
        return;
    }
    setAnchors(kAnchorLeft, kAnchorTop);
    setMargins(getSafeLeftMargin(), getSafeTopMargin());
}

// With 4 sub-levels, the second running (index 1), a start area of 100 and a trigger area of 500,
// an area of 200 is a quarter of the way: its root is 0.5, so the bar is set to 1/4 + 0.5/4 =
// 0.375.
void LevelStatus::updateGrowth(double area, int unitStyle)
{
    m_area = area;
    if (!m_growthMode) {
        // The size label is hidden in this mode, yet the text is kept current for getSizeText.
        if (m_counterMode)
            updateSizeText(unitStyle);
        return;
    }
    const int subLevels = m_multiLevel ? m_multiLevel->getSubLevelCount() : 0;
    // Without sub-levels the bar is one share.
    const double shares = subLevels > 0 ? static_cast<double>(subLevels) : 1.0;
    // The shares of the sub-levels already passed; dividing by a double keeps the fraction, where
    // 1 / 4 in integers would be 0.
    const double base = subLevels > 0 ? m_multiLevel->getCurrentSubLevelIndex() / shares : 0.0;
    // Stays a full share when there is no current sub-level to measure against.
    double share = 1.0;
    if (const Level* subLevel = m_multiLevel ? m_multiLevel->getCurrentSubLevel() : nullptr) {
        const double span = subLevel->getTriggerArea() - m_startArea;
        // A trigger area equal to the start area would divide by zero, so the share is then all or
        // nothing.
        if (span != 0.0)
            share = (area - m_startArea) / span;
        else
            share = area >= subLevel->getTriggerArea() ? 1.0 : 0.0;
        // Clamped before the root, since a player smaller than at the start gives a negative
        // share, whose root is not a number.
        clampDouble(share, 0.0, 1.0);
        share = std::sqrt(share);
        clampDouble(share, 0.0, 1.0);
        updateSizeText(unitStyle);
    }
    double value = base + share / shares;
    clampDouble(value, 0.0, 1.0);
    // Completion wins over the hold; with only the hold set, a value of 1.0 is lowered to 0.98.
    if (m_complete)
        value = 1.0;
    else if (m_holdBelowFull)
        value = std::min(value, kHeldBelowFull);
    m_growthBar->setValue(value);
}

double LevelStatus::shownSize(double area, int unitStyle, double scale)
{
    // The diameter of a circle of that area: about 3.14 gives 2.0, so a dolphin at scale 1 is
    // shown as 3.88. An area of 0 or less gives 0, which keeps negative numbers away from the
    // root.
    const double diameter = area > 0.0 ? 2.0 * std::sqrt(area / kPi) : 0.0;
    return sizeFactorOf(unitStyle) * diameter * scale;
}

void LevelStatus::updateSizeText(int unitStyle)
{
    const double size = shownSize(m_area, unitStyle, m_sizeScale);
    if (size == m_lastSize)
        return;
    m_sizeText = UnitConverter::getInstance()->formatSize(size, false);
    m_sizeLabel->setText(m_sizeText);
    m_lastSize = size;
}

void LevelStatus::setEatenCount(int eaten)
{
    // With a total of 5, a count of 7 becomes 5 and -2 becomes 0; a negative total also ends as a
    // count of 0.
    m_specialEaten = std::max(0, std::min(eaten, m_specialTotal));
    m_counterLabel->setText(StringTable::getInstance()->getText(
        "numberoutofnumbereaten", intToString(m_specialEaten), intToString(m_specialTotal)));
}

void LevelStatus::draw()
{
    if (!getImageMap()) {
        PZUI::Window::draw();
        return;
    }
    PZUI::Graphic::draw();
}
