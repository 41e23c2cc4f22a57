#pragma once

#include "pzui/Window.h"

namespace PZUI {

// A filled, outlined rectangle with an inner content window, one pixel inside the border, that
// receives the children added to the box. The box owns the content window, not its children.
class GroupBox : public Window {
public:
    GroupBox();
    ~GroupBox() override;

    // Adds to the content window.
    void addChild(Window* child) override;
    Window* getContentWindow() const { return m_content; }

    void update() override;
    void draw() override;

protected:
    Window* m_content = nullptr;
    float m_outlineColour[4] = {0.3f, 0.4f, 0.5f, 1.0f};
    float m_fillColour[4] = {1.0f, 1.0f, 1.0f, 0.0f};
};

} // namespace PZUI
