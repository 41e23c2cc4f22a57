#pragma once

#include "pzui/Window.h"

class LevelSelect;

// The level select's overlay that draws its map (trail, glow, level buttons and medals) above the
// page; it never takes the mouse.
class DrawAtPositionA : public PZUI::Window {
public:
    explicit DrawAtPositionA(LevelSelect* levelSelect) : m_levelSelect(levelSelect) {}

    bool hitTest(int, int) const override { return false; }
    bool hitTestRelative(double, double) const override { return false; }
    void draw() override;

private:
    LevelSelect* m_levelSelect;
};
