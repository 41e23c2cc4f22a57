#pragma once

class GameWindow;
class Level;

// The element world of one level: its layers, physics world and contact handling. So far only
// what the multi-level reader needs to build a level and its engine as a pair.
class ElementEngine {
public:
    // The owner is the level play object that created the level; it is not owned.
    explicit ElementEngine(GameWindow* owner);
    virtual ~ElementEngine();
    ElementEngine(const ElementEngine&) = delete;
    ElementEngine& operator=(const ElementEngine&) = delete;

    // While set, elements added to layers skip physics registration and keep their stored priority.
    void setFlag(bool flag) { m_editing = flag; }
    bool getFlag() const { return m_editing; }
    // The level that owns this engine; not owned.
    void setLevel(Level* level) { m_level = level; }
    Level* getLevel() const { return m_level; }
    GameWindow* getOwner() const { return m_owner; }

    // Whether a "leveleditor" window exists and the check box it holds is ticked. The game
    // itself never creates that window.
    static bool isEditorActive();

private:
    GameWindow* m_owner = nullptr;
    bool m_editing = false;
    Level* m_level = nullptr;
};
