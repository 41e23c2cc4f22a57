/*
 * Draws a filled, outlined box and keeps its children in an inner window one pixel inside the
 * border; addChild forwards to that window, which update resizes to follow the box.
 */
#include "pzui/GroupBox.h"

#include "pzui/Shapes.h"

namespace PZUI {

GroupBox::GroupBox()
{
    m_content = new Window();
    m_content->setRelativePositionFlags(false, false);
    m_content->setRelativeSizeFlags(false, false);
    // The base version is called by name, since GroupBox's own addChild would put the window
    // inside itself.
    Window::addChild(m_content);
}

GroupBox::~GroupBox()
{
    // Detached before deletion, so the base class is not left holding a freed child.
    Window::removeChild(m_content);
    delete m_content;
    m_content = nullptr;
}

void GroupBox::addChild(Window* child) { m_content->addChild(child); }

void GroupBox::update()
{
    Window::update();
    m_content->setSize(getWidth() - 2, getHeight() - 2);
    m_content->setMargins(1, 1);
}

void GroupBox::draw()
{
    const double alpha = getEffectiveAlpha();
    const int left = getScreenLeft();
    const int top = getScreenTop();
    const int right = getScreenRight() - 1;
    const int bottom = getScreenBottom() - 1;
    Shapes* shapes = Shapes::getInstance();
    shapes->fillRect(nullptr, left, top, right, bottom, m_fillColour[0], m_fillColour[1],
                     m_fillColour[2], m_fillColour[3] * alpha);
    shapes->drawRect(nullptr, left, top, right, bottom, m_outlineColour[0], m_outlineColour[1],
                     m_outlineColour[2], m_outlineColour[3] * alpha);
    Window::draw();
}

} // namespace PZUI
