#pragma once

#include "game/world/RectangleElement.h"

#include <array>
#include <memory>
#include <string>

// A level's description of one body of water: a named rectangle given by two corners relative to
// the element's centre, and how the water looks. The loader turns it into a water area of the
// level's WaterAreas, which copies what it needs; the element only keeps the values for the files
// and draws a developer overlay. No body, no update.
class ElementWater : public RectangleElement {
public:
    static constexpr int kMoteLayerCount = 3;

    ElementWater();
    ElementWater(const ElementWater& other) = default;

    std::string getDebugName() const override { return "Water"; }
    // Size and both corner offsets.
    void scale(double factor) override;
    int getElementType() const override { return kWater; }
    // Name, centre, size and corners; the look settings have no XML form.
    void readXML(XmlElement& element) override;
    void writeXML(XmlElement& element) const override;
    bool readBinary(BinaryReader& reader, int version) override;
    void writeBinary(BinaryWriter& writer, int version) const override;
    // The bounds and the water rectangle while the developer water display is on.
    void drawWhole(LayerView& view) override;
    std::shared_ptr<Element> clone() const override;

    // Width, height and every look setting to its default; centre, corners and name stay.
    void initDefaults();
    void setName(const std::string& name) { m_name = name; }
    std::string getName() const { return m_name; }

    void setShowBackdrop(bool value) { m_showBackdrop = value; }
    bool getShowBackdrop() const { return m_showBackdrop; }
    void setBackdropOption(bool value) { m_backdropOption = value; }
    bool getBackdropOption() const { return m_backdropOption; }
    void setBackdropOffset(double value) { m_backdropOffset = value; }
    double getBackdropOffset() const { return m_backdropOffset; }
    void setBackdropHeight(double value) { m_backdropHeight = value; }
    double getBackdropHeight() const { return m_backdropHeight; }
    void setShowGradient(bool value) { m_showGradient = value; }
    bool getShowGradient() const { return m_showGradient; }
    void setGradientDepth(double value) { m_gradientDepth = value; }
    double getGradientDepth() const { return m_gradientDepth; }
    void setShowSurface(bool value) { m_showSurface = value; }
    bool getShowSurface() const { return m_showSurface; }
    void setSurfaceTracking(bool value) { m_surfaceTracking = value; }
    bool getSurfaceTracking() const { return m_surfaceTracking; }
    void setSurfaceOption(bool value) { m_surfaceOption = value; }
    bool getSurfaceOption() const { return m_surfaceOption; }
    void setWaveSpeed(double value) { m_waveSpeed = value; }
    double getWaveSpeed() const { return m_waveSpeed; }
    void setParticleScale(double value) { m_particleScale = value; }
    double getParticleScale() const { return m_particleScale; }
    void setLightRaysA(bool value) { m_lightRaysA = value; }
    bool getLightRaysA() const { return m_lightRaysA; }
    void setLightRaysB(bool value) { m_lightRaysB = value; }
    bool getLightRaysB() const { return m_lightRaysB; }
    // 0 tropical, 1 temperate, 2 arctic.
    void setClimate(int value) { m_climate = value; }
    int getClimate() const { return m_climate; }
    // Indexes outside 0..2 are ignored (false).
    void setMoteLayer(int index, bool value);
    bool getMoteLayer(int index) const;

    // Keep corner 1 at the top left by swapping coordinates with corner 2.
    void setCorner1(const Vector2& offset);
    void setCorner2(const Vector2& offset);
    void setCorner1Absolute(const Vector2& point) { setCorner1(point - m_centre); }
    void setCorner2Absolute(const Vector2& point) { setCorner2(point - m_centre); }
    Vector2 getCorner1() const { return m_corner1; }
    Vector2 getCorner2() const { return m_corner2; }
    Vector2 getCorner1Absolute() const { return m_centre + m_corner1; }
    Vector2 getCorner2Absolute() const { return m_centre + m_corner2; }
    void setWidth(double width) { m_width = width; }
    void setHeight(double height) { m_height = height; }
    void setCentre(const Vector2& centre) { m_centre = centre; }

private:
    // A record is read into a copy and kept whole only when it reads well.
    ElementWater& operator=(const ElementWater& other) = default;

    Vector2 m_corner1;
    Vector2 m_corner2;
    std::string m_name;
    bool m_showBackdrop = false;
    bool m_backdropOption = false;
    double m_backdropOffset = 0.0;
    double m_backdropHeight = 2000.0;
    bool m_showGradient = false;
    double m_gradientDepth = 1500.0;
    bool m_showSurface = false;
    bool m_surfaceTracking = false;
    bool m_surfaceOption = false;
    double m_waveSpeed = 1.0;
    double m_particleScale = 1.0;
    bool m_lightRaysA = true;
    bool m_lightRaysB = true;
    int m_climate = 0;
    std::array<bool, kMoteLayerCount> m_moteLayers{{true, true, true}};
};
