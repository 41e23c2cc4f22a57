/*
 * Lists the profiles as toggle buttons and spreads a switch of player over several frames.
 * Clicking OK only raises m_leaving; draw then paints the loading text and raises m_loadingDrawn,
 * and the next update finds both flags set and calls switchProfile, which does the reading.
 * Rename, new and delete instead pass control to another dialog, which is filled in before it
 * slides in.
 */
#include "game/screens/ChangePlayerWindow.h"

#include "game/app/player/LevelProgress.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Profiles.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/screens/DeletePlayerWindow.h"
#include "game/screens/EnterNameWindow.h"
#include "game/screens/LoadingDisplay.h"
#include "game/screens/SaveFailureNotice.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/WidgetPlacement.h"
#include "pzui/Manager.h"
#include "pzui/MenuButton.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"
#include "pzui/ToggleButtonGroup.h"
#include "pzui/Transition.h"

namespace {

const double kSubDialogSeconds = 0.3;

} // namespace

ChangePlayerWindow::ChangePlayerWindow() : FramedDialog(1, "changeplayerwindow", FramedDialog::Look())
{
    setTitle(StringTable::getInstance()->getText("changeplayertitle"));
    placeCentred(500, 500);

    m_renameButton = makeCornerButton("editname", "editnametip", 116, kAnchorLeft);
    m_deleteButton = makeCornerButton("deleteplayer", "deleteplayertip", 116, kAnchorRight);
    m_newPlayerButton = makeCornerButton("newplayer", "newplayertip", 26, kAnchorLeft);
    m_okButton = makeCornerButton("ok", "mainmenutip", 26, kAnchorRight);

    m_profileList = std::make_unique<PZUI::ToggleButtonGroup>();
    placeWidget(*m_profileList, 0, 0, 500, 500, kAnchorLeft, kAnchorTop);
    addChild(m_profileList.get());
}

ChangePlayerWindow::~ChangePlayerWindow()
{
    m_renameButton.reset();
    m_deleteButton.reset();
    m_newPlayerButton.reset();
    m_okButton.reset();
    m_profileList.reset();
}

std::unique_ptr<PZUI::TextButton> ChangePlayerWindow::makeCornerButton(const char* key, const char* tooltipKey,
                                                                       int marginY, int horizontalAnchor)
{
    std::unique_ptr<PZUI::TextButton> button = makeTextButton(0, key, 26, marginY, 220, horizontalAnchor, kAnchorBottom);
    button->setTooltip(true, StringTable::getInstance()->getText(tooltipKey));
    // The profile list is placed at 0, 0 with a size of 500 by 500, the same as the dialog, and is
    // added after the buttons. Keeping the buttons on top stops the list from covering them.
    button->setAlwaysOnTop(true);
    return button;
}

void ChangePlayerWindow::addProfileButton(const std::string& name)
{
    auto* entry = new PZUI::MenuButton();
    entry->setText(name);
    // The row comes from the number of entries already in the list, so this must run before
    // addButton. The first entry lands at 65, the second at 95 and the third at 125.
    placeWidget(*entry, 0, 65 + 30 * m_profileList->getCount(), 300, 30, kAnchorCentre, kAnchorTop);
    entry->setAutoSize(false);
    entry->setLeftAligned(false);
    entry->setUpTextColour(0.0f, 0.0f, 0.0f, 1.0f);
    entry->setDownTextColour(0.0f, 0.0f, 0.0f, 1.0f);
    entry->setOverTextColour(0.0f, 0.0f, 0.0f, 1.0f);
    // An alpha of 0 hides the fill both at rest and under the mouse, so hovering shows just the
    // outline, while the pressed-down entry gets a white fill as well.
    entry->setUpFillColour(0.0f, 0.0f, 0.0f, 0.0f);
    entry->setOverFillColour(0.0f, 0.0f, 0.0f, 0.0f);
    entry->setDownFillColour(1.0f, 1.0f, 1.0f, 1.0f);
    entry->setUpOutlineColour(0.0f, 0.0f, 0.0f, 0.0f);
    entry->setDownOutlineColour(0.0f, 0.0f, 0.3f, 1.0f);
    entry->setOverOutlineColour(0.0f, 0.0f, 0.3f, 1.0f);
    m_profileList->addButton(entry);
}

void ChangePlayerWindow::refreshList()
{
    // The index must be read before clear empties the list.
    const int selected = m_profileList->getSelectedIndex();
    m_profileList->clear();
    const std::vector<std::string>& names = Profiles::getInstance()->getProfileList();
    for (const std::string& name : names)
        addProfileButton(name);
    // The selection is kept by position, not by name. With three entries and index 2 selected,
    // losing one leaves a count of 2, so 2 is out of range and selectLast picks index 1. If
    // nothing was selected before, nothing is selected now.
    if (selected >= 0) {
        if (selected < m_profileList->getCount())
            m_profileList->select(selected);
        else
            selectLast();
    }
    const int count = static_cast<int>(names.size());
    // Without a profile there is nothing to rename, delete or play, so these three buttons
    // disappear together.
    m_renameButton->setVisible(count > 0);
    m_deleteButton->setVisible(count > 0);
    m_okButton->setVisible(count > 0);
    m_newPlayerButton->setVisible(count < Profiles::kMaxProfiles);
}

void ChangePlayerWindow::selectActiveProfile()
{
    const std::string& active = Profiles::getInstance()->getActiveProfile();
    for (int i = 0; i < m_profileList->getCount(); ++i) {
        auto* entry = dynamic_cast<PZUI::MenuButton*>(m_profileList->getButton(i));
        // Entries are matched by their text, which addProfileButton set from the profile name. If
        // none matches, the selection stays as it was.
        if (entry && entry->getText() == active) {
            m_profileList->select(i);
            return;
        }
    }
}

void ChangePlayerWindow::selectLast()
{
    if (m_profileList->getCount() > 0)
        m_profileList->select(m_profileList->getCount() - 1);
}

std::string ChangePlayerWindow::getSelectedName() const
{
    // With no selection the cast yields null, which becomes an empty name here, so callers need no
    // null check.
    const auto* entry = dynamic_cast<const PZUI::MenuButton*>(m_profileList->getSelectedButton());
    return entry ? entry->getText() : std::string();
}

void ChangePlayerWindow::draw()
{
    // Returning here also leaves m_loadingDrawn unset, so a pending switch waits until the window
    // has really been drawn.
    if (!m_visible || !m_visibleAtFrameStart)
        return;
    FramedDialog::draw();
    if (m_leaving) {
        LoadingDisplay::getInstance()->draw();
        // Set only after the text has been painted; if switchProfile started on m_leaving alone,
        // the loading could begin before the player saw anything.
        m_loadingDrawn = true;
    }
}

void ChangePlayerWindow::update()
{
    Manager::getInstance()->resetClearColour();
    if (m_leaving && m_loadingDrawn)
        switchProfile();
    FramedDialog::update();
}

void ChangePlayerWindow::switchProfile()
{
    Profiles* profiles = Profiles::getInstance();
    if (!profiles->setActiveProfile(getSelectedName())) {
        // The player being left keeps playing, and the list shows it.
        SaveFailureNotice::tellPlayer(screenText("profilenotswitched", profiles->getActiveProfile()));
        selectActiveProfile();
        // Clearing both flags ends the attempt: update stops calling switchProfile, draw drops the
        // loading text and buttonClicked accepts clicks again.
        m_leaving = false;
        m_loadingDrawn = false;
        return;
    }
    const std::string& active = profiles->getActiveProfile();
    // Each of the three stores is read only if it reports that it is not loaded, so data already
    // in memory is not read again. This has to follow setActiveProfile, because the name passed is
    // that of the newly active player.
    if (!TotalEntitiesEaten::getInstance()->isLoaded())
        TotalEntitiesEaten::getInstance()->load(active);
    if (!MidLevelProgress::getInstance()->isLoaded())
        MidLevelProgress::getInstance()->load(active);
    if (!LevelProgress::getInstance()->isLoaded())
        LevelProgress::getInstance()->load(active);
    profiles->writeXML();

    PZUI::Transition* out =
        makeTransition(PZUI::Transition::kSlideOut, PZUI::Transition::kOverlayIn, 90.0, kSubDialogSeconds);
    PZUI::Transition* in = makeTransition(PZUI::Transition::kOverlayOut, PZUI::Transition::kNone, 0.0, kSubDialogSeconds);
    PZUI::Window* menu = findScreen("mainmenu");
    if (menu)
        menu->setFocusLock(true);
    Manager::getInstance()->bringWindowToFront("mainmenu");
    chainTransitions(*this, out, in, menu);
    setFocusLock(false);
    // The window object is used again the next time the list opens. A leftover m_leaving would
    // make buttonClicked ignore every click and keep the loading text on screen.
    m_leaving = false;
    m_loadingDrawn = false;
}

void ChangePlayerWindow::openSubDialog(PZUI::Window& dialog)
{
    Manager::getInstance()->queueBringToFront(&dialog);
    dialog.setTransition(
        makeTransition(PZUI::Transition::kSlideIn, PZUI::Transition::kFadeIn, 90.0, kSubDialogSeconds));
    dialog.setFocusLock(true);
}

void ChangePlayerWindow::buttonClicked(PZUI::Window* sender)
{
    // Between the click on OK and the switch the selection must still lead to the right player, so
    // no sub-dialog may open and a second OK has no effect.
    if (m_leaving)
        return;
    if (sender == m_renameButton.get() || sender == m_newPlayerButton.get()) {
        auto* nameDialog = dynamic_cast<EnterNameWindow*>(findScreen("enternamewindow"));
        // Checked before the focus lock is given up, so if the dialog is not found this window
        // stays in control.
        if (!nameDialog)
            return;
        setFocusLock(false);
        const bool rename = sender == m_renameButton.get();
        nameDialog->setMode(rename ? EnterNameWindow::kModeRename : EnterNameWindow::kModeNew);
        // Renaming passes the selected name twice, once to tell which profile is meant and once as
        // the text to edit. A new player starts with both empty.
        nameDialog->setOldName(rename ? getSelectedName() : std::string());
        nameDialog->setNameText(rename ? getSelectedName() : std::string());
        openSubDialog(*nameDialog);
    } else if (sender == m_deleteButton.get()) {
        auto* deleteDialog = dynamic_cast<DeletePlayerWindow*>(findScreen("deleteplayerwindow"));
        if (!deleteDialog)
            return;
        setFocusLock(false);
        deleteDialog->setPlayerName(getSelectedName());
        openSubDialog(*deleteDialog);
    } else if (sender == m_okButton.get()) {
        m_leaving = true;
    }
}
