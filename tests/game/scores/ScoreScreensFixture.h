/*
 * Gives the score screen tests a complete set of windows, a signed-in local profile and a server
 * that answers over the loopback. The constructor points the game at the server double and adds
 * the screens, after which tests act on the window pointers. Network answers arrive only as
 * updates run, so tests wait with stepUntil() and a condition such as tableIdle(). The destructor
 * undoes the shared state, because the address and the singletons are not owned by the fixture.
 */
#pragma once

#include "KHttpClient.h"
#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/Options.h"
#include "game/app/player/Profiles.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/scores/HighScoreChangeProfileWindow.h"
#include "game/scores/HighScoreLevels.h"
#include "game/scores/HighScoreLimits.h"
#include "game/scores/HighScoreProfileWindow.h"
#include "game/scores/HighScoreProtocol.h"
#include "game/scores/HighScoreStartWindow.h"
#include "game/scores/HighScoreWindow.h"
#include "game/screens/ConnectHighScoreWindow.h"
#include "game/screens/OptionsWindow.h"
#include "pzui/GraphicButton.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"
#include "pzui/WinHttpHelperManager.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/ScoreServerDouble.h"

#include <functional>
#include <string>

namespace scoretest {

// The four online-score screens and the options menu on the root, a score server double set as the
// game's server, and the profile "alice" active with her progress loaded at difficulty 2.
class ScoreScreensFixture : public screentest::ScreenFixture {
protected:
    ScoreScreensFixture()
    {
        useScreen(800, 600);
        // m_server is a member and so already exists when this body runs, which makes its address
        // available before any screen is created.
        HighScoreProtocol::setServerBaseAddress(m_server.baseAddress());
        Profiles::getInstance()->addProfile("alice");
        Profiles::getInstance()->setActiveProfile("alice");
        LevelProgress::getInstance()->load("alice");
        Options::getInstance()->setDifficulty(2);
        m_options = addScreen(new OptionsWindow());
        m_flow = addScreen(new HighScoreStartWindow());
        m_profile = addScreen(new HighScoreProfileWindow());
        m_table = addScreen(new HighScoreWindow());
        m_rename = addScreen(new HighScoreChangeProfileWindow());
        m_options->setVisible(true);
    }

    ~ScoreScreensFixture() override
    {
        // The address is static state and would outlast the server double. Members are destroyed
        // after this body, so m_server still exists while the singletons below are deleted.
        HighScoreProtocol::setServerBaseAddress("");
        HighScoreLimits::deleteInstance();
        TotalEntitiesEaten::deleteInstance();
        LevelProgress::deleteInstance();
        WinHttpHelperManager::deleteInstance();
    }

    // The reference is valid only while the loaded progress data exists, so it should not be kept
    // across a reload or deletion.
    ProgressData& progress() { return *LevelProgress::getInstance()->getData(); }

    // A completed record of "alice" with that game version.
    void addRecord(int difficulty, const std::string& level, int players, int timeMs, int gameVersion = 1,
                   bool completed = true)
    {
        LevelProgress* levelProgress = LevelProgress::getInstance();
        levelProgress->recordResult(difficulty, level, players, false, completed, timeMs);
        // The version is set on the stored record afterwards, so recordResult() must have left one
        // for findLevel() to return.
        levelProgress->findLevel(difficulty, level, players, false)->gameVersion = gameVersion;
    }

    // Updates (letting the loopback answers in) until done says so; false after `limit` updates.
    bool stepUntil(const std::function<bool()>& done, int limit = 3000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            step();
            KHttpClient::waitForActivity(2);
        }
        // One last look catches a condition that came true in the final round.
        return done();
    }

    bool tableIdle()
    {
        // A hidden table can be idle too, so the request state alone does not show that a page is
        // ready.
        return m_table->isVisible() && m_table->getRequestState() == HighScoreWindow::kIdle;
    }

    testsupport::ScoreServerDouble m_server;
    OptionsWindow* m_options = nullptr;
    HighScoreStartWindow* m_flow = nullptr;
    HighScoreProfileWindow* m_profile = nullptr;
    HighScoreWindow* m_table = nullptr;
    HighScoreChangeProfileWindow* m_rename = nullptr;
};

} // namespace scoretest
