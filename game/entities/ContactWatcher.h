#pragma once

class ElementEntity;

// Notices a creature that keeps asking to turn while it touches another creature, and then makes
// its turning direct for a second so that it can get free. Active while a controller asks for
// direct turning or the countdown has not run out.
class ContactWatcher {
public:
    static constexpr double kTurnWorthNoting = 20.0;
    static constexpr double kStuckLimit = 2.0;
    static constexpr double kDirectSeconds = 1.0;

    ContactWatcher() = default;
    ContactWatcher(const ContactWatcher&) = default;
    ContactWatcher& operator=(const ContactWatcher&) = default;
    virtual ~ContactWatcher() = default;

    // Every turn asked of the entity, in degrees.
    void noteTurn(double targetHeading, double currentHeading);
    void setAvoiding(bool avoiding) { m_avoiding = avoiding; }
    bool isActive() const { return m_avoiding || m_directCountdown >= 0.0; }
    // Once per update while the entity has a body.
    void update(ElementEntity& entity);

    double getStuckTimer() const { return m_stuckTimer; }

private:
    double m_stuckTimer = 0.0;
    bool m_turnRequested = false;
    double m_directCountdown = 0.0;
    bool m_avoiding = false;
};
