#pragma once

// The swaying deformation of plant entities. So far it sways nothing and has no extent.
class PlantSway {
public:
    PlantSway() = default;
    PlantSway(const PlantSway&) = default;
    PlantSway& operator=(const PlantSway&) = default;
    virtual ~PlantSway() = default;

    // The pixel extent of the swaying picture; false when there is none.
    bool measureExtent(int& minX, int& minY, int& maxX, int& maxY) const
    {
        (void)minX;
        (void)minY;
        (void)maxX;
        (void)maxY;
        return false;
    }
};
