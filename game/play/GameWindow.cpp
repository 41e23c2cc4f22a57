#include "game/play/GameWindow.h"

#include "game/app/player/Options.h"
#include "game/world/Level.h"
#include "pzui/Manager.h"

GameWindow::GameWindow()
{
    setName("gamewindow");
}

GameWindow::~GameWindow() = default;

GameWindow* GameWindow::getRunning()
{
    if (!Manager::hasInstance())
        return nullptr;
    return dynamic_cast<GameWindow*>(Manager::getInstance()->getGameWindow());
}

void GameWindow::refreshTip() {}

double GameWindow::getLevelGrowthRate() const
{
    return m_level ? m_level->getGrowthRate() : Level::kDefaultGrowthRate;
}

double GameWindow::getPlayerGrowthRate(double) const
{
    return getLevelGrowthRate();
}

double GameWindow::getDifficultyDamageFactor() const
{
    static const double kFactors[] = {0.0625, 0.25, 1.0, 4.0, 6.0};
    const int difficulty = Options::getInstance()->getDifficulty();
    if (difficulty < 0 || difficulty > 4)
        return 1.0;
    return kFactors[difficulty];
}

bool GameWindow::isEffectDeadly() const
{
    return m_deadlyMode || Options::getInstance()->getDifficulty() == 4;
}
