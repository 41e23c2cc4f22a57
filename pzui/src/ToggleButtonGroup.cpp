/*
 * Keeps a set of buttons of which at most one is selected and shown down. The group is the
 * listener of its buttons: a click arrives in buttonClicked, which finds the sender's index, sets
 * the button states and tells the group's own listener if the index changed. A selection made by
 * code changes the index silently. The group owns its buttons and deletes them in clear.
 */
#include "pzui/ToggleButtonGroup.h"

#include <algorithm>

#include "pzui/Button.h"

namespace PZUI {

ToggleButtonGroup::ToggleButtonGroup() = default;

ToggleButtonGroup::~ToggleButtonGroup() { clear(); }

void ToggleButtonGroup::addButton(Button* button)
{
    if (!button) {
        return;
    }
    m_buttons.push_back(button);
    button->setListener(this);
    addChild(button);
    // The first button becomes the selection without a call to the listener.
    if (m_buttons.size() == 1) {
        m_selectedIndex = 0;
    }
}

Button* ToggleButtonGroup::getButton(int index) const
{
    if (index < 0 || index >= getCount()) {
        return nullptr;
    }
    return m_buttons[static_cast<size_t>(index)];
}

int ToggleButtonGroup::getCount() const { return static_cast<int>(m_buttons.size()); }

Button* ToggleButtonGroup::getSelectedButton() const { return getButton(m_selectedIndex); }

int ToggleButtonGroup::indexOf(const Window* window) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i] == window) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ToggleButtonGroup::select(int index)
{
    // The buttons all go up here; update presses the selected one down on the next frame. With
    // three buttons an index of 7 selects 2.
    for (Button* button : m_buttons) {
        button->setState(Button::kUp);
    }
    m_selectedIndex = m_buttons.empty() ? -1 : std::clamp(index, 0, getCount() - 1);
}

void ToggleButtonGroup::selectButton(Button* button)
{
    const int index = indexOf(button);
    if (index >= 0) {
        select(index);
    }
}

void ToggleButtonGroup::clear()
{
    std::vector<Button*> buttons;
    // The member list is emptied before anything is deleted, so code reached during the removal
    // finds no dangling pointer in it.
    buttons.swap(m_buttons);
    m_selectedIndex = -1;
    for (Button* button : buttons) {
        removeChild(button);
        delete button;
    }
}

void ToggleButtonGroup::fitToButtons()
{
    int width = 0;
    int height = 0;
    for (Button* button : m_buttons) {
        button->layout();
        width = std::max(width, button->getX() + button->getWidth());
        height = std::max(height, button->getY() + button->getHeight());
    }
    setSize(width, height);
}

void ToggleButtonGroup::setListener(Listener* listener) { m_listener = listener; }

void ToggleButtonGroup::buttonClicked(Window* sender)
{
    const int previous = m_selectedIndex;
    // A sender that is not in the list gives -1, which puts all the buttons up.
    m_selectedIndex = indexOf(sender);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setState(static_cast<int>(i) == m_selectedIndex ? Button::kDown : Button::kUp);
    }
    if (m_listener && m_selectedIndex != previous) {
        m_listener->selectionChanged(this, m_selectedIndex);
    }
}

void ToggleButtonGroup::update()
{
    // A click leaves the button in its over look; the selection shows down on every frame.
    if (Button* selected = getSelectedButton()) {
        selected->setState(Button::kDown);
    }
    Window::update();
}

void ToggleButtonGroup::draw() { Window::draw(); }

} // namespace PZUI
