/*
 * Sends the server a new name for the player's online profile and acts on the answer. The request
 * pairs the stored profile id with the name typed in the field, and the stored name changes only
 * once the server has accepted. Success and cancelling both return to the score table, which takes
 * the focus lock before this dialog gives up its own.
 */
#include "game/scores/HighScoreChangeProfileWindow.h"

#include "game/app/player/LevelProgress.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/scores/HighScoreProtocol.h"
#include "game/scores/HighScoreWindow.h"
#include "game/screens/ConnectHighScoreWindow.h"
#include "game/screens/ScreenFramework.h"
#include "pzui/Utilities.h"

namespace {

// May be null; the callers here check it before use.
ProgressData* progressData() { return LevelProgress::getInstance()->getData(); }

} // namespace

HighScoreChangeProfileWindow::HighScoreChangeProfileWindow()
    : OnlineNameDialog("highscorechangeprofilewindow", "changeprofilelabel")
{
}

HighScoreChangeProfileWindow::~HighScoreChangeProfileWindow() = default;

void HighScoreChangeProfileWindow::open()
{
    const ProgressData* data = progressData();
    prepare(data ? data->highScoreName : std::string());
}

const char* HighScoreChangeProfileWindow::requestPage() const { return HighScoreProtocol::kChangeProfilePage; }

std::string HighScoreChangeProfileWindow::requestDocument() const
{
    const ProgressData* data = progressData();
    // Without progress data the request carries -1 as the profile id.
    const int profileId = data ? data->highScoreProfileId : -1;
    return HighScoreProtocol::requestDocument({{"profileid", intToString(profileId)}, {"newprofilename", getEnteredName()}});
}

void HighScoreChangeProfileWindow::handleAnswer(const std::string& answer)
{
    switch (HighScoreProtocol::judgeChangeProfileName(answer)) {
    case HighScoreProtocol::NameAnswer::kAccepted: {
        getConnectWindow()->setVisible(false);
        // Changed before the saves below, so that the progress is written with the new name.
        if (ProgressData* data = progressData())
            data->highScoreName = getEnteredName();
        TotalEntitiesEaten::getInstance()->save();
        LevelProgress::getInstance()->save();
        // The cast also gives null when no such screen is found; the rename then still stands and
        // this dialog closes.
        if (auto* table = dynamic_cast<HighScoreWindow*>(findScreen("highscorewindow"))) {
            table->setFocusLock(true);
            table->open();
            table->setVisible(true);
        }
        setFocusLock(false);
        setVisible(false);
        break;
    }
    case HighScoreProtocol::NameAnswer::kNameTaken:
        // The dialog stays open with the typed name, so the player can try another.
        showTakenLabel();
        getConnectWindow()->setVisible(false);
        break;
    case HighScoreProtocol::NameAnswer::kConnectionError:
        // The connect window is left visible here, unlike in the other two cases, because it shows
        // the error.
        getConnectWindow()->showConnectionError();
        break;
    }
}

void HighScoreChangeProfileWindow::cancel()
{
    // The table is shown without calling open, so no new request goes out.
    if (PZUI::Window* table = findScreen("highscorewindow")) {
        table->setFocusLock(true);
        table->setVisible(true);
    }
    setFocusLock(false);
    setVisible(false);
}
