#pragma once

#include <string>

#include "pzui/GraphicButton.h"

// An image button that shows a short line of text directly above itself while the pointer is over
// it or it is pressed: white with a one-pixel black shadow, centred on the button.
class GraphicButtonHoverText : public PZUI::GraphicButton {
public:
    GraphicButtonHoverText();
    ~GraphicButtonHoverText() override;

    // Shown from the next draw on; empty shows nothing.
    virtual void setHoverText(const std::string& text);
    const std::string& getHoverText() const { return m_hoverText; }

    void draw() override;

private:
    std::string m_hoverText;
};
