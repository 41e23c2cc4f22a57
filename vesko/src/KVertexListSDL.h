#pragma once

#include <cstdint>
#include <vector>

#include "KVertexList.h"

// The strip's arrays, laid out for SDL_RenderGeometryRaw: positions and texture coordinates as
// float pairs, colours as four bytes r, g, b, a, indices as 32-bit values.
class KVertexListSDL : public KVertexList {
public:
    KVertexListSDL();
    ~KVertexListSDL() override;

    void setVertexCount(int n) override;
    void setVertexPosition(int index, float x, float y) override;
    void setVertexColor(int index, float r, float g, float b, float a) override;
    void setVertexTexCoord(int index, KGraphic* picture, float u, float v) override;
    int getVertexCount() override;

    int getIndexCount() const { return m_indexCount; }
    int getCapacity() const { return m_capacity; }
    const float* getPositions() const { return m_positions.data(); }
    const float* getAlphas() const { return m_alphas.data(); }
    // Filled by each draw with the positions through the draw's transform.
    float* getTransformedPositions() { return m_transformed.data(); }
    const unsigned char* getColors() const { return m_colors.data(); }
    const float* getTexCoords() const { return m_texCoords.data(); }
    const int* getIndices() const { return m_indices.data(); }

private:
    bool checkIndex(int index, const char* operation) const;

    std::vector<float> m_positions;
    std::vector<float> m_alphas;
    std::vector<float> m_transformed;
    std::vector<unsigned char> m_colors;
    std::vector<float> m_texCoords;
    std::vector<int> m_indices;
    int m_vertexCount = 0;
    int m_indexCount = 0;
    int m_capacity = 0;
};
