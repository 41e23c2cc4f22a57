/*
 * Runs the level-select screen: it sets level buttons along a spline, decides which are open,
 * draws the trail between them and hands the chosen level to the game window. refresh rebuilds the
 * page from the definitions and the saved progress and finds m_nextLevel, from which
 * updateHighlight then picks what pulses. Hiding the screen clears the page, and onShow builds it
 * again when it is empty. Removed widgets wait in a discard list until the next update. Positions
 * are kept in page coordinates and converted for the small or the wide layout.
 */
#include "game/screens/LevelSelect.h"

#include <lua.hpp>

#include <cmath>

#include "KEngine.h"
#include "game/app/input/Cheats.h"
#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/Options.h"
#include "game/app/sound/IntroLoop.h"
#include "game/app/sound/MusicSystem.h"
#include "game/play/ComicManager.h"
#include "game/play/ComicWindow.h"
#include "game/play/GameWindow.h"
#include "game/play/ScriptArguments.h"
#include "game/play/ScriptManager.h"
#include "game/screens/DrawAtPositionA.h"
#include "game/screens/FlashingLevelReminder.h"
#include "game/screens/PlayLevelWindow.h"
#include "game/screens/ScreenFramework.h"
#include "pzui/ChunkedImage.h"
#include "pzui/FancyWindow.h"
#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/Path.h"
#include "pzui/Paths.h"
#include "pzui/Shapes.h"
#include "pzui/TextButton.h"
#include "pzui/Timer.h"
#include "pzui/Transition.h"
#include "pzui/Utilities.h"

namespace {

// From page coordinates to the small layout. The wide picture follows the same factor: 1366 *
// 0.78125 is about 1067, the small background width.
const double kSmallScale = 0.78125;
const int kBackgroundWidth = 1366;
const int kSmallBackgroundWidth = 1067;
const double kFadeSeconds = 0.25;
const double kPlayDialogFadeSeconds = 0.2;
const double kTrailStep = 0.001;
// Inclusive: the searches through the difficulties run up to and including this one.
const int kHardestDifficulty = 4;

// One spline point in page coordinates: its position, then the coefficients on the way in and on
// the way out.
struct PathRow {
    double x, y, inX, inY, outX, outY;
};

// The row order is the order of the levels, since the first button stands at fraction 0 of the
// path and the last at fraction 1.
const PathRow kRegularPath[] = {
    {123.20, 44.12, 48.82, -9.80, -48.82, 9.80},       {46.54, 196.77, -12.87, -57.82, 12.87, 57.82},
    {189.01, 311.62, -88.30, -1.56, 88.30, 1.56},      {415.22, 192.48, -64.39, 65.74, 64.39, -65.74},
    {678.96, 36.41, -109.17, 13.75, 109.17, -13.75},   {964.79, 126.10, -40.23, -74.68, 40.23, 74.68},
    {946.14, 342.57, 34.23, -32.86, -34.23, 32.86},    {807.34, 393.47, 57.22, -7.07, -57.22, 7.07},
    {628.59, 373.44, 38.24, 10.28, -38.24, -10.28},    {435.21, 336.04, 75.93, -2.77, -75.93, 2.77},
    {139.45, 412.24, 73.43, -50.19, -73.43, 50.19},    {73.84, 632.69, -46.90, -73.75, 46.90, 73.75},
    {337.36, 708.70, -65.70, 1.16, 65.70, -1.16},      {543.67, 645.50, -55.13, 32.47, 55.13, -32.47},
    {822.65, 483.93, -88.96, 10.50, 88.96, -10.50},    {967.97, 535.07, -15.84, -27.89, 15.84, 27.89},
};

const PathRow kBonusPath[] = {
    {123.63, 125.34, -40.87, -0.03, 40.87, 0.03},    {824.05, 126.29, -148.28, 1.30, 148.28, -1.30},
    {821.04, 350.33, 151.07, -0.33, -151.07, 0.33},  {199.00, 350.38, 144.86, -1.97, -144.86, 1.97},
    {189.53, 573.35, -126.69, 2.41, 126.69, -2.41},  {919.62, 572.71, -90.04, -0.82, -17.96, -47.95},
};

bool isSmallScreen() { return Options::getInstance()->isSmallScreen(); }

// A cell that exists but has no image map counts as missing too, so a result that is not null can
// be drawn.
const ImageMapCellRef* findCellOrLog(const std::string& name)
{
    const ImageMapCellRef* cell = ImageMaps::getInstance()->findCell(name);
    if (!cell || !cell->getImageMap()) {
        KEngine::logMessage("%s", ("Level select: no picture '" + name + "'").c_str());
        return nullptr;
    }
    return cell;
}

// True as soon as one result is found at this difficulty or a harder one, with either player
// count. From difficulty 2 it looks at 2, 3 and 4, at most six results.
bool anyDifficultyFrom(int difficulty, const std::string& name, bool deadly)
{
    LevelProgress* progress = LevelProgress::getInstance();
    for (int d = difficulty; d <= kHardestDifficulty; ++d) {
        for (int players = 1; players <= 2; ++players) {
            bool completed = false;
            int timeMs = 0;
            progress->getLevelResult(d, name, players, deadly, completed, timeMs);
            if (completed)
                return true;
        }
    }
    return false;
}

} // namespace

LevelSelect::LevelSelect(const std::string& graphicsFolder)
    : m_graphicsFolder(graphicsFolder)
    , m_trailColour("d2c47a")
    , m_lockedColour("a0dae5")
{
    ImageMaps* maps = ImageMaps::getInstance();
    // These cells are looked up once and kept as plain pointers that this class does not free.
    m_glowCell = maps->findCell("vqguiibuttonglow");
    m_medalCells[0] = maps->findCell("medalgold");
    m_medalCells[1] = maps->findCell("medalsilver");
    m_medalCells[2] = maps->findCell("medalbronze");

    Options* options = Options::getInstance();
    setName("levelselect");
    setFocusLock(false);
    setRaiseOnClick(false);
    setRelativePositionFlags(false, false);
    setRelativeSizeFlags(false, false);
    setWidth(options->getMenuLayoutWidth());
    setHeight(options->getLayoutHeight());
    setAnchors(kAnchorCentre, kAnchorCentre);

    // The frame is wanted only if the page leaves part of the screen uncovered in at least one
    // direction.
    if (getWidth() < options->getScreenWidth() || getHeight() < options->getScreenHeight()) {
        m_backingFrame = std::make_unique<PZUI::FancyWindow>(PZUI::FancyWindow::kBorderFrame, false, std::string());
        m_backingFrame->setRelativePositionFlags(false, false);
        m_backingFrame->setRelativeSizeFlags(false, false);
        // 32 more in each direction, centred, lets the frame stand out 16 pixels on every side.
        m_backingFrame->setWidth(getWidth() + 32);
        m_backingFrame->setHeight(getHeight() + 32);
        m_backingFrame->setAnchors(kAnchorCentre, kAnchorCentre);
        // The frame lies over the whole page and must let presses through to the buttons.
        m_backingFrame->setMouseTransparent(true);
        m_backingFrame->setTiledFill(false);
        // drawMap draws it last, so the frame's edge ends up above the trail and the buttons.
        m_backingFrame->setAutoDraw(false);
        m_backingFrame->setScreenSizeSlack(true);
        addChild(m_backingFrame.get());
    }

    // Offers loadLevel to the Lua scripts; the registration of this object that follows is undone
    // in the destructor.
    ScriptManager::provideMember<&LevelSelect::loadLevel>("loadLevel");
    if (ScriptManager::hasInstance())
        ScriptManager::getInstance()->registerLevelSelect(this);
    Cheats::addLevelsUnlockedListener(this);
}

// The cheats and the scripts are cut off first, so neither can reach a screen that is being taken
// apart. clearPage only moves the widgets to the discard list, hence the clear at the end, which
// frees them while this window still exists.
LevelSelect::~LevelSelect()
{
    Cheats::removeLevelsUnlockedListener(this);
    if (ScriptManager::hasInstance())
        ScriptManager::getInstance()->releaseObject(this);
    // The window tree holds a plain pointer to the frame, so it has to be detached before it is
    // freed.
    if (m_backingFrame)
        removeChild(m_backingFrame.get());
    m_backingFrame.reset();
    clearPage();
    m_discarded.clear();
}

// Converts a point in place. On the small layout the bonus button's 836, 584 becomes 653, 456; on
// the wide one only x moves, by layoutOffset.
void LevelSelect::toLayout(int& x, int& y)
{
    if (isSmallScreen()) {
        x = roundToInt(x * kSmallScale);
        y = roundToInt(y * kSmallScale);
        return;
    }
    x += layoutOffset();
}

double LevelSelect::layoutScale() { return isSmallScreen() ? kSmallScale : 1.0; }

// Page coordinates start 171 pixels into the 1366-wide picture, which is centred on the window. A
// layout 1366 wide therefore shifts x by 171, while one of 1024 cuts 171 off each side and shifts
// it by 0.
int LevelSelect::layoutOffset()
{
    if (isSmallScreen())
        return 0;
    return 171 - (kBackgroundWidth - Options::getInstance()->getMenuLayoutWidth()) / 2;
}

// Builds the trail of a page. The path is divided into segments once, after all points are in and
// before anyone asks it for a position.
std::unique_ptr<PZUI::Path> LevelSelect::makePagePath(int page)
{
    auto path = std::make_unique<PZUI::Path>();
    const PathRow* rows = page == kBonusPage ? kBonusPath : kRegularPath;
    const size_t count = page == kBonusPage ? std::size(kBonusPath) : std::size(kRegularPath);
    for (size_t i = 0; i < count; ++i) {
        PZUI::SplinePoint point;
        point.pos = Vector2(rows[i].x, rows[i].y);
        point.coefIn = Vector2(rows[i].inX, rows[i].inY);
        point.coefOut = Vector2(rows[i].outX, rows[i].outY);
        path->addPoint(point);
    }
    path->segmentPath();
    return path;
}

// Takes a widget out of the window tree at once but keeps it alive until the next update, because
// one of its own methods may still be running further up the call stack. Null is accepted, so a
// page that was never built can be cleared too.
void LevelSelect::discard(std::unique_ptr<PZUI::Window> window)
{
    if (!window)
        return;
    if (PZUI::Window* parent = window->getParent())
        parent->removeChild(window.get());
    m_discarded.push_back(std::move(window));
}

// Safe to call on an empty page. The children of the button container go before the container
// itself, and the buttons are moved out of the records before the records are destroyed.
void LevelSelect::clearPage()
{
    m_pagePicture.reset();
    discard(std::move(m_playDialog));
    discard(std::move(m_reminder));
    discard(std::move(m_overlay));
    discard(std::move(m_backButton));
    discard(std::move(m_bonusButton));
    for (auto& record : m_records)
        discard(std::move(record->button));
    discard(std::move(m_buttonContainer));
    m_records.clear();
    loadUnloadNeeded();
    // Without a path buildTrail returns no vertices and drawConnector draws nothing.
    m_pagePath.reset();
}

// Creates the widgets of m_page and expects the previous ones to be gone. The container has to
// exist before the bonus and level buttons, which become its children, and the path before the
// level buttons, which are placed on it. Which levels are open is left to refresh.
void LevelSelect::buildPage()
{
    m_backButton = std::make_unique<PZUI::TextButton>(PZUI::TextButton::kLarge);
    m_backButton->setText(screenText("levelselectbackbutton"));
    m_backButton->setAlwaysOnTop(true);
    m_backButton->setTooltip(true, screenText("levelselectbackbuttontip"));
    m_backButton->setRelativePositionFlags(false, false);
    m_backButton->setRelativeSizeFlags(false, false);
    m_backButton->setWidth(240);
    m_backButton->setMargins(getSafeRightMargin(), getSafeBottomMargin());
    m_backButton->setAnchors(kAnchorRight, kAnchorBottom);
    addChild(m_backButton.get());
    m_backButton->setListener(this);

    m_playDialog = std::make_unique<PlayLevelWindow>();
    m_playDialog->setLevelSelect(this);
    m_playDialog->setAlwaysOnTop(true);
    m_playDialog->setVisible(false);
    addChild(m_playDialog.get());

    m_reminder = std::make_unique<FlashingLevelReminder>();
    m_reminder->setAlwaysOnTop(true);
    m_reminder->setVisible(false);
    addChild(m_reminder.get());

    m_buttonContainer = std::make_unique<PZUI::Window>();
    m_buttonContainer->setRelativePositionFlags(false, false);
    m_buttonContainer->setRelativeSizeFlags(false, false);
    m_buttonContainer->setWidth(getWidth());
    m_buttonContainer->setHeight(getHeight());
    addChild(m_buttonContainer.get());

    // The bonus page has no picture of its own; drawPage fills it with tiles.
    if (m_page == kRegularPage) {
        m_pagePicture = std::make_unique<ChunkedImage>();
        const std::string folder =
            m_graphicsFolder.empty() ? Paths::getInstance()->getGraphicsFolder() : m_graphicsFolder;
        if (!m_pagePicture->load(folder, "level_page_wide"))
            KEngine::logMessage("%s", "Level select: no page picture 'level_page_wide'");
    }

    createBonusButton();

    m_overlay = std::make_unique<DrawAtPositionA>(this);
    addChild(m_overlay.get());

    m_pagePath = makePagePath(m_page);

    // Page and player count together choose one of four level lists.
    const int list = m_page == kBonusPage ? (m_players == 1 ? LevelDefinitions::kOnePlayerBonus
                                                            : LevelDefinitions::kTwoPlayerBonus)
                                          : (m_players == 1 ? LevelDefinitions::kOnePlayer
                                                            : LevelDefinitions::kTwoPlayer);
    // Plain pointers into the definition list, needed only until the buttons are made.
    std::vector<const LevelDefinition*> definitions;
    for (const auto& definition : LevelDefinitions::getInstance()->getList(list))
        definitions.push_back(definition.get());
    createLevelButtons(definitions);

    // Neighbouring hit circles overlap.
    m_buttonContainer->setRouteToNearestChild(true);
    loadUnloadNeeded();
}

// One unlocked result is enough, at the current or a harder difficulty and with one or two
// players. The unlock cheat answers before any progress is read.
bool LevelSelect::isBonusOffered() const
{
    if (Cheats::hasInstance() && Cheats::getInstance()->allLevelsUnlocked)
        return true;
    LevelProgress* progress = LevelProgress::getInstance();
    for (int d = Options::getInstance()->getDifficulty(); d <= kHardestDifficulty; ++d) {
        if (progress->isBonusUnlocked(d, 1) || progress->isBonusUnlocked(d, 2))
            return true;
    }
    return false;
}

void LevelSelect::createBonusButton()
{
    // The button's centre in page coordinates, kept because drawConnector needs the same point.
    m_bonusX = m_page == kRegularPage ? 836 : 123;
    m_bonusY = m_page == kRegularPage ? 584 : 125;
    int centreX = m_bonusX;
    int centreY = m_bonusY;
    toLayout(centreX, centreY);
    // 84 pixels on the wide layout and, from 65.625, 66 on the small one.
    const int size = roundToInt(84 * layoutScale());

    m_bonusButton = std::make_unique<PZUI::GraphicButton>();
    m_bonusButton->setImages("bonuslevelsbutton", "bonuslevelsbutton", "bonuslevelsbutton", "bonuslevelsbutton");
    m_bonusButton->setCaption(screenText("bonuslevelsbutton"));
    m_bonusButton->setDownColour(0.8, 0.8, 0.8, 1.0);
    m_bonusButton->setRelativePositionFlags(false, false);
    m_bonusButton->setRelativeSizeFlags(false, false);
    // Margins name the top left corner, so half the size comes off: a centre of 836, 584 gives
    // 794, 542 where the offset is 0.
    m_bonusButton->setMargins(centreX - size / 2, centreY - size / 2);
    m_bonusButton->setWidth(size);
    m_bonusButton->setHeight(size);
    m_bonusButton->setAnchors(kAnchorLeft, kAnchorTop);
    m_bonusButton->setAlwaysOnTop(true);
    // Left to drawMap, which has to put the button above the trail and the glow.
    m_bonusButton->setAutoDraw(false);
    m_bonusButton->setVisible(m_page == kRegularPage && isBonusOffered());
    m_buttonContainer->addChild(m_bonusButton.get());
    m_bonusButton->setListener(this);
}

void LevelSelect::createLevelButtons(const std::vector<const LevelDefinition*>& definitions)
{
    const size_t count = definitions.size();
    for (size_t i = 0; i < count; ++i) {
        // A page of one level would divide 0 by 0: its button stands at the trail's start.
        const double fraction = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
        const Vector2 point = m_pagePath->getPositionAt(fraction);
        createLevelButton(*definitions[i], point.x, point.y, fraction);
    }
}

void LevelSelect::createLevelButton(const LevelDefinition& definition, double x, double y, double fraction)
{
    const bool small = isSmallScreen();
    const int size = small ? 40 : 50;
    const int hitCentre = small ? 20 : 25;
    // The hit circle is larger than the picture. On the wide layout the centre is 25 and the
    // radius 50, so presses count up to 25 pixels outside the button's edges.
    const int hitRadius = small ? 40 : 50;
    // The same conversion as toLayout, but without rounding, so that the position is rounded once,
    // after half the size has been taken off.
    const double layoutX = small ? x * kSmallScale : x + layoutOffset();
    const double layoutY = small ? y * kSmallScale : y;
    const std::string up = small ? "levelbutton_800" : "levelbutton";
    const std::string disabled = small ? "levelbutton_disabled_800" : "levelbutton_disabled";

    auto button = std::make_unique<GraphicButtonHoverText>();
    button->setWidth(size);
    button->setHeight(size);
    button->setImages(up, up, up, disabled);
    button->setHitCircle(hitCentre, hitCentre, hitRadius);
    button->setDownColour(0.8, 0.8, 0.8, 1.0);
    // The colour of a closed stretch of trail, so a locked button and the way to it match.
    button->setDisabledColour(m_lockedColour.r, m_lockedColour.g, m_lockedColour.b, m_lockedColour.a);
    button->setRelativePositionFlags(false, false);
    button->setMargins(roundToInt(layoutX - size / 2.0), roundToInt(layoutY - size / 2.0));
    button->setListener(this);
    // The window name is the level name; presses are still matched by pointer in
    // levelButtonClicked.
    button->setName(definition.name);
    m_buttonContainer->addChild(button.get());
    // drawLevelButton draws it instead, to put the medal on top and the trail underneath.
    button->setAutoDraw(false);

    auto record = std::make_unique<LevelButtonRecord>();
    record->levelName = definition.name;
    record->players = definition.numPlayers;
    record->deadly = definition.deadly;
    // The record now owns the button and the container keeps a plain pointer, so the button must
    // be detached before it is freed, as discard does.
    record->button = std::move(button);
    record->pathFraction = fraction;
    m_records.push_back(std::move(record));
}

// Rebuilds the page and decides which buttons are open. Completed levels are open; of the rest, a
// level opens through the cheat, the bonus page or a result at this or a harder difficulty, and
// the first one left over opens as well. With A completed and B and C not, A and B are open, C is
// locked and B becomes m_nextLevel.
void LevelSelect::refresh()
{
    clearPage();
    buildPage();
    // Stays -1 when every level of the page is completed.
    m_nextLevel = -1;
    const int difficulty = Options::getInstance()->getDifficulty();
    const bool allUnlocked = Cheats::hasInstance() && Cheats::getInstance()->allLevelsUnlocked;
    // The one opening for a level that nothing else opens. Levels opened by another rule do not
    // use it up.
    bool spareOpening = true;
    for (size_t i = 0; i < m_records.size(); ++i) {
        LevelButtonRecord& record = *m_records[i];
        record.completed = false;
        LevelProgress::getInstance()->getLevelResult(difficulty, record.levelName, m_players, record.deadly,
                                                     record.completed, record.bestTimeMs);
        if (const LevelDefinition* definition =
                LevelDefinitions::getInstance()->findLevel(record.levelName, record.players, record.deadly)) {
            // Definitions hold seconds while results are in milliseconds: a gold time of 90
            // becomes 90000.
            record.goldMs = definition->getGoldTime(difficulty) * 1000;
            record.silverMs = definition->getSilverTime(difficulty) * 1000;
            record.bronzeMs = definition->getBronzeTime(difficulty) * 1000;
            // 0 to 2 index the gold, silver and bronze cells, and 3 stands for no medal.
            record.medal = record.completed ? LevelDefinitions::medalFor(record.bestTimeMs, record.goldMs,
                                                                          record.silverMs, record.bronzeMs)
                                            : 3;
        }
        // The current difficulty and both player counts are included, so a level completed only
        // with the other number of players is open here as well.
        record.completedHarder = anyDifficultyFrom(difficulty, record.levelName, record.deadly);

        if (record.completed) {
            record.button->enable();
            continue;
        }
        // The first level not completed at this difficulty and player count, even if a harder
        // result has already opened it.
        if (m_nextLevel < 0)
            m_nextLevel = static_cast<int>(i);
        if (allUnlocked || record.completedHarder || m_page == kBonusPage) {
            record.button->enable();
            continue;
        }
        if (spareOpening) {
            spareOpening = false;
            record.button->enable();
        } else {
            record.button->disable();
        }
    }
}

// Chooses at most one thing to pulse. It is the next level of the regular page or, once all of
// those are completed, the bonus button, provided that the bonus is unlocked and no bonus level
// has been completed yet. The bonus page highlights nothing. It reads m_nextLevel, so it belongs
// after refresh.
void LevelSelect::updateHighlight()
{
    m_highlightedLevel = m_page == kRegularPage ? m_nextLevel : -1;
    m_bonusGlow = false;
    const int difficulty = Options::getInstance()->getDifficulty();
    LevelProgress* progress = LevelProgress::getInstance();
    if (m_highlightedLevel == -1 && m_page == kRegularPage && progress->isBonusUnlocked(difficulty, m_players) &&
        !progress->hasCompletedBonusLevel(difficulty, m_players))
        m_bonusGlow = true;
}

void LevelSelect::update()
{
    // Frees the widgets dropped since the last update, here where none of their own handlers is
    // running.
    m_discarded.clear();
    if (const PZUI::Transition* transition = getTransition()) {
        // The pulse is reset on each update of a fade-in, so it starts from the bottom once the
        // screen is shown. During a fade-out it can only sink.
        if (transition->endsVisible()) {
            m_pulse = 0.0;
            m_pulseRising = true;
        } else {
            m_pulseRising = false;
        }
    }
    // The pulse keeps its literal step per update: up and back in 50 updates.
    const double step = 4.0 * 0.01;
    if (m_pulseRising) {
        m_pulse += step;
        if (m_pulse >= 1.0) {
            m_pulse = 1.0;
            m_pulseRising = false;
        }
    } else {
        m_pulse -= step;
        if (m_pulse <= 0.0) {
            m_pulse = 0.0;
            m_pulseRising = true;
        }
    }

    // The controller's A acts like a click on the highlighted level. It is held back while the
    // screen or the dialog is in transition and while the dialog is open, and the index is tested
    // because the records may have been cleared.
    if (PZUI::Input::getInstance()->findJoystickWithAPressed() && isVisible() && !getTransition() && m_playDialog &&
        !m_playDialog->isVisible() && !m_playDialog->getTransition() && m_highlightedLevel >= 0 &&
        m_highlightedLevel < static_cast<int>(m_records.size()))
        levelButtonClicked(m_records[static_cast<size_t>(m_highlightedLevel)]->button.get());

    PZUI::Window::update();
}

void LevelSelect::buttonClicked(PZUI::Window* sender)
{
    if (!sender)
        return;
    if (sender == m_backButton.get()) {
        PZUI::Window* menu = findScreen("mainmenu");
        if (!menu)
            return;
        // Reached only when the menu exists, so the focus lock is never given up without a window
        // to take it.
        menu->setFocusLock(true);
        Manager::getInstance()->bringWindowToFront("mainmenu");
        chainTransitions(*this, makeTransition(PZUI::Transition::kOverlayIn, 0, 0.0, kFadeSeconds),
                         makeTransition(PZUI::Transition::kOverlayOut, 0, 90.0, kFadeSeconds), menu);
        setFocusLock(false);
    } else if (sender == m_bonusButton.get()) {
        setTransition(makeTransition(PZUI::Transition::kOverlayIn, 0, 0.0, kFadeSeconds));
        // Tells transitionFinished, once the screen has faded out, to swap the page instead of
        // clearing it.
        m_pageSwitchPending = true;
    } else {
        levelButtonClicked(sender);
    }
}

// Finds the level by its button's address. A sender that is no level button matches no record and
// is ignored.
void LevelSelect::levelButtonClicked(PZUI::Window* button)
{
    const LevelButtonRecord* chosen = nullptr;
    for (const auto& record : m_records) {
        if (record->button.get() == button)
            chosen = record.get();
    }
    if (!chosen || !m_playDialog)
        return;
    // The dialog gets its level before it is shown and fades in, so it does not appear with the
    // previous one.
    m_playDialog->setLevel(chosen->levelName, m_players, chosen->deadly);
    m_playDialog->setVisible(true);
    m_playDialog->setFocusLock(true);
    m_playDialog->setTransition(makeTransition(PZUI::Transition::kFadeIn, 0, 0.0, kPlayDialogFadeSeconds));
}

void LevelSelect::mouseDown(int x, int y, int button)
{
    // A press outside the open dialog closes it, but not during the dialog's own transition. The
    // dialog is a child of this window, so the point is converted to local coordinates for its hit
    // test. The press itself is passed on in either case.
    if (m_playDialog && m_playDialog->isVisible() && !m_playDialog->getTransition() &&
        !m_playDialog->hitTest(parentToLocalX(x), parentToLocalY(y)))
        m_playDialog->close();
    PZUI::Window::mouseDown(x, y, button);
}

void LevelSelect::onShow()
{
    // Hiding clears the page; a screen that hands back without building it (a level that ends
    // early) finds it built here.
    if (m_records.empty()) {
        refresh();
        updateHighlight();
    }
    if (m_playDialog)
        m_playDialog->setVisible(false);
    if (m_reminder)
        m_reminder->setVisible(false);
}

// Acts only when the screen has become hidden. In a page switch it changes the page out of sight
// and fades back in; otherwise the player has left and the page's widgets are released.
void LevelSelect::transitionFinished(bool endsVisible)
{
    if (endsVisible)
        return;
    if (!m_pageSwitchPending) {
        clearPage();
        return;
    }
    // Changed before refresh, which builds whatever page m_page names.
    m_page = m_page == kRegularPage ? kBonusPage : kRegularPage;
    refresh();
    updateHighlight();
    setTransition(makeTransition(PZUI::Transition::kOverlayOut, 0, 0.0, kFadeSeconds));
    m_pageSwitchPending = false;
}

// Starts a level on behalf of any window being left, LevelLoadingWindow for one, and sets up the
// change of screen. The level is loaded during the call; on success the game or a pending comic
// takes over, on failure the level select returns.
void LevelSelect::startLevel(PZUI::Window& leaving, const std::string& levelName, int players, bool deadly)
{
    auto* game = dynamic_cast<GameWindow*>(findScreen("gamewindow"));
    Manager::getInstance()->queueBringToFront(&leaving);
    if (!game)
        return;
    // Before the load, so the level's own music script finds the menu music already on its way out.
    IntroLoop::getInstance()->fadeOut(0.3);
    if (!game->startLevel(levelName, players, deadly)) {
        KEngine::logMessage("%s", ("Level '" + levelName + "' did not start").c_str());
        // The level select takes over again: its music stays.
        IntroLoop::getInstance()->play();
        returnToLevelSelect(leaving);
        return;
    }
    // Created only after the level has started, so the failure path above leaves no unused
    // transitions.
    PZUI::Transition* out = makeTransition(PZUI::Transition::kOverlayIn, 0, 0.0, kFadeSeconds);
    PZUI::Transition* in = makeTransition(PZUI::Transition::kOverlayOut, 0, 0.0, kFadeSeconds);
    PZUI::Window* target = game;
    // Comes before the test for a pending comic, since this script may be what requests one.
    game->runComicStartScript();
    ComicManager* comics = game->getComicManager();
    auto* comicWindow = comics && comics->isComicPending() ? dynamic_cast<ComicWindow*>(findScreen("comicwindow"))
                                                            : nullptr;
    if (comicWindow) {
        // Shown by its own fade-in once the screen being left has gone black: shown before it, the
        // comic would take a press meant for the screen in front of it and pass an unseen page.
        comicWindow->setNextMode(0);
        comicWindow->setComicManager(comics);
        comicWindow->setFocusLock(true);
        // In this branch the game gets neither the focus lock nor the signal to run; the comic
        // comes first.
        target = comicWindow;
    } else {
        game->setFocusLock(true);
        game->setSuspended(false);
    }
    chainTransitions(leaving, out, in, target);
    leaving.setFocusLock(false);

    MusicSystem* music = MusicSystem::getInstance();
    // The song list belongs to the level, so the previous level's songs are removed before the new
    // ones are added, and automatic play is switched on only when the list is complete.
    music->clearAllowedSongs();
    for (int song : game->getAllowedSongs())
        music->addAllowedSong(song);
    music->setChangeSongOnEnd(true);
    music->setAutoPlay(true);
}

// Fades from a window back to a freshly built level select. The page is rebuilt and highlighted
// before the fade, so it is complete when it becomes visible.
void LevelSelect::returnToLevelSelect(PZUI::Window& leaving)
{
    auto* levelSelect = dynamic_cast<LevelSelect*>(findScreen("levelselect"));
    // If the level select is itself the window being left, as in a failed loadLevel, it is already
    // in place and nothing is changed.
    if (!levelSelect || levelSelect == &leaving)
        return;
    levelSelect->refresh();
    levelSelect->updateHighlight();
    levelSelect->setFocusLock(true);
    chainTransitions(leaving, makeTransition(PZUI::Transition::kOverlayIn, 0, 0.0, kFadeSeconds),
                     makeTransition(PZUI::Transition::kOverlayOut, 0, 0.0, kFadeSeconds), levelSelect);
    leaving.setFocusLock(false);
}

// The Lua entry point: level name first, then an optional deadly flag. It does nothing while this
// screen is hidden. The returned 0 is the number of results given to Lua, not a status.
int LevelSelect::loadLevel(lua_State* state)
{
    if (!isVisible())
        return 0;
    ScriptArguments arguments(state, "loadLevel");
    // Lua turns numbers into strings, so a level named by a plain number is accepted.
    if (lua_type(state, 1) != LUA_TSTRING && lua_type(state, 1) != LUA_TNUMBER) {
        arguments.reject("argument 1 is not a level name");
        return 0;
    }
    const std::string name = arguments.text(1);
    // Only a real boolean counts; a number such as 1 in second place means not deadly.
    const bool deadly = lua_isboolean(state, 2) ? lua_toboolean(state, 2) != 0 : false;
    startLevel(*this, name, m_players, deadly);
    return 0;
}

// Mixes the trail colour with white by the pulse: at 0 it is the plain trail colour, at 1 white,
// and at 0.5 a channel of 0.6 becomes 0.8.
Colour LevelSelect::getPulseColour() const
{
    const float v = static_cast<float>(m_pulse);
    const Colour& a = m_trailColour;
    return Colour(a.r * (1.0f - v) + v, a.g * (1.0f - v) + v, a.b * (1.0f - v) + v, a.a * (1.0f - v) + v);
}

// Samples the path into a strip of vertex pairs, entries 2i and 2i+1 being the two edges at sample
// i. The colour changes only where the strip passes a level button, so each stretch tells whether
// the level it leads to can be played.
std::vector<LevelSelect::TrailVertex> LevelSelect::buildTrail(double width, double alphaFactor) const
{
    std::vector<TrailVertex> vertices;
    if (!m_pagePath)
        return vertices;
    vertices.resize(2 * kTrailSamples);
    const double scale = layoutScale();
    const double originX = getScreenLeft() + (isSmallScreen() ? 0 : layoutOffset());
    const double originY = getScreenTop();
    const float alpha = static_cast<float>(alphaFactor * getEffectiveAlpha());
    const bool dialogShown = m_playDialog && m_playDialog->isVisible();
    const size_t count = m_records.size();
    // Holds from the start of the trail to the first button passed.
    Colour colour = m_trailColour;
    size_t next = 0;
    for (int i = 0; i < kTrailSamples; ++i) {
        const double t = i * kTrailStep;
        // The comparison is strict, so the first button at fraction 0 is passed at the second
        // sample. At most one button is passed per sample.
        if (next < count && t > m_records[next]->pathFraction) {
            // The stretch after a button looks at both its ends: the level behind must be done and
            // the level ahead open, or it takes the locked colour.
            const bool done = m_records[next]->completed || m_records[next]->completedHarder;
            ++next;
            if (next < count) {
                const bool open = m_records[next]->button && m_records[next]->button->isEnabled();
                // The stretch leading to the highlighted level pulses, but keeps still while the
                // play dialog is shown.
                if (done && open && static_cast<int>(next) == m_highlightedLevel && !dialogShown)
                    colour = getPulseColour();
                else if (done && open)
                    colour = m_trailColour;
                else
                    colour = m_lockedColour;
            } else {
                // Past the last button there is no level to lead to. On a page with one level,
                // whose button stands at 0, this covers the trail from the second sample on.
                colour = m_lockedColour;
            }
        }
        const Vector2 p0 = m_pagePath->getPositionAt(t);
        const Vector2 p1 = m_pagePath->getPositionAt(t + kTrailStep);
        // The direction from this sample to the next, brought to length 1 and turned by 90
        // degrees, points across the trail; half the width is added on each side.
        Vector2 normal(p1.x - p0.x, p1.y - p0.y);
        normal.normalize();
        normal.rotate(90.0);
        // A copy takes the opacity, because colour is carried over to the next sample and would
        // otherwise fade a little more each time.
        Colour drawn = colour;
        drawn.a = colour.a * alpha;
        for (int side = 0; side < 2; ++side) {
            const double sign = side == 0 ? 1.0 : -1.0;
            TrailVertex& vertex = vertices[static_cast<size_t>(2 * i + side)];
            // The scale also applies to the width, so the trail is thinner on the small layout.
            vertex.x = originX + scale * (p1.x + sign * normal.x * width / 2.0);
            vertex.y = originY + scale * (p1.y + sign * normal.y * width / 2.0);
            vertex.colour = drawn;
        }
    }
    return vertices;
}

void LevelSelect::drawTrail(double width, double alphaFactor)
{
    const std::vector<TrailVertex> vertices = buildTrail(width, alphaFactor);
    Shapes* shapes = Shapes::getInstance();
    // The strip as quads between neighbouring vertex pairs, coloured per corner.
    for (size_t i = 2; i + 1 < vertices.size(); i += 2) {
        // The pair before and the pair at i. c and d are taken in reverse so that the four corners
        // run round the outline instead of crossing.
        const TrailVertex& a = vertices[i - 2];
        const TrailVertex& b = vertices[i - 1];
        const TrailVertex& c = vertices[i + 1];
        const TrailVertex& d = vertices[i];
        shapes->fillQuadColours(nullptr, Vector2(a.x, a.y), Vector2(b.x, b.y), Vector2(c.x, c.y), Vector2(d.x, d.y),
                                a.colour, b.colour, c.colour, d.colour);
    }
    drawConnector(width, alphaFactor);
}

// Draws the straight link between the trail and the bonus button as a rotated rectangle, and only
// while that button is visible.
void LevelSelect::drawConnector(double width, double alphaFactor)
{
    if (!m_bonusButton || !m_bonusButton->isVisible() || !m_pagePath)
        return;
    Colour colour = m_bonusGlow ? getPulseColour() : m_trailColour;
    // The link leaves from the end of the regular trail, but from the start of the bonus trail.
    const Vector2 from = m_pagePath->getPositionAt(m_page == kRegularPage ? 1.0 : 0.0);
    int startX = roundToInt(from.x);
    int startY = roundToInt(from.y);
    toLayout(startX, startY);
    int endX = m_bonusX;
    int endY = m_bonusY;
    toLayout(endX, endY);
    const Vector2 delta(endX - startX, endY - startY);
    const double length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    const double half = layoutScale() * width / 2.0;
    // Screen y grows downwards, hence the negated y for the angle.
    const double angle = atan2Degrees(-delta.y, delta.x);
    // The rectangle is laid along the x axis from the origin, then turned about its start and
    // moved to the trail's end. toLayout has already added the page offset, so only the window's
    // screen position is missing.
    Vector2 corners[4] = {Vector2(0.0, -half), Vector2(length, -half), Vector2(length, half), Vector2(0.0, half)};
    for (Vector2& corner : corners) {
        corner.rotate(angle);
        corner.x += startX + getScreenLeft();
        corner.y += startY + getScreenTop();
    }
    Shapes::getInstance()->fillQuad(nullptr, corners[0], corners[1], corners[2], corners[3], colour.r, colour.g,
                                    colour.b, colour.a * alphaFactor * getEffectiveAlpha());
}

// Draws the pulsing glow behind the highlighted level or, failing that, the bonus button. It is
// left out while the play dialog is visible, just as the trail stops pulsing then.
void LevelSelect::drawGlow()
{
    if (m_playDialog && m_playDialog->isVisible())
        return;
    ImageMap* map = ImageMapCellRef::selectCell(m_glowCell);
    if (!map)
        return;
    // At the top of the pulse the glow reaches 70 percent of the screen's own opacity.
    const float alpha = static_cast<float>(m_pulse * getEffectiveAlpha() * 0.7);
    // Clears any clip or tint that earlier drawing left on the map.
    map->setClip(false, 0, 0, 0, 0);
    map->resetColour();
    PZUI::Window* target = nullptr;
    double side = 90.0;
    if (m_highlightedLevel >= 0 && m_highlightedLevel < static_cast<int>(m_records.size())) {
        target = m_records[static_cast<size_t>(m_highlightedLevel)]->button.get();
    } else if (m_bonusGlow && m_bonusButton) {
        target = m_bonusButton.get();
        // 150 pixels on the wide layout and about 117 on the small one. The glow of a level button
        // is 90 on both.
        side = 150.0 * layoutScale();
    }
    if (!target)
        return;
    const double centreX = (target->getScreenLeft() + target->getScreenRight()) / 2.0;
    const double centreY = (target->getScreenTop() + target->getScreenBottom()) / 2.0;
    const int x = roundToInt(centreX - side / 2.0);
    const int y = roundToInt(centreY - side / 2.0);
    map->drawCellStretched(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + side),
                           static_cast<float>(y + side), alpha, false, false);
}

void LevelSelect::drawLevelButton(const LevelButtonRecord& record)
{
    if (!record.button)
        return;
    record.button->draw();
    // Keeps the index inside the three medal cells; the value 3 for no medal ends here.
    if (record.medal < 0 || record.medal > 2)
        return;
    ImageMap* map = ImageMapCellRef::selectCell(m_medalCells[record.medal]);
    if (!map)
        return;
    const PZUI::Window& button = *record.button;
    const float x = static_cast<float>(button.getScreenLeft() + button.getWidth() / 2.0);
    const float y = static_cast<float>(button.getScreenTop() + button.getHeight() / 2.0);
    // The same grey as the button's down colour, so the medal darkens together with the button.
    if (record.button->getState() == 1)
        map->setColour(0.8f, 0.8f, 0.8f, 1.0f);
    else
        map->resetColour();
    map->drawCellCentred(x, y, 0.0f, isSmallScreen() ? 0.8f : 1.0f, static_cast<float>(getEffectiveAlpha()), false,
                         false);
    map->resetColour();
}

// Paints from back to front: trail, glow, level buttons with their medals, bonus button, frame.
// The buttons and the frame have automatic drawing off, so their place in the picture depends on
// this order.
void LevelSelect::drawMap()
{
    drawTrail(8.0, 1.0);
    // A second pass, one unit wider and half transparent, softens the edges of the solid trail.
    drawTrail(9.0, 0.5);
    drawGlow();
    for (const auto& record : m_records)
        drawLevelButton(*record);
    if (m_bonusButton && m_bonusButton->isVisible())
        m_bonusButton->draw();
    if (m_backingFrame)
        m_backingFrame->draw();
}

// Draws what lies behind the map: tiles and a title on the bonus page, the loaded picture on the
// regular one.
void LevelSelect::drawPage(double alpha)
{
    const float a = static_cast<float>(alpha);
    if (m_page == kBonusPage) {
        if (ImageMap* tile = ImageMapCellRef::selectCell(findCellOrLog("bonus_water_tile"))) {
            const int tileWidth = tile->getCellWidth();
            const int tileHeight = tile->getCellHeight();
            if (tileWidth > 0 && tileHeight > 0) {
                // Rounded up so that the last column reaches the edge: 1024 pixels with tiles of
                // 100 need 11. The same count is used for the rows.
                const int count = (getWidth() + tileWidth - 1) / tileWidth;
                for (int row = 0; row < count; ++row) {
                    for (int column = 0; column < count; ++column)
                        tile->drawCellTopLeft(static_cast<float>(getScreenLeft() + column * tileWidth),
                                              static_cast<float>(getScreenTop() + row * tileHeight), 0.0f, 1.0f, a,
                                              false, false);
                }
            }
        }
        const std::string title = toUpperCase(screenText("bonuslevelstitle"));
        Font* font = Fonts::getInstance()->getFont(6);
        if (font && !title.empty()) {
            const Colour colour("385f73");
            font->setColour(colour.r, colour.g, colour.b, colour.a * alpha);
            font->drawLeft(title, getScreenLeft() + 20, getScreenTop() + 20);
        }
        return;
    }
    // Without a picture the black laid down by draw remains as the background.
    if (!m_pagePicture || !m_pagePicture->isLoaded())
        return;
    // In both layouts the picture is wider than the window and is centred on it. The small one
    // starts (1067 - 800) / 2 = 133 pixels left of the window, and a 1024-wide one starts 171
    // left, which is what layoutOffset allows for.
    if (isSmallScreen())
        m_pagePicture->drawScaled(getScreenLeft() - (kSmallBackgroundWidth - 800) / 2, getScreenTop(),
                                  kSmallBackgroundWidth, getHeight(), a);
    else
        m_pagePicture->draw(getScreenLeft() - (kBackgroundWidth - getWidth()) / 2, getScreenTop(), a);
}

void LevelSelect::draw()
{
    if (!m_visible || !m_visibleAtFrameStart)
        return;
    const double alpha = getEffectiveAlpha();
    Shapes* shapes = Shapes::getInstance();
    // Black under the page, with the same opacity, so the window is covered even where the page
    // draws nothing.
    shapes->fillRect(nullptr, getScreenLeft(), getScreenTop(), getScreenRight(), getScreenBottom(), 0.0, 0.0, 0.0,
                     alpha);
    drawPage(alpha);
    Manager* manager = Manager::getInstance();
    const int screenWidth = manager->getScreenWidth();
    const int screenHeight = manager->getScreenHeight();
    const int insetX = (screenWidth - getWidth()) / 2;
    const int insetY = (screenHeight - getHeight()) / 2;
    // Blackens the rest of the screen around the window: a page 1366 wide on a screen of 1920
    // leaves 277 pixels on each side. With no margin the insets are 0.
    shapes->fillFrame(nullptr, 0, 0, screenWidth, screenHeight, insetX, insetY, screenWidth - insetX,
                      screenHeight - insetY, 0.0, 0.0, 0.0, alpha);
    // The children come after the background and the border, so neither can paint over them.
    PZUI::Window::draw();
}
