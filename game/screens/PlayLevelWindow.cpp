/*
 * Shows a chosen level's medal, best time and medal-time table, and starts that level from a
 * button or a joystick press. setLevel stores the level's name, player count and deadly flag,
 * fixes the vertical layout and picks the buttons; refreshTimes then reads the results and
 * placeTable fits the columns to the texts. drawAfterChildren paints the grid from the positions
 * those two left behind, so they must have run before the first draw. The start paths meet in
 * startChosenLevel, which uses the static s_startedLevel to choose between the loading screen and
 * a direct start.
 */
#include "game/screens/PlayLevelWindow.h"

#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Options.h"
#include "game/play/GameWindow.h"
#include "game/play/StarDisplay.h"
#include "game/screens/LevelLoadingWindow.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/WidgetPlacement.h"
#include "pzui/Colour.h"
#include "pzui/DebugLog.h"
#include "pzui/Font.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Input.h"
#include "pzui/Label.h"
#include "pzui/Manager.h"
#include "pzui/Shapes.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"
#include "pzui/Utilities.h"

#include <algorithm>

bool PlayLevelWindow::s_startedLevel = false;

namespace {

const int kInitialHeight = 310;
const double kFadeSeconds = 0.2;
const double kLoadingFadeSeconds = 0.25;
const int kLineThickness = 2;
const int kRowHeight = 20;
// From the table's left side: the divider before the times, and the times themselves.
const int kDividerLeft = 44;
// The divider starts at 44 and is 2 thick, so one free pixel remains before the times at 47.
const int kTimeLeft = 47;
// Between a widened table's longest time and its right side.
const int kTimeRightGap = 3;

FramedDialog::Look playDialogLook()
{
    FramedDialog::Look look;
    // A press outside the dialog must reach the level select, which closes it.
    look.modal = false;
    look.backdrop = FramedDialog::Backdrop::Dimmed;
    return look;
}

std::unique_ptr<PZUI::Label> makeLabel(PZUI::Window& parent, int fontIndex, int marginX, int marginY,
                                       int horizontalAnchor)
{
    auto label = std::make_unique<PZUI::Label>();
    // A negative index keeps the label's own font, as the best-time label does.
    if (fontIndex >= 0)
        label->setFontIndex(fontIndex);
    label->setColour(0.39, 0.345, 0.0, 1.0);
    placeWidget(*label, marginX, marginY, -1, -1, horizontalAnchor, PZUI::Window::kAnchorTop);
    parent.addChild(label.get());
    return label;
}

std::string clockText(int milliseconds) { return centisecondsToClockString(millisecondsToCentiseconds(milliseconds)); }

} // namespace

PlayLevelWindow::PlayLevelWindow() : FramedDialog(PZUI::FancyWindow::kBorderFrame, "gamepaused", playDialogLook())
{
    placeCentred(kWidth, kInitialHeight);
    // The wide play button and the restart and continue pair occupy the same strip, so setLevel
    // shows one or the other. In the 440-pixel window restart spans 20 to 218 and continue 222 to
    // 420, which leaves 4 pixels between them.
    m_playButton = makeTextButton(0, "playlevelwindowplaybutton", (kWidth - 360) / 2 + 4, 20, 360, kAnchorLeft,
                                  kAnchorBottom);
    m_restartButton = makeTextButton(0, "restart", 20, 20, 198, kAnchorLeft, kAnchorBottom);
    m_restartButton->setVisible(false);
    m_continueButton = makeTextButton(0, "continue", 20, 20, 198, kAnchorRight, kAnchorBottom);
    m_continueButton->setVisible(false);
    m_bestTimeLabel = makeLabel(*this, -1, 0, 0, kAnchorCentre);
    m_bestTimeLabel->setText(screenText("levelselecttimeleft"));
    // These positions last until the first setLevel, when placeTable moves the labels into the
    // table.
    const int labelTops[3] = {94, 118, 142};
    for (size_t i = 0; i < m_timeLabels.size(); ++i)
        m_timeLabels[i] = makeLabel(*this, 3, 264, labelTops[i], kAnchorLeft);
}

PlayLevelWindow::~PlayLevelWindow() = default;

void PlayLevelWindow::setLevel(const std::string& levelName, int players, bool deadly)
{
    m_levelName = levelName;
    m_players = players;
    m_deadly = deadly;
    setTitle(LevelDefinitions::getInstance()->getDisplayName(levelName, false, deadly, false, players));

    const int titleBand = getTitleBandHeight();
    const int starRow = StarDisplay::getInstance()->getWidth();
    // The heights build on each other. With a title band of 40 and a star row of 64 the table
    // starts at 40 + 4 + 64 + 30 = 138, its lines lie at 138, 158, 178 and 198, and the window is
    // 40 + 206 + 64 = 310 high. That leaves 112 pixels under the last line for the buttons,
    // whatever the two sizes are.
    const int tableTop = titleBand + 4 + starRow + 30;
    for (size_t i = 0; i < m_tableRows.size(); ++i)
        m_tableRows[i] = tableTop + kRowHeight * static_cast<int>(i);
    m_bestTimeLabel->setMargins(0, titleBand + 4);
    setHeight(titleBand + 206 + starRow);

    // Mid-level progress is kept per level, difficulty, player count and deadly flag. An entry for
    // another difficulty therefore does not offer continue here.
    const bool resumable =
        MidLevelProgress::getInstance()->hasEntry(levelName, Options::getInstance()->getDifficulty(), players, deadly);
    m_playButton->setVisible(!resumable);
    m_restartButton->setVisible(resumable);
    m_continueButton->setVisible(resumable);
    // Must come after the rows are set, because placeTable puts the time labels relative to the
    // first row.
    refreshTimes();
}

void PlayLevelWindow::refreshTimes()
{
    const int difficulty = Options::getInstance()->getDifficulty();
    bool completed = false;
    int bestMs = 0;
    LevelProgress::getInstance()->getLevelResult(difficulty, m_levelName, m_players, m_deadly, completed, bestMs);
    // Without a definition the three times stay zero and the table shows zero clocks. The
    // definition's times are multiplied by 1000 to match the best time in milliseconds: 90 becomes
    // 90000.
    int times[3] = {0, 0, 0};
    if (const LevelDefinition* definition =
            LevelDefinitions::getInstance()->findLevel(m_levelName, m_players, m_deadly)) {
        times[0] = definition->getGoldTime(difficulty) * 1000;
        times[1] = definition->getSilverTime(difficulty) * 1000;
        times[2] = definition->getBronzeTime(difficulty) * 1000;
    }
    // The value 3 stands for a level not yet completed; bestMs is then left out of both the medal
    // and the best-time text, which shows a dash.
    m_medal = completed ? LevelDefinitions::medalFor(bestMs, times[0], times[1], times[2]) : 3;
    m_bestTimeLabel->setText(screenText("levelselecttimeleft", completed ? clockText(bestMs) : std::string("-")));
    for (size_t i = 0; i < m_timeLabels.size(); ++i)
        m_timeLabels[i]->setText(clockText(times[i]));
    placeTable();
}

void PlayLevelWindow::placeTable()
{
    // In the game's font the time column holds times under ten minutes; a longer one, as a long
    // level's medal times are, widens the table rather than run over its right side.
    int tableWidth = kTableWidth;
    for (const std::unique_ptr<PZUI::Label>& label : m_timeLabels) {
        // A label without a font cannot be measured and leaves the width alone. A text 60 wide
        // needs 47 + 60 + 3 = 110 and fits in 114; one 80 wide makes the table 130. In a 440-pixel
        // window the left side then moves from 163 to 155, keeping the table centred.
        if (Font* font = label->getFont())
            tableWidth = std::max(tableWidth, kTimeLeft + font->getTextWidth(label->getText()) + kTimeRightGap);
    }
    const int tableLeft = (getWidth() - tableWidth) / 2;
    m_tableColumns = {tableLeft, tableLeft + kDividerLeft, tableLeft + tableWidth};
    for (size_t i = 0; i < m_timeLabels.size(); ++i)
        m_timeLabels[i]->setMargins(tableLeft + kTimeLeft, m_tableRows[0] + 3 + kRowHeight * static_cast<int>(i));
}

void PlayLevelWindow::update()
{
    FramedDialog::update();
    if (!PZUI::Input::getInstance()->findJoystickWithAPressed())
        return;
    // A press counts only while the dialog is visible and neither it nor the level select is in a
    // transition. Otherwise a press during a fade could start the level a second time, or start it
    // from a dialog that is closing.
    if (isVisible() && !getTransition() && !(m_levelSelect && m_levelSelect->getTransition()))
        startChosenLevel();
}

void PlayLevelWindow::drawAfterChildren()
{
    const double alpha = getEffectiveAlpha();
    const int top = getScreenTop();
    const int left = getScreenLeft();
    StarDisplay::getInstance()->drawMedal(m_medal, (getScreenLeft() + getScreenRight()) / 2,
                                          top + getTitleBandHeight() + 24, alpha);

    const Colour grid("bca800");
    Shapes* shapes = Shapes::getInstance();
    const double gridAlpha = grid.a * alpha;
    // The lines reach one pixel beyond the outer rows and columns at either end. The grid colour's
    // own alpha is multiplied by the window's, so the table fades with the dialog.
    for (int row : m_tableRows)
        shapes->fillRect(nullptr, left + m_tableColumns[0] - 1, top + row, left + m_tableColumns[2] + 1,
                         top + row + kLineThickness, grid.r, grid.g, grid.b, gridAlpha);
    for (int column : m_tableColumns)
        shapes->fillRect(nullptr, left + column, top + m_tableRows[0] - 1, left + column + kLineThickness,
                         top + m_tableRows[3] + 1, grid.r, grid.g, grid.b, gridAlpha);

    const ImageMapCellRef* star = ImageMaps::getInstance()->findCell("startiny");
    ImageMap* map = ImageMapCellRef::selectCell(star);
    if (!map)
        return;
    const int width = map->getCellWidth();
    const int divider = left + m_tableColumns[1];
    map->setNormalBlend();
    map->resetColour();
    for (int row = 0; row < 3; ++row) {
        // Gold gets three stars, silver two, bronze one, filled leftwards from the divider. With
        // cells 10 wide they start 14, 25 and 36 pixels left of it: a 4-pixel gap at the divider
        // and 1 pixel between stars.
        for (int i = 0; i < 3 - row; ++i)
            map->drawCellTopLeft(static_cast<float>(divider - (i + 1) * width - 4 - i),
                                 static_cast<float>(top + m_tableRows[static_cast<size_t>(row)] + 4), 0.0f, 1.0f,
                                 static_cast<float>(alpha), false, false);
    }
}

void PlayLevelWindow::buttonClicked(PZUI::Window* sender)
{
    if (!sender)
        return;
    if (sender == m_playButton.get() || sender == m_continueButton.get()) {
        startChosenLevel();
    } else if (sender == m_restartButton.get()) {
        // Restart and continue end in the same call, so removing the stored progress beforehand is
        // what sets them apart. The removal must use the same four values as the lookup in
        // setLevel.
        MidLevelProgress::getInstance()->removeEntry(m_levelName, Options::getInstance()->getDifficulty(), m_players,
                                                     m_deadly);
        startChosenLevel();
    }
}

void PlayLevelWindow::close()
{
    setTransition(makeTransition(PZUI::Transition::kFadeOut, 0, 0.0, kFadeSeconds));
    setFocusLock(false);
}

void PlayLevelWindow::startChosenLevel()
{
    DebugLog::getInstance()->write("\n\nSetTransitionToLevel: " + m_levelName);
    if (m_levelName.empty())
        return;
    // The direct start needs three things at once: at most one sub-level, an earlier start in this
    // run and a level select to start from. A level with 3 sub-levels goes through the loading
    // screen each time.
    const int subLevels = GameWindow::getNumSubLevels(m_levelName);
    if (subLevels <= 1 && s_startedLevel && m_levelSelect)
        LevelSelect::startLevel(*m_levelSelect, m_levelName, m_players, m_deadly);
    else
        startThroughLoadingScreen();
    // Set after the choice above, so that the first start still sees false.
    s_startedLevel = true;
}

void PlayLevelWindow::startThroughLoadingScreen()
{
    auto* loading = dynamic_cast<LevelLoadingWindow*>(findScreen("levelloadingwindow"));
    if (!loading)
        return;
    // The loading screen gets its mode and level before it is raised and faded in, as it must know
    // what to load by the time it appears.
    loading->setMode(LevelLoadingWindow::kFromPlayDialog);
    loading->setLevel(m_levelName, m_players, m_deadly);
    loading->setFocusLock(true);
    Manager::getInstance()->queueBringToFront(loading);
    // The level select hides over the same 0.25 seconds as the loading screen's fade in. This
    // dialog gets no transition of its own, but it does have to give up the focus lock.
    if (m_levelSelect) {
        m_levelSelect->setTransition(makeTransition(PZUI::Transition::kHidePlain, 0, 0.0, kLoadingFadeSeconds));
        m_levelSelect->setFocusLock(false);
    }
    setFocusLock(false);
    loading->setTransition(makeTransition(PZUI::Transition::kFadeIn, 0, 0.0, kLoadingFadeSeconds));
}
