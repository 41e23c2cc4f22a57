/*
 * Runs one frame of a player's control and decides whether the boost is on. The frame starts in
 * steer, which settles the boost, refreshes the key hold times and the mouse motion, and then
 * passes on to touch or device steering, which work from those results. The boost flag also scales
 * the mouse input, so it has to be settled before any steering. The constructors and onResume
 * prepare the state that one frame hands to the next.
 */
#include "game/controllers/ControllerGreyGoo.h"

#include "game/app/input/IOSGameController.h"
#include "game/app/player/Options.h"
#include "game/entities/ElementEntity.h"
#include "game/world/LevelPlay.h"
#include "pzui/Input.h"
#include "pzui/MultiTouchTracker.h"
#include "pzui/StringTable.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <cmath>

namespace {

// Seconds of refill per second, and the share of a frame step the boost needs to be on.
constexpr double kBoostRefill = 0.05;
constexpr double kBoostNeed = 0.25;
// Game controller buttons A, B, X and Y boost; the handheld controller has eight buttons.
constexpr int kBoostButtons = 4;
constexpr int kHandheldButtons = 8;
constexpr int kTouchControlMethod = 2;

bool boostButtonDown(const PZUI::Input& input, int controller)
{
    for (int button = 0; button < kBoostButtons; ++button) {
        if (input.isJoystickButtonDown(controller, button))
            return true;
    }
    return false;
}

bool mouseButtonDown(const PZUI::Input& input)
{
    return input.isLeftButtonDown() || input.isMiddleButtonDown() || input.isRightButtonDown();
}

} // namespace

ControllerGreyGoo::ControllerGreyGoo()
{
    StringTable* strings = StringTable::getInstance();
    int* const keys[] = {&m_keyUp, &m_keyLeft, &m_keyDown, &m_keyRight};
    const char* const names[] = {"keyboardleft_w", "keyboardleft_a", "keyboardleft_s", "keyboardleft_d"};
    // A letter missing from the string table leaves the key at its default. The defaults are the
    // codes of the same letters: "w" would give 25 + 22 = 47, the initial value of m_keyUp.
    for (int i = 0; i < 4; ++i) {
        if (strings->hasString(names[i]))
            *keys[i] = keyCodeFromLetter(strings->getText(names[i]));
    }
}

ControllerGreyGoo::ControllerGreyGoo(const ControllerGreyGoo& other)
    : EntityController(other)
    , m_controlTime(other.m_controlTime)
    , m_boostEnergy(other.m_boostEnergy)
    , m_maxBoostEnergy(other.m_maxBoostEnergy)
    , m_boostFactor(other.m_boostFactor)
    , m_mouseUsed(other.m_mouseUsed)
    , m_keyboardUsed(other.m_keyboardUsed)
    , m_gamepadUsed(other.m_gamepadUsed)
    , m_keyUp(other.m_keyUp)
    , m_keyLeft(other.m_keyLeft)
    , m_keyDown(other.m_keyDown)
    , m_keyRight(other.m_keyRight)
    , m_inputMode(other.m_inputMode)
    , m_idleTime(other.m_idleTime)
    , m_touchState(other.m_touchState)
    , m_touchPointActive(other.m_touchPointActive)
    , m_touchTargetActive(other.m_touchTargetActive)
    , m_touchOrigin(other.m_touchOrigin)
    , m_touchPoint(other.m_touchPoint)
    , m_touchSawWater(other.m_touchSawWater)
    , m_touchLeftWater(other.m_touchLeftWater)
    , m_touchTime(other.m_touchTime)
{
    // A field named neither in the list above nor here starts from its initialiser in the clone,
    // as the time since the last boost does. A new field that has to survive cloning must be
    // added.
    for (int i = 0; i < kHoldKeyCount; ++i)
        m_keyHoldTimes[i] = other.m_keyHoldTimes[i];
}

ControllerGreyGoo::~ControllerGreyGoo() = default;

std::shared_ptr<EntityController> ControllerGreyGoo::clone() const
{
    return std::shared_ptr<EntityController>(new ControllerGreyGoo(*this));
}

void ControllerGreyGoo::onResume()
{
    m_touchTarget.reset();
    m_touchPointActive = false;
    m_touchTargetActive = false;
}

double ControllerGreyGoo::getBuoyancyRampTime() const
{
    const double area = m_entity ? m_entity->getArea() : 0.0;
    // The square root of the area serves as the creature's size. Up to size 30 the ramp takes 0.5
    // s and from size 100 on 0.3 s; size 65 lies halfway and gives 0.4 s. Without an entity the
    // size is 0, so the longest ramp applies.
    double grown = (std::sqrt(std::max(area, 0.0)) - 30.0) / 70.0;
    return 0.3 + 0.2 * (1.0 - clampDouble(grown, 0.0, 1.0));
}

void ControllerGreyGoo::addBoostEnergy(double amount)
{
    m_boostEnergy += amount;
    clampDouble(m_boostEnergy, 0.0, m_maxBoostEnergy);
}

void ControllerGreyGoo::steer()
{
    m_controlTime += Timer::getFrameStep();
    updateBoostInput();
    pollKeyHoldTimes();
    smoothMouseMotion();
    steerByControlMethod();
    emitSurfaceFoam();
    // Stored last, because steerByInput compares it with m_boosting to find the frame in which a
    // boost begins.
    m_wasBoosting = m_boosting;
}

void ControllerGreyGoo::steerByControlMethod()
{
    // Done before the branch, so the mouth contact is renewed under either way of steering.
    updateMouthTarget();
    if (Options::getInstance()->getEffectiveControlMethodType() != kTouchControlMethod) {
        steerByInput();
        return;
    }
    const PZUI::Input& input = *PZUI::Input::getInstance();
    const LevelPlay* gameWindow = LevelPlay::getRunning();
    const bool pausePressed = gameWindow && gameWindow->isPauseButtonPressed();
    // Pressing the pause button also holds the pointer down, so it is excluded here; otherwise the
    // creature would swim toward the button.
    const bool held = (input.isLeftButtonDown() || input.isRightButtonDown()) && !pausePressed;
    steerByTouch(held, input.getMouseX(), input.getMouseY());
}

void ControllerGreyGoo::updateBoostInput()
{
    const double step = Timer::getFrameStep();
    // Both the refill and the need scale with the frame step. Starting from 0 at a steady step,
    // about five frames of 0.05 steps each reach the 0.25 steps needed, so an empty store delays
    // the boost only briefly.
    addBoostEnergy(kBoostRefill * step);
    // Boosting spends nothing: the energy only gates it.
    m_boosting = isBoostHeld() && m_boostEnergy >= kBoostNeed * step;
    m_timeSinceBoost = m_boosting ? 0.0 : m_timeSinceBoost + step;
}

bool ControllerGreyGoo::isBoostHeld() const
{
    const PZUI::Input& input = *PZUI::Input::getInstance();
    switch (Options::getInstance()->getEffectiveControlMethodType()) {
    case 0:
        // Mouse mode listens to controller 1 and keyboard mode to controller 0, the same split
        // readSteeringInput uses, so two players in these modes do not boost each other.
        switch (m_inputMode) {
        case kAllDevices:
            return mouseButtonDown(input) || input.isKeyDown(kSpaceBar) || boostButtonDown(input, 0);
        case kMouseMode:
            return mouseButtonDown(input) || boostButtonDown(input, 1);
        case kKeyboardMode:
            return input.isKeyDown(kSpaceBar) || boostButtonDown(input, 0);
        case kArrowsMode:
        case kLettersMode:
            return input.isKeyDown(kSpaceBar);
        default:
            return false;
        }
    case 1: {
        MultiTouchTracker* touches = MultiTouchTracker::getInstance();
        // The tracker hands out touches one after another, so it is rewound first; a single touch
        // anywhere then counts as holding the boost.
        touches->rewindTouches();
        return touches->nextTouch() != nullptr;
    }
    case 4:
        for (int button = 0; button < kHandheldButtons; ++button) {
            if (IOSGameController::getInstance()->isButtonPressed(button))
                return true;
        }
        return false;
    default:
        // No on-screen joystick exists here, so method 3 has no boost button either.
        return false;
    }
}

std::string inputModeName(int mode)
{
    switch (mode) {
    case ControllerGreyGoo::kMouseMode:
        return "mouse";
    case ControllerGreyGoo::kArrowsMode:
        return "arrows";
    case ControllerGreyGoo::kLettersMode:
        return "asdf";
    case ControllerGreyGoo::kKeyboardMode:
        return "keyboard";
    default:
        return "all";
    }
}
