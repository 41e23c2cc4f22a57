#pragma once

#include "game/effects/ScreenRect.h"
#include "pzui/Vector2.h"

#include <memory>
#include <utility>
#include <vector>

class AirBloodEngine;
class AirBubbleEngine;
class DriftParticleEngine;
class ElementEntity;
class ElementWater;
class FoamEngine;
class KGraphic;
class KVertexList;
class LayerView;
class LevelPlay;
class LightRaySet;
class Matrix2x3;
class MoteLayer;
struct LayerDrawState;

// One point of the wave ring: its height above (negative) or below the resting surface and how
// fast that changes per update.
struct WavePoint {
    float height = 0.0f;
    float velocity = 0.0f;
};

// A travelling push that keeps the surface moving: it runs right across the area, its value
// swinging between its bounds, and comes back at the left edge.
struct WaveDriver {
    double x = 0.0;
    double value = 0.0;
    double valueVelocity = 0.0;
    double speedX = 0.0;
    double upperBound = 0.0;
    double lowerBound = 0.0;
    double acceleration = 0.0;
    double maxValueSpeed = 0.0;
    bool rising = false;
};

// One vertex of a surface strip as it is sent to the renderer: screen or world position, the
// texture coordinate in picture units and the colour.
struct WaterVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// One body of water of a level: a rectangle whose top edge is the resting surface. The whole
// column above the rectangle counts as the area's (entities jumping out still belong to it). The
// surface waves are simulated on a ring of points spaced 20 units apart that follows the camera
// in whole segments; everything outside that strip lies flat. While its sub-level runs the area
// holds four particle engines borrowed from WavePoolEngines. Main thread only.
class WaterArea {
public:
    static constexpr double kSegment = 20.0;
    static constexpr double kNearSurface = 300.0;
    // Drawn surface line = restSurfaceY + kOffsetUnit x the surface offset.
    static constexpr double kOffsetUnit = 5.0;
    // The offset of an area that keeps a flat, fixed-looking surface.
    static constexpr double kFlatOffset = -15.0;
    static constexpr int kWarmUpUpdates = 20;

    // viewSpanWidth and viewSpanHeight are the world extent around a view that the waves and
    // effects cover. Draws random numbers for the waves and their drivers.
    WaterArea(const ElementWater& water, double viewSpanWidth, double viewSpanHeight);
    // Gives borrowed engines back.
    ~WaterArea();

    Vector2 getTopLeft() const { return m_topLeft; }
    Vector2 getBottomRight() const { return m_bottomRight; }
    double getRestSurfaceY() const { return m_restSurfaceY; }
    int getClimate() const { return m_climate; }
    bool hasSurface() const { return m_surface; }
    bool hasSurfacePerspective() const { return m_surfacePerspective; }
    bool hasVisibleEnds() const { return m_visibleEnds; }
    double getWaveStrength() const { return m_waveStrength; }
    // The world extent around a view that the waves and effects cover, and the height of it that
    // lies inside the area.
    double getViewSpanWidth() const { return m_viewSpanWidth; }
    double getViewSpanHeight() const { return m_viewSpanHeight; }
    double getStripHeight() const { return m_stripHeight; }
    // The floating motes of the area: their kind 0 to 2 (-1 for none) and size; its light rays far
    // and near.
    int getMoteKind() const { return m_moteKind; }
    double getMoteSize() const { return m_moteSize; }
    bool hasLightRays() const { return m_lightRays; }
    bool hasNearLightRays() const { return m_nearLightRays; }

    // Strictly between the side edges and above the bottom; no test against the top.
    bool contains(double x, double y) const;
    // Contained and no more than 300 above the resting surface.
    bool containsNearSurface(double x, double y) const;
    // y below the wave point of the segment under x (no interpolation); the resting surface
    // outside the strip and in its first segment.
    double waveDepthAt(double x, double y) const;
    // The wave surface at x, interpolated between the two points around it.
    double surfaceHeightAt(double x) const;
    double surfaceDepthAt(double x, double y) const { return y - surfaceHeightAt(x); }
    double surfaceDepthAt(const Vector2& point) const { return surfaceDepthAt(point.x, point.y); }

    // Pushes the wave points around x down (a positive impulse) or up.
    void disturb(double x, float impulse);

    // How far the drawn surface shifts with the view's height, in units of 5 world units, seen
    // against the line lineY. outFlag tells whether the view looks from below the line; it is left
    // alone for an area without a perspective surface.
    double surfaceOffsetCurve(const Matrix2x3& viewTransform, double lineY, bool& outFlag) const;
    // The offset for a view, blended between both sub-levels' views during a transition.
    double computeSurfaceOffset(const Matrix2x3& viewTransform, const LayerDrawState& transition,
                                bool& outFlag) const;
    double offsetToSurfaceY(double offset) const { return m_restSurfaceY + kOffsetUnit * offset; }
    // The top of the band of surface drawn under the horizon in a view centred on the surface line:
    // the most of the band a player in the water sees (a view risen out of the water sees more).
    // Whatever is drawn below it reads as lying on the water far off.
    double getSwimmersHorizonY() const;

    // Borrows the four engines once; a second call changes nothing until they are released.
    void acquireEngines();
    // Gives them back; an area holding none does nothing. It may borrow again later.
    void releaseEngines();
    bool hasEngines() const { return m_enginesAcquired; }
    FoamEngine* getFoamEngine() const { return m_foamEngine; }
    AirBloodEngine* getAirBloodEngine() const { return m_bloodEngine; }
    AirBubbleEngine* getAirBubbleEngine() const { return m_bubbleEngine; }
    DriftParticleEngine* getDriftEngine() const { return m_driftEngine; }

    // One update: wave drivers, springs, one spread pass and the four engines. Nothing while the
    // area holds no engines.
    void update(const Matrix2x3& viewTransform);
    // Keeps the wave strip centred on x, inside the area, moving it in whole segments.
    void followX(double x);
    // The motes and light rays around the view centre; init spreads their ages, as a level starts.
    void updateEffects(const Matrix2x3& viewTransform, double surfaceLine, bool init);
    void initEffects(const Matrix2x3& viewTransform, double surfaceLine) { updateEffects(viewTransform, surfaceLine, true); }
    // The springs and one spread pass of the wave points: what update does to shape the
    // waves.
    void stepWaves();

    // Splash of an entity crossing the surface (strength above 0 entering, below 0 leaving):
    // waves, sound and thrown drops and foam.
    void createSplash(double x, float strength, double vx, double vy, ElementEntity& entity);
    // Foam riding the waves behind a fast entity just under the surface.
    void emitWake(ElementEntity& entity);

    struct SplashSound {
        const char* name = "";
        float volume = 0.0f;
    };
    // The splash sound of an entity of that area crossing the surface moving down (vy above 0) or
    // up, at the entity's volume scaled by its speed.
    static SplashSound chooseSplashSound(double entityArea, double vy, double entityVx, double entityVy,
                                         float volume);
    // The wake of an entity at that depth below the resting surface moving sideways at speedX;
    // 0 when it leaves none.
    static double wakeStrength(double depth, double speedX);
    // The colour the water of that climate shows between its shallows and its depths, which is
    // what a player sees of it most: red, green and blue, 0..1. White for an unknown climate.
    static void middleColour(int climate, float colour[3]);

    // The water passes of the level draw. The near face of the water (band kind -1) lies in front of
    // what the layers between the back and the front surface draw, but for the columns of those of
    // the uprights (pictures on the layers behind the creatures, in the view's screen rectangles) that
    // reach across it: what stands up out of the water there would show only faintly through it where
    // it passes the surface, so there the back pass draws the near face behind it and the front pass
    // leaves it out.
    void drawBackdrop(LayerView& view, double alpha, const LayerDrawState& transition);
    void drawWaterBody(LayerView& view, double alpha, const LayerDrawState& transition);
    void drawSurfaceBack(LayerView& view, double alpha, const LayerDrawState& transition,
                         const std::vector<ScreenRect>& uprights = {});
    void drawParticles(LayerView& view, double alpha);
    void drawSurfaceFront(LayerView& view, double alpha, const LayerDrawState& transition,
                          const std::vector<ScreenRect>& uprights = {});

    // Surface band kind -1 to 3 (the passes ask for -1 to 2) of the visible range, in screen
    // coordinates, as it would be drawn; empty when fewer than 3 points are visible.
    void buildSurfaceBand(const LayerView& view, int kind, double alpha, const LayerDrawState& transition,
                          std::vector<WaterVertex>& out) const;
    // The translucent layer from the surface down; the closing strip goes to closing (empty
    // without visibleEnds). World coordinates.
    void buildSurfaceOverlay(const LayerView& view, double alpha, const LayerDrawState& transition,
                             std::vector<WaterVertex>& out, std::vector<WaterVertex>& closing) const;
    // The foam line along the wave surface, or the thin flat one. World coordinates; u and v in
    // the foam cell's picture units.
    void buildFoamLine(const LayerView& view, double alpha, bool flat, const LayerDrawState& transition,
                       std::vector<WaterVertex>& out) const;
    // The pictures drawn with; tests may hand in their own. Null pictures leave their passes
    // untextured.
    void setTextures(KGraphic* tile, KGraphic* white);

    // The wave ring, by logical index k (k = 0 at the strip's left edge).
    int getPointCount() const { return static_cast<int>(m_points.size()); }
    const WavePoint& getPoint(int k) const;
    WavePoint& getPoint(int k);
    int getRingStart() const { return m_ringStart; }
    double getStripLeftX() const { return m_stripLeftX; }
    double getStripWidth() const { return m_stripWidth; }
    const std::vector<WaveDriver>& getWaveDrivers() const { return m_drivers; }
    float getScrollA() const { return m_scrollA; }
    float getScrollB() const { return m_scrollB; }

    WaterArea(const WaterArea&) = delete;
    WaterArea& operator=(const WaterArea&) = delete;

private:
    // The ring slot of a logical point, for any integer k.
    int slotOf(int k) const;
    void addDrivers(double step, double speedX, double upperLow, double upperHigh, double lowerLow, double lowerHigh,
                    bool randomStep);
    // The visible run of logical points, widened by three segments and clamped to the ring.
    bool visibleRange(const LayerView& view, int& first, int& last) const;
    // The world x of a point, with the ends pushed out of sight during a transition when the
    // area shows no ends.
    double pointX(int k, const LayerDrawState& transition) const;
    bool hasKnownClimate() const { return m_climate >= 0 && m_climate <= 2; }
    // The motes and light rays of one slot: 0 with the water body, 1 behind and 2 in front of the surface.
    void drawEffects(int slot, const Matrix2x3& viewTransform, double alpha) const;
    void drawSurfaceBand(const LayerView& view, int kind, double alpha, const LayerDrawState& transition);
    // The near face (band kind -1) within the columns of the uprights that reach across it, or
    // everywhere else.
    void drawNearFace(const LayerView& view, double alpha, const LayerDrawState& transition,
                      const std::vector<ScreenRect>& uprights, bool inTheirColumns);
    void drawFoamLine(const LayerView& view, double alpha, bool flat, const LayerDrawState& transition);
    void drawSurfaceOverlay(const LayerView& view, double alpha, const LayerDrawState& transition);
    void drawPerspectiveStrips(const LayerView& view, double alpha, double offset);
    void submit(const std::vector<WaterVertex>& vertices, KVertexList*& list, KGraphic* picture,
                const Matrix2x3& transform);
    void spawnSplashParticles(const Vector2& point, double amount, double sizeFactor, double vx, double vy);

    LevelPlay* m_owner = nullptr;
    FoamEngine* m_foamEngine = nullptr;
    AirBloodEngine* m_bloodEngine = nullptr;
    AirBubbleEngine* m_bubbleEngine = nullptr;
    DriftParticleEngine* m_driftEngine = nullptr;

    Vector2 m_topLeft;
    Vector2 m_bottomRight;
    double m_stripCentreX = 0.0;
    double m_stripLeftX = 0.0;
    double m_stripRemainder = 0.0;
    int m_ringStart = 0;
    double m_viewSpanWidth = 0.0;
    double m_viewSpanHeight = 0.0;
    double m_stripWidth = 0.0;
    double m_stripHeight = 0.0;
    double m_restSurfaceY = 0.0;
    float m_scrollA = 0.0f;
    float m_scrollB = 0.0f;

    bool m_backdrop = false;
    bool m_backdropDelayed = false;
    double m_backdropOffset = 0.0;
    double m_backdropHeight = 0.0;
    bool m_depthGradient = false;
    double m_depthGradientHeight = 0.0;
    bool m_surface = false;
    bool m_surfacePerspective = false;
    bool m_visibleEnds = false;
    double m_waveStrength = 0.0;
    double m_moteSize = 0.0;
    bool m_lightRays = false;
    bool m_nearLightRays = false;
    int m_climate = 0;
    int m_moteKind = -1;
    // By slot; an area has at most one mote layer and the ray sets of slots 1 and 2.
    std::unique_ptr<MoteLayer> m_moteLayers[3];
    std::unique_ptr<LightRaySet> m_lightRaySets[3];

    std::vector<WavePoint> m_points;
    std::vector<WaveDriver> m_drivers;
    // Scratch of the spread pass, sized once.
    std::vector<float> m_spreadLeft;
    std::vector<float> m_spreadRight;

    KGraphic* m_tile = nullptr;
    KGraphic* m_white = nullptr;
    bool m_texturesSet = false;
    // Reused every frame; made on the first draw.
    KVertexList* m_bandList = nullptr;
    // The screen columns the near face is drawn behind, and a piece of its strip; reused every frame.
    std::vector<std::pair<float, float>> m_uprightColumns;
    std::vector<WaterVertex> m_scratchPiece;
    KVertexList* m_overlayList = nullptr;
    KVertexList* m_closingList = nullptr;
    KVertexList* m_overlayEndList = nullptr;
    KVertexList* m_foamList = nullptr;
    KVertexList* m_quadList = nullptr;
    std::vector<WaterVertex> m_scratch;
    std::vector<WaterVertex> m_scratchClosing;
    std::vector<WaterVertex> m_scratchEnds;

    bool m_enginesAcquired = false;
};
