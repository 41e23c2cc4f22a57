/*
 * Gives the widget callbacks, such as the selectionChanged() that ListBox calls, empty bodies, so
 * a listener handles just those it needs.
 */
#include "pzui/Listener.h"

namespace PZUI {

Listener::~Listener() = default;

void Listener::buttonPressed(Window*) {}
void Listener::buttonClicked(Window*) {}
void Listener::buttonHeld(Window*) {}
void Listener::buttonDragged(int, int, Window*) {}
void Listener::textChanged(Window*) {}
void Listener::textSubmitted(Window*) {}
void Listener::valueChanged(Window*) {}
void Listener::selectionChanged(Window*, int) {}
void Listener::animationFinished(AnimationPlayback*) {}

} // namespace PZUI
