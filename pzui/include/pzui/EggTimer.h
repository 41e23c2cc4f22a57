#pragma once

namespace PZUI {

// A countdown that calls onTimeUp once its duration of game time has passed. It advances by the
// frame step while started (registered with EggTimers), and leaves the list when it fires.
class EggTimer {
public:
    EggTimer() = default;
    // Stops the timer when registered.
    virtual ~EggTimer();
    EggTimer(const EggTimer&) = delete;
    EggTimer& operator=(const EggTimer&) = delete;

    // Sets the duration and restarts the count.
    void setDuration(double seconds);
    void reset() { m_elapsed = 0.0; }
    // Registers with EggTimers. A second start without a stop registers twice.
    void start();
    // Removes every registration.
    void stop();
    // Adds dt; when the duration is reached calls onTimeUp and returns true.
    bool advance(double dt);

    double getDuration() const { return m_duration; }
    double getElapsed() const { return m_elapsed; }
    bool isRegistered() const { return m_registered; }

protected:
    virtual void onTimeUp() {}

private:
    double m_duration = 1.0;
    double m_elapsed = 0.0;
    bool m_registered = false;
};

} // namespace PZUI
