#pragma once

#include <vector>

class ElementEntity;
class LayerView;

// The creatures that could eat a player this frame, for the warning markers at the screen's
// edges. The entities report themselves during the level's update; level play clears the list
// before each update. Entries are not owned and are valid for that frame only.
class DeadlyWarning {
public:
    void addThreat(const ElementEntity& entity) { m_threats.push_back(&entity); }
    void clearThreats() { m_threats.clear(); }
    const std::vector<const ElementEntity*>& getThreats() const { return m_threats; }
    // The edge markers of one player's view, drawn after the window tree.
    void draw(const LayerView&) {}

private:
    std::vector<const ElementEntity*> m_threats;
};
