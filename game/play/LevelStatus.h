#pragma once

#include "pzui/Window.h"

class MultiLevelDef;

// The level's goal at the top left: a growth bar in a growth level, a counter of special creatures
// in a counting level. Named "levelstatus"; a child of the game window, which owns it.
class LevelStatus : public PZUI::Window {
public:
    LevelStatus();
    ~LevelStatus() override;

    // Everything back to its start: no mode, no sizes, no count, not complete.
    void reset();
    void setSizeScale(double scale) { m_sizeScale = scale; }
    void setMultiLevel(MultiLevelDef* multiLevel) { m_multiLevel = multiLevel; }
    void setStartArea(double area) { m_startArea = area; }
    void showGrowthBar();
    void showEatenCounter(int total);
    void updateGrowth(double area, int unitStyle);
    void setEatenCount(int count);
    void setHoldBelowFull() { m_holdBelowFull = true; }
    void setComplete() { m_complete = true; }

private:
    bool m_growthMode = false;
    bool m_counterMode = false;
    int m_specialTotal = 0;
    int m_specialEaten = 0;
    double m_sizeScale = 0.0;
    double m_area = 0.0;
    double m_startArea = 0.0;
    bool m_complete = false;
    bool m_holdBelowFull = false;
    MultiLevelDef* m_multiLevel = nullptr;
};
