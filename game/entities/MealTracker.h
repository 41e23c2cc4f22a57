#pragma once

class ElementEntity;

// Tracks how much a player creature has eaten lately. So far it only adds up the meals.
class MealTracker {
public:
    MealTracker() = default;
    MealTracker(const MealTracker&) = default;
    MealTracker& operator=(const MealTracker&) = default;
    virtual ~MealTracker() = default;

    void addMeal(const ElementEntity& eaten);
    double getEaten() const { return m_eaten; }

private:
    double m_eaten = 0.0;
    double m_sinceYumYum = 1000.0;
};
