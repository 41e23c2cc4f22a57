/*
 * Cycles through three waiting texts until a fixed message takes their place, and notes a button
 * press for the owner to read. The animation has no clock of its own: it advances by a fixed step
 * on each update, so it stands still when update is not called.
 */
#include "game/screens/ConnectHighScoreWindow.h"

#include "game/screens/WidgetPlacement.h"
#include "pzui/Manager.h"
#include "pzui/StringTable.h"
#include "pzui/TextBox.h"
#include "pzui/TextButton.h"

namespace {

FramedDialog::Look connectLook()
{
    FramedDialog::Look look;
    look.backdrop = FramedDialog::Backdrop::Dimmed;
    return look;
}

std::string text(const std::string& key) { return StringTable::getInstance()->getText(key); }

const char* const kWaitingKeys[3] = {"contactingserver1", "contactingserver2", "contactingserver3"};

// The owner's update runs once per frame; the animation counts the fixed step of one update.
const double kUpdateStep = 0.01;

} // namespace

ConnectHighScoreWindow::ConnectHighScoreWindow()
    : FramedDialog(1, "connecthighscorewindow", connectLook())
{
    placeCentred(350, 220);
    setModal(true);

    m_button = makeTextButton(0, "cancel", 30, 24, 200, kAnchorCentre, kAnchorBottom);

    m_message = std::make_unique<PZUI::TextBox>(PZUI::TextBox::kAlignLeft, PZUI::TextBox::kAlignCentre);
    m_message->setBackgroundColour(1.0f, 1.0f, 1.0f, 0.0f);
    m_message->setText(text(kWaitingKeys[0]));
    placeWidget(*m_message, 0, 16, 300, 96, kAnchorCentre, kAnchorTop);
    addChild(m_message.get());
}

ConnectHighScoreWindow::~ConnectHighScoreWindow() = default;

void ConnectHighScoreWindow::reset()
{
    // A press left over from an earlier wait would otherwise look to the owner like a fresh
    // cancel.
    m_buttonPressed = false;
    m_animating = true;
    m_phase = 0;
    m_phaseTime = 0.0;
    m_message->setText(text(kWaitingKeys[0]));
    m_button->setText(text("cancel"));
}

void ConnectHighScoreWindow::setMessage(const std::string& message)
{
    // The cycle has to stop here, or update would replace the message with a waiting text at the
    // next phase change.
    m_animating = false;
    m_phase = 0;
    m_phaseTime = 0.0;
    m_message->setText(message);
}

void ConnectHighScoreWindow::setButtonText(const std::string& caption) { m_button->setText(caption); }

void ConnectHighScoreWindow::showConnectionError()
{
    setVisible(true);
    // reset comes first because it restores the waiting text, the cancel caption and the
    // animation; the two calls after it then override all three.
    reset();
    setMessage(text("connectionerror"));
    setButtonText(text("ok"));
}

std::string ConnectHighScoreWindow::getMessage() const { return m_message->getText(); }

std::string ConnectHighScoreWindow::getButtonText() const { return m_button->getText(); }

void ConnectHighScoreWindow::buttonClicked(PZUI::Window* sender)
{
    if (sender == m_button.get())
        m_buttonPressed = true;
}

void ConnectHighScoreWindow::update()
{
    Manager::getInstance()->setClearColour(0.0, 0.0, 0.0);
    if (m_animating) {
        m_phaseTime += kUpdateStep;
        // With a step of 0.01 and a phase of 0.3, the text changes after about thirty updates. The
        // phase runs 0, 1, 2 and back to 0, which keeps it a valid index into kWaitingKeys.
        if (m_phaseTime > kPhaseSeconds) {
            m_phase = (m_phase + 1) % 3;
            m_phaseTime = 0.0;
            m_message->setText(text(kWaitingKeys[m_phase]));
        }
    }
    FramedDialog::update();
}
