#pragma once

#include <string>

// What an element draws, in a form that can be stored: an image-map cell or an animation, by name.
class GraphicRef {
public:
    static constexpr int kNone = 0;
    static constexpr int kCell = 1;
    static constexpr int kAnimation = 2;

    GraphicRef() = default;

    // Kind 1; the animation name is kept.
    void setCell(const std::string& name);
    // Kind 2; the cell name is kept.
    void setAnimation(const std::string& name);
    // Empties both names; the kind stays.
    void clear();

    int getKind() const { return m_kind; }
    const std::string& getCellName() const { return m_cellName; }
    const std::string& getAnimationName() const { return m_animationName; }

private:
    int m_kind = kNone;
    std::string m_cellName;
    std::string m_animationName;
};
