#pragma once

#include "pzui/Window.h"

class Level;
class ParticleEngine;
class TutArrowManager;

// The screen that plays a level. Named "gamewindow"; start-up creates it hidden and adds it to the
// root window. So far it holds no level: what the level world asks of it answers as for a level
// played without one (no particle engines, no arrows, the default growth rate).
class GameWindow : public PZUI::Window {
public:
    GameWindow();
    ~GameWindow() override;

    // The GUI manager's game window when it is this class; null outside the running game.
    static GameWindow* getRunning();

    // Runs the current level's tip script again and refreshes the tip window.
    void refreshTip();
    // Players of the level that runs or ran last: 1 or 2.
    int getPlayerCount() const { return m_playerCount; }

    // The loaded level, or null; not owned here.
    Level* getLevel() const { return m_level; }
    // The level's growth rate, 0.1 without a level.
    double getLevelGrowthRate() const;
    // The rate at which a player of that area grows.
    double getPlayerGrowthRate(double eaterArea) const;
    void setEatenValue(double value) { m_eatenValue = value; }
    void addEatenValue(double value) { m_eatenValue += value; }
    double getEatenValue() const { return m_eatenValue; }
    // 0.0625, 0.25, 1.0, 4.0, 6.0 for difficulty 0 to 4, else 1.0.
    double getDifficultyDamageFactor() const;
    // Deadly mode or the hardest difficulty.
    bool isEffectDeadly() const;
    // While set, player creatures do not eat.
    bool getOverridePlayerEating() const { return m_overridePlayerEating; }
    void setOverridePlayerEating(bool flag) { m_overridePlayerEating = flag; }
    // Null while the window has no engines.
    ParticleEngine* getParticleEngine() const { return nullptr; }
    ParticleEngine* getAdditiveParticleEngine() const { return nullptr; }
    TutArrowManager* getTutArrowManager() const { return nullptr; }

private:
    int m_playerCount = 1;
    Level* m_level = nullptr;
    double m_eatenValue = 0.0;
    bool m_deadlyMode = false;
    bool m_overridePlayerEating = false;
};
