#pragma once

#include "pzui/Window.h"

class ImageMap;

namespace PZUI {

// One image-map cell, at its natural size (while the window's size was never set) or stretched
// over the window. Without an image map it draws nothing, its children included.
class Graphic : public Window {
public:
    Graphic();
    ~Graphic() override;

    // The map is not owned. With natural size on, the window takes the cell's size.
    void setImage(ImageMap* imageMap, int cellIndex);
    ImageMap* getImageMap() const { return m_imageMap; }
    int getCellIndex() const { return m_cellIndex; }

    void update() override;
    void draw() override;

protected:
    void takeNaturalSize();

    ImageMap* m_imageMap = nullptr;
    int m_cellIndex = -1;
    float m_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace PZUI
