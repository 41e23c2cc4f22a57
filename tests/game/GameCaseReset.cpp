// Linked into every test program of the game: between cases, the game's singletons are deleted and
// its settings put back as a new process has them.
#include "game/app/ads/PendingWebAddress.h"
#include "game/app/ads/SplashAds.h"
#include "game/app/input/Cheats.h"
#include "game/app/input/IOSGameController.h"
#include "game/app/levels/LevelDefinitions.h"
#include "game/app/levels/UnitConverter.h"
#include "game/app/player/EdibleKinds.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Options.h"
#include "game/app/player/PlayerFile.h"
#include "game/app/player/Profiles.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/app/sound/IntroLoop.h"
#include "game/app/sound/MusicSystem.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/app/sound/SoundFiles.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/effects/WaterTextures.h"
#include "game/effects/WavePoolEngines.h"
#include "game/entities/CombineEffects.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/SkeletonManager.h"
#include "game/play/GameWindow.h"
#include "game/play/ScriptManager.h"
#include "game/play/ScriptableEntities.h"
#include "game/play/StarDisplay.h"
#include "game/scores/HighScoreLevels.h"
#include "game/scores/HighScoreLimits.h"
#include "game/scores/HighScoreProtocol.h"
#include "game/screens/DisplayModes.h"
#include "game/screens/LoadingDisplay.h"
#include "game/screens/PlayLevelWindow.h"
#include "game/screens/SplashAdWindow.h"
#include "game/startup/CommandLine.h"
#include "game/startup/GameStartup.h"
#include "game/startup/StartupLoadingText.h"
#include "game/world/Level.h"
#include "tests/support/CaseReset.h"

namespace {

void resetGame()
{
    // In the order shutdown deletes them: the profiles and settings go before the player's stores,
    // which then save nothing and make neither again.
    IOSGameController::deleteInstance();
    ScriptableEntities::deleteInstance();
    Profiles::deleteInstance();
    Options::deleteInstance();
    gameOptions = nullptr;
    Cheats::deleteInstance();
    gameCheats = nullptr;
    DisplayModes::deleteInstance();
    ElementEntityDefs::deleteInstance();
    EatenEntityDefs::deleteInstance();
    EntityAICategories::deleteInstance();
    SkeletonManager::deleteInstance();
    LevelDefinitions::deleteInstance();
    LevelProgress::deleteInstance();
    TotalEntitiesEaten::deleteInstance();
    MidLevelProgress::deleteInstance();
    HighScoreLimits::deleteInstance();
    UnitConverter::deleteInstance();
    CombineEffects::deleteInstance();
    HighScoreLevels::deleteInstance();
    LoadingDisplay::deleteInstance();
    StarDisplay::deleteInstance();
    WavePoolEngines::deleteInstance();
    ScriptManager::deleteInstance();
    MusicSystem::deleteInstance();
    IntroLoop::deleteInstance();
    SoundEffectSystem::deleteInstance();
    SplashAds::deleteInstance();
    StartupLoadingText::deleteInstance();
    WaterTextures::deleteInstance();
    EdibleKinds::reset();

    Options::setServices(Options::Services());
    LevelProgress::setNoCheatsQuery(nullptr);
    setPlayerFileWriter(nullptr);
    setPlayerFileFlush(nullptr);
    setPlayerFileSaveFailureHandler(nullptr);
    soundfiles::setFolderOverride("");
    ScriptManager::setScriptsFolder("");
    ScriptManager::setInstructionBudget(ScriptManager::kDefaultInstructionBudget);
    ScriptManager::setRunClock(nullptr);
    applyServerAddresses(ServerAddresses());
    HighScoreProtocol::setSubmitTestScoresEnabled(false);
    pendingWebAddress = PendingWebAddress();
    SplashAdWindow::setExitServices(nullptr, nullptr);
    InteractionRule::setPlayerTypeId(-1);
    GameWindow::setScreenMakers(GameWindow::ScreenMakers());
    Level::setLoadedEntityListener(nullptr);
    PlayLevelWindow::resetStartedLevel();
}

const bool registered = testsupport::addCaseReset(testsupport::ResetFloor::kGame, resetGame);

} // namespace
