#pragma once

// Counts frames over about a second of real time; the GUI manager keeps one for updates and one
// for draws.
class FrameRateCounter {
public:
    FrameRateCounter() = default;

    void countFrame() { ++m_framesCounted; }
    // Once per update: adds the timer's raw delta and refreshes the rate once a second has passed.
    void update();
    // The same with an explicit delta.
    void update(double rawDelta);
    double getRate() const { return m_rate; }

private:
    int m_framesCounted = 0;
    double m_elapsed = 0.0;
    double m_rate = 0.0;
};
