/*
 * Draws an entity's shadow and body through a view, in one go with draw or in separate shadow and
 * body passes, and also as an icon at a given place on the screen. These paths meet in
 * drawShadowKind and drawBodyParts, which work from the entity's current position, angle and size.
 * The body is built up from back to front out of whichever parts the entity has: swallowed
 * entities, sprites, skeleton, plant and single image. The last methods report which pictures are
 * used, how often and how wide.
 */
#include "game/entities/ElementEntity.h"

#include "game/app/input/Cheats.h"
#include "game/app/player/Options.h"
#include "game/controllers/EntityController.h"
#include "game/effects/BloodyMouth.h"
#include "game/effects/PlantSway.h"
#include "game/entities/BoneImage.h"
#include "game/entities/EntityEyeball.h"
#include "game/entities/EntitySprite.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonInstance.h"
#include "game/world/Camera.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/ShapeDef.h"
#include "game/world/ShapeDefs.h"
#include "pzui/DebugLog.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMapSprite.h"
#include "pzui/ImageMaps.h"
#include "pzui/Matrix2x3f.h"
#include "pzui/Shapes.h"

#include <algorithm>
#include <cmath>

namespace {

// Objects smaller than this (their larger side, in level units) may glow.
constexpr double kHighlightBelow = 80.0;
constexpr double kHighlightSpread = 2.5;
constexpr double kHighlightLeastPixels = 60.0;
constexpr float kHighlightAlpha = 0.085f;
constexpr double kShadowMarkerRadius = 4.0;

// Takes a pointer to the member, so one helper serves the different flags. The instance is checked
// first, and without one the flag counts as off.
bool developerFlag(bool Cheats::*flag)
{
    return Cheats::hasInstance() && Cheats::getInstance()->*flag;
}

// Keeps the widest use of a cell: widths of 40, 60 and 50 in turn leave 60.
void keepLarger(std::map<ImageMapCellRef*, double>& largestWidths, ImageMapCellRef* cell, double width)
{
    auto found = largestWidths.find(cell);
    if (found == largestWidths.end())
        largestWidths[cell] = width;
    else
        found->second = std::max(found->second, width);
}

} // namespace

// The match is exact and case-sensitive. Other text gives 0, for which drawShadowKind draws
// nothing.
int32_t ElementEntity::shadowTypeFromText(const std::string& text)
{
    if (text == "shape")
        return 1;
    if (text == "self")
        return 2;
    return 0;
}

// With high detail on, the width does not matter; with it off, an entity has to be wider than
// m_shadowMinWidth to keep its shadow.
bool ElementEntity::castsShadow() const
{
    return Options::getInstance()->getHighDetail() || m_width > m_shadowMinWidth;
}

// The small-object highlight is left out here and added by drawBody. Swallowed entities are drawn
// through this method, so they get a shadow but no highlight.
void ElementEntity::draw(LayerView& view)
{
    if (m_emitter)
        return;
    if (castsShadow())
        drawShadowKind(view);
    drawBodyParts(view);
}

void ElementEntity::drawWhole(LayerView& view)
{
    draw(view);
}

void ElementEntity::drawShadow(LayerView& view)
{
    if (!m_emitter && castsShadow())
        drawShadowKind(view);
}

void ElementEntity::drawBody(LayerView& view)
{
    if (m_emitter)
        return;
    drawHighlight(view);
    drawBodyParts(view);
}

void ElementEntity::drawShadowKind(LayerView& view)
{
    if (m_shadowType == 2)
        drawSelfShadow(view);
    else if (m_shadowType == 1 && m_shadowShape)
        drawShadowShape(view);
}

void ElementEntity::placeDisplaySprite(const Vector2& position)
{
    m_displaySprite->setPosition(position);
    // The vertical flip set below reverses the visible sense of a turn, so the angle is negated to
    // make up for it.
    m_displaySprite->setAngle(m_flipY ? -m_angle : m_angle);
    m_displaySprite->setClip(true, m_clipLeft, m_clipTop, m_clipRight, m_clipBottom);
    m_displaySprite->setFlip(false, m_flipY);
    // A width of 150 against a natural width of 100 draws at 1.5. A natural width of zero cannot
    // be divided by, so m_scale is used in its place.
    m_displaySprite->setScale(m_naturalWidth != 0 ? m_width / m_naturalWidth : m_scale);
}

void ElementEntity::drawBodyParts(LayerView& view)
{
    // What is being eaten lies behind its eater.
    for (const std::shared_ptr<ElementEntity>& meal : m_swallowed)
        meal->draw(view);

    const float alpha = static_cast<float>(view.getAlpha());
    // The view's alpha multiplies the entity's own, so a fading layer keeps differences between
    // its entities: 0.8 under a view at 0.5 shows as 0.4.
    const Colour shown(m_colour.r, m_colour.g, m_colour.b, m_colour.a * alpha);
    if (m_displaySprite) {
        placeDisplaySprite(m_position);
        m_displaySprite->setColour(shown.r, shown.g, shown.b, shown.a);
        m_displaySprite->draw(view);
    }
    if (EntitySprite* sprite = getCurrentSprite())
        sprite->draw(view, shown);
    drawSkeleton(view);
    if (m_plantSway)
        m_plantSway->draw(Matrix2x3f(getDrawTransform(view)), alpha);
    if (ImageMap* map = ImageMapCellRef::selectCell(m_displayImageMap)) {
        map->setColour(shown.r, shown.g, shown.b, shown.a);
        map->drawCellWithMatrix(getDrawTransform(view));
    }

    if (developerFlag(&Cheats::showPhysicsDebug) && view.getDrawFlag())
        drawShapesDebug(view);
    if (developerFlag(&Cheats::showPathDebug))
        Shapes::getInstance()->drawCircle(&view, m_position.x, m_position.y, m_width * m_rollFactor, 1.0, 1.0, 1.0,
                                          1.0);
}

void ElementEntity::drawSkeleton(LayerView& view)
{
    if (!m_skeletonInstance)
        return;
    const Matrix2x3f transform(getDrawTransform(view));
    const float alpha = static_cast<float>(view.getAlpha());
    const std::vector<BoneImage*>& images = m_skeletonInstance->getSortedImages();
    // Mouth blood is drawn right after the image it belongs to, so images later in the sorted
    // order can still cover it. The eyes follow the loop and lie over the whole skeleton.
    for (const BoneImage* image : images) {
        image->drawTinted(transform, m_colour, alpha);
        if (m_bloodyMouth)
            m_bloodyMouth->draw(images, transform, *image, alpha);
    }
    if (m_eyes)
        m_eyes->draw(*this, transform, alpha);
}

void ElementEntity::createEyes(int kind)
{
    m_eyes = EntityEyeball::createKind(kind);
}

void ElementEntity::drawSelfShadow(LayerView& view)
{
    const float alpha = static_cast<float>(view.getAlpha() * m_shadowOpacity);
    // The offset is a share of the width, so the shadow keeps its relative distance as the entity
    // grows: 0.1 at width 200 is 20 units.
    const Vector2 offset = m_shadowOffset * m_width;
    if (m_displaySprite) {
        placeDisplaySprite(m_position + offset);
        m_displaySprite->drawWithColour(view, 0.0f, 0.0f, 0.0f, alpha);
    }
    if (EntitySprite* sprite = getCurrentSprite())
        sprite->drawShadow(view, offset, alpha);
}

void ElementEntity::drawShadowShape(LayerView& view)
{
    ImageMap* map = ImageMapCellRef::selectCell(m_shadowShape);
    if (!map)
        return;
    const double cellWidth = map->getCellWidthF();
    const double cellHeight = map->getCellHeightF();
    // The cell sizes are divisors in the scale factors below, so an empty cell has to stop here.
    if (cellWidth <= 0.0 || cellHeight <= 0.0)
        return;
    const double w = m_width;
    const double h = m_height;
    const double r = m_angle;
    Vector2 source = m_shadowSourceOffset;
    if (!m_rotateShadow && m_flipY)
        source.y = -source.y;
    Vector2 offset;
    if (m_rotateShadow) {
        // In this branch the whole offset turns with the entity. Turning by -r and then mirroring
        // y equals mirroring y first and turning by r, so the caster of a flipped entity lands on
        // the same spot as in the other branch, where the mirror comes first.
        offset = (source + m_shadowOffset) * w;
        offset.rotate(m_flipY ? -r : r);
        if (m_flipY)
            offset.y = -offset.y;
    } else {
        // Only the caster turns with the entity: the light keeps its direction on the screen.
        source.rotate(r);
        offset = (source + m_shadowOffset) * w;
    }
    const Vector2 screen = view.getTransform().transform(m_position + offset);
    map->resetColour();
    map->drawCellCentredXY(static_cast<float>(screen.x), static_cast<float>(screen.y), static_cast<float>(r),
                           static_cast<float>(view.scaleX(w * m_shadowWidth) / cellWidth),
                           static_cast<float>(view.scaleY(h * m_shadowHeight) / cellHeight),
                           static_cast<float>(view.getAlpha() * m_shadowOpacity), false, false);
    if (developerFlag(&Cheats::showPhysicsDebug)) {
        Vector2 caster = m_shadowSourceOffset * w;
        caster.rotate(r);
        caster += m_position;
        Shapes* shapes = Shapes::getInstance();
        shapes->drawCircle(&view, caster.x, caster.y, kShadowMarkerRadius, 1.0, 1.0, 0.0, 1.0);
        shapes->drawCircle(&view, m_position.x + offset.x, m_position.y + offset.y, kShadowMarkerRadius, 0.0, 0.0,
                           0.0, 1.0);
    }
}

void ElementEntity::drawHighlight(LayerView& view)
{
    // Written as a negated "less than", the size test also turns away a NaN size.
    if (!m_smallObjectHighlight || !(getMaxSize() < kHighlightBelow) || !ImageMaps::hasInstance())
        return;
    ImageMap* map = ImageMapCellRef::selectCell(ImageMaps::getInstance()->findCell("smallobjecthighlight"));
    if (!map)
        return;
    const double cellWidth = map->getCellWidthF();
    if (cellWidth <= 0.0)
        return;
    // The glow spans 2.5 times the object but at least 60 pixels, so that a tiny object still gets
    // a visible one. An object 20 pixels across asks for 50, is given 60, and a cell 120 wide is
    // then drawn at 0.5.
    const double zoom = std::max(kHighlightSpread * view.scaleX(getMaxSize()), kHighlightLeastPixels) / cellWidth;
    const Vector2 screen = view.getTransform().transform(m_position);
    map->resetColour();
    map->drawCellCentred(static_cast<float>(screen.x), static_cast<float>(screen.y), 0.0f, static_cast<float>(zoom),
                         static_cast<float>(view.getAlpha()) * m_colour.a * kHighlightAlpha, false, false);
}

void ElementEntity::drawAtScreen(double x, double y, double angle, double size, double zoom, bool shadowOnly,
                                 double alpha, double shadowOpacity)
{
    // The picture's rectangle is fitted by its diagonal, so that it stays inside the size x size
    // box however it is turned: an icon rocks, and a full rectangle (a crate, a house) turned by a
    // few degrees would otherwise reach past its box, over what lies beside it.
    const double aspect = m_aspectRatio > 0.0 ? m_aspectRatio : 1.0;
    // A size of 100 with an aspect of 0.75 gives 100 / 1.25 = 80 wide and 60 high, whose diagonal
    // is exactly 100.
    const double width = size / std::sqrt(1.0 + aspect * aspect);
    // The drawing methods read the entity's own fields, so position and angle are overwritten for
    // the icon and have to be put back, or the entity would jump in its level.
    const Vector2 savedPosition = m_position;
    const double savedAngle = m_angle;
    const bool savedSpriteTimeFlag = m_spriteTimeFlag;
    m_spriteTimeFlag = true;
    setAngle(angle);
    setWidth(width);
    onSizeChanged();

    const Options* options = Options::getInstance();
    const int screenWidth = options->getScreenWidth();
    const int screenHeight = options->getScreenHeight();
    // The view is built from a fresh camera, for which positions count from the middle of the
    // screen: x = 500 on a screen 800 wide becomes 100.
    setPosition(Vector2(x - screenWidth / 2.0, y - screenHeight / 2.0));
    refreshSprite();
    Camera camera;
    camera.setLayerScale(zoom);
    LayerView view;
    view.compute(camera, 1.0, 1.0, 0, 0, screenWidth, screenHeight, false, LayerDrawState());
    view.setAlpha(alpha);
    if (shadowOnly) {
        const double ownOpacity = m_shadowOpacity;
        // The shadow methods take their opacity from this field, so the caller's value is swapped
        // in for the one call. Going straight to drawShadowKind bypasses castsShadow, so an icon's
        // shadow does not depend on its width or on the detail setting.
        m_shadowOpacity = shadowOpacity;
        drawShadowKind(view);
        m_shadowOpacity = ownOpacity;
    } else {
        drawBodyParts(view);
    }

    setPosition(savedPosition);
    m_spriteTimeFlag = savedSpriteTimeFlag;
    setAngle(savedAngle);
    setWidth(width);
    onSizeChanged();
}

void ElementEntity::drawImageRectDebug(LayerView& view, double alpha)
{
    const Vector2 topLeft = getImageCornerTopLeft(view);
    const Vector2 bottomRight = getImageCornerBottomRight(view);
    // The corners were already worked out through the view, so none is passed on here.
    Shapes::getInstance()->drawRect(nullptr, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, 1.0, 0.0, 1.0, alpha);
}

void ElementEntity::drawShapesDebug(LayerView& view)
{
    if (!m_collisionShapes)
        return;
    for (const std::shared_ptr<ShapeDef>& shape : m_collisionShapes->getShapes())
        shape->draw(&view, m_position, m_angle, m_width, m_flipY, Colour(Colour::kWhite), false);
    if (const std::shared_ptr<ShapeDef>& small = m_collisionShapes->getSmallShape())
        small->draw(&view, m_position, m_angle, m_width, m_flipY, Colour(Colour::kBlue), false);
}

void ElementEntity::setNeededImages()
{
    DebugLog::getInstance()->write("setNeededImages name: " + m_name);
    if (m_displaySprite)
        m_displaySprite->markImagesNeeded();
    for (const std::unique_ptr<EntitySprite>& sprite : m_extraSprites)
        sprite->markImagesNeeded();
    for (const std::shared_ptr<EntityController>& controller : m_controllers)
        controller->setNeededImages();
    if (m_skeleton)
        m_skeleton->markImagesNeeded();
    if (m_eyes)
        m_eyes->markPicturesNeeded();
}

// Adds to the counts already in the map, so one map can gather the uses of many entities. A cell
// not yet present starts from zero through operator[].
void ElementEntity::countImageMapUse(std::map<ImageMapCellRef*, int>& useCounts)
{
    if (m_skeletonInstance && m_skeletonInstance->getSkeleton())
        m_skeletonInstance->getSkeleton()->countImageMapUses(useCounts);
    if (m_displayImageMap)
        ++useCounts[m_displayImageMap];
    if (m_displaySprite)
        m_displaySprite->countImageMapUse(useCounts);
    if (m_plantSway)
        m_plantSway->countNeededImage(useCounts);
}

// Records the current m_width, so the entity needs its size before this is called. Passing the
// same map for several entities leaves the widest use of each cell.
void ElementEntity::recordImageMapScale(std::map<ImageMapCellRef*, double>& largestWidths)
{
    if (m_plantSway) {
        if (ImageMapCellRef* picture = m_plantSway->getImage())
            keepLarger(largestWidths, picture, m_width);
    }
    if (m_skeleton)
        m_skeleton->recordImageMapScales(largestWidths, m_width);
    if (m_displaySprite)
        m_displaySprite->recordImageMapScale(largestWidths);
    if (m_displayImageMap)
        keepLarger(largestWidths, m_displayImageMap, m_width);
}
