#pragma once

class KGraphic;

// A triangle strip of coloured, textured vertices, drawn by KGraphic::drawVertexList. Made by
// KEngine::createKVertexList; the caller owns it.
class KVertexList {
public:
    virtual ~KVertexList();

    // Room for n vertices drawn as a strip of n - 2 triangles that all keep one winding. Growing
    // keeps the vertices already set; a smaller or equal count allocates nothing.
    virtual void setVertexCount(int n) = 0;
    // An index beyond the vertices the list has room for is ignored with a log line.
    virtual void setVertexPosition(int index, float x, float y) = 0;
    virtual void setVertexColor(int index, float r, float g, float b, float a) = 0;
    // u and v in the picture's logical units; they become fractions of the picture's size.
    virtual void setVertexTexCoord(int index, KGraphic* picture, float u, float v) = 0;
    virtual int getVertexCount() = 0;
};
