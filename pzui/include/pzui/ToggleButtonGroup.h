#pragma once

#include <vector>

#include "pzui/Listener.h"
#include "pzui/Window.h"

namespace PZUI {

class Button;

// Makes its buttons behave as radio buttons: one of them (or none) is selected and shown down, a
// click selects the clicked one, and the listener hears of every change of selection by a click.
// The group owns its buttons (each is also its child window).
class ToggleButtonGroup : public Window, public Listener {
public:
    ToggleButtonGroup();
    // Deletes the buttons, as clear does.
    ~ToggleButtonGroup() override;

    // Takes ownership; the first button added becomes the selection (the listener is not told).
    void addButton(Button* button);
    // Null outside 0..count-1.
    Button* getButton(int index) const;
    int getCount() const;
    Button* getSelectedButton() const;
    int getSelectedIndex() const { return m_selectedIndex; }
    // Every button up; the selection is the index clamped to the buttons (-1 when there are
    // none). The listener is not told.
    void select(int index);
    // A member is selected as select does; a stranger changes nothing.
    void selectButton(Button* button);
    // Removes and deletes every button; selection -1; the listener is not told.
    void clear();
    // Lays the buttons out and sizes the group to their furthest right and bottom edges.
    void fitToButtons();
    // Not owned.
    void setListener(Listener* listener);

    void update() override;
    void draw() override;

    void buttonClicked(Window* sender) override;

private:
    int indexOf(const Window* window) const;

    std::vector<Button*> m_buttons;
    int m_selectedIndex = -1;
    Listener* m_listener = nullptr;
};

} // namespace PZUI
