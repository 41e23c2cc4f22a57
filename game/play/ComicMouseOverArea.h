#pragma once

#include <string>

class ComicMouseOver;

// An area of a comic page that shows the caption box while the pointer is over it. The rectangle
// and the caption's anchor are page pixels, as the script gave them.
class ComicMouseOverArea {
public:
    ComicMouseOverArea(const std::string& key, int x1, int y1, int x2, int y2, int boxX, int boxY);

    // Left and top edges inside, right and bottom outside.
    bool contains(int x, int y) const { return x >= m_x1 && x < m_x2 && y >= m_y1 && y < m_y2; }
    // The caption for this area, its anchor relative to the page drawn at (x, y).
    void draw(int x, int y, ComicMouseOver& caption, double alpha) const;

    const std::string& getKey() const { return m_key; }
    int getX1() const { return m_x1; }
    int getY1() const { return m_y1; }
    int getX2() const { return m_x2; }
    int getY2() const { return m_y2; }
    int getBoxX() const { return m_boxX; }
    int getBoxY() const { return m_boxY; }

private:
    std::string m_key;
    int m_x1;
    int m_y1;
    int m_x2;
    int m_y2;
    int m_boxX;
    int m_boxY;
};
