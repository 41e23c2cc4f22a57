#include "game/entities/ElementEntity.h"

#include "game/entities/BoneImage.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonInstance.h"
#include "game/play/LayerView.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Matrix2x3f.h"

Matrix2x3 ElementEntity::getDrawTransform(const LayerView& view) const
{
    Matrix2x3 transform;
    view.getTransform().multiply(transform, getTransform());
    return transform;
}

void ElementEntity::drawSkeleton(LayerView& view)
{
    if (!m_skeletonInstance)
        return;
    const Matrix2x3f transform(getDrawTransform(view));
    const float alpha = static_cast<float>(view.getAlpha());
    for (const BoneImage* image : m_skeletonInstance->getSortedImages())
        image->drawTinted(transform, m_colour, alpha);
}

bool ElementEntity::measureSkeletonBounds(int& minX, int& minY, int& maxX, int& maxY)
{
    Skeleton* skeleton = m_skeletonInstance ? m_skeletonInstance->getSkeleton() : nullptr;
    if (!skeleton)
        return false;
    return skeleton->measureDrawnBounds(*m_skeletonInstance, minX, minY, maxX, maxY);
}
