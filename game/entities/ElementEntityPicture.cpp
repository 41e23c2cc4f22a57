/*
 * Covers how an entity looks and where its picture lies: colours, clipping, the picture rectangle,
 * transforms and sprites. The rectangle's sides are fractions of m_width, so they follow the
 * entity as it grows; moving a corner goes from the screen to the entity through the inverse of
 * the view's transform, and reading a corner goes the other way. The display sprite is replaced
 * whole by the image setters, while m_currentExtraSprite picks one of a list of extra sprites.
 * updateExtraSprite chooses that one by speed, then has updateSprite advance and place it.
 */
#include "game/entities/ElementEntity.h"

#include "game/entities/EntityColourModifier.h"
#include "game/entities/EntitySprite.h"
#include "game/entities/Skeleton.h"
#include "game/world/LayerView.h"
#include "pzui/AnimationDefs.h"
#include "pzui/GraphicRef.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMapSprite.h"
#include "pzui/ImageMaps.h"
#include "pzui/StringTable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Extra sprites of an entity drawn at a fixed size keep this width.
constexpr double kFixedSpriteWidth = 1000.0;

} // namespace

std::string ElementEntity::getDebugName() const
{
    return "Entity " + m_name;
}

void ElementEntity::setClip(int left, int top, int right, int bottom)
{
    m_clipLeft = left;
    m_clipTop = top;
    m_clipRight = right;
    m_clipBottom = bottom;
    // Without a sprite there is no size to test against, so the values stay as given.
    // setDisplaySprite does not test them afterwards.
    if (!m_displaySprite)
        return;
    // Two clips that together exceed the picture are both dropped: 30 left and 80 right on a
    // sprite 100 wide make 110, so both become 0. A sum of exactly 100 is kept.
    if (m_clipLeft + m_clipRight > m_displaySprite->getWidth()) {
        m_clipLeft = 0;
        m_clipRight = 0;
    }
    if (m_clipTop + m_clipBottom > m_displaySprite->getHeight()) {
        m_clipTop = 0;
        m_clipBottom = 0;
    }
}

void ElementEntity::setSecondColour(const Colour& colour)
{
    m_hasSecondColour = true;
    m_secondColour = colour;
}

void ElementEntity::createColourModifier()
{
    m_colourModifier = std::make_unique<EntityColourModifier>();
}

Colour ElementEntity::getEffectiveColour() const
{
    return m_colour * m_baseColour;
}

// Computed whether or not a second colour was set; m_hasSecondColour is not consulted here.
Colour ElementEntity::getEffectiveSecondColour() const
{
    return m_colour * m_secondColour;
}

void ElementEntity::getEffectiveColourParts(float& r, float& g, float& b, float& a) const
{
    const Colour colour = getEffectiveColour();
    r = colour.r;
    g = colour.g;
    b = colour.b;
    a = colour.a;
}

void ElementEntity::setDisplayNameKey(const std::string& key)
{
    // The text is looked up now and the key is not kept, so a later change in the string table
    // does not reach the name.
    m_displayName = StringTable::getInstance()->getText(key);
}

void ElementEntity::setRetRect(double left, double top, double right, double bottom)
{
    m_retLeft = left;
    m_retTop = top;
    m_retRight = right;
    m_retBottom = bottom;
}

void ElementEntity::getRetRect(double& left, double& top, double& right, double& bottom) const
{
    left = m_retLeft;
    top = m_retTop;
    right = m_retRight;
    bottom = m_retBottom;
}

// An entity of no width has no fraction to store; its sides stay as they are.
void ElementEntity::setRetLeft(double offset)
{
    if (m_width != 0.0)
        m_retLeft = offset / m_width;
}

// The vertical sides are divided by the width too, not by the height. getImageRect multiplies by
// the width on both axes, so the two must change together.
void ElementEntity::setRetTop(double offset)
{
    if (m_width != 0.0)
        m_retTop = offset / m_width;
}

void ElementEntity::setRetRight(double offset)
{
    if (m_width != 0.0)
        m_retRight = offset / m_width;
}

void ElementEntity::setRetBottom(double offset)
{
    if (m_width != 0.0)
        m_retBottom = offset / m_width;
}

void ElementEntity::normaliseRetRect()
{
    if (m_retLeft > m_retRight)
        std::swap(m_retLeft, m_retRight);
    if (m_retTop > m_retBottom)
        std::swap(m_retTop, m_retBottom);
}

// Gives the rectangle relative to m_position, without the entity's angle. Unless m_overRet is set
// it is the plain width by height box around the centre.
void ElementEntity::getImageRect(double& left, double& top, double& right, double& bottom) const
{
    const double w = m_width;
    if (!m_overRet) {
        left = -w / 2.0;
        top = -m_height / 2.0;
        right = w / 2.0;
        bottom = m_height / 2.0;
        return;
    }
    left = w * m_retLeft;
    right = w * m_retRight;
    // Mirroring negates both sides and exchanges them, so that top stays the smaller value. With
    // width 200, top 0.1 and bottom 0.4 the span 20 to 80 becomes -80 to -20.
    if (m_flipY) {
        top = -(w * m_retBottom);
        bottom = -(w * m_retTop);
    } else {
        top = w * m_retTop;
        bottom = w * m_retBottom;
    }
}

Vector2 ElementEntity::imageCornerOnScreen(const LayerView& view, bool left, bool top) const
{
    double l = 0.0;
    double t = 0.0;
    double r = 0.0;
    double b = 0.0;
    getImageRect(l, t, r, b);
    return view.getTransform().transform(m_position + Vector2(left ? l : r, top ? t : b));
}

Vector2 ElementEntity::getImageCornerTopLeft(const LayerView& view) const
{
    return imageCornerOnScreen(view, true, true);
}

Vector2 ElementEntity::getImageCornerTopRight(const LayerView& view) const
{
    return imageCornerOnScreen(view, false, true);
}

Vector2 ElementEntity::getImageCornerBottomRight(const LayerView& view) const
{
    return imageCornerOnScreen(view, false, false);
}

Vector2 ElementEntity::getImageCornerBottomLeft(const LayerView& view) const
{
    return imageCornerOnScreen(view, true, false);
}

void ElementEntity::moveImageCornerTo(const LayerView& view, const Vector2& screenPoint, bool left, bool top)
{
    // Undoing the view's transform gives a world point; taking off the position leaves the offset
    // that the side setters turn into a fraction of the width.
    const Vector2 offset = view.getTransform().inverse().transform(screenPoint) - m_position;
    if (left)
        setRetLeft(offset.x);
    else
        setRetRight(offset.x);
    if (top)
        setRetTop(offset.y);
    else
        setRetBottom(offset.y);
    // This must follow both side changes. After a swap the dragged corner is stored as the
    // opposite one, so a caller that goes on dragging has to allow for the exchange.
    normaliseRetRect();
}

void ElementEntity::moveImageCorner(const LayerView& view, const Vector2& screenPoint)
{
    moveImageCornerTo(view, screenPoint, true, true);
}

void ElementEntity::moveImageCornerTopRight(const LayerView& view, const Vector2& screenPoint)
{
    moveImageCornerTo(view, screenPoint, false, true);
}

void ElementEntity::moveImageCornerBottomRight(const LayerView& view, const Vector2& screenPoint)
{
    moveImageCornerTo(view, screenPoint, false, false);
}

void ElementEntity::moveImageCornerBottomLeft(const LayerView& view, const Vector2& screenPoint)
{
    moveImageCornerTo(view, screenPoint, true, false);
}

Matrix2x3 ElementEntity::getTransform() const
{
    // The squash of the upright turn acts in the upright frame, that of the mirror flip in the
    // turned one, and the mirror last, in the entity's own frame.
    Matrix2x3 transform;
    transform.translate(m_position);
    transform.scale(m_scale);
    if (m_turnFlip.active)
        m_turnFlip.applyToTransform(transform);
    transform.rotate(-m_angle);
    if (m_turnFlip2.active)
        m_turnFlip2.applyToTransform(transform);
    if (m_flipY)
        transform.scaleY(-1.0);
    return transform;
}

// Repeats the steps of getTransform without the two turn flips. A change to the order or sign of a
// shared step belongs in both.
Matrix2x3 ElementEntity::getUnsquashedTransform() const
{
    Matrix2x3 transform;
    transform.translate(m_position);
    transform.scale(m_scale);
    transform.rotate(-m_angle);
    if (m_flipY)
        transform.scaleY(-1.0);
    return transform;
}

// Gives the outline in the entity's own frame, from the skeleton when it can be measured and
// otherwise as the four corners of the drawn box.
void ElementEntity::getDrawnOutline(std::vector<Vector2>& outline) const
{
    outline.clear();
    // The measured outline is kept with the skeleton it came from, so another skeleton forces a
    // new measurement. A failed measurement is not kept and is tried again on the next call.
    if (m_skeleton && m_skeleton == m_drawnOutlineSkeleton) {
        outline = m_drawnOutline;
        return;
    }
    if (m_skeleton && m_skeleton->measureDrawnOutline(outline)) {
        m_drawnOutline = outline;
        m_drawnOutlineSkeleton = m_skeleton;
        return;
    }
    // The width and height the picture is drawn at, in the entity's own frame.
    const double unscale = m_scale != 0.0 ? 1.0 / m_scale : 1.0;
    // Width and height already contain m_scale, which getTransform applies again, so it is divided
    // out here. A width of 50 at scale 0.5 gives a half width of 50, and the transform brings that
    // back to 25.
    const double halfWidth = 0.5 * m_width * unscale;
    const double halfHeight = 0.5 * m_height * unscale;
    outline = {Vector2(-halfWidth, -halfHeight), Vector2(halfWidth, -halfHeight), Vector2(halfWidth, halfHeight),
               Vector2(-halfWidth, halfHeight)};
}

Matrix2x3 ElementEntity::getViewTransform(const LayerView& view)
{
    // The view's own mapping, so that pictures drawn through it land where the view's sprites do,
    // in every view of a split screen.
    return view.getTransform();
}

Matrix2x3 ElementEntity::getDrawTransform(const LayerView& view) const
{
    Matrix2x3 transform;
    getViewTransform(view).multiply(transform, getTransform());
    return transform;
}

// Takes ownership and destroys the sprite held before. Passing null leaves the entity without a
// display sprite.
void ElementEntity::setDisplaySprite(std::unique_ptr<ImageMapSprite> sprite)
{
    m_displaySprite = std::move(sprite);
}

// A reference that is neither a cell nor an animation leaves the present picture in place.
void ElementEntity::setImage(const GraphicRef& image)
{
    if (image.getKind() == GraphicRef::kCell)
        setImageCell(image.getCellName());
    else if (image.getKind() == GraphicRef::kAnimation)
        setImageAnimation(image.getAnimationName());
}

void ElementEntity::setImageCell(const std::string& cellName)
{
    auto sprite = std::make_unique<ImageMapSprite>();
    // An unknown cell name still replaces the old picture, with a sprite that has been given no
    // image map.
    if (const ImageMapCellRef* cell = ImageMaps::getInstance()->findCell(cellName)) {
        sprite->setImageMap(cell->getImageMap());
        sprite->setCellIndex(cell->getCellIndex());
    }
    m_displaySprite = std::move(sprite);
}

void ElementEntity::setImageAnimation(const std::string& animationName)
{
    auto sprite = std::make_unique<ImageMapSprite>();
    sprite->setAnimation(AnimationDefs::getInstance()->find(animationName), 1.0, nullptr);
    m_displaySprite = std::move(sprite);
}

void ElementEntity::createImageSprite()
{
    // The old sprite goes first, so an entity with neither a cell nor an animation ends up with
    // none. When both are set, the cell wins.
    m_displaySprite.reset();
    if (m_displayCell) {
        m_displaySprite = std::make_unique<ImageMapSprite>();
        m_displaySprite->setImageMap(m_displayCell->getImageMap());
        m_displaySprite->setCellIndex(m_displayCell->getCellIndex());
    } else if (m_displayAnimation) {
        m_displaySprite = std::make_unique<ImageMapSprite>();
        m_displaySprite->setAnimation(m_displayAnimation, 1.0, nullptr);
    }
}

GraphicRef ElementEntity::getImageRef() const
{
    return m_displaySprite ? m_displaySprite->getGraphicRef() : GraphicRef();
}

void ElementEntity::setDisplayImageMap(const std::string& cellName)
{
    m_displayImageMap = ImageMaps::getInstance()->findCell(cellName);
}

// Tries the display sprite, then the extra sprites in list order, and takes the first name that is
// not empty. m_spriteImageName is the last resort.
std::string ElementEntity::getSpriteImageName() const
{
    if (m_displaySprite) {
        const std::string name = m_displaySprite->getImageMapName();
        if (!name.empty())
            return name;
    }
    for (const std::unique_ptr<EntitySprite>& sprite : m_extraSprites) {
        const std::string name = sprite->getImageName();
        if (!name.empty())
            return name;
    }
    return m_spriteImageName;
}

void ElementEntity::addSprite(std::unique_ptr<EntitySprite> sprite)
{
    // Null is refused because the loops over m_extraSprites dereference its entries without a
    // test.
    if (sprite)
        m_extraSprites.push_back(std::move(sprite));
}

// The entity keeps ownership of the sprite returned; an index outside the list gives null.
EntitySprite* ElementEntity::getSprite(int index) const
{
    if (index < 0 || index >= getSpriteCount())
        return nullptr;
    return m_extraSprites[static_cast<std::size_t>(index)].get();
}

void ElementEntity::updateExtraSprite()
{
    if (m_extraSprites.empty())
        return;
    // Speed is counted in widths of the entity, so large and small ones pick sprites alike. It
    // stays 0 for a dead entity or one of no width, which also avoids the division.
    double speed = 0.0;
    if (!m_dead && m_width > 0.0) {
        // A rolling object counts its rim's speed when that is the larger.
        const double rolling = std::fabs(getAngularVelocity() / 360.0 * m_width * m_rollFactor * kPi);
        // At 180 degrees per unit of time, width 100 and roll factor 1, the rim moves about 157,
        // which is 1.57 widths.
        speed = std::max(getVelocity().length(), rolling) / m_width;
    }
    // Must come before the sprite is placed, because m_flipY decides both the mirror and the sign
    // of the angle there.
    flipIfUpsideDown();
    const EntitySprite* current = getCurrentSprite();
    // A sprite of kind 0 plays to its end whatever the speed; the others stay while they accept
    // it.
    const bool fits = current && (current->getKind() == 0 ? !current->isDone() : current->acceptsSpeed(speed));
    if (!fits) {
        // The first sprite in the list that accepts the speed wins, so list order settles
        // overlaps. If none accepts it, the current one stays.
        for (std::size_t i = 0; i < m_extraSprites.size(); ++i) {
            if (m_extraSprites[i]->acceptsSpeed(speed)) {
                m_currentExtraSprite = static_cast<int32_t>(i);
                break;
            }
        }
    }
    updateSprite(speed);
}

void ElementEntity::updateSprite(double speed)
{
    EntitySprite* sprite = getCurrentSprite();
    if (!sprite)
        return;
    // m_justStarted is set by onLevelStarted, so the sprite begins from its start. The restart
    // comes before the advance, or this frame's step would be lost.
    if (m_justStarted)
        sprite->restart();
    if (!m_dead)
        sprite->advance(speed);
    sprite->place(m_position, m_flipY ? -m_angle : m_angle, m_flipY, m_scale,
                  m_spriteTimeFlag ? kFixedSpriteWidth : m_width);
}

// Places the current sprite again without advancing or restarting it, for use when the entity has
// moved but no time should pass.
void ElementEntity::refreshSprite()
{
    if (EntitySprite* sprite = getCurrentSprite())
        sprite->place(m_position, m_flipY ? -m_angle : m_angle, m_flipY, m_scale,
                      m_spriteTimeFlag ? kFixedSpriteWidth : m_width);
}
