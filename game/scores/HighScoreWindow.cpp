/*
 * Shows one page of an online score table, fetched by two requests in turn: the player's rank,
 * then the page around it. update() drives them through m_requestState, from kSendRank over
 * kAwaitRank, kSendScores and kAwaitScores to kIdle, with the single m_request holding whatever is
 * awaited. Opening the window or picking a table enters at the rank; the arrow buttons enter at
 * the scores, since they know their first rank already. A failure sets m_errorShown, which stops
 * both the states and the paging until startOver() clears it. draw() takes its rows from m_rows,
 * which keep the last page until a new one has arrived.
 */
#include "game/scores/HighScoreWindow.h"

#include "game/app/player/Difficulty.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/Options.h"
#include "game/scores/HighScoreChangeLevelWindow.h"
#include "game/scores/HighScoreChangeProfileWindow.h"
#include "game/scores/HighScoreLevels.h"
#include "game/scores/HighScoreProtocol.h"
#include "game/screens/ConnectHighScoreWindow.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/WidgetPlacement.h"
#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/GraphicButton.h"
#include "pzui/HttpRequest.h"
#include "pzui/Label.h"
#include "pzui/Manager.h"
#include "pzui/Shapes.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"

namespace {

using P = HighScoreProtocol;

FramedDialog::Look tableLook()
{
    FramedDialog::Look look;
    look.modal = false;
    return look;
}

std::string text(const std::string& key) { return StringTable::getInstance()->getText(key); }

const ProgressData* progressData() { return LevelProgress::getInstance()->getData(); }

// The fallback while no table is chosen or the chosen one belongs to another difficulty. The index
// can be negative when nothing matches, which is why users of m_tableIndex test getLevel() for
// null.
int firstTableAtDifficulty()
{
    return HighScoreLevels::getInstance()->findIndex("sink1part1", 1, false, Options::getInstance()->getDifficulty());
}

} // namespace

HighScoreWindow::HighScoreWindow() : FramedDialog(1, "highscorewindow", tableLook())
{
    setTitle(text("highscoretitle"));
    placeCentred(460, 640);
    setTitleBandHeight(76);
    setSuppressSizeVariants(true);

    m_backButton = makeTextButton(0, "ok", 20, 20, 140, kAnchorRight, kAnchorBottom);
    m_renameButton = makeTextButton(0, "changehighscorename", 20, 20, 280, kAnchorLeft, kAnchorBottom);

    m_difficultyLabel = std::make_unique<PZUI::Label>();
    m_difficultyLabel->setFontIndex(3);
    placeWidget(*m_difficultyLabel, 0, 60, -1, -1, kAnchorCentre, kAnchorTop);
    addChild(m_difficultyLabel.get());

    m_tableButton = makeTextButton(0, "changehighscorelevel", 140, 80, 420, kAnchorCentre, kAnchorTop);
    m_tableButton->setTooltip(true, text("changehighscoreleveltip"));
    m_topButton = makeArrowButton("arrow_button_top", "topbuttontip", 172);
    m_upButton = makeArrowButton("arrow_button_up", "upbuttontip", 210);
    m_downButton = makeArrowButton("arrow_button_down", "downbuttontip", 490);

    // The rows get their full number once and keep it, so takeScores() and draw() index them
    // without a bounds check. Until an answer arrives they show ranks 1 to 14 with no names.
    m_rows.resize(kRowsPerPage);
    for (int i = 0; i < kRowsPerPage; ++i)
        m_rows[static_cast<size_t>(i)].rank = 1 + i;

    m_connectWindow = std::make_unique<ConnectHighScoreWindow>();
    m_connectWindow->setVisible(false);
    addChild(m_connectWindow.get());
    m_tablePicker = std::make_unique<HighScoreChangeLevelWindow>();
    m_tablePicker->setVisible(false);
    addChild(m_tablePicker.get());

    // Only a first choice: the difficulty may change before the window is shown, so open() tests
    // it again.
    m_tableIndex = firstTableAtDifficulty();
}

HighScoreWindow::~HighScoreWindow() = default;

// One picture serves all four button images, so the darker down colour is what marks a press. The
// caller must keep the returned pointer, because the child list is given only a raw one.
std::unique_ptr<PZUI::GraphicButton> HighScoreWindow::makeArrowButton(const char* picture, const char* tooltipKey,
                                                                      int marginY)
{
    auto button = std::make_unique<PZUI::GraphicButton>();
    button->setImages(picture, picture, picture, picture);
    button->setTooltip(true, text(tooltipKey));
    placeWidget(*button, 20, marginY, -1, -1, kAnchorRight, kAnchorTop);
    button->setDownColour(0.8, 0.8, 0.8, 1.0);
    addChild(button.get());
    button->setListener(this);
    return button;
}

// Keeps the current table if it still fits the difficulty, so a choice made through selectLevel()
// survives; otherwise falls back to the first table. The old request goes before the states
// restart, so a late answer for another table or page is not taken for this one.
void HighScoreWindow::open()
{
    m_connectWindow->setVisible(false);
    const HighScoreLevel* current = HighScoreLevels::getInstance()->getLevel(m_tableIndex);
    const int difficulty = Options::getInstance()->getDifficulty();
    if (!current || current->difficulty != difficulty) {
        m_tableIndex = firstTableAtDifficulty();
        current = HighScoreLevels::getInstance()->getLevel(m_tableIndex);
    }
    dropRequest();
    m_tableButton->setText(current ? current->displayName : std::string());
    startOver();
    m_difficultyLabel->setText(
        StringTable::getInstance()->getText("highscoredifficulty", text(difficultyToString(difficulty))));
}

// Only stores the index: neither the caption nor the requests change until open() runs. If the
// difficulty changes in between, open() discards this choice.
void HighScoreWindow::selectLevel(const std::string& levelName, int players, bool deadly)
{
    const int index =
        HighScoreLevels::getInstance()->findIndex(levelName, players, deadly, Options::getInstance()->getDifficulty());
    if (index >= 0)
        m_tableIndex = index;
}

// Back to asking for the rank. The end rank lies one past the last row: 1 + 14 = 15, while the
// rows hold ranks 1 to 14. The same rule holds in takeRank() and turnPage().
void HighScoreWindow::startOver()
{
    m_startRank = 1;
    m_endRank = 1 + kRowsPerPage;
    m_requestState = kSendRank;
    m_errorShown = false;
}

// The request is left in place; with m_errorShown set, update() no longer polls it. It goes when
// the player leaves by the dialog's button or a new start drops it.
void HighScoreWindow::reportError(int code)
{
    m_errorShown = true;
    m_connectWindow->setVisible(true);
    m_connectWindow->reset();
    m_connectWindow->setMessage(P::errorMessage(code));
    m_connectWindow->setButtonText(text("ok"));
}

void HighScoreWindow::dropRequest() { m_request.reset(); }

// Replaces any earlier request and moves to the state that waits for the new one. The connect
// dialog covers the wait, and its button lets the player give up, which update() handles.
void HighScoreWindow::post(const char* page, const std::string& body, int awaitState)
{
    dropRequest();
    m_request = P::post(page, body);
    m_connectWindow->setVisible(true);
    m_connectWindow->reset();
    m_requestState = awaitState;
}

void HighScoreWindow::leaveToOptions()
{
    dropRequest();
    setVisible(false);
    if (PZUI::Window* options = findScreen("optionswindow")) {
        options->setFocusLock(true);
        options->setVisible(true);
    }
}

void HighScoreWindow::update()
{
    Manager::getInstance()->setClearColour(0.0, 0.0, 0.0);
    if (m_connectWindow->isVisible() && m_connectWindow->wasButtonPressed()) {
        leaveToOptions();
    } else if (m_tablePicker->isVisible()) {
        // While the picker is open the request states stand still, so an answer that arrives
        // meanwhile waits unread. Ok throws that request away and starts over at the rank of the
        // new table; cancel lets the old one carry on.
        if (m_tablePicker->wasOkPressed()) {
            m_tableIndex = m_tablePicker->getSelectedTableIndex();
            const HighScoreLevel* table = HighScoreLevels::getInstance()->getLevel(m_tableIndex);
            m_tableButton->setText(table ? table->displayName : std::string());
            dropRequest();
            startOver();
            m_tablePicker->setVisible(false);
        } else if (m_tablePicker->wasCancelPressed()) {
            m_tablePicker->setVisible(false);
        }
    } else if (!m_errorShown) {
        runRequestStates();
    }
    FramedDialog::update();
}

// The blocks are separate ifs in the order of the flow, not a switch, so one update can pass
// through several: a rank answer sets kSendScores, and the next block posts the page request at
// once. Any status other than failed or done leaves the state alone for the next update.
void HighScoreWindow::runRequestStates()
{
    const HighScoreLevel* table = HighScoreLevels::getInstance()->getLevel(m_tableIndex);
    const ProgressData* data = progressData();
    const int profileId = data ? data->highScoreProfileId : -1;
    if (m_requestState == kSendRank) {
        // With no table there is nothing to ask for: the page stays as it is.
        if (!table) {
            m_requestState = kIdle;
            return;
        }
        post(P::kLevelRankPage,
             P::requestDocument({{"profileid", intToString(profileId)},
                                 {"levelname", table->levelName},
                                 {"leveltype", table->levelType},
                                 {"difficulty", difficultyToString(table->difficulty)}}),
             kAwaitRank);
    }
    // reportError() changes no state, so after a failure it is m_errorShown in update() that keeps
    // this block from reporting again.
    if (m_requestState == kAwaitRank && m_request) {
        const int status = P::statusOf(*m_request);
        if (status == HttpRequest::kStatusFailed)
            reportError(P::kRankFailed);
        else if (status == HttpRequest::kStatusDone)
            takeRank(m_request->getResponseText());
    }
    // The table is tested again because turnPage() enters here without passing the rank block.
    if (m_requestState == kSendScores) {
        if (!table) {
            m_requestState = kIdle;
            return;
        }
        post(P::kLevelScoresPage,
             P::requestDocument({{"startrank", intToString(m_startRank)},
                                 {"endrank", intToString(m_endRank)},
                                 {"levelname", table->levelName},
                                 {"leveltype", table->levelType},
                                 {"difficulty", difficultyToString(table->difficulty)}}),
             kAwaitScores);
    }
    if (m_requestState == kAwaitScores && m_request) {
        const int status = P::statusOf(*m_request);
        if (status == HttpRequest::kStatusFailed)
            reportError(P::kLevelScoresFailed);
        else if (status == HttpRequest::kStatusDone)
            takeScores(m_request->getResponseText());
    }
}

// Puts the player's rank in the eighth row. Rank 50 gives a first rank of 50 - 7 = 43, an end of
// 57 and rows 43 to 56; rank 3 gives -4, which is raised to 1. Without a rank the page starts at
// 1.
void HighScoreWindow::takeRank(const std::string& answer)
{
    int rank = 0;
    bool hasRank = false;
    const int code = P::judgeLevelRank(answer, rank, hasRank);
    if (code != P::kNoError) {
        reportError(code);
        return;
    }
    m_startRank = 1;
    if (hasRank) {
        m_startRank = rank - kRowsPerPage / 2;
        // The clamp must come before the end rank is derived. It also caps the first rank at
        // 100000, so for a player ranked far beyond that the page does not reach their own row.
        clampInt(m_startRank, 1, kHighestFirstRank);
    }
    m_endRank = m_startRank + kRowsPerPage;
    m_connectWindow->setVisible(false);
    // The answer was fetched from this request, so the request may go only after the answer's last
    // use. takeScores() keeps the same order.
    dropRequest();
    m_requestState = kSendScores;
}

void HighScoreWindow::takeScores(const std::string& answer)
{
    XmlDocument document;
    const int code = P::judgeXmlAnswer(answer, "<highscores>", P::kLevelScoresNoMarker, P::kLevelScoresNoRoot, document);
    if (code != P::kNoError) {
        reportError(code);
        return;
    }
    // All rows are renumbered and emptied first, so a page with fewer than fourteen entries ends
    // in blank rows instead of old ones. This follows the check above, so a bad answer leaves the
    // former page intact.
    for (int i = 0; i < kRowsPerPage; ++i)
        m_rows[static_cast<size_t>(i)] = HighScoreRow{m_startRank + i, std::string(), 0};
    XmlElement root = document.rootElement();
    root.resetIteration();
    int position = 0;
    // Ranks come from the position, not from the answer: with a first rank of 43 the third entry
    // lands in the row for 45. The entries must therefore arrive in rank order. Those beyond the
    // fourteenth are ignored.
    for (XmlElement entry = root.nextChildElement(); entry.isValid() && position < kRowsPerPage;
         entry = root.nextChildElement(), ++position) {
        HighScoreRow& row = m_rows[static_cast<size_t>(position)];
        entry.getString("name", row.name);
        // A score that is missing or no number shows as no time.
        entry.getInt("score", row.score);
    }
    m_connectWindow->setVisible(false);
    dropRequest();
    m_requestState = kIdle;
}

// Goes straight to the score request, without asking for the rank again. Up from rank 10 gives -4,
// which is raised to 1; down from 43 gives 57. The next update posts the request.
void HighScoreWindow::turnPage(int startRank)
{
    m_connectWindow->setVisible(false);
    dropRequest();
    m_startRank = startRank;
    clampInt(m_startRank, 1, kLastPageStart);
    m_endRank = m_startRank + kRowsPerPage;
    m_requestState = kSendScores;
}

void HighScoreWindow::buttonClicked(PZUI::Window* sender)
{
    if (sender == m_backButton.get()) {
        PZUI::Transition* out = makeTransition(PZUI::Transition::kOverlayIn, PZUI::Transition::kNone, 0.0, 0.3);
        PZUI::Transition* in = makeTransition(PZUI::Transition::kOverlayOut, PZUI::Transition::kNone, 0.0, 0.3);
        PZUI::Window* options = findScreen("optionswindow");
        if (options)
            options->setFocusLock(true);
        // Options has been given the focus lock by now, and this window gives up its own last. A
        // request still waiting is left to the next open(), which drops it.
        chainTransitions(*this, out, in, options);
        setFocusLock(false);
        return;
    }
    if (sender == m_renameButton.get()) {
        if (auto* rename = dynamic_cast<HighScoreChangeProfileWindow*>(findScreen("highscorechangeprofilewindow"))) {
            rename->setFocusLock(true);
            rename->setVisible(true);
            rename->open();
        }
        setFocusLock(false);
        setVisible(false);
        return;
    }
    // The choice is read in update(), once the picker reports ok or cancel.
    if (sender == m_tableButton.get()) {
        m_tablePicker->setup(m_tableIndex);
        m_tablePicker->setVisible(true);
        return;
    }
    // Paging waits for kIdle because only then do the rows on show belong to m_startRank, from
    // which up and down count.
    const bool paging = sender == m_topButton.get() || sender == m_upButton.get() || sender == m_downButton.get();
    if (!paging || m_requestState != kIdle || m_errorShown)
        return;
    if (sender == m_topButton.get())
        turnPage(1);
    else if (sender == m_upButton.get())
        turnPage(m_startRank - kRowsPerPage);
    else
        turnPage(m_startRank + kRowsPerPage);
}

void HighScoreWindow::draw()
{
    if (!m_visible || !m_visibleAtFrameStart)
        return;
    drawFrame();
    Font* font = Fonts::getInstance()->getFont(2);
    const ProgressData* data = progressData();
    const std::string ownName = data ? data->highScoreName : std::string();
    const int left = getScreenLeft();
    const int top = getScreenTop();
    for (int i = 0; i < kRowsPerPage; ++i) {
        const HighScoreRow& row = m_rows[static_cast<size_t>(i)];
        // Rows are 25 pixels apart and each band is 25 high, from y + 171 to y + 196, so the bands
        // touch without overlapping.
        const int y = top + 25 * i;
        const double shade = i % 2 == 0 ? 0.8 : 1.0;
        Shapes::getInstance()->fillRect(nullptr, left + 21, y + 171, left + 395, y + 196, shade, shade, shade, 0.3);
        if (!font)
            continue;
        // The player's own row is found by name, not by rank, and drawn in green.
        if (row.name == ownName)
            font->setColour(0.0, 0.5, 0.0, 1.0);
        else
            font->setColour(0.0, 0.0, 0.0, 1.0);
        font->drawLeft(intToString(row.rank) + ". " + row.name, left + 24, y + 176);
        // Scores are in milliseconds and are shown in hundredths: 83450 becomes 8345 before it is
        // formatted.
        font->drawRight(centisecondsToClockString(millisecondsToCentiseconds(row.score)), left + 390, y + 176);
    }
    // The frame is already drawn, so this calls the plain window's draw. It comes after the rows
    // so that the child widgets and dialogs lie over them.
    PZUI::Window::draw();
}
