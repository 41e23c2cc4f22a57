/*
 * Draws one picture, either a fixed cell of an image map or the current frame of an animation, at
 * a world position mapped to the screen through a view. The setters only store state; draw()
 * combines it with the frame's own flips, angle, scale, alpha and offset and passes the result to
 * the image map. The playback belongs to the sprite, while the image map is shared and outlives
 * it, so draw() sets the map's cell, clip, blend and colour afresh. An animation with a definition
 * takes precedence when drawing and measuring, and updateAnimation() has to be called for it to
 * advance.
 */
#include "pzui/ImageMapSprite.h"

#include "pzui/AnimationDef.h"
#include "pzui/AnimationDefs.h"
#include "pzui/AnimationPlayback.h"
#include "pzui/GraphicRef.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/ViewMapping.h"

#include <algorithm>

ImageMapSprite::ImageMapSprite() = default;

ImageMapSprite::~ImageMapSprite()
{
    clearAnimation();
}

ImageMapSprite::ImageMapSprite(const ImageMapSprite& other)
{
    copy(other);
}

ImageMapSprite& ImageMapSprite::operator=(const ImageMapSprite& other)
{
    if (this != &other)
        copy(other);
    return *this;
}

// The playback is duplicated, so the two sprites animate separately from then on, while the image
// map pointer is shared. A new field must be added here by hand, since the copy constructor and
// assignment both rely on this method.
void ImageMapSprite::copy(const ImageMapSprite& other)
{
    // Without this test a self-copy would destroy its own playback below before reading it.
    if (this == &other)
        return;
    m_position = other.m_position;
    m_width = other.m_width;
    m_useScale = other.m_useScale;
    m_scale = other.m_scale;
    m_naturalSize = other.m_naturalSize;
    m_cellIndex = other.m_cellIndex;
    m_angle = other.m_angle;
    m_flipX = other.m_flipX;
    m_flipY = other.m_flipY;
    clearAnimation();
    if (other.m_animation) {
        m_animation = std::make_unique<AnimationPlayback>();
        m_animation->copyFrom(*other.m_animation);
    }
    m_imageMap = other.m_imageMap;
    m_shadow = other.m_shadow;
    m_shadowOffsetX = other.m_shadowOffsetX;
    m_shadowOffsetY = other.m_shadowOffsetY;
    m_r = other.m_r;
    m_g = other.m_g;
    m_b = other.m_b;
    m_a = other.m_a;
    m_additive = other.m_additive;
    m_colourLocked = other.m_colourLocked;
    m_clip = other.m_clip;
    m_clipLeft = other.m_clipLeft;
    m_clipTop = other.m_clipTop;
    m_clipRight = other.m_clipRight;
    m_clipBottom = other.m_clipBottom;
}

void ImageMapSprite::clearAnimation()
{
    if (!m_animation)
        return;
    m_animation->clear();
    m_animation.reset();
}

// Takes effect in draw() in place of the stored width, which is kept but no longer consulted.
// Natural size, when on, still wins over both.
void ImageMapSprite::setScale(double scale)
{
    m_scale = scale;
    m_useScale = true;
}

void ImageMapSprite::setFlip(bool flipX, bool flipY)
{
    m_flipX = flipX;
    m_flipY = flipY;
}

void ImageMapSprite::setShadow(bool enabled, int offsetX, int offsetY)
{
    m_shadow = enabled;
    m_shadowOffsetX = offsetX;
    m_shadowOffsetY = offsetY;
}

void ImageMapSprite::setClip(bool enabled, int left, int top, int right, int bottom)
{
    m_clip = enabled;
    m_clipLeft = left;
    m_clipTop = top;
    m_clipRight = right;
    m_clipBottom = bottom;
}

// The lock protects only red, green and blue. Alpha is stored before the test, so a locked sprite
// can still be faded.
void ImageMapSprite::setColour(float r, float g, float b, float a)
{
    m_a = a;
    if (m_colourLocked)
        return;
    m_r = r;
    m_g = g;
    m_b = b;
}

// Any running playback is dropped first, so setting the same definition again starts a new
// playback rather than continuing the old one.
void ImageMapSprite::setAnimation(const AnimationDef* definition, double speed,
                                  PZUI::Listener* endListener)
{
    clearAnimation();
    m_animation = std::make_unique<AnimationPlayback>();
    m_animation->init(definition, endListener, speed);
}

void ImageMapSprite::updateAnimation()
{
    if (m_animation)
        m_animation->update();
}

// Works out the source picture, then zoom, flips, angle, pivot and offset, and finally draws the
// optional shadow beneath the picture. It reads the playback but does not advance it, so repeated
// draws between updates show the same frame.
void ImageMapSprite::draw(const PZUI::ViewMapping& view)
{
    ImageMap* imageMap = m_imageMap;
    int cell = m_cellIndex;
    bool frameFlipX = false;
    bool frameFlipY = false;
    float frameScale = 1.0f;
    float frameAngle = 0.0f;
    float frameAlpha = 1.0f;
    Vector2 frameOffset;
    double pivotFractionX = 0.5;
    double pivotFractionY = 0.5;

    const AnimationDef* definition = m_animation ? m_animation->getDefinition() : nullptr;
    // From here the frame's map and cell replace the sprite's own. Without a definition the
    // defaults above stand: no flip or offset, scale and alpha 1, pivot at the centre.
    if (definition) {
        imageMap = m_animation->getFrameImageMap();
        cell = m_animation->getFrameCell();
        m_animation->getFrameValues(frameFlipX, frameFlipY, frameScale, frameAngle, frameAlpha,
                                    frameOffset);
        pivotFractionX = definition->getCentreX();
        pivotFractionY = definition->getCentreY();
        // A mirrored picture turns the opposite way, so each flip negates the frame's angle and
        // mirrors the pivot on its axis: 0.25 becomes 0.75. With both flips the angle is negated
        // twice and ends unchanged, but both pivot fractions stay mirrored.
        if (frameFlipX) {
            frameAngle = -frameAngle;
            pivotFractionX = 1.0 - pivotFractionX;
        }
        if (frameFlipY) {
            frameAngle = -frameAngle;
            pivotFractionY = 1.0 - pivotFractionY;
        }
    }
    if (!imageMap)
        return;

    const double pixelWidth = view.scaleX(m_width);
    // The map is shared, so a clip left on it by other drawing is switched off first. The cell
    // must be selected before the size calls below, which report on the current cell.
    imageMap->setClip(false, 0, 0, 0, 0);
    imageMap->setCurrentCell(cell);
    const double cellWidth = imageMap->getCellWidthF();
    const double cellHeight = imageMap->getCellHeightF();
    // Also covers an invalid cell: there is nothing to draw and no width to divide by.
    if (cellWidth <= 0.0)
        return;

    // Natural size beats scale, and scale beats width. A width of 120 pixels over a cell 60 wide
    // gives a zoom of 2. The same zoom serves both axes, so the cell keeps its proportions.
    double zoomBase = pixelWidth / cellWidth;
    if (m_naturalSize)
        zoomBase = 1.0;
    else if (m_useScale)
        zoomBase = view.scaleX(m_scale);

    // The two flips combine by toggling, so a flipped frame in a flipped sprite is drawn
    // unflipped.
    if (m_flipX)
        frameFlipX = !frameFlipX;
    if (m_flipY)
        frameFlipY = !frameFlipY;

    // The sprite's flip mirrors the sum of both angles. With m_angle 10 and a frame angle of 30,
    // m_flipX gives -40. If the frame is flipped as well, -30 + 10 = -20 becomes 20, and a pivot
    // of 0.25 goes to 0.75 and back to 0.25, in step with the cancelled flip.
    float angle = static_cast<float>(m_angle + frameAngle);
    if (m_flipX) {
        pivotFractionX = 1.0 - pivotFractionX;
        angle = -angle;
    }
    if (m_flipY) {
        pivotFractionY = 1.0 - pivotFractionY;
        angle = -angle;
    }
    const float pivotX = static_cast<float>(cellWidth * pivotFractionX);
    const float pivotY = static_cast<float>(cellHeight * pivotFractionY);

    // The offset is in cell units, so it takes the base zoom but not the frame's own scale: an
    // offset of 10 at zoom 2 moves the picture 20 pixels even if the frame is drawn at scale 1.5.
    // It is turned by the sprite's angle first and mirrored afterwards, when the screen position
    // is formed.
    frameOffset *= zoomBase;
    frameOffset.rotate(m_angle);
    const float zoom = static_cast<float>(frameScale * zoomBase);

    const float screenX =
        static_cast<float>(view.toScreenX(m_position.x) + (m_flipX ? -frameOffset.x : frameOffset.x));
    const float screenY =
        static_cast<float>(view.toScreenY(m_position.y) + (m_flipY ? -frameOffset.y : frameOffset.y));

    if (m_additive)
        imageMap->setAdditiveBlend();
    else
        imageMap->setNormalBlend();

    // Drawn before the picture so that it lies underneath. Its strength follows the picture's
    // alpha: 0.5 from the frame and 0.8 from the sprite give 0.5 * 0.8 * 0.35 = 0.14.
    if (m_shadow) {
        // The shadow turns about the image centre whatever the pivot.
        imageMap->setColour(0.0f, 0.0f, 0.0f, frameAlpha * m_a * 0.35f);
        imageMap->drawCellCentred(screenX + static_cast<float>(m_shadowOffsetX),
                                  screenY + static_cast<float>(m_shadowOffsetY), angle, zoom, 1.0f,
                                  frameFlipX, frameFlipY);
    }

    // Has to follow the shadow, which leaves the map's colour black.
    imageMap->setColour(m_r, m_g, m_b, frameAlpha * m_a);
    if (m_clip)
        imageMap->drawCellPart(screenX, screenY, pivotX, pivotY, angle, zoom, 1.0f, frameFlipX,
                               frameFlipY, m_clipLeft, m_clipTop, m_clipRight, m_clipBottom);
    else
        imageMap->drawCellAtPivot(screenX, screenY, pivotX, pivotY, angle, zoom, 1.0f, frameFlipX,
                                  frameFlipY);

    // Puts the blend mode back so that later drawing does not inherit additive blending.
    if (m_additive)
        imageMap->setNormalBlend();
}

// On an unlocked sprite the given colour is kept after the call. On a locked one it applies to
// this draw alone, and the previous colour, alpha included, returns afterwards. The colour goes
// through the fields because draw() takes it from there.
void ImageMapSprite::drawWithColour(const PZUI::ViewMapping& view, float r, float g, float b, float a)
{
    if (!m_colourLocked) {
        m_r = r;
        m_g = g;
        m_b = b;
        m_a = a;
        draw(view);
        return;
    }
    const float savedR = m_r;
    const float savedG = m_g;
    const float savedB = m_b;
    const float savedA = m_a;
    m_colourLocked = false;
    m_r = r;
    m_g = g;
    m_b = b;
    m_a = a;
    draw(view);
    m_a = savedA;
    if (!m_colourLocked) {
        m_r = savedR;
        m_g = savedG;
        m_b = savedB;
    }
    m_colourLocked = true;
}

// Flags the pictures without loading them; ImageMaps::loadUnloadNeeded() acts on the flags. The
// sprite's own map is flagged even when an animation is playing.
void ImageMapSprite::markImagesNeeded()
{
    if (m_imageMap)
        m_imageMap->setNeeded(true);
    if (m_animation && m_animation->getDefinition())
        m_animation->getDefinition()->setImageMapsNeeded();
}

// Gives the cell's own width, not the width drawn on screen. For an animation it is the widest
// frame, so the result does not vary as frames change. Although const, it changes the shared map's
// current cell.
int ImageMapSprite::getWidth() const
{
    if (m_animation && m_animation->getDefinition())
        return m_animation->getDefinition()->getMaxFrameWidth();
    if (!m_imageMap)
        return 0;
    m_imageMap->setCurrentCell(m_cellIndex);
    return m_imageMap->getCellWidth();
}

int ImageMapSprite::getHeight() const
{
    if (m_animation && m_animation->getDefinition())
        return m_animation->getDefinition()->getMaxFrameHeight();
    if (!m_imageMap)
        return 0;
    m_imageMap->setCurrentCell(m_cellIndex);
    return m_imageMap->getCellHeight();
}

// The sprite's own map comes first here, and the animation is asked only when there is none, the
// reverse of the order in draw().
std::string ImageMapSprite::getImageMapName() const
{
    if (m_imageMap)
        return m_imageMap->getName();
    if (m_animation && m_animation->getDefinition())
        return m_animation->getDefinition()->getImageMapName();
    return std::string();
}

// Reports what draw() would show, with frame and sprite flips toggled together in the same way.
// The map may come back null.
void ImageMapSprite::getDrawInfo(ImageMap*& imageMap, int& cellIndex, bool& flipX, bool& flipY) const
{
    imageMap = m_imageMap;
    cellIndex = m_cellIndex;
    flipX = m_flipX;
    flipY = m_flipY;
    if (!m_animation || !m_animation->getDefinition())
        return;
    imageMap = m_animation->getFrameImageMap();
    cellIndex = m_animation->getFrameCell();
    if (m_animation->getFrameFlipX())
        flipX = !flipX;
    if (m_animation->getFrameFlipY())
        flipY = !flipY;
}

GraphicRef ImageMapSprite::getGraphicRef() const
{
    GraphicRef ref;
    if (m_imageMap) {
        ImageMaps* maps = ImageMaps::getInstance();
        // A cell without a registered name yields a null reference, which getCellName() turns into
        // an empty name.
        ref.setCell(maps->getCellName(maps->findCellRef(m_imageMap, m_cellIndex)));
    } else if (m_animation) {
        ref.setAnimation(AnimationDefs::getInstance()->nameOf(m_animation->getDefinition()));
    }
    return ref;
}

// Adds one for the sprite's own cell; animation frames are not counted. Sprites showing the same
// cell share one key, because the registry returns the same reference for the same map and index.
// Unnamed cells have no reference and are skipped.
void ImageMapSprite::countImageMapUse(std::map<ImageMapCellRef*, int>& counts) const
{
    if (!m_imageMap)
        return;
    ImageMapCellRef* ref = ImageMaps::getInstance()->findCellRef(m_imageMap, m_cellIndex);
    if (ref)
        ++counts[ref];
}

// Keeps the largest stored width for each cell, before any view scaling: sprites of widths 40, 90
// and 60 on one cell leave 90.
void ImageMapSprite::recordImageMapScale(std::map<ImageMapCellRef*, double>& widths) const
{
    if (!m_imageMap)
        return;
    ImageMapCellRef* ref = ImageMaps::getInstance()->findCellRef(m_imageMap, m_cellIndex);
    auto found = widths.find(ref);
    if (found == widths.end())
        widths[ref] = m_width;
    else
        found->second = std::max(found->second, m_width);
}
