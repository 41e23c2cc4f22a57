#pragma once

#include "pzui/Vector2.h"

class LayerView;

// Where a player aims, in level units. Level play moves it with the player's input; the
// player's creature looks toward it.
class TargetReticle {
public:
    const Vector2& getPosition() const { return m_position; }
    void setPosition(const Vector2& position) { m_position = position; }
    // The brackets and the arrow toward the target, in one player's view.
    void draw(const LayerView&) {}

private:
    Vector2 m_position;
};
