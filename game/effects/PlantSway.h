#pragma once

#include <map>
#include <memory>
#include <string>

class ImageGrid;
class ImageMapCellRef;
class Matrix2x3f;

// A plant picture drawn over a grid whose vertices two sine waves push about: full strength at the
// top row, none at the root. A prototype is configured and given its grid once; every entity copied
// from it gets its own grid and a random phase, so neighbours do not sway in step.
class PlantSway {
public:
    PlantSway();
    // Size, picture, wave and anchor of the other; a random phase; its own copy of the other's grid
    // (if any), swayed once.
    PlantSway(const PlantSway& other);
    PlantSway& operator=(const PlantSway&) = delete;
    virtual ~PlantSway();

    // Cell counts across and down; the grid has one vertex more each way. Under one cell either
    // way leaves the plant without a grid.
    void setGridSize(int cellColumns, int cellRows);
    // The registered cell of that name; an unknown name leaves the plant without a picture.
    void setImage(const std::string& cellName);
    void setParameters(double xTimeRate, double xAmplitude, double xFrequency, double yTimeRate, double yAmplitude,
                       double yFrequency);
    // The root's share of the height (0 top, 1 bottom) that stays still.
    void setAnchor(double anchor) { m_anchor = anchor; }
    // Builds the grid the first time it can; later calls do nothing.
    void createGrid();
    void releaseGrid();

    // Advances the sway by that many seconds.
    virtual void update(double seconds);
    void deform(double seconds);
    // Through the entity's draw transform at the view's alpha; nothing without a grid.
    virtual void draw(const Matrix2x3f& transform, float alpha);
    // One use of the swaying picture; its cell (null for none) for the largest drawn width.
    virtual void countNeededImage(std::map<ImageMapCellRef*, int>& counts) const;
    virtual ImageMapCellRef* getImage() const { return m_image; }

    // The box, in pixels about the picture centre, that the plant covers over a whole swing. False
    // (and the box meaningless) when it has no grid, no renderer or never covers a pixel; nothing
    // beyond 1024 pixels of the centre is seen. Renders twenty pictures, each as large as the
    // swayed grid reaches: set-up only. The grid is left swayed, the phase as it was.
    virtual bool measureExtent(int& minX, int& minY, int& maxX, int& maxY);

    const ImageGrid* getGrid() const { return m_grid.get(); }
    int getColumns() const { return m_columns; }
    int getRows() const { return m_rows; }
    double getPhase() const { return m_phase; }
    void setPhase(double phase) { m_phase = phase; }

private:
    // The still picture's size in level units; false while its sheet is not loaded.
    bool pictureSize(double& width, double& height) const;
    // The pixels, both ends included, of a side x side picture with the grid's origin at
    // (centre, centre) that the grid's vertices as last swayed could draw on; right < left (or
    // bottom < top) when none.
    void gridReach(int centre, int side, int& left, int& top, int& right, int& bottom) const;

    std::unique_ptr<ImageGrid> m_grid;
    int m_columns = 0;
    int m_rows = 0;
    ImageMapCellRef* m_image = nullptr;
    double m_phase = 0.0;
    double m_xTimeRate = 10.0;
    double m_xAmplitude = 0.5;
    double m_xFrequency = 10.0;
    double m_yTimeRate = 13.1;
    double m_yAmplitude = 0.01;
    double m_yFrequency = 10.0;
    double m_anchor = 0.0;
};
