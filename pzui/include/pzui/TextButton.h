#pragma once

#include <string>

#include "pzui/Button.h"

class ImageMapCellRef;

namespace PZUI {

// The skinned push button of dialogs and screens: a three-part strip of image-map cells (left cap,
// tiled centre, right cap) chosen and tinted by the state, with a centred one-line caption.
// Its height is fixed by the style.
class TextButton : public Button {
public:
    static constexpr int kLarge = 0;
    static constexpr int kSmall = 1;

    // Style 0 large (height 84, font 9), 1 small (height 36, font 8, shadowed caption); another
    // style gets no skin, no font change and no fixed height.
    explicit TextButton(int style);
    ~TextButton() override;

    void setText(const std::string& text);
    const std::string& getText() const { return m_caption; }
    int getStyle() const { return m_style; }
    // The down-state colour: it tints the skin and multiplies the caption while pressed.
    void setCaptionColours(double r, double g, double b, double a);
    // Per state (0 up, 1 down, 2 over, 3 disabled); out-of-range states give the up colour.
    const double* getStateColour(int state) const;

    // Ignores the argument: the height of the style.
    void setHeight(int height) override;
    void draw() override;

private:
    int m_style;
    std::string m_caption;
    // [state][left, centre, right]; null where the image maps hold no such cell.
    ImageMapCellRef* m_cells[4][3] = {};
    double m_colours[4][4] = {};
};

} // namespace PZUI
