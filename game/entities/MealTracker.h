#pragma once

class ElementEntity;

// Counts what a player creature has eaten lately, digesting it over time, and makes the creature
// say yum-yum after a big meal, at most once every ten seconds.
class MealTracker {
public:
    // Meals beyond this many times the creature's own area call for a yum-yum.
    static constexpr double kFullFactor = 1.5;
    // Of its own area per second.
    static constexpr double kDigestPerSecond = 0.55;
    static constexpr double kYumYumPause = 10.0;

    MealTracker() = default;
    MealTracker(const MealTracker&) = default;
    MealTracker& operator=(const MealTracker&) = default;
    virtual ~MealTracker() = default;

    void addMeal(const ElementEntity& eaten);
    // Once per update while the entity has a body.
    void update(ElementEntity& entity);
    double getEaten() const { return m_eaten; }
    double getSinceYumYum() const { return m_sinceYumYum; }

private:
    double m_eaten = 0.0;
    double m_sinceYumYum = 1000.0;
};
