#pragma once

#include "pzui/Vector2.h"

#include <memory>
#include <vector>

class ElementPath;
class KGraphic;
class KVertexList;
class LayerView;

// A broad translucent red ribbon along a level path that narrows to a triangular head. It fades in
// when shown, breathes slowly while it stands and fades out when hidden. Widths are level units.
class TutArrow {
public:
    static constexpr int kStateShown = 0;
    static constexpr int kStateAppearing = 1;
    static constexpr int kStateDisappearing = 2;
    static constexpr int kStateGone = 3;

    TutArrow();
    ~TutArrow();
    TutArrow(const TutArrow&) = delete;
    TutArrow& operator=(const TutArrow&) = delete;

    // A null path leaves the arrow without a ribbon: it fades and pulses but draws nothing.
    void setPath(const std::shared_ptr<ElementPath>& path) { m_path = path; }
    const std::shared_ptr<ElementPath>& getPath() const { return m_path; }
    // Kept for the script; the ribbon follows the path alone.
    void addPoint(const Vector2& point) { m_points.push_back(point); }
    const std::vector<Vector2>& getPoints() const { return m_points; }

    // One level update of step seconds: pulse, fade, then the ribbon is built again.
    void update(double step);
    // The ribbon through the view's transform, textured with the picture (wrapping on); nothing
    // without a picture or a strip.
    void draw(const LayerView& view, KGraphic* picture);

    void show();
    void hide();
    bool isGone() const { return m_state == kStateGone; }
    int getState() const { return m_state; }
    double getAlpha() const { return m_alpha; }
    double getPulse() const { return m_pulse; }
    bool isPulseShrinking() const { return m_pulseShrinking; }
    int getSegments() const { return m_segments; }
    // The ribbon's vertex positions as last built: 2 per segment, left then right of the path.
    const std::vector<Vector2>& getVertices() const { return m_vertices; }
    // The alpha every vertex carries.
    float getVertexAlpha() const { return m_vertexAlpha; }
    // The width of segment i before the pulse is applied.
    double segmentWidth(int segment) const;

private:
    void updatePulse(double step);
    void updateFade(double step);
    void buildRibbon();

    std::vector<Vector2> m_points;
    std::shared_ptr<ElementPath> m_path;
    double m_shaftStartWidth = 60.0;
    double m_shaftEndWidth = 40.0;
    double m_headWidth = 100.0;
    double m_headFraction = 0.25;
    double m_pulse = 1.0;
    double m_pulseShown = 1.0;
    bool m_pulseShrinking = true;
    double m_step = 0.01;
    int m_segments = 100;
    int m_state = kStateGone;
    double m_alpha = 0.0;
    float m_vertexAlpha = 0.0f;
    std::vector<Vector2> m_vertices;
    // Made at the first draw; null while the engine can make no vertex list (no renderer).
    KVertexList* m_strip = nullptr;
};
