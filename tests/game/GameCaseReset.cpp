// Linked into every test program of the game: between cases, the game's singletons are deleted and
// its settings put back as a new process has them.
#include "game/app/ads/PendingWebAddress.h"
#include "game/app/ads/SplashAds.h"
#include "game/app/player/EdibleKinds.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/Options.h"
#include "game/app/player/PlayerFile.h"
#include "game/app/sound/SoundFiles.h"
#include "game/effects/WaterTextures.h"
#include "game/entities/InteractionRule.h"
#include "game/play/GameWindow.h"
#include "game/play/ScriptManager.h"
#include "game/scores/HighScoreProtocol.h"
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
    // Shutdown's own list: the profiles and settings go before the player's stores, which then save
    // nothing and make neither again.
    for (const GameSingleton& row : gameSingletons())
        row.deleteInstance();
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
    ScriptManager::setWaitClock(nullptr);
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
