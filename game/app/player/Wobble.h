#pragma once

// The gentle rocking of an eaten creature's icon: a small sideways offset and a tilt, each pushed
// back toward the middle whenever it passes its limit, with a little random unevenness per step.
// Plain data; the owner steps it once per update.
struct Wobble {
    static constexpr double kOffsetLimit = 3.0;
    static constexpr double kOffsetAccel = 5.0;
    static constexpr double kOffsetSpeedLimit = 5.0;
    static constexpr double kAngleLimit = 5.0;
    static constexpr double kAngleAccel = 50.0;
    static constexpr double kAngleSpeedLimit = 15.0;

    double offset = 0.0;
    double offsetSpeed = 0.0;
    double offsetAccel = 0.0;
    // Degrees, kept in [0, 360).
    double angle = 0.0;
    double angleSpeed = 0.0;
    double angleAccel = 0.0;

    // A random start: offset within the offset limit, angle within the angle limit, at rest.
    void randomise();
    // One step of dt seconds.
    void step(double dt);
};
