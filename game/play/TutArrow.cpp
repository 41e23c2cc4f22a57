/*
 * Builds and draws a ribbon of vertex pairs along a level path. Each update moves the pulse, then
 * the fade, and then rebuilds the vertices from both, so the order of these steps matters. Drawing
 * copies the last built vertices into the engine's strip and sends it through the view's
 * transform. The fade is a small state machine that show and hide set going and that update
 * carries to its end.
 */
#include "game/play/TutArrow.h"

#include "KEngine.h"
#include "KGraphic.h"
#include "KVertexList.h"
#include "game/world/ElementPath.h"
#include "game/world/LayerView.h"
#include "pzui/Path.h"

#include <algorithm>

namespace {

// Both rates are per second: a sweep between 0.9 and 0.98 takes about 0.32 seconds, a full fade
// about a quarter of a second.
constexpr double kPulseRate = 0.25;
constexpr double kPulseLow = 0.9;
constexpr double kPulseHigh = 0.98;
constexpr double kFadeRate = 4.0;

} // namespace

// Relies on m_segments being declared before m_vertices and so already set: 2 * 100 gives 200
// vertices.
TutArrow::TutArrow()
    : m_vertices(static_cast<std::size_t>(2 * m_segments))
{
}

// The strip is still null if the arrow was never drawn, which delete accepts.
TutArrow::~TutArrow() { delete m_strip; }

void TutArrow::show()
{
    m_state = kStateAppearing;
    m_alpha = 0.0;
}

// Alpha is left as it is, so an arrow hidden halfway through its fade-in fades out from there
// without a jump.
void TutArrow::hide() { m_state = kStateDisappearing; }

void TutArrow::update(double step)
{
    updatePulse(step);
    updateFade(step);
    buildRibbon();
}

void TutArrow::updatePulse(double step)
{
    // The direction turns only after a bound is passed, and the value is not clamped: 0.91 with a
    // step of 0.1 becomes 0.885 and grows from there. The first sweep is longer, as it starts at
    // 1.0.
    if (m_pulseShrinking) {
        m_pulse -= kPulseRate * step;
        if (m_pulse < kPulseLow)
            m_pulseShrinking = false;
    } else {
        m_pulse += kPulseRate * step;
        if (m_pulse > kPulseHigh)
            m_pulseShrinking = true;
    }
    m_pulseShown = m_pulse;
}

void TutArrow::updateFade(double step)
{
    switch (m_state) {
    case kStateShown:
        m_alpha = 1.0;
        break;
    case kStateAppearing:
        m_alpha += kFadeRate * step;
        // The state changes only once the sum passes 1.0: steps of 0.125 give 0.5, 1.0, then 1.5,
        // which is cut to 1.0 and becomes shown.
        if (m_alpha > 1.0) {
            m_alpha = 1.0;
            m_state = kStateShown;
        }
        break;
    case kStateDisappearing:
        m_alpha -= kFadeRate * step;
        if (m_alpha < 0.0) {
            m_alpha = 0.0;
            m_state = kStateGone;
        }
        break;
    default:
        m_alpha = 0.0;
        break;
    }
}

// The shaft narrows from 60 to 40 and the head from about 100 to 0. Segment 30 lies at 0.3, which
// is 0.4 of the shaft, so it is 40 + 20 * 0.6 = 52 wide; segment 80 is in the head, 100 * 19 / 25
// = 76 wide; segment 99 has width 0 and forms the tip.
double TutArrow::segmentWidth(int segment) const
{
    const double u = segment * m_step;
    if (u > 1.0 - m_headFraction) {
        const int headSegments = static_cast<int>(m_segments * m_headFraction);
        // A head shorter than one segment would otherwise divide by zero.
        if (headSegments <= 0)
            return 0.0;
        return m_headWidth * std::clamp(static_cast<double>(m_segments - segment - 1) / headSegments, 0.0, 1.0);
    }
    const double shaftLength = 1.0 - m_headFraction;
    const double t = shaftLength > 0.0 ? std::clamp(u / shaftLength, 0.0, 1.0) : 1.0;
    return m_shaftEndWidth + (m_shaftStartWidth - m_shaftEndWidth) * (1.0 - t);
}

void TutArrow::buildRibbon()
{
    const PZUI::Path* path = m_path ? m_path->getPath() : nullptr;
    if (!path)
        return;
    // Halved so that even a fully shown arrow lets the level show through.
    m_vertexAlpha = static_cast<float>(0.5 * m_alpha);
    for (int i = 0; i < m_segments; ++i) {
        const double u = i * m_step;
        // The pulse scales the position as well as the width, so the tip slides along the path: at
        // 0.9 the last segment ends at position 0.9. The short chord from p0 to p1, turned by a
        // right angle, points across the ribbon.
        const Vector2 p0 = path->getPositionAt(u * m_pulse);
        const Vector2 p1 = path->getPositionAt((u + m_step) * m_pulse);
        Vector2 normal = p1 - p0;
        normal.normalize();
        normal.rotate(90.0);
        const Vector2 half = normal * (segmentWidth(i) * m_pulseShown / 2.0);
        m_vertices[static_cast<std::size_t>(2 * i)] = p1 + half;
        m_vertices[static_cast<std::size_t>(2 * i + 1)] = p1 - half;
    }
}

void TutArrow::draw(const LayerView& view, KGraphic* picture)
{
    if (!picture || !m_path)
        return;
    // Made at the first draw: the engine makes vertex lists only while a renderer exists.
    if (!m_strip) {
        m_strip = KEngine::createKVertexList();
        // m_strip stays null after a failed attempt, so the next draw tries again.
        if (!m_strip)
            return;
        m_strip->setVertexCount(2 * m_segments);
    }
    // Texture coordinates run from 0 to 2 along the ribbon: the picture repeats.
    picture->setTextureWrap(1);
    const float width = picture->getWidth();
    const float height = picture->getHeight();
    for (int i = 0; i < m_segments; ++i) {
        const float v = static_cast<float>(2 * i) / static_cast<float>(m_segments) * height;
        for (int side = 0; side < 2; ++side) {
            const int index = 2 * i + side;
            const Vector2& at = m_vertices[static_cast<std::size_t>(index)];
            m_strip->setVertexPosition(index, static_cast<float>(at.x), static_cast<float>(at.y));
            m_strip->setVertexColor(index, 1.0f, 0.0f, 0.0f, m_vertexAlpha);
            m_strip->setVertexTexCoord(index, picture, side == 0 ? 0.0f : width, v);
        }
    }
    const Matrix2x3& matrix = view.getTransform();
    picture->drawVertexList(m_strip, static_cast<float>(matrix.m00), static_cast<float>(matrix.m01),
                            static_cast<float>(matrix.m02), static_cast<float>(matrix.m10),
                            static_cast<float>(matrix.m11), static_cast<float>(matrix.m12));
}
