/*
 * Turns the engine's mouse, keyboard and joystick state into a per-frame picture for the GUI. One
 * lazily made Input object holds it: event handlers queue left-button changes, and update() takes
 * one from the queue, then queries read the result. Joystick buttons are copied into a snapshot
 * with the previous one kept beside it, so a press shows as a difference between the two; key,
 * pointer and stick queries go to KInput at once. update() also feeds a detector that counts
 * sudden pointer jumps, from which checkTouchInput() decides whether to switch to touch controls.
 */
#include "pzui/Input.h"

#include <cmath>

#include "KEngine.h"
#include "KInput.h"
#include "pzui/DebugLog.h"
#include "pzui/GuiSettings.h"
#include "pzui/Manager.h"
#include "pzui/MouseCursor.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

namespace PZUI {

namespace {

const int kNoKeyIndex = 88;
const int kUnknownKeyIndex = 100;
const int kGraveKeyIndex = 101;
const int kStartButton = 6;
// Distances are ignored until m_updatesSeen has passed this number, though the last pointer
// position is still recorded meanwhile.
const int kFirstUpdateCounted = 10;
const double kRestBeforeJump = 0.5;
const int kTouchJumpsNeeded = 3;

bool validController(int controller) { return controller >= 0 && controller < Input::kControllerCount; }

// Maps a raw axis value centred on 32768 to about -1 to 1: 0 gives -1.0, 32768 gives 0.0 and 65535
// gives just under 1.0.
double stickValue(int raw) { return (raw - 32768) / 32768.0; }

} // namespace

Input* Input::s_instance = nullptr;

Input* Input::getInstance()
{
    if (!s_instance) {
        s_instance = new Input();
    }
    return s_instance;
}

bool Input::hasInstance() { return s_instance != nullptr; }

void Input::deleteInstance()
{
    if (!s_instance) {
        return;
    }
    // This write needs DebugLog, so the log must be deleted after Input at shutdown.
    DebugLog::getInstance()->write("Delete PZUI::Input");
    s_instance->disableJoysticks();
    delete s_instance;
    s_instance = nullptr;
}

Input::Input()
{
    // Slots start as their own number, so index 23 stands for engine key 23; the three special
    // slots are then overwritten.
    for (int index = 0; index < kKeyCount; ++index) {
        m_keyCodes[static_cast<size_t>(index)] = index;
    }
    m_keyCodes[kNoKeyIndex] = -1;
    m_keyCodes[kUnknownKeyIndex] = kKeyUnknown;
    m_keyCodes[kGraveKeyIndex] = kKeyGrave;

    const GuiSettings& settings = GuiSettings::current();
    // Jumps are watched only while the stored run count is 0 or 1; later runs skip the detector
    // altogether.
    m_jumpDetectorEnabled = settings.numRuns <= 1;
    if (settings.joystickOnNew) {
        enableJoysticks();
    }
}

Input::~Input() = default;

void Input::update()
{
    if (m_relativeMode) {
        KInput::updateRelativeMouse();
    }
    updateJumpDetector();

    // The old snapshot must be saved before the poll below overwrites it, or no button would ever
    // look newly pressed.
    m_previousButtons = m_buttons;
    for (int controller = 0; controller < kControllerCount; ++controller) {
        for (int button = 0; button < kControllerButtons; ++button) {
            m_buttons[static_cast<size_t>(controller)][static_cast<size_t>(button)] =
                KInput::getJoystickButton(controller, button);
        }
    }

    // A backlog above the limit is dropped whole, and m_leftButton keeps its last value until
    // another event arrives.
    if (static_cast<int>(m_leftButtonQueue.size()) > kMaxQueuedButtonEvents) {
        m_leftButtonQueue.clear();
    }
    // Only one change is taken per update, so a press and a release that arrive between two
    // updates are still seen as two separate states.
    if (!m_leftButtonQueue.empty()) {
        m_leftButton = m_leftButtonQueue.front();
        m_leftButtonQueue.pop_front();
    }
}

void Input::updateJumpDetector()
{
    if (!m_jumpDetectorEnabled) {
        return;
    }
    const int x = getMouseX();
    const int y = getMouseY();
    // A jump is a long move straight after a rest. After a rest of 0.6, a move of 300 by 400 has
    // distance 500, which is not above 500, so it counts in m_jumpsOver200.
    if (m_updatesSeen > kFirstUpdateCounted) {
        const double dx = x - m_lastPointerX;
        const double dy = y - m_lastPointerY;
        const double distance = std::sqrt(dx * dx + dy * dy);
        // The coordinates are whole numbers, so a distance below 1 means that the pointer did not
        // move at all.
        if (distance < 1.0) {
            m_stillTime += Timer::getFrameStep();
        } else {
            if (m_stillTime > kRestBeforeJump) {
                if (distance > 500.0) {
                    ++m_jumpsOver500;
                } else if (distance > 200.0) {
                    ++m_jumpsOver200;
                } else if (distance > 100.0) {
                    ++m_jumpsOver100;
                }
            }
            if (distance < 50.0) {
                m_smallMoveTime += Timer::getFrameStep();
            }
            // Moving ends the rest, so one continuous movement can be counted at most once, on its
            // first step.
            m_stillTime = 0.0;
        }
    }
    m_lastPointerX = x;
    m_lastPointerY = y;
    ++m_updatesSeen;
}

bool Input::isKeyDown(int index) const
{
    if (!isGameWindowActive() || index < 0 || index >= kKeyCount) {
        return false;
    }
    // A negative code marks a slot without a key and reads as not pressed, without asking the
    // engine.
    const int keyCode = m_keyCodes[static_cast<size_t>(index)];
    return keyCode >= 0 && KInput::isKeyDown(keyCode);
}

int Input::findKeyIndex(int engineKey) const
{
    // Index 88 holds -1 for "no key"; no engine key is negative.
    if (engineKey < 0) {
        return -1;
    }
    // The lowest matching index wins if two slots hold the same engine key.
    for (int index = 0; index < kKeyCount; ++index) {
        if (m_keyCodes[static_cast<size_t>(index)] == engineKey) {
            return index;
        }
    }
    return -1;
}

int Input::getMouseX() const { return KInput::getMouseX(); }
int Input::getMouseY() const { return KInput::getMouseY(); }
int Input::getMouseRelX() const { return KInput::getRelativeMouseX(); }
int Input::getMouseRelY() const { return KInput::getRelativeMouseY(); }

void Input::queueLeftButtonDown() { m_leftButtonQueue.push_back(true); }
void Input::queueLeftButtonUp() { m_leftButtonQueue.push_back(false); }

void Input::hideSystemCursor() { KInput::hidePointer(); }
void Input::showSystemCursor() { KInput::showPointer(); }

void Input::setRelativeMouseMode(bool on)
{
    // Asking hasInstance() first keeps a mode change from building a Manager; without one there is
    // simply no cursor to hide or show.
    MouseCursor* cursor = Manager::hasInstance() ? Manager::getInstance()->getMouseCursor() : nullptr;
    // Only a real change acts, so repeated calls with the same value neither hide the cursor again
    // nor recentre the pointer.
    if (!m_relativeMode && on) {
        m_relativeMode = true;
        KInput::setRelativeMouseMode(true);
        if (cursor) {
            cursor->hide();
        }
    } else if (m_relativeMode && !on) {
        m_relativeMode = false;
        KInput::setRelativeMouseMode(false);
        if (cursor) {
            cursor->show();
        }
        KInput::centerMouse();
    }
}

bool Input::isJoystickButtonDown(int controller, int button) const
{
    if (!validController(controller) || button < 0 || button >= kControllerButtons) {
        return false;
    }
    // Answers from the snapshot of the last update, not from the device.
    return m_buttons[static_cast<size_t>(controller)][static_cast<size_t>(button)];
}

// Finds a button 0 that is down now and was up in the previous snapshot, so a held button is
// reported for one update only. The lowest controller index wins. The caller may pass null to
// learn just whether there was a press; on false, the output is left untouched.
bool Input::findJoystickWithAPressed(int* controller) const
{
    for (int index = 0; index < kControllerCount; ++index) {
        if (m_buttons[static_cast<size_t>(index)][0] && !m_previousButtons[static_cast<size_t>(index)][0]) {
            if (controller) {
                *controller = index;
            }
            return true;
        }
    }
    return false;
}

bool Input::wasStartPressed(int controller) const
{
    if (!validController(controller)) {
        return false;
    }
    const size_t slot = static_cast<size_t>(controller);
    // The same comparison of two snapshots as for button 0: holding start does not repeat the
    // press.
    return m_buttons[slot][kStartButton] && !m_previousButtons[slot][kStartButton];
}

double Input::getJoystickX(int controller) const
{
    // Sticks are read live and limited by the engine's joystick count, not by kControllerCount. An
    // index out of range reads as a centred stick.
    if (controller < 0 || controller >= KInput::kMaxJoysticks) {
        return 0.0;
    }
    return stickValue(KInput::getJoystickAxisX(controller, 0));
}

double Input::getJoystickY(int controller) const
{
    if (controller < 0 || controller >= KInput::kMaxJoysticks) {
        return 0.0;
    }
    return stickValue(KInput::getJoystickAxisY(controller, 0));
}

void Input::rumbleJoystick(int controller, double, double seconds)
{
    KInput::rumbleJoystick(controller, 0, 0, seconds);
}

bool Input::enableJoystick(int index)
{
    DebugLog* log = DebugLog::getInstance();
    log->write("Enabling Joystick " + intToString(index));
    log->write(KInput::enableJoystick(index) ? "KInput Enable Success" : "KInput Enable Fail");
    const char* typeName = KInput::getJoystickTypeName(index);
    const char* name = KInput::getJoystickName(index);
    // Names are kept only for controllers that have a slot; others are just logged. A null name
    // becomes an empty string, since std::string cannot be built from null.
    if (validController(index)) {
        m_joystickTypeNames[static_cast<size_t>(index)] = typeName ? typeName : "";
        m_joystickNames[static_cast<size_t>(index)] = name ? name : "";
    }
    KEngine::logMessage("joyName: %s", typeName ? typeName : "");
    KEngine::logMessage("companyName: %s", name ? name : "");
    return true;
}

void Input::enableJoysticks()
{
    enableJoystick(0);
    enableJoystick(1);
}

const std::string& Input::getJoystickTypeName(int controller) const
{
    // The result is a reference, so an invalid controller needs an empty string that outlives the
    // call.
    static const std::string none;
    return validController(controller) ? m_joystickTypeNames[static_cast<size_t>(controller)] : none;
}

const std::string& Input::getJoystickName(int controller) const
{
    static const std::string none;
    return validController(controller) ? m_joystickNames[static_cast<size_t>(controller)] : none;
}

void Input::checkTouchInput()
{
    // Jumps over 100 do not count towards the verdict. Two over 200 and one over 500 make 3, which
    // is enough.
    if (!m_jumpDetectorEnabled || m_jumpsOver200 + m_jumpsOver500 < kTouchJumpsNeeded) {
        return;
    }
    // One verdict a run: the game asks the player, and from then on the answer decides, not a
    // later comic that finds the same jumps counted.
    m_jumpDetectorEnabled = false;
    const Manager::Services& services = Manager::getServices();
    if (services.useTouchControls) {
        services.useTouchControls();
    }
    if (Manager::hasInstance() && Manager::getInstance()->getGameWindow()) {
        if (services.refreshGameWindowTip) {
            services.refreshGameWindowTip();
        }
    }
}

} // namespace PZUI

// Accepts the printable ASCII range, space to tilde, except the backslash.
bool isTypeableChar(int character) { return character >= 32 && character <= 126 && character != '\\'; }
