#pragma once

#include "pzui/Graphic.h"

#include <memory>
#include <string>

class ImageMapCellRef;
class MultiLevelDef;

namespace PZUI {
class GraphicProgressBar;
class Label;
}

// The level's goal at the top left: in a growth level a bar that fills through the sub-levels with
// the player's size as text; in a level of special creatures a counter of those eaten out of those
// asked for. A child of the game window, reset and configured at every level start.
class LevelStatus : public PZUI::Graphic {
public:
    // The bar never shows more than this while held below full.
    static constexpr double kHeldBelowFull = 0.98;

    LevelStatus();
    ~LevelStatus() override;

    // Both modes off, values cleared, bar empty at once and hidden, counter hidden.
    void reset();
    // The level's scale; multiplies the size shown.
    void setSizeScale(double scale) { m_sizeScale = scale; }
    // The running multi-level; not owned.
    void setMultiLevel(MultiLevelDef* multiLevel) { m_multiLevel = multiLevel; }
    // The player's area when the current sub-level began.
    void setStartArea(double area) { m_startArea = area; }
    void showGrowthBar();
    // Shows the count eaten so far out of the total at once.
    void showEatenCounter(int total);
    // Places the display for one view, or between two.
    void place();
    // Each sub-level owns an equal share of the bar; the share fills with the square root of the
    // area's progress from the start area toward the sub-level's trigger area. unitStyle chooses
    // the size factor of the player's kind (0 dolphin, 1 shark, 2 goldfish).
    void updateGrowth(double area, int unitStyle);
    // Kept within 0..the total asked for.
    void setEatenCount(int eaten);
    // Nothing clears it before the next reset.
    void setHoldBelowFull() { m_holdBelowFull = true; }
    void setComplete() { m_complete = true; }

    // A missing background cell draws nothing for itself; the parts are still drawn.
    void draw() override;

    // The length in metres that the size text gives a player of that area, in a sub-level of
    // that scale.
    static double shownSize(double area, int unitStyle, double scale);

    bool isGrowthMode() const { return m_growthMode; }
    bool isCounterMode() const { return m_counterMode; }
    int getSpecialEaten() const { return m_specialEaten; }
    int getSpecialTotal() const { return m_specialTotal; }
    const std::string& getSizeText() const { return m_sizeText; }
    const std::string& getCounterText() const;
    PZUI::GraphicProgressBar* getGrowthBar() const { return m_growthBar.get(); }
    PZUI::Label* getSizeLabel() const { return m_sizeLabel.get(); }
    PZUI::Label* getCounterLabel() const { return m_counterLabel.get(); }

private:
    void setBackground(const ImageMapCellRef* cell);
    void updateSizeText(int unitStyle);

    const ImageMapCellRef* m_growthBack;
    const ImageMapCellRef* m_counterBack;
    std::unique_ptr<PZUI::Window> m_sizePanel;
    std::unique_ptr<PZUI::Label> m_sizeLabel;
    std::unique_ptr<PZUI::GraphicProgressBar> m_growthBar;
    std::unique_ptr<PZUI::Window> m_counterPanel;
    std::unique_ptr<PZUI::Label> m_counterLabel;
    bool m_growthMode = false;
    bool m_counterMode = false;
    int m_specialTotal = 0;
    double m_sizeScale = 0.0;
    std::string m_sizeText;
    double m_area = 0.0;
    double m_startArea = 0.0;
    int m_specialEaten = 0;
    bool m_complete = false;
    bool m_holdBelowFull = false;
    MultiLevelDef* m_multiLevel = nullptr;
    double m_lastSize = -1.0;
};
