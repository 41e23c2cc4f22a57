#pragma once

#include <map>

class ImageMapCellRef;
class Matrix2x3f;

// The swaying deformation of plant entities. So far it sways nothing, draws nothing and has no
// picture or extent.
class PlantSway {
public:
    PlantSway() = default;
    PlantSway(const PlantSway&) = default;
    PlantSway& operator=(const PlantSway&) = default;
    virtual ~PlantSway() = default;

    // Advances the sway by that many seconds.
    virtual void update(double) {}
    // Through the entity's draw transform at the view's alpha.
    virtual void draw(const Matrix2x3f&, float) {}
    // One use of the swaying picture; its cell (null for none) for the largest drawn width.
    virtual void countNeededImage(std::map<ImageMapCellRef*, int>&) const {}
    virtual ImageMapCellRef* getImage() const { return nullptr; }

    // The pixel extent of the swaying picture; false when there is none.
    virtual bool measureExtent(int& minX, int& minY, int& maxX, int& maxY) const
    {
        (void)minX;
        (void)minY;
        (void)maxX;
        (void)maxY;
        return false;
    }
};
