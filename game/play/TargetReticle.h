#pragma once

#include "pzui/Vector2.h"

// Where a player aims, in level units. Level play moves it with the player's input; the
// player's creature looks toward it.
class TargetReticle {
public:
    const Vector2& getPosition() const { return m_position; }
    void setPosition(const Vector2& position) { m_position = position; }

private:
    Vector2 m_position;
};
