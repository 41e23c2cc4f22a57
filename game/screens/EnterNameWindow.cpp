/*
 * Checks a typed profile name and then creates or renames a profile, spread over several frames.
 * submit() only tests the name and sets a pending flag; draw() then shows the loading text and
 * sets m_loadingDrawn, and the next update() does the profile work and clears the flags. The mode
 * and, for a rename, the old name must be set before submit(), because both the test and the work
 * read them. Every way out goes through closeToSelection().
 */
#include "game/screens/EnterNameWindow.h"

#include "KInput.h"
#include "game/app/player/Profiles.h"
#include "game/screens/ChangePlayerWindow.h"
#include "game/screens/LoadingDisplay.h"
#include "game/screens/SaveFailureNotice.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/WidgetPlacement.h"
#include "pzui/GuiEvent.h"
#include "pzui/Label.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"
#include "pzui/TextInput.h"
#include "pzui/Transition.h"

namespace {

FramedDialog::Look nameLook()
{
    FramedDialog::Look look;
    look.backdrop = FramedDialog::Backdrop::Dimmed;
    return look;
}

} // namespace

EnterNameWindow::EnterNameWindow() : FramedDialog(1, "enternamewindow", nameLook())
{
    StringTable* strings = StringTable::getInstance();
    placeCentred(450, 230);
    m_okButton = makeTextButton(0, "ok", 26, 26, 200, kAnchorLeft, kAnchorBottom);
    m_okButton->setVisible(false);
    m_cancelButton = makeTextButton(0, "cancel", 26, 26, 194, kAnchorRight, kAnchorBottom);

    m_nameInput = std::make_unique<PZUI::TextInput>();
    placeWidget(*m_nameInput, 0, 56, 400, 30, kAnchorCentre, kAnchorTop);
    m_nameInput->setFocusLock(true);
    m_nameInput->allowAlphanumericSpace(true);
    addChild(m_nameInput.get());
    m_nameInput->setListener(this);

    m_promptLabel = std::make_unique<PZUI::Label>();
    m_promptLabel->setText(strings->getText("enternamelabel"));
    placeWidget(*m_promptLabel, 0, 30, -1, -1, kAnchorCentre, kAnchorTop);
    addChild(m_promptLabel.get());

    m_errorLabel = std::make_unique<PZUI::Label>();
    m_errorLabel->setText(strings->getText("namealreadyexists"));
    placeWidget(*m_errorLabel, 0, 86, -1, -1, kAnchorCentre, kAnchorTop);
    m_errorLabel->setVisible(false);
    addChild(m_errorLabel.get());
}

EnterNameWindow::~EnterNameWindow()
{
    m_okButton.reset();
    m_cancelButton.reset();
    m_nameInput.reset();
    m_promptLabel.reset();
    m_errorLabel.reset();
}

void EnterNameWindow::setNameText(const std::string& text)
{
    m_nameInput->setText(text);
    m_nameInput->moveCaretToEnd();
    m_errorLabel->setVisible(false);
}

bool EnterNameWindow::hasName() const { return !m_nameInput->getText().empty(); }

void EnterNameWindow::submit()
{
    const std::string name = m_nameInput->getText();
    Profiles* profiles = Profiles::getInstance();
    // Save files count as well as profiles, so a name with files but no profile is refused too.
    const bool taken = profiles->hasProfile(name) || profiles->hasSaveFiles(name);
    // A rename to the same name has to pass although the profile itself holds it: with the old
    // name "Ann" and "Ann" typed, taken and unchanged are both true and no error is shown.
    const bool unchanged = m_mode == kModeRename && name == m_oldName;
    if (taken && !unchanged) {
        m_errorLabel->setText(StringTable::getInstance()->getText("namealreadyexists"));
        m_errorLabel->setVisible(true);
        return;
    }
    if (m_mode == kModeRename)
        m_pendingChange = true;
    else
        m_pendingCreate = true;
}

void EnterNameWindow::draw()
{
    if (!m_visible || !m_visibleAtFrameStart)
        return;
    FramedDialog::draw();
    if (isPending()) {
        LoadingDisplay::getInstance()->draw();
        // Set only after the loading text has been drawn, because update() waits for it before
        // starting the work.
        m_loadingDrawn = true;
    }
}

void EnterNameWindow::closeToSelection()
{
    setTransition(makeTransition(PZUI::Transition::kFadeOut, PZUI::Transition::kSlideOut, 90.0, 0.3));
    setFocusLock(false);
    if (PZUI::Window* selection = findScreen("changeplayerwindow"))
        selection->setFocusLock(true);
}

void EnterNameWindow::update()
{
    // Checked again on each update, so clearing the field takes the OK button away.
    m_okButton->setVisible(hasName());
    if (isPending() && m_loadingDrawn) {
        const std::string name = m_nameInput->getText();
        closeToSelection();
        Profiles* profiles = Profiles::getInstance();
        if (m_pendingCreate)
            profiles->addProfile(name);
        else if (!profiles->renameProfile(m_oldName, name))
            SaveFailureNotice::tellPlayer(screenText("profilenotrenamed", m_oldName));
        if (auto* selection = dynamic_cast<ChangePlayerWindow*>(findScreen("changeplayerwindow"))) {
            selection->refreshList();
            // A new profile is picked as the last entry, so the list has to be rebuilt first.
            if (m_pendingCreate)
                selection->selectLast();
            selection->setFocusLock(true);
        }
        // Cleared last, since the code above still reads m_pendingCreate. If m_loadingDrawn stayed
        // set, the next submission could run before its own loading text was drawn.
        m_pendingChange = false;
        m_pendingCreate = false;
        m_loadingDrawn = false;
    }
    FramedDialog::update();
}

void EnterNameWindow::handleEvent(const GuiEvent& event)
{
    // Return needs its own test for a name, because hiding the OK button does not stop the key.
    if (event.type == GuiEvent::kKeyDown && event.key == kKeyReturn && hasName())
        submit();
    PZUI::Window::handleEvent(event);
}

void EnterNameWindow::transitionFinished(bool endsVisible)
{
    if (endsVisible)
        m_nameInput->showTextInputArea();
}

void EnterNameWindow::buttonClicked(PZUI::Window* sender)
{
    // Between submit() and the update that does the work both buttons are ignored, so Cancel
    // cannot close the dialog with a change still queued.
    if (isPending())
        return;
    if (sender == m_okButton.get())
        submit();
    else if (sender == m_cancelButton.get())
        closeToSelection();
}

void EnterNameWindow::textChanged(PZUI::Window* sender)
{
    // The error was about the name as submitted, so an edit makes it out of date.
    if (sender == m_nameInput.get())
        m_errorLabel->setVisible(false);
}
