#pragma once

#include "pzui/Vector2.h"

#include <vector>

class Level;

namespace contentgen {

// The way round the walls of a sub-level, as a player who sees a passage swims to it rather than
// into the wall in front of it: the water on a coarse grid, each cell open or blocked by a wall as
// the physics sees them, widened by a margin for the player's body.
class WayFinder {
public:
    // Reads the walls of the level as they stand; they do not move while it is played.
    explicit WayFinder(const Level& level);

    // Where to swim next from one point on the way to another: the other itself while nothing
    // walls it off, else the furthest point of the shortest way round that lies in plain view. The
    // other too where no way leads there, as it would to a player who cannot see one.
    Vector2 towards(const Vector2& from, const Vector2& to) const;

private:
    int cellOf(const Vector2& at) const;
    Vector2 middleOf(int cell) const;
    bool blocked(int cell) const { return cell < 0 || m_blocked[static_cast<std::size_t>(cell)]; }
    // Whether the straight way between two points crosses no blocked cell.
    bool clear(const Vector2& from, const Vector2& to) const;

    double m_left = 0.0;
    double m_top = 0.0;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<bool> m_blocked;
    bool m_anyWall = false;
};

} // namespace contentgen
