#pragma once

// Tracks a player creature's recent meals. So far it holds nothing.
class MealTracker {
public:
    MealTracker() = default;
    MealTracker(const MealTracker&) = default;
    MealTracker& operator=(const MealTracker&) = default;
    virtual ~MealTracker() = default;
};
