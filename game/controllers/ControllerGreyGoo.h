#pragma once

#include "game/controllers/EntityController.h"
#include "pzui/Vector2.h"

#include <deque>
#include <memory>
#include <string>

// The controller through which a person steers a player creature. Every frame it reads the input
// devices its input mode listens to, builds a steering vector, turns the creature toward it and
// pushes the creature's body toward the velocity it asks for, within limits that grow with the
// creature's size. It bids 1.0 always, so it stays its creature's active controller.
class ControllerGreyGoo : public EntityController {
public:
    // Which devices the controller listens to.
    static constexpr int kAllDevices = 0;
    static constexpr int kMouseMode = 1;
    static constexpr int kArrowsMode = 2;
    static constexpr int kLettersMode = 3;
    static constexpr int kKeyboardMode = 4;

    // Engine key codes of the keyboard.
    static constexpr int kArrowLeft = 0;
    static constexpr int kArrowUp = 1;
    static constexpr int kArrowDown = 2;
    static constexpr int kArrowRight = 3;
    static constexpr int kSpaceBar = 4;
    static constexpr int kLetterA = 25;

    // Hold times, in this order.
    enum HoldKey {
        kHoldArrowLeft,
        kHoldArrowRight,
        kHoldArrowUp,
        kHoldArrowDown,
        kHoldLetterLeft,
        kHoldLetterRight,
        kHoldLetterUp,
        kHoldLetterDown,
        kHoldKeyCount
    };

    // The newest relative mouse motions kept for smoothing.
    static constexpr std::size_t kMouseHistory = 6;

    // What each device gives in one frame.
    struct DeviceVectors {
        Vector2 mouse;
        Vector2 arrows;
        Vector2 letters;
        Vector2 pad0;
        Vector2 pad1;
    };

    // The letter keys come from the string table when it has them.
    ControllerGreyGoo();
    ~ControllerGreyGoo() override;

    // The touch steering in progress ends.
    void onResume() override;
    double getBuoyancyRampTime() const override;
    double getPriority() const override { return 1.0; }
    void steer() override;
    bool isReady() const override { return true; }
    int getTypeId() const override { return kPlayer; }
    std::shared_ptr<EntityController> clone() const override;

    void setBoostEnergy(double energy) { m_boostEnergy = energy; }
    double getBoostEnergy() const { return m_boostEnergy; }
    // Clamped to 0 .. the maximum.
    void addBoostEnergy(double amount);
    void setMaxBoostEnergy(double energy) { m_maxBoostEnergy = energy; }
    double getMaxBoostEnergy() const { return m_maxBoostEnergy; }
    bool isBoosting() const { return m_boosting; }
    // Seconds since the creature last boosted (the boost tip waits for a player who never does).
    double getTimeSinceBoost() const { return m_timeSinceBoost; }
    void setTimeSinceBoost(double seconds) { m_timeSinceBoost = seconds; }
    // The spray a fast creature throws where it swims through the water surface: at most two
    // particles per frame into the drift engine of the water area at its position.
    void emitSurfaceFoam();
    // Refills the energy and decides whether the boost is on in this frame.
    void updateBoostInput();
    // The boost input of the control method and input mode is held.
    bool isBoostHeld() const;

    // Devices.
    // Reads this frame's relative mouse motion.
    void smoothMouseMotion();
    void smoothMouseMotion(const Vector2& motion);
    const Vector2& getSmoothedMouseMotion() const { return m_smoothedMouseMotion; }
    void pollKeyHoldTimes();
    // The key's hold time grows by the frame step while it is down and the console is closed.
    void advanceKeyHoldTime(int keyCode, double& holdTime) const;
    double getKeyHoldTime(int index) const { return m_keyHoldTimes[index]; }
    // A unit step for each key held longer than 0.01 s; a diagonal is cut to length 1.
    static Vector2 keyVector(double left, double right, double up, double down);
    // The d-pad when it is strictly longer than the stick, else the stick with its dead zone.
    static Vector2 gamepadVector(const Vector2& stick, bool left, bool right, bool up, bool down);
    Vector2 readGamepadVector(int controllerIndex) const;
    // Ten times more sensitive while boosting; never longer than the boost factor.
    Vector2 mouseVector(const Vector2& motion, double sensitivity) const;
    // The device that wins under the input mode; sets the device flags.
    Vector2 chooseSteeringInput(const DeviceVectors& devices);
    // This frame's steering vector from the devices, faded in during a sub-level change.
    Vector2 readSteeringInput();
    // "a" .. "z" in either case give 25 .. 50; anything else 25.
    static int keyCodeFromLetter(const std::string& text);
    bool wasMouseUsed() const { return m_mouseUsed; }
    bool wasKeyboardUsed() const { return m_keyboardUsed; }
    bool wasGamepadUsed() const { return m_gamepadUsed; }
    int getKeyUp() const { return m_keyUp; }
    int getKeyLeft() const { return m_keyLeft; }
    int getKeyDown() const { return m_keyDown; }
    int getKeyRight() const { return m_keyRight; }

    // Steering.
    // Acceleration and top speed, by the smallest living player's size.
    void getSteeringLimits(double& accel, double& speedLimit) const;
    // How many times its top speed a boost lets a creature swim.
    double getBoostFactor() const { return m_boostFactor; }
    // The largest edible creature ahead becomes the only mouth contact.
    void updateMouthTarget();
    // Scales steering for a creature above the surface of a side-scrolling level.
    void dampAirSteering(double& factorX, double& factorY, double& speedLimit) const;
    // A creature that has just dropped into the water cannot steer straight back out.
    void limitAirLift(Vector2& steering) const;
    // Bends the steering toward a small edible creature almost straight ahead.
    void assistAim(Vector2& steering, double speedLimit) const;
    // One frame of device steering.
    void steerByInput();
    // Turns the creature toward the input, or with its motion (heading rules in and out of water).
    void turnByInput(const Vector2& input, const Vector2& steering);
    // Pushes the body toward the velocity the steering asks for, never braking it below its speed.
    void pushToward(const Vector2& steering, double accel, double speedLimit);
    // Device steering, or touch steering under the touch control method, whose pointer is the
    // mouse on this platform: held while the left or right button is down.
    void steerByControlMethod();

    // Touch steering.
    // One frame: while held, the place under the pointer (x, y in window pixels) becomes the goal,
    // or the creature there when it can be chased; then the goal is followed.
    void steerByTouch(bool held, int x, int y);
    // Keeps or ends a point goal (reached, passed, landed after a leap, or 1.2 s after release),
    // then steers toward it.
    void followTouchPoint();
    // The target, with a margin, lies outside the view of the own creature's camera.
    bool isOutsideView(const ElementEntity& target) const;
    // Seeks the point, slowing over the last 60 units, or coasts when not active.
    void steerToPoint(const Vector2& point, bool active);
    int getTouchState() const { return m_touchState; }
    bool isTouchPointActive() const { return m_touchPointActive; }
    bool isTouchTargetActive() const { return m_touchTargetActive; }
    std::shared_ptr<ElementEntity> getTouchTarget() const { return m_touchTarget.lock(); }
    const Vector2& getTouchPoint() const { return m_touchPoint; }
    double getTouchTime() const { return m_touchTime; }

    void setInputMode(int mode) { m_inputMode = mode; }
    int getInputMode() const { return m_inputMode; }
    int isMouseOnly() const { return m_inputMode == kMouseMode ? 1 : 0; }
    double getControlTime() const { return m_controlTime; }
    double getIdleTime() const { return m_idleTime; }

protected:
    // Copies the settings and runtime values; the mouse history, the smoothed motion and the touch
    // target start empty, and the boost flags off.
    ControllerGreyGoo(const ControllerGreyGoo& other);

private:
    double m_controlTime = 0.0;
    bool m_wasBoosting = false;
    bool m_boosting = false;
    double m_timeSinceBoost = 0.0;
    double m_boostEnergy = 0.0;
    double m_maxBoostEnergy = 1.0;
    double m_boostFactor = 2.0;
    bool m_mouseUsed = false;
    bool m_keyboardUsed = false;
    bool m_gamepadUsed = false;
    int m_keyUp = 47;
    int m_keyLeft = 25;
    int m_keyDown = 43;
    int m_keyRight = 28;
    double m_keyHoldTimes[kHoldKeyCount] = {};
    int m_inputMode = kAllDevices;
    double m_idleTime = 0.0;
    std::deque<Vector2> m_mouseMotionHistory;
    Vector2 m_smoothedMouseMotion;
    int m_touchState = 0;
    bool m_touchPointActive = false;
    bool m_touchTargetActive = false;
    std::weak_ptr<ElementEntity> m_touchTarget;
    Vector2 m_touchOrigin;
    Vector2 m_touchPoint;
    bool m_touchSawWater = false;
    bool m_touchLeftWater = false;
    double m_touchTime = 0.0;
};

// 1 "mouse", 2 "arrows", 3 "asdf", 4 "keyboard", any other "all".
std::string inputModeName(int mode);
