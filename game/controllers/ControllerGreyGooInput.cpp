/*
 * Turns raw keys, sticks and mouse motion into one steering vector per frame. Key hold times and
 * smoothed mouse motion are gathered first and kept in the controller; readSteeringInput then
 * builds a vector for each device and lets chooseSteeringInput pick one, so devices are never
 * added together. In these vectors x grows to the right and y grows downward. Keys and pads reach
 * at most length 1, while the mouse may reach the boost factor. The choice also sets the flags
 * that tell later steering which kind of device won.
 */
#include "game/controllers/ControllerGreyGoo.h"

#include "game/app/player/Options.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/PositionHistory.h"
#include "game/world/LevelPlay.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <cctype>
#include <cmath>

namespace {

// A key counts as held once its hold time passes this.
constexpr double kKeyActsAfter = 0.01;
// Applies to the stick only, and a stick just past it acts with its full reading: 0.09 gives
// nothing, 0.11 gives 0.11.
constexpr double kStickDeadZone = 0.1;
// A device counts as used when its vector is longer than this.
constexpr double kDeviceUsed = 0.1;
constexpr double kNewestMotionWeight = 0.4;
constexpr double kOlderMotionWeight = 0.625;
constexpr double kMouseDivisor = 40.0;
constexpr double kBoostingMouseDivisor = 4.0;

// The d-pad buttons of a game controller.
constexpr int kPadUp = 11;
constexpr int kPadDown = 12;
constexpr int kPadLeft = 13;
constexpr int kPadRight = 14;

} // namespace

void ControllerGreyGoo::pollKeyHoldTimes()
{
    // The order must match the HoldKey enum, since the index of a code here is also the index of
    // its hold time.
    const int codes[kHoldKeyCount] = {kArrowLeft, kArrowRight, kArrowUp, kArrowDown,
                                      m_keyLeft,  m_keyRight,  m_keyUp,   m_keyDown};
    for (int i = 0; i < kHoldKeyCount; ++i)
        advanceKeyHoldTime(codes[i], m_keyHoldTimes[i]);
}

void ControllerGreyGoo::advanceKeyHoldTime(int keyCode, double& holdTime) const
{
    // Keys typed into the console never steer.
    const bool consoleOpen = Manager::hasInstance() && Manager::getInstance()->isConsoleOpen();
    // Releasing the key or opening the console drops the time to 0 rather than pausing it. A key
    // still held when the console closes has to pass the threshold again before it steers.
    if (!consoleOpen && PZUI::Input::getInstance()->isKeyDown(keyCode))
        holdTime += Timer::getFrameStep();
    else
        holdTime = 0.0;
}

Vector2 ControllerGreyGoo::keyVector(double left, double right, double up, double down)
{
    // Opposite keys cancel out. Right and up together give (1, -1), whose length of about 1.41 is
    // cut to 1, leaving about (0.71, -0.71), so diagonals are no faster than straight lines.
    Vector2 result;
    if (left > kKeyActsAfter)
        result.x -= 1.0;
    if (right > kKeyActsAfter)
        result.x += 1.0;
    if (up > kKeyActsAfter)
        result.y -= 1.0;
    if (down > kKeyActsAfter)
        result.y += 1.0;
    if (result.length() > 1.0)
        result.setLength(1.0);
    return result;
}

Vector2 ControllerGreyGoo::gamepadVector(const Vector2& stick, bool left, bool right, bool up, bool down)
{
    Vector2 pad;
    // Left and right together end at 0, because the second adds to what the first set; up and down
    // work the same way.
    if (left)
        pad.x = -1.0;
    if (right)
        pad.x += 1.0;
    if (up)
        pad.y = -1.0;
    if (down)
        pad.y += 1.0;
    // The d-pad is compared before it is shortened, so a diagonal counts with a squared length of
    // 2. A tie goes to the stick, and with no button down the stick is used whatever it reads.
    if (pad.lengthSquared() > stick.lengthSquared()) {
        pad.clampLength(0.0, 1.0);
        return pad;
    }
    if (stick.length() < kStickDeadZone)
        return Vector2();
    Vector2 limited = stick;
    limited.clampLength(0.0, 1.0);
    return limited;
}

Vector2 ControllerGreyGoo::readGamepadVector(int controllerIndex) const
{
    const PZUI::Input& input = *PZUI::Input::getInstance();
    const Vector2 stick(input.getJoystickX(controllerIndex), input.getJoystickY(controllerIndex));
    return gamepadVector(stick, input.isJoystickButtonDown(controllerIndex, kPadLeft),
                         input.isJoystickButtonDown(controllerIndex, kPadRight),
                         input.isJoystickButtonDown(controllerIndex, kPadUp),
                         input.isJoystickButtonDown(controllerIndex, kPadDown));
}

void ControllerGreyGoo::smoothMouseMotion()
{
    const PZUI::Input& input = *PZUI::Input::getInstance();
    smoothMouseMotion(Vector2(input.getMouseRelX(), input.getMouseRelY()));
}

void ControllerGreyGoo::smoothMouseMotion(const Vector2& motion)
{
    m_mouseMotionHistory.push_back(motion);
    // One entry goes in per call, so dropping a single old one is enough to keep the limit.
    if (m_mouseMotionHistory.size() > kMouseHistory)
        m_mouseMotionHistory.pop_front();
    // The weights of a full history add up to about 1, so the first frames of a motion act weaker.
    Vector2 smoothed;
    // The weights run 0.4, 0.25, 0.156 and so on, newest first. A lone motion of 10 gives 4 in its
    // own frame, 2.5 in the next, and leaves the history after six frames.
    double weight = kNewestMotionWeight;
    for (auto entry = m_mouseMotionHistory.rbegin(); entry != m_mouseMotionHistory.rend(); ++entry) {
        smoothed += *entry * weight;
        weight *= kOlderMotionWeight;
    }
    m_smoothedMouseMotion = smoothed;
}

Vector2 ControllerGreyGoo::mouseVector(const Vector2& motion, double sensitivity) const
{
    const double divisor = m_boosting ? kBoostingMouseDivisor : kMouseDivisor;
    // Sensitivity 0.5 gives a factor of 1, 0 gives 0.2 and 1 gives 5. At 0.5 a motion of 20
    // becomes 20 / 40 = 0.5; while boosting it becomes 20 / 4 = 5, which is cut to the boost
    // factor, 2 by default.
    Vector2 result = motion * (std::pow(5.0, 2.0 * sensitivity - 1.0) / divisor);
    result.clampLength(0.0, m_boostFactor);
    return result;
}

Vector2 ControllerGreyGoo::chooseSteeringInput(const DeviceVectors& devices)
{
    // The flags are cleared first because the branches below set at most one of them and clear
    // none.
    m_mouseUsed = false;
    m_keyboardUsed = false;
    m_gamepadUsed = false;
    // The mouse, arrows and letters each win only when strictly longer than everything after them.
    auto keysOrPad = [this](const Vector2& arrows, const Vector2& letters, const Vector2& pad) {
        const double padLength = pad.length();
        const double letterLength = letters.length();
        // Equal lengths fall through to the later device: arrows and letters both at length 1 with
        // an idle pad give the letters. With no input at all the zero pad vector is returned and
        // no flag is set.
        if (arrows.length() > letterLength && arrows.length() > padLength) {
            m_keyboardUsed = arrows.length() > kDeviceUsed;
            return arrows;
        }
        if (letterLength > padLength) {
            m_keyboardUsed = letterLength > kDeviceUsed;
            return letters;
        }
        m_gamepadUsed = padLength > kDeviceUsed;
        return pad;
    };
    const double mouseLength = devices.mouse.length();
    switch (m_inputMode) {
    case kAllDevices:
        if (mouseLength > devices.arrows.length() && mouseLength > devices.letters.length() &&
            mouseLength > devices.pad0.length()) {
            m_mouseUsed = true;
            return devices.mouse;
        }
        return keysOrPad(devices.arrows, devices.letters, devices.pad0);
    case kMouseMode:
        // The mouse has no minimum length here, unlike the keys and pads: the slightest motion
        // marks it as used if it beats the controller.
        if (mouseLength > devices.pad1.length()) {
            m_mouseUsed = true;
            return devices.mouse;
        }
        m_gamepadUsed = devices.pad1.length() > kDeviceUsed;
        return devices.pad1;
    case kArrowsMode:
        m_keyboardUsed = devices.arrows.length() > kDeviceUsed;
        return devices.arrows;
    case kLettersMode:
        m_keyboardUsed = devices.letters.length() > kDeviceUsed;
        return devices.letters;
    case kKeyboardMode:
        return keysOrPad(devices.arrows, devices.letters, devices.pad0);
    default:
        return Vector2();
    }
}

Vector2 ControllerGreyGoo::readSteeringInput()
{
    DeviceVectors devices;
    // Devices the mode ignores stay at zero length. The key vectors are built in every mode, since
    // chooseSteeringInput looks only at those its mode allows.
    if (m_inputMode == kAllDevices || m_inputMode == kMouseMode)
        devices.mouse = mouseVector(m_smoothedMouseMotion, Options::getInstance()->getSensitivity());
    const double* hold = m_keyHoldTimes;
    devices.arrows = keyVector(hold[kHoldArrowLeft], hold[kHoldArrowRight], hold[kHoldArrowUp], hold[kHoldArrowDown]);
    devices.letters =
        keyVector(hold[kHoldLetterLeft], hold[kHoldLetterRight], hold[kHoldLetterUp], hold[kHoldLetterDown]);
    if (m_inputMode == kAllDevices || m_inputMode == kKeyboardMode)
        devices.pad0 = readGamepadVector(0);
    if (m_inputMode == kMouseMode)
        devices.pad1 = readGamepadVector(1);
    Vector2 result = chooseSteeringInput(devices);

    LevelPlay* gameWindow = LevelPlay::getRunning();
    if (gameWindow) {
        if (m_mouseUsed)
            gameWindow->noteMouseUsed();
        else if (m_keyboardUsed)
            gameWindow->noteKeyboardUsed();
        else if (m_gamepadUsed)
            gameWindow->noteGamepadUsed();
    }
    // The history receives the direction before the sub-level fade below, so it records what the
    // player asked for at full strength.
    if (m_entity) {
        if (PositionHistory* history = m_entity->getPositionHistory())
            history->setSteerDirection(result);
    }
    // Steering fades in while the game moves on to the next sub-level.
    if (gameWindow && gameWindow->getMultiLevel() && gameWindow->getMultiLevel()->isInTransition())
        result *= gameWindow->getMultiLevel()->getTransitionProgress();
    return result;
}

int ControllerGreyGoo::keyCodeFromLetter(const std::string& text)
{
    if (text.size() != 1)
        return kLetterA;
    // The cast keeps the argument within the range tolower accepts, as a plain char may be
    // negative for bytes outside ASCII.
    const int letter = std::tolower(static_cast<unsigned char>(text[0]));
    if (letter < 'a' || letter > 'z')
        return kLetterA;
    return kLetterA + (letter - 'a');
}
