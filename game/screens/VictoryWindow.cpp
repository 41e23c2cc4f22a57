/*
 * Shows a won level's time and medal and counts up what was eaten, entry by entry. setup() stores
 * the result and picks the medal, onFocus() zeroes the count, and transitionFinished() starts it
 * once the window has come in. From then on update() calls countStep() at a fixed step, and
 * drawEntries() draws from the same entry index, partial count and entry time. countStep() also
 * leaves its last step for drawEntries(), which turns it into particles and clears it. Continuing
 * stops the count, hands over to the level select and saves the totals and the progress.
 */
#include "game/screens/VictoryWindow.h"

#include "game/app/levels/LevelDefinition.h"
#include "game/app/levels/LevelDefinitions.h"
#include "game/app/player/EatenIcon.h"
#include "game/app/player/LevelProgress.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/app/sound/SoundEffect.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/effects/Particle.h"
#include "game/effects/ParticleEngine.h"
#include "game/entities/ElementEntity.h"
#include "game/play/EatenIconList.h"
#include "game/play/GameWindow.h"
#include "game/play/StarDisplay.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/WidgetPlacement.h"
#include "pzui/DebugLog.h"
#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/GraphicGroupBox.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Input.h"
#include "pzui/Label.h"
#include "pzui/Manager.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cmath>

namespace {

FramedDialog::Look victoryLook()
{
    FramedDialog::Look look;
    look.modal = false;
    look.clearsBlack = true;
    return look;
}

// The count-up steps by the fixed update step of the menus, not the level's.
const double kStep = 0.01;
const int kGridSize = 320;
// Each icon's shadow, down and to the right of it, in pixels.
const double kShadowShift = 5.0;
const double kShadowOpacity = 0.35;

std::string text(const std::string& key, const std::string& argument = std::string())
{
    return StringTable::getInstance()->getText(key, argument);
}

// Matches "coconut" anywhere in an entity's name. Null entries and entries without an entity are
// passed over.
bool listsCoconut(const EatenIconList& icons)
{
    for (int i = 0; i < icons.getCount(); ++i) {
        const EatenIcon* icon = icons.getAt(i);
        if (icon && icon->entity && icon->entity->getName().find("coconut") != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

VictoryWindow::VictoryWindow() : FramedDialog(1, "victorywindow", victoryLook())
{
    setTitle(text("victorywindowtitle"));
    placeCentred(400, 630);
    setSuppressSizeVariants(true);

    m_continueButton = makeTextButton(0, "continue", 0, 30, 250, kAnchorCentre, kAnchorBottom);
    m_continueButton->setTooltip(true, text("victorycontinuetip"));

    m_timeLabel = std::make_unique<PZUI::Label>();
    m_timeLabel->setText(text("timetaken"));
    placeWidget(*m_timeLabel, 0, 66, -1, -1, kAnchorCentre, kAnchorTop);
    addChild(m_timeLabel.get());

    m_totalLabel = std::make_unique<PZUI::Label>();
    m_totalLabel->setFontIndex(3);
    m_totalLabel->setColour(0.39, 0.345, 0.0, 0.8);
    m_totalLabel->setText(text("totaleaten"));
    m_totalLabel->setAlwaysOnTop(true);
    placeWidget(*m_totalLabel, 0, 488, -1, -1, kAnchorCentre, kAnchorTop);
    addChild(m_totalLabel.get());

    m_iconBox = std::make_unique<PZUI::GraphicGroupBox>(0);
    placeWidget(*m_iconBox, 0, 148, 340, 340, kAnchorCentre, kAnchorTop);
    addChild(m_iconBox.get());

    // Looked up once and kept as a plain pointer. Without a sound system it stays null, which
    // countStep() checks before each click.
    if (SoundEffectSystem::exists())
        m_clickSound = SoundEffectSystem::getInstance()->findSound("click");
}

VictoryWindow::~VictoryWindow() = default;

void VictoryWindow::setup(int milliseconds, const std::string& levelName, int playerCount, bool deadly)
{
    // The medal is cleared first, so a level missing from the catalogue cannot keep the one from
    // an earlier call.
    m_medal = LevelDefinitions::kNoMedal;
    m_milliseconds = milliseconds;
    m_levelName = levelName;
    m_playerCount = playerCount;
    m_deadly = deadly;
    const auto* game = dynamic_cast<const GameWindow*>(findScreen("gamewindow"));
    // Difficulty falls back to 1 when no game window is found.
    const int difficulty = game ? game->getDifficulty() : 1;
    // A level the catalogue does not know earns no stars.
    if (const LevelDefinition* level = LevelDefinitions::getInstance()->findLevel(levelName, playerCount, deadly)) {
        // The level's times are scaled by 1000 to compare with the milliseconds played: a gold
        // time of 45 becomes 45000.
        m_medal = LevelDefinitions::medalFor(milliseconds, level->getGoldTime(difficulty) * 1000,
                                             level->getSilverTime(difficulty) * 1000,
                                             level->getBronzeTime(difficulty) * 1000);
    }
    m_timeLabel->setText(text("timetaken", centisecondsToClockString(millisecondsToCentiseconds(milliseconds))));
}

void VictoryWindow::refreshTotal()
{
    m_totalLabel->setText(text("totaleaten", formatIntGrouped(m_shownTotal, text("digitgroupseparator"))));
}

void VictoryWindow::onFocus()
{
    // Puts the count-up back to its start but leaves it stopped; transitionFinished() sets it
    // going. Fast counting is switched off again, so a click in the icon box holds only until the
    // next focus.
    m_counting = false;
    m_countDone = false;
    m_countCarry = 0.0;
    m_entryTime = 0.0;
    m_countRate = 1.0;
    m_entryIndex = 0;
    m_entryCounted = 0;
    m_lastStep = 0;
    m_lastStepKind = -1;
    m_shownTotal = 0;
    refreshTotal();
    m_fastCount = false;
    FramedDialog::onFocus();
}

void VictoryWindow::transitionFinished(bool endsVisible)
{
    FramedDialog::transitionFinished(endsVisible);
    if (!endsVisible)
        return;
    // With no icons there is nothing to step through, so the count is marked done at once and
    // countStep() is not called.
    if (m_eatenIcons && m_eatenIcons->getCount() > 0)
        m_counting = true;
    else
        m_countDone = true;
}

void VictoryWindow::countStep()
{
    const EatenIcon* entry = m_eatenIcons ? m_eatenIcons->getAt(m_entryIndex) : nullptr;
    // A missing list or entry ends the count here, so the code below can use both without further
    // checks.
    if (!entry) {
        m_counting = false;
        m_countDone = true;
        return;
    }
    if (m_fastCount) {
        m_entryDelay = 0.001;
        // Rates are units per second. Fast mode aims at 0.02 seconds for an entry, but at no less
        // than 3000 per second: an entry of 30 would get 1500, is raised to 3000 and is through in
        // one step of 0.01.
        m_countRate = std::clamp(entry->count / 0.02, 3000.0, 1000000.0);
    } else {
        // The normal rate aims at two seconds an entry, within limits. A count of 100 runs at 50
        // per second; a count of 10 is raised from 5 to 30 and takes about a third of a second;
        // 30000 is held at 10000 and takes three seconds. The lower limit also keeps the division
        // by the rate below from dividing by zero when the count is 0.
        m_countRate = std::clamp(entry->count / 2.0, 30.0, 10000.0);
    }
    m_countCarry += kStep;
    // Only whole units are shown, and the time they stand for is taken out of the carry, so that
    // slow rates lose nothing to truncation. At 50 per second the first step gives 0.5, hence no
    // unit and a carry of 0.01; the second gives 1 and brings the carry back to 0.
    const int units = static_cast<int>(m_countRate * m_countCarry);
    m_countCarry -= units / m_countRate;
    m_entryTime += kStep;
    // The number stands still while the entry fades in. The units worked out meanwhile have
    // already left the carry, so they do not arrive in one jump when the delay ends.
    if (m_entryTime <= m_entryDelay)
        return;
    // The last step is cut to what remains: with 95 of 100 counted and 10 units due, it is 5. The
    // total therefore never passes the sum of the counts.
    const int step = m_entryCounted + units > entry->count ? entry->count - m_entryCounted : units;
    // Left for drawEntries(), which bursts particles at the entry of this kind. The value is
    // replaced on each step, not summed, so a draw after several updates sees only the latest.
    m_lastStep = step;
    m_shownTotal += step;
    m_lastStepKind = entry->kindIndex;
    refreshTotal();
    // The click is not started again while it still plays, as steps can come faster than the sound
    // lasts.
    if (step > 0 && m_clickSound && !m_clickSound->isPlaying())
        m_clickSound->play(1.0f, 0.0f);
    m_entryCounted += step;
    // An entry with a count of 0 also gets here as soon as its delay is over, so it cannot hold up
    // the list.
    if (m_entryCounted >= entry->count) {
        ++m_entryIndex;
        m_entryCounted = 0;
        m_entryTime = 0.0;
    }
    if (m_entryIndex >= m_eatenIcons->getCount()) {
        m_counting = false;
        m_countDone = true;
    }
}

void VictoryWindow::update()
{
    FramedDialog::update();
    if (m_newRecord) {
        // The note changes between shown and hidden each time the timer passes kBlinkSeconds,
        // whether or not the count is running.
        m_blinkTimer += kStep;
        if (m_blinkTimer > kBlinkSeconds) {
            m_blinkOn = !m_blinkOn;
            m_blinkTimer = 0.0;
        }
    }
    if (m_counting && !m_countDone)
        countStep();
    if (m_eatenIcons) {
        for (int i = 0; i < m_eatenIcons->getCount(); ++i) {
            EatenIcon* icon = m_eatenIcons->getAt(i);
            if (!icon)
                continue;
            // Rocking and animation go on for every entry, including those not yet drawn and after
            // the count is done.
            icon->update();
            if (icon->entity) {
                icon->entity->playDefaultAnimation();
                icon->entity->updateAnimation(false);
            }
        }
    }
    // The joystick is ignored while the window is hidden or in a transition, so a held button
    // cannot start the hand-over in the middle of one.
    if (isVisible() && !getTransition() && PZUI::Input::getInstance()->findJoystickWithAPressed())
        continueToLevelSelect();
}

void VictoryWindow::mouseDown(int x, int y, int button)
{
    // The click comes in the parent's coordinates and the icon box lies in this window's, so it is
    // converted before the test. The box's right and bottom edges are outside. The base class
    // still gets the original coordinates, wherever the click fell.
    const int localX = parentToLocalX(x);
    const int localY = parentToLocalY(y);
    const PZUI::Window& box = *m_iconBox;
    if (localX >= box.getX() && localX < box.getX() + box.getWidth() && localY >= box.getY() &&
        localY < box.getY() + box.getHeight())
        m_fastCount = true;
    FramedDialog::mouseDown(x, y, button);
}

void VictoryWindow::buttonClicked(PZUI::Window* sender)
{
    if (sender == m_continueButton.get())
        continueToLevelSelect();
}

void VictoryWindow::continueToLevelSelect()
{
    // Stops the count so that the total does not run on while the window leaves.
    m_counting = false;
    PZUI::Window* levelSelect = findScreen("levelselect");
    // The cast serves only to bring the level select up to date before it comes into view; the
    // lock and the transitions work on the plain window pointer.
    if (auto* select = dynamic_cast<LevelSelect*>(levelSelect)) {
        select->refresh();
        select->updateHighlight();
    }
    if (levelSelect)
        levelSelect->setFocusLock(true);
    PZUI::Transition* out = makeTransition(PZUI::Transition::kOverlayIn, PZUI::Transition::kSlideOut, 90.0, 0.25);
    PZUI::Transition* in = makeTransition(PZUI::Transition::kOverlayOut, PZUI::Transition::kNone, 0.0, 0.25);
    chainTransitions(*this, out, in, levelSelect);
    setFocusLock(false);

    // A failed write keeps the data in memory; shutdown writes both again.
    DebugLog::getInstance()->write("Write TotalEntitiesEaten");
    TotalEntitiesEaten::getInstance()->save();
    DebugLog::getInstance()->write("Write LevelProgress");
    LevelProgress::getInstance()->save();
}

// Finds the smallest grid, from the starting width up, that holds all entries. Ten entries without
// a coconut: 3 columns give cells of 106 and room for 9, too few; 4 columns give cells of 80 and
// room for 16, so the result is 4.
int VictoryWindow::gridColumns(int entries, bool coconut)
{
    int columns = coconut ? 6 : 3;
    while (true) {
        const int cell = kGridSize / columns;
        // Worked out again from the truncated cell size, since more cells than columns may fit: 19
        // columns give cells of 16, and 20 of those fit in a row.
        const int perRow = kGridSize / cell;
        if (entries <= perRow * columns)
            return columns;
        ++columns;
    }
}

void VictoryWindow::burstParticles(int count, const ElementEntity& entity, double x, double y)
{
    // The position is expected in the GUI's virtual coordinates, not in screen pixels. Without an
    // engine, or when it yields no particle, those particles are simply left out.
    ParticleEngine* engine = Manager::getInstance()->getParticleEngine();
    const Colour colour = entity.getEffectiveColour();
    for (int i = 0; i < count; ++i) {
        Particle* particle = engine ? engine->spawn() : nullptr;
        if (!particle)
            continue;
        particle->setImage(3);
        particle->position = Vector2(x, y);
        // Straight up, the screen's y growing downwards.
        particle->velocity = Vector2(0.0, -randomRange(150.0, 300.0));
        particle->angle = randomRange(0.0, 360.0);
        particle->colour[0] = colour.r;
        particle->colour[1] = colour.g;
        particle->colour[2] = colour.b;
        particle->colour[3] = colour.a;
        particle->size = randomRange(24.0, 30.0);
        particle->lifetime = 0.3;
        engine->add(particle);
    }
}

void VictoryWindow::drawEntries()
{
    if (!m_eatenIcons || m_eatenIcons->getCount() == 0)
        return;
    const int count = m_eatenIcons->getCount();
    // These three lines must agree with gridColumns(), which sized the grid by the same divisions.
    // Ten entries give 4 columns of 80 pixels, so the fifth icon opens the second row, 80 pixels
    // down.
    const int columns = gridColumns(count, listsCoconut(*m_eatenIcons));
    const int cell = kGridSize / columns;
    const int perRow = kGridSize / cell;
    const int left = getScreenLeft() + (getWidth() - kGridSize) / 2;
    const int top = getScreenTop() + 158;
    const double alpha = getEffectiveAlpha();
    ImageMapCellRef* back = ImageMaps::getInstance()->findCell("entitybackrect");
    Font* font = Fonts::getInstance()->getFont(3);
    int column = 0;
    int rowOffset = 0;
    // Entries appear one at a time, up to the one being counted. After the last one the index
    // equals the count, and the first condition ends the loop.
    for (int i = 0; i < count && i <= m_entryIndex; ++i) {
        EatenIcon* entry = m_eatenIcons->getAt(i);
        if (!entry)
            continue;
        int shown = entry->count;
        double fade = 1.0;
        // Only the entry being counted shows a partial number and fades in: 0.05 seconds into a
        // delay of 0.2 gives a fade of 0.25. Before the count starts, the first entry has a fade
        // of 0, so its backing and a 0 are drawn without the icon.
        if (i == m_entryIndex && !m_countDone) {
            shown = m_entryCounted;
            fade = m_entryDelay > 0.0 ? std::clamp(m_entryTime / m_entryDelay, 0.0, 1.0) : 1.0;
        }
        const int centreX = left + column * cell + cell / 2;
        const int centreY = top + rowOffset + cell / 2;
        if (ImageMap* map = ImageMapCellRef::selectCell(back)) {
            map->setNormalBlend();
            map->setColour(1.0f, 1.0f, 1.0f, 0.1f);
            // The width is the divisor of the scale, which brings the backing to 80 percent of the
            // cell, so it is kept at 1 or more.
            const int width = std::max(1, map->getCellWidth());
            map->drawCellCentred(static_cast<float>(centreX), static_cast<float>(centreY), 0.0f,
                                 static_cast<float>(0.8 * cell / width), static_cast<float>(alpha), false, false);
            map->resetColour();
        }
        if (entry->entity && fade > 0.0) {
            const double size = std::floor(0.9 * cell + 0.5);
            const double y = centreY + entry->wobble.offset;
            const double iconAlpha = alpha * fade;
            // The shadow goes first so that the icon covers it, and both share the wobble's offset
            // and angle, so they rock together.
            entry->entity->drawAtScreen(centreX + kShadowShift, y + kShadowShift, entry->wobble.angle, size, 1.0, true,
                                        iconAlpha, kShadowOpacity);
            entry->entity->drawAtScreen(centreX, y, entry->wobble.angle, size, 1.0, false, iconAlpha, kShadowOpacity);
        }
        if (font) {
            const std::string number = intToString(shown);
            const int right = static_cast<int>(centreX + 0.42 * cell);
            const int lineHeight = font->getLineHeight();
            const int textTop = static_cast<int>(centreY + 0.42 * cell - lineHeight);
            font->setColour(1.0, 1.0, 1.0, 0.3);
            font->drawRight(number, right + 1, textTop + 1);
            font->setColour(0.39, 0.345, 0.0, 0.7);
            font->drawRight(number, right, textTop);
            // Drawing uses up the step that countStep() left: at most three particles, from the
            // middle of the number. Clearing the step and its kind afterwards keeps a second draw
            // before the next update from repeating the burst.
            if (entry->kindIndex == m_lastStepKind && entry->entity) {
                m_lastStep = std::clamp(m_lastStep, 0, 3);
                const double numberX = std::floor(right - font->getTextWidth(number) / 2.0 + 0.5);
                const double numberY = std::floor(textTop + lineHeight / 2.0 + 0.5);
                Manager* manager = Manager::getInstance();
                burstParticles(m_lastStep, *entry->entity, manager->screenToVirtualX(static_cast<int>(numberX)),
                               manager->screenToVirtualY(static_cast<int>(numberY)));
                m_lastStep = 0;
                m_lastStepKind = -1;
            }
        }
        if (++column >= perRow) {
            column = 0;
            rowOffset += cell;
        }
    }
}

void VictoryWindow::drawAfterChildren()
{
    FramedDialog::drawAfterChildren();
    if (m_newRecord && m_blinkOn) {
        if (Font* font = Fonts::getInstance()->getFont(5)) {
            font->setColour(1.0, 0.0, 0.0, 0.5 * getEffectiveAlpha());
            const int labelTop = m_timeLabel->getScreenTop();
            const int labelBottom = m_timeLabel->getScreenBottom();
            // Centres the line of text on the time label: a label from 100 to 120 and a line
            // height of 16 give 102.
            const int y = (labelTop + labelBottom) / 2 - font->getLineHeight() / 2;
            font->drawLeft(text("newrecord"), m_timeLabel->getScreenRight() + 4, y);
            font->setColour(1.0, 1.0, 1.0, 1.0);
        }
    }
    drawEntries();
    StarDisplay::getInstance()->drawMedal(m_medal, (getScreenLeft() + getScreenRight()) / 2, getScreenTop() + 86,
                                          getEffectiveAlpha());
}
