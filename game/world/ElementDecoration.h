#pragma once

#include "game/world/Element.h"
#include "pzui/Colour.h"

#include <memory>
#include <string>

class GraphicRef;
class ImageMapCellRef;
class ImageMapSprite;

// A picture placed in a level: one image-map cell or one animation, shown through a sprite at a
// position, angle and size with flips, clip margins and a colour. No body, no sound, no per-frame
// logic; the element world may let decorations that play one animation share one sprite.
class ElementDecoration : public Element {
public:
    ElementDecoration();
    ElementDecoration(const ElementDecoration& other);
    ~ElementDecoration() override;

    // "Decoration " and the animation's or the cell's name.
    std::string getDebugName() const override;
    void setNeededImages() override;
    Vector2 getPosition() const override { return m_position; }
    void setPosition(const Vector2& position) override { m_position = position; }
    double getAngle() const override { return m_angle; }
    void setAngle(double degrees) override { m_angle = degrees; }
    double getWidth() const override { return m_width; }
    double getHeight() const override { return m_height; }
    // The width only; height and radius follow at onSizeChanged.
    void scale(double factor) override;
    void rotate(double degrees) override { setAngle(getAngle() + degrees); }
    void onSizeChanged() override;
    double getLeft() const override { return m_position.x - m_radius; }
    double getRight() const override { return m_position.x + m_radius; }
    double getTop() const override { return m_position.y - m_radius; }
    double getBottom() const override { return m_position.y + m_radius; }
    double getX() const override { return m_position.x; }
    double getY() const override { return m_position.y; }
    double getBoundsSize() const override;
    double getDiameter() const override { return 2.0 * m_radius; }
    double getRadius() const override { return m_radius; }
    double getMaxSize() const override;
    int getElementType() const override { return kDecoration; }
    bool isRemoved() const override { return false; }
    void readXML(XmlElement& element) override;
    void writeXML(XmlElement& element) const override;
    // Picture, position and priority are delta-coded against the block's running values.
    bool readBinary(BinaryReader& reader, int version) override;
    void writeBinary(BinaryWriter& writer, int version) const override;
    int getTreeIndex() const override { return 2; }
    void update() override {}
    void drawWhole(LayerView& view) override { drawImage(view); }
    void drawBody(LayerView& view) override { drawSprite(view); }
    void countImageMapUse(std::map<ImageMapCellRef*, int>& useCounts) override;
    void recordImageMapScale(std::map<ImageMapCellRef*, double>& largestWidths) override;
    std::shared_ptr<Element> clone() const override;

    bool hasImage() const { return m_sprite != nullptr; }
    ImageMapSprite* getSprite() const { return m_sprite; }
    // Replaces the reference only; the caller settles who deletes which sprite.
    void setSprite(ImageMapSprite* sprite) { m_sprite = sprite; }
    // A shared sprite belongs to someone else: the decoration neither deletes nor copies it.
    void setSpriteShared(bool shared) { m_spriteShared = shared; }
    bool isSpriteShared() const { return m_spriteShared; }
    void setImage(const GraphicRef& image);
    // Null or unknown: no picture.
    void setImageCell(const std::string& cellName);
    void setImageCellRef(const ImageMapCellRef* cell);
    void setImageAnimation(const std::string& animationName);
    // Margins wider than the sprite's picture are dropped in pairs.
    void setClip(int left, int top, int right, int bottom);
    void setFlipX(bool flip) { m_flipX = flip; }
    void setFlipY(bool flip) { m_flipY = flip; }
    void setWidth(double width) { m_width = width; }
    void resetToNaturalWidth();
    // Kept as given, without clamping.
    void setColour(float r, float g, float b, float a);
    int getClipLeft() const { return m_clipLeft; }
    int getClipTop() const { return m_clipTop; }
    int getClipRight() const { return m_clipRight; }
    int getClipBottom() const { return m_clipBottom; }
    bool getFlipX() const { return m_flipX; }
    bool getFlipY() const { return m_flipY; }
    const Colour& getColour() const { return m_colour; }
    // Kind 0 without a sprite.
    GraphicRef getImageRef() const;
    void drawSprite(LayerView& view);
    void drawImage(LayerView& view);

private:
    void replaceSprite(ImageMapSprite* sprite);

    Vector2 m_position;
    ImageMapSprite* m_sprite = nullptr;
    bool m_spriteShared = false;
    double m_angle = 0.0;
    bool m_flipX = false;
    bool m_flipY = false;
    int m_clipLeft = 0;
    int m_clipRight = 0;
    int m_clipTop = 0;
    int m_clipBottom = 0;
    Colour m_colour;
    double m_width = 50.0;
    double m_height = 50.0;
    double m_radius = 35.355;
};
