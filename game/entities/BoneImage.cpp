/*
 * Works out the corner colours, scales and local transform of a posed picture and draws a cell
 * with them. Each way of setting the values ends with a local transform that fits the scales, and
 * drawing combines it with the owner's image transform. The owning bone must therefore be posed
 * before the picture is drawn, or it appears in the bone's earlier place.
 */
#include "game/entities/BoneImage.h"

#include "game/entities/BoneImageDef.h"
#include "game/entities/BoneInstance.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/Matrix2x3.h"

BoneImage::BoneImage(const BoneImageDef* definition, BoneInstance* owner)
    : m_definition(definition)
    , m_owner(owner)
{
}

void BoneImage::update(int kind, float t)
{
    // A missing definition or track is treated like a kind below 0, so no values of an earlier
    // pose linger.
    const ColourTrack* track = kind >= 0 && m_definition ? m_definition->getColourTracks().getTrack(kind) : nullptr;
    if (track) {
        track->coloursAt(t, m_corners);
        track->scalesAt(t, m_scaleX, m_scaleY);
    } else {
        for (Colour& corner : m_corners)
            corner = Colour();
        m_scaleX = 1.0f;
        m_scaleY = 1.0f;
    }
    rebuildLocalTransform();
}

void BoneImage::updateTransition(const BoneImage& snapshot, int kind, float t, float w)
{
    // The target values go into this picture first and are then mixed in place, so the snapshot
    // must be a different object.
    update(kind, t);
    // Without an animation there is no fade: the picture is white at scale 1 at once, whatever w
    // is.
    if (kind < 0)
        return;
    for (int i = 0; i < ColourKey::kCornerCount; ++i)
        m_corners[i] = m_corners[i] * w + snapshot.m_corners[i] * (1.0f - w);
    // With w 0.25, a snapshot scale of 1 and a target of 2, the result is 0.75 * 1 + 0.25 * 2 =
    // 1.25.
    m_scaleX = (1.0f - w) * snapshot.m_scaleX + w * m_scaleX;
    m_scaleY = (1.0f - w) * snapshot.m_scaleY + w * m_scaleY;
    rebuildLocalTransform();
}

void BoneImage::blend(const BoneImage& a, const BoneImage& b, float w)
{
    for (int i = 0; i < ColourKey::kCornerCount; ++i)
        m_corners[i] = b.m_corners[i] * w + a.m_corners[i] * (1.0f - w);
    m_scaleX = (1.0f - w) * a.m_scaleX + w * b.m_scaleX;
    m_scaleY = (1.0f - w) * a.m_scaleY + w * b.m_scaleY;
    rebuildLocalTransform();
}

void BoneImage::copyValues(const BoneImage& other)
{
    for (int i = 0; i < ColourKey::kCornerCount; ++i)
        m_corners[i] = other.m_corners[i];
    m_scaleX = other.m_scaleX;
    m_scaleY = other.m_scaleY;
    m_localTransform = other.m_localTransform;
}

void BoneImage::rebuildLocalTransform()
{
    m_localTransform.setScale(m_scaleX, m_scaleY);
    if (m_definition) {
        m_localTransform.translate(m_definition->getX(), m_definition->getY());
        m_localTransform.rotate(m_definition->getAngle());
    }
}

Matrix2x3f BoneImage::pictureMatrix(const Matrix2x3f& transform) const
{
    Matrix2x3f matrix;
    transform.multiply(matrix, m_owner ? m_owner->getImageTransform() : identityMatrix2x3);
    // The matrix is both operand and result here, so multiply has to allow that.
    matrix.multiply(matrix, m_localTransform);
    return matrix;
}

void BoneImage::drawCell(const Matrix2x3f& transform, const ImageMapCellRef* cell, const Colour& tint,
                         float alpha) const
{
    // The draw call below is given no cell, so it relies on the selection made here; nothing may
    // select another cell of the map in between.
    ImageMap* map = ImageMapCellRef::selectCell(cell);
    if (!map)
        return;
    const Matrix2x3 matrix = pictureMatrix(transform).toMatrix2x3();
    // The tint is multiplied in for this draw alone; the stored corners stay as posed.
    map->drawCellWithMatrixColours(matrix, alpha, m_corners[ColourKey::kTopLeft] * tint,
                                   m_corners[ColourKey::kTopRight] * tint, m_corners[ColourKey::kBottomLeft] * tint,
                                   m_corners[ColourKey::kBottomRight] * tint);
}

void BoneImage::drawTinted(const Matrix2x3f& transform, const Colour& tint, float alpha) const
{
    if (m_definition)
        drawCell(transform, m_definition->getCell(), tint, alpha);
}

void BoneImage::drawUntinted(const Matrix2x3f& transform, float alpha) const
{
    drawTinted(transform, Colour(), alpha);
}

void BoneImage::draw(const Matrix2x3f& transform, const ImageMapCellRef* cell, float alpha) const
{
    drawCell(transform, cell, Colour(), alpha);
}
