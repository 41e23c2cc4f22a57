/*
 * Creates an online profile on the score server from the name typed into the dialog. requestPage
 * and requestDocument supply what is posted, and handleAnswer acts on the reply as
 * HighScoreProtocol judges it. The new id and name go into the active player's progress first,
 * because the connect flow reads them from there when it takes over again.
 */
#include "game/scores/HighScoreProfileWindow.h"

#include "game/app/player/LevelProgress.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/scores/HighScoreProtocol.h"
#include "game/scores/HighScoreStartWindow.h"
#include "game/screens/ConnectHighScoreWindow.h"
#include "game/screens/ScreenFramework.h"
#include "pzui/Transition.h"

HighScoreProfileWindow::HighScoreProfileWindow() : OnlineNameDialog("highscoreprofilewindow", "enterprofilelabel") {}

HighScoreProfileWindow::~HighScoreProfileWindow() = default;

void HighScoreProfileWindow::open(const std::string& name) { prepare(name); }

const char* HighScoreProfileWindow::requestPage() const { return HighScoreProtocol::kCreateProfilePage; }

std::string HighScoreProfileWindow::requestDocument() const
{
    return HighScoreProtocol::requestDocument({{"profilename", getEnteredName()}});
}

void HighScoreProfileWindow::handleAnswer(const std::string& answer)
{
    int profileId = 0;
    switch (HighScoreProtocol::judgeCreateProfile(answer, profileId)) {
    case HighScoreProtocol::NameAnswer::kAccepted: {
        getConnectWindow()->setVisible(false);
        LevelProgress* progress = LevelProgress::getInstance();
        if (ProgressData* data = progress->getData()) {
            data->highScoreProfileId = profileId;
            data->highScoreName = getEnteredName();
        }
        TotalEntitiesEaten::getInstance()->save();
        progress->save();
        if (auto* flow = dynamic_cast<HighScoreStartWindow*>(findScreen("highscorestartwindow"))) {
            flow->setFocusLock(true);
            // FetchScores goes past the name check, which a profile made a moment ago does not
            // need, and past the limits. setState also clears what an earlier request or error
            // left in the flow.
            flow->setState(HighScoreStartState::FetchScores);
            flow->setVisible(true);
        }
        setFocusLock(false);
        setVisible(false);
        break;
    }
    // The dialog stays open with its label, so the player can try another name.
    case HighScoreProtocol::NameAnswer::kNameTaken:
        showTakenLabel();
        getConnectWindow()->setVisible(false);
        break;
    case HighScoreProtocol::NameAnswer::kConnectionError:
        getConnectWindow()->showConnectionError();
        break;
    }
}

void HighScoreProfileWindow::cancel()
{
    PZUI::Transition* out = makeTransition(PZUI::Transition::kSlideOut, PZUI::Transition::kOverlayIn, 90.0, 0.3);
    PZUI::Transition* in = makeTransition(PZUI::Transition::kOverlayOut, PZUI::Transition::kNone, 0.0, 0.3);
    PZUI::Window* options = findScreen("optionswindow");
    // The options menu takes the focus lock before this dialog gives it up below.
    if (options)
        options->setFocusLock(true);
    chainTransitions(*this, out, in, options);
    setFocusLock(false);
}
