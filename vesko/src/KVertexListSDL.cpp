#include "KVertexListSDL.h"

#include "KEngine.h"
#include "KGraphic.h"

namespace {

unsigned char colorByte(float v)
{
    if (v >= 1.0f)
        return 255;
    if (!(v > 0.0f))
        return 0;
    return static_cast<unsigned char>(v * 255.999f);
}

} // namespace

KVertexList::~KVertexList() = default;

KVertexListSDL::KVertexListSDL() = default;

KVertexListSDL::~KVertexListSDL() = default;

void KVertexListSDL::setVertexCount(int n)
{
    if (n < 0)
        n = 0;
    if (n > m_capacity) {
        // Growing keeps what was set: callers extend a strip and fill only the new vertices.
        const size_t count = static_cast<size_t>(n);
        m_positions.resize(2 * count, 0.0f);
        m_alphas.resize(count, 0.0f);
        m_transformed.resize(2 * count, 0.0f);
        m_colors.resize(4 * count, 0);
        m_texCoords.resize(2 * count, 0.0f);
        m_indices.resize(n >= 3 ? 3 * (count - 2) : 0);
        // Every other triangle is listed in swapped order so the whole strip keeps one winding.
        for (int j = 0; j + 2 < n; ++j) {
            int* triangle = &m_indices[3 * static_cast<size_t>(j)];
            triangle[0] = j;
            triangle[1] = (j % 2 == 0) ? j + 1 : j + 2;
            triangle[2] = (j % 2 == 0) ? j + 2 : j + 1;
        }
        m_capacity = n;
    }
    m_vertexCount = n;
    m_indexCount = n >= 3 ? 3 * n - 6 : 0;
}

bool KVertexListSDL::checkIndex(int index, const char* operation) const
{
    if (index >= 0 && index < m_capacity)
        return true;
    KEngine::logMessage("KVertexList::%s: vertex %d outside the list's %d vertices", operation, index,
                        m_capacity);
    return false;
}

void KVertexListSDL::setVertexPosition(int index, float x, float y)
{
    if (!checkIndex(index, "setVertexPosition"))
        return;
    m_positions[2 * static_cast<size_t>(index)] = x;
    m_positions[2 * static_cast<size_t>(index) + 1] = y;
}

void KVertexListSDL::setVertexColor(int index, float r, float g, float b, float a)
{
    if (!checkIndex(index, "setVertexColor"))
        return;
    unsigned char* color = &m_colors[4 * static_cast<size_t>(index)];
    color[0] = colorByte(r);
    color[1] = colorByte(g);
    color[2] = colorByte(b);
    color[3] = colorByte(a);
    m_alphas[static_cast<size_t>(index)] = a >= 1.0f ? 1.0f : (a > 0.0f ? a : 0.0f);
}

void KVertexListSDL::setVertexTexCoord(int index, KGraphic* picture, float u, float v)
{
    if (!checkIndex(index, "setVertexTexCoord"))
        return;
    // The logical size is the pixel size over the picture scale, so u / logical width is the
    // stored fraction. A picture without a size gives 0 rather than a division by zero.
    const float width = picture ? picture->getWidth() : 0.0f;
    const float height = picture ? picture->getHeight() : 0.0f;
    m_texCoords[2 * static_cast<size_t>(index)] = width > 0.0f ? u / width : 0.0f;
    m_texCoords[2 * static_cast<size_t>(index) + 1] = height > 0.0f ? v / height : 0.0f;
}

int KVertexListSDL::getVertexCount()
{
    return m_vertexCount;
}
