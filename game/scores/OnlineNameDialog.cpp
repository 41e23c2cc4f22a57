/*
 * Runs the exchange shared by the dialogs that send a name to the score server. The ok button and
 * Return both lead to sendRequest(), which posts the page and document supplied by the derived
 * class; update() then polls the request and passes a finished answer to handleAnswer(). m_busy is
 * set from the post until the answer has been handled, and blocks a second post and the cancel
 * button. A failed request, or leaving by the connect dialog, keeps it set, so prepare() must run
 * before the dialog is used again.
 */
#include "game/scores/OnlineNameDialog.h"

#include "KInput.h"
#include "game/scores/HighScoreProtocol.h"
#include "game/screens/ConnectHighScoreWindow.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/WidgetPlacement.h"
#include "pzui/GuiEvent.h"
#include "pzui/HttpRequest.h"
#include "pzui/Label.h"
#include "pzui/Manager.h"
#include "pzui/StringTable.h"
#include "pzui/TextBox.h"
#include "pzui/TextButton.h"
#include "pzui/TextInput.h"

namespace {

FramedDialog::Look nameDialogLook()
{
    FramedDialog::Look look;
    look.modal = false;
    return look;
}

} // namespace

OnlineNameDialog::OnlineNameDialog(const std::string& name, const std::string& promptKey)
    : FramedDialog(1, name, nameDialogLook())
{
    placeCentred(600, 280);
    StringTable* strings = StringTable::getInstance();

    // Hidden at first because the field starts empty; update() shows it once there is a name.
    m_okButton = makeTextButton(0, "ok", 96, 24, 200, kAnchorLeft, kAnchorBottom);
    m_okButton->setVisible(false);
    m_cancelButton = makeTextButton(0, "cancel", 96, 24, 200, kAnchorRight, kAnchorBottom);

    m_prompt = std::make_unique<PZUI::TextBox>(PZUI::TextBox::kAlignLeft, PZUI::TextBox::kAlignCentre);
    // An alpha of 0 lets the dialog's own background show behind the prompt.
    m_prompt->setBackgroundColour(1.0f, 1.0f, 1.0f, 0.0f);
    m_prompt->setText(strings->getText(promptKey));
    placeWidget(*m_prompt, 0, 16, 530, 100, kAnchorCentre, kAnchorTop);
    addChild(m_prompt.get());

    m_nameField = std::make_unique<PZUI::TextInput>();
    m_nameField->setFocusLock(true);
    m_nameField->allowAlphanumericSpace(true);
    m_nameField->setMaxLength(kNameLimit);
    placeWidget(*m_nameField, 0, 120, 350, 30, kAnchorCentre, kAnchorTop);
    addChild(m_nameField.get());
    m_nameField->setListener(this);

    m_takenLabel = std::make_unique<PZUI::Label>();
    m_takenLabel->setText(strings->getText("alreadyusedprofilelabel"));
    placeWidget(*m_takenLabel, 0, 142, 200, 30, kAnchorCentre, kAnchorTop);
    m_takenLabel->setVisible(false);
    addChild(m_takenLabel.get());

    m_connectWindow = std::make_unique<ConnectHighScoreWindow>();
    m_connectWindow->setVisible(false);
    addChild(m_connectWindow.get());
}

OnlineNameDialog::~OnlineNameDialog() = default;

// Clears what an earlier use left behind. The flag and the request go together: m_busy left set
// would block every further post.
void OnlineNameDialog::prepare(const std::string& name)
{
    m_connectWindow->setVisible(false);
    m_busy = false;
    dropRequest();
    m_nameField->setText(name);
    m_nameField->moveCaretToEnd();
}

std::string OnlineNameDialog::getEnteredName() const { return m_nameField->getText(); }

void OnlineNameDialog::showTakenLabel() { m_takenLabel->setVisible(true); }

void OnlineNameDialog::dropRequest() { m_request.reset(); }

void OnlineNameDialog::sendRequest()
{
    if (m_busy)
        return;
    dropRequest();
    m_request = HighScoreProtocol::post(requestPage(), requestDocument());
    m_busy = true;
    m_connectWindow->setVisible(true);
    m_connectWindow->reset();
}

// While a request waits, cancel does nothing; the way out is then the button of the connect
// dialog.
void OnlineNameDialog::buttonClicked(PZUI::Window* sender)
{
    if (sender == m_okButton.get()) {
        sendRequest();
    } else if (sender == m_cancelButton.get()) {
        if (!m_busy)
            cancel();
    }
}

// The label speaks of the name that was sent, so it goes as soon as the player edits the field.
void OnlineNameDialog::textChanged(PZUI::Window* sender)
{
    if (sender == m_nameField.get())
        m_takenLabel->setVisible(false);
}

void OnlineNameDialog::handleEvent(const GuiEvent& event)
{
    // Return follows the same rule as the ok button, which is hidden while the field is empty.
    if (event.type == GuiEvent::kKeyDown && event.key == kKeyReturn && !getEnteredName().empty())
        sendRequest();
    PZUI::Window::handleEvent(event);
}

void OnlineNameDialog::update()
{
    Manager::getInstance()->setClearColour(0.0, 0.0, 0.0);
    m_okButton->setVisible(!getEnteredName().empty());
    // Tested before the request, so if the player leaves in the same update in which an answer
    // arrives, the answer is dropped unhandled.
    if (m_connectWindow->isVisible() && m_connectWindow->wasButtonPressed()) {
        dropRequest();
        setVisible(false);
        if (PZUI::Window* options = findScreen("optionswindow")) {
            options->setFocusLock(true);
            options->setVisible(true);
        }
    } else if (m_busy && m_request) {
        const int status = HighScoreProtocol::statusOf(*m_request);
        if (status == HttpRequest::kStatusDone) {
            // Kept as a local copy because handleAnswer() can call prepare(), which destroys the
            // request.
            const std::string answer = m_request->getResponseText();
            handleAnswer(answer);
            // Cleared only after the handler, so a sendRequest() made inside it does nothing. The
            // finished request may stay in m_request, but with the flag down it is not polled
            // again.
            m_busy = false;
        } else if (status == HttpRequest::kStatusFailed) {
            // The request stays: the error shows until the player leaves by the connect dialog.
            m_connectWindow->showConnectionError();
        }
    }
    FramedDialog::update();
}
