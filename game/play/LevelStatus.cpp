#include "game/play/LevelStatus.h"

#include <algorithm>

LevelStatus::LevelStatus()
{
    setName("levelstatus");
    setRaiseOnClick(false);
    reset();
}

LevelStatus::~LevelStatus() = default;

void LevelStatus::reset()
{
    m_growthMode = false;
    m_counterMode = false;
    m_specialTotal = 0;
    m_specialEaten = 0;
    m_sizeScale = 0.0;
    m_area = 0.0;
    m_startArea = 0.0;
    m_complete = false;
    m_holdBelowFull = false;
    m_multiLevel = nullptr;
}

void LevelStatus::showGrowthBar()
{
    m_growthMode = true;
    m_counterMode = false;
}

void LevelStatus::showEatenCounter(int total)
{
    m_counterMode = true;
    m_growthMode = false;
    m_specialTotal = total;
}

void LevelStatus::updateGrowth(double area, int)
{
    m_area = area;
}

void LevelStatus::setEatenCount(int count)
{
    m_specialEaten = std::max(0, std::min(count, m_specialTotal));
}
