#pragma once

#include <string>

#include "pzui/Button.h"
#include "pzui/Listener.h"

class ImageMapCellRef;

namespace PZUI {

// A button drawn as a box, a tick while checked and a text label right of the box. It listens to
// its own button events, flips its checked flag on a click and passes presses, clicks and repeats
// on to an outer listener (drags are not passed on).
class CheckBox : public Button, public Listener {
public:
    // Style 1 uses the small cells and font 3; any other style the big cells and font 2.
    explicit CheckBox(int style);
    ~CheckBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    int getStyle() const { return m_style; }

    // The checked flag only; the look is left alone.
    bool isToggled() const override;
    void setToggled(bool toggled) override;
    // Stores the outer listener (not owned).
    void setListener(Listener* listener) override;

    void update() override;
    void draw() override;

    void buttonPressed(Window* sender) override;
    void buttonClicked(Window* sender) override;
    void buttonHeld(Window* sender) override;

private:
    ImageMapCellRef* stateCell() const;

    int m_style;
    // Up, down, over, disabled; each null when the image maps hold no such cell.
    ImageMapCellRef* m_cells[4] = {nullptr, nullptr, nullptr, nullptr};
    ImageMapCellRef* m_tickCell = nullptr;
    float m_textColour[4] = {0.39f, 0.345f, 0.0f, 1.0f};
    int m_gap = 4;
    bool m_checked = false;
    Listener* m_outerListener = nullptr;
    std::string m_text;
};

} // namespace PZUI
