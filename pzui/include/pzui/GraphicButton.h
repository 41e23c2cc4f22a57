#pragma once

#include <string>

#include "pzui/Button.h"

class ImageMap;
class ImageMapCellRef;

namespace PZUI {

// A button drawn as one image-map cell per state, at its natural size (while its size was never
// set) or stretched. A caption, when given, is drawn over the picture only in languages other
// than English.
class GraphicButton : public Button {
public:
    GraphicButton();
    ~GraphicButton() override;

    // Cell names of the up, down, over and disabled looks; an unknown name leaves that look empty.
    void setImages(const std::string& up, const std::string& down, const std::string& over,
                   const std::string& disabled);
    // Selects the current state's cell and sets that state's colour on its map; null when that
    // state has no cell.
    ImageMap* getStateImage();
    void setDownColour(double r, double g, double b, double a);
    void setDisabledColour(double r, double g, double b, double a);
    void setCaption(const std::string& caption);
    const std::string& getCaption() const { return m_caption; }
    // The picture moves by this while the button is down.
    void setPressedOffset(int x, int y);
    int getPressedOffsetX() const { return m_pressedOffsetX; }
    int getPressedOffsetY() const { return m_pressedOffsetY; }
    // Per state (0 up, 1 down, 2 over, 3 disabled); null outside 0..3.
    ImageMapCellRef* getStateCell(int state) const;
    const double* getStateColour(int state) const;

    void update() override;
    void draw() override;

private:
    void takeNaturalSize();

    // Up, down, over, disabled; owned by the image maps.
    ImageMapCellRef* m_cells[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_pressedOffsetX = 0;
    int m_pressedOffsetY = 0;
    double m_colours[4][4] = {{1.0, 1.0, 1.0, 1.0}, {1.0, 1.0, 1.0, 1.0}, {1.0, 1.0, 1.0, 1.0},
                              {1.0, 1.0, 1.0, 1.0}};
    std::string m_caption;
};

} // namespace PZUI
