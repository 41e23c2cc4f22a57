#pragma once

#include "game/entities/ColourKey.h"
#include "pzui/Colour.h"
#include "pzui/Matrix2x3f.h"

class BoneImageDef;
class BoneInstance;
class ImageMapCellRef;

// The posed form of one bone picture: its four corner colours and two scales in the current pose
// and the small transform they make with the definition's placement. Owned by its BoneInstance.
class BoneImage {
public:
    // Neither is owned.
    BoneImage(const BoneImageDef* definition, BoneInstance* owner);

    // The values of animation kind at cycle time t from the definition's colour track; white and
    // scale 1 for a kind below 0.
    void update(int kind, float t);
    // The values of kind at t faded in by weight w over the snapshot's.
    void updateTransition(const BoneImage& snapshot, int kind, float t, float w);
    // a's values moved toward b's by weight w.
    void blend(const BoneImage& a, const BoneImage& b, float w);
    // Corners, scales and the local transform.
    void copyValues(const BoneImage& other);

    // transform x the owner's image transform x the local transform: where the cell is drawn.
    Matrix2x3f pictureMatrix(const Matrix2x3f& transform) const;
    // Draws the definition's cell with every corner multiplied by tint and every alpha by alpha.
    // Nothing for a picture without a cell.
    void drawTinted(const Matrix2x3f& transform, const Colour& tint, float alpha) const;
    void drawUntinted(const Matrix2x3f& transform, float alpha) const;
    // Draws another cell in this picture's place with this picture's corners.
    void draw(const Matrix2x3f& transform, const ImageMapCellRef* cell, float alpha) const;

    const BoneImageDef* getDefinition() const { return m_definition; }
    BoneInstance* getOwner() const { return m_owner; }
    void setOwner(BoneInstance* owner) { m_owner = owner; }
    const Colour& getCorner(int corner) const { return m_corners[corner]; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Scale, then the definition's offset, then its angle: the picture turns about its centre.
    const Matrix2x3f& getLocalTransform() const { return m_localTransform; }

private:
    void rebuildLocalTransform();
    void drawCell(const Matrix2x3f& transform, const ImageMapCellRef* cell, const Colour& tint, float alpha) const;

    const BoneImageDef* m_definition;
    BoneInstance* m_owner;
    Matrix2x3f m_localTransform;
    Colour m_corners[ColourKey::kCornerCount];
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
};
