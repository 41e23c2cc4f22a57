#pragma once

#include "pzui/Vector2.h"

#include <map>
#include <memory>
#include <string>

class AnimationDef;
class AnimationPlayback;
class GraphicRef;
class ImageMap;
class ImageMapCellRef;

namespace PZUI {
class Listener;
class ViewMapping;
}

// The drawable picture of a level object: one cell of an image map, or an animation played from a
// definition. Drawn in a layer's view of the world through the map's pivot draws. It never owns its
// image map (the map must outlive it); it owns its playback state.
class ImageMapSprite {
public:
    ImageMapSprite();
    ~ImageMapSprite();
    // Copies every field; the copy gets a playback of its own copied from the source's.
    ImageMapSprite(const ImageMapSprite& other);
    ImageMapSprite& operator=(const ImageMapSprite& other);
    void copy(const ImageMapSprite& other);

    // Drops the playback.
    void clearAnimation();

    void setImageMap(ImageMap* imageMap) { m_imageMap = imageMap; }
    ImageMap* getImageMap() const { return m_imageMap; }
    void setCellIndex(int index) { m_cellIndex = index; }
    int getCellIndex() const { return m_cellIndex; }
    // World units, where the cell's pivot is drawn.
    void setPosition(const Vector2& position) { m_position = position; }
    void setPosition(double x, double y) { m_position.set(x, y); }
    const Vector2& getPosition() const { return m_position; }
    // Degrees.
    void setAngle(double degrees) { m_angle = degrees; }
    double getAngle() const { return m_angle; }
    // The width in world units at which the cell is drawn (unless a scale or natural size rules).
    void setWidth(double width) { m_width = width; }
    double getDrawWidth() const { return m_width; }
    // World units per picture pixel; replaces the width from now on.
    void setScale(double scale);
    // Draws the cell at its own pixel size.
    void setNaturalSize(bool natural) { m_naturalSize = natural; }
    void setFlip(bool flipX, bool flipY);
    bool getFlipX() const { return m_flipX; }
    bool getFlipY() const { return m_flipY; }
    // A black copy at 35 % of the alpha, offset by screen pixels, drawn first.
    void setShadow(bool enabled, int offsetX, int offsetY);
    // Trim margins in cell pixels cut off the cell's edges.
    void setClip(bool enabled, int left, int top, int right, int bottom);
    // The alpha always; r, g and b only while the colour is not locked.
    void setColour(float r, float g, float b, float a);
    float getRed() const { return m_r; }
    float getGreen() const { return m_g; }
    float getBlue() const { return m_b; }
    float getAlpha() const { return m_a; }
    void setColourLocked(bool locked) { m_colourLocked = locked; }
    bool isColourLocked() const { return m_colourLocked; }
    void setAdditive(bool additive) { m_additive = additive; }

    // Replaces the playback by a new one of that definition (not owned), starting at time 0.
    void setAnimation(const AnimationDef* definition, double speed, PZUI::Listener* endListener);
    AnimationPlayback* getAnimation() const { return m_animation.get(); }
    // Once per game update.
    void updateAnimation();

    void draw(const PZUI::ViewMapping& view);
    // With a locked colour the sprite gets its own colour back afterwards (the alpha always); an
    // unlocked sprite keeps the given colour.
    void drawWithColour(const PZUI::ViewMapping& view, float r, float g, float b, float a);

    // Marks the sprite's map and its animation's maps as needed.
    void markImagesNeeded();
    // Pixel size of what it shows (an animation's largest frame); 0 without a map.
    int getWidth() const;
    int getHeight() const;
    std::string getImageMapName() const;
    // What is shown now: map, cell and flips (an animation frame's own flips invert the sprite's).
    void getDrawInfo(ImageMap*& imageMap, int& cellIndex, bool& flipX, bool& flipY) const;
    GraphicRef getGraphicRef() const;
    // Counts one use of the registry's reference to the sprite's cell (nothing when unregistered).
    void countImageMapUse(std::map<ImageMapCellRef*, int>& counts) const;
    // Keeps the largest width the sprite's cell is drawn at (an unregistered cell under null).
    void recordImageMapScale(std::map<ImageMapCellRef*, double>& widths) const;

private:
    Vector2 m_position;
    double m_width = 10.0;
    bool m_useScale = false;
    double m_scale = 1.0;
    bool m_naturalSize = false;
    int m_cellIndex = 0;
    double m_angle = 0.0;
    bool m_flipX = false;
    bool m_flipY = false;
    std::unique_ptr<AnimationPlayback> m_animation;
    ImageMap* m_imageMap = nullptr;
    bool m_shadow = false;
    int m_shadowOffsetX = 0;
    int m_shadowOffsetY = 0;
    float m_r = 1.0f;
    float m_g = 1.0f;
    float m_b = 1.0f;
    float m_a = 1.0f;
    bool m_additive = false;
    bool m_colourLocked = false;
    bool m_clip = false;
    int m_clipLeft = 0;
    int m_clipTop = 0;
    int m_clipRight = 0;
    int m_clipBottom = 0;
};
