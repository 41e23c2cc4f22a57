#pragma once

#include "pzui/Vector2.h"

#include <memory>

class ElementEntity;

// Where a player aims, in level units. Level play moves it with the player's input; the
// player's creature looks toward it.
class TargetReticle {
public:
    const Vector2& getPosition() const { return m_position; }
    void setPosition(const Vector2& position) { m_position = position; }
    // The player creature it aims for; set at level start and after a sub-level change.
    void setPlayer(const std::shared_ptr<ElementEntity>& player) { m_player = player; }
    std::shared_ptr<ElementEntity> getPlayer() const { return m_player.lock(); }
    // Every level update.
    void update() {}

private:
    Vector2 m_position;
    std::weak_ptr<ElementEntity> m_player;
};
