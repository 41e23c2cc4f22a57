#pragma once

#include <string>

#include "pzui/ProgressBar.h"

class ImageMapCellRef;

namespace PZUI {

// A progress bar drawn as two three-part image strips: the background across the whole bar and
// the fill across the filled part of the track. A strip missing any of its cells is not drawn.
class GraphicProgressBar : public ProgressBar {
public:
    // Cell names (an unknown or empty name means no cell) and the fill's insets in pixels.
    GraphicProgressBar(const std::string& fillLeft, const std::string& fillMiddle,
                       const std::string& fillRight, const std::string& backLeft,
                       const std::string& backMiddle, const std::string& backRight, int leftInset,
                       int topInset, int rightInset);
    ~GraphicProgressBar() override;

    virtual void setFillColour(float r, float g, float b, float a);
    virtual void setBackColour(float r, float g, float b, float a);
    // Pixel width less the left and right insets.
    int getTrackWidth() const override;

    void draw() override;

private:
    void drawStrip(int x1, int x2, int y, ImageMapCellRef* const cells[3], const float colour[4]);

    // Left, middle, right.
    ImageMapCellRef* m_fillCells[3] = {nullptr, nullptr, nullptr};
    ImageMapCellRef* m_backCells[3] = {nullptr, nullptr, nullptr};
    float m_fillColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_backColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int m_leftInset;
    int m_topInset;
    int m_rightInset;
};

} // namespace PZUI
