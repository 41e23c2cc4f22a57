/*
 * Holds a picture placed in a level, either a still cell or an animation, and draws, copies, loads
 * and saves it. The sprite carries the picture, while position, angle, flips, clips, colour and
 * size live in the decoration and are handed to the sprite at each draw. Binary records store
 * position, priority and picture relative to running values in LevelRecordState. They must
 * therefore be read in the order they were written and from the same starting values, and the
 * reader and writer must advance those values alike.
 */
#include "game/world/ElementDecoration.h"

#include "game/world/LayerView.h"
#include "game/world/LevelRecordState.h"
#include "pzui/AnimationDefs.h"
#include "pzui/AnimationPlayback.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/DebugLog.h"
#include "pzui/GraphicRef.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMapSprite.h"
#include "pzui/ImageMaps.h"
#include "pzui/Utilities.h"
#include "pzui/XmlElement.h"

#include <algorithm>
#include <cmath>

namespace {

// First byte of a binary record: 0 reuses the running picture index, 1 is followed by an index, 2
// by an animation name. The numbers are part of the stored format.
constexpr uint8_t kImageSameAsLast = 0;
constexpr uint8_t kImageIndex = 1;
constexpr uint8_t kImageAnimation = 2;

int32_t hundredths(double value)
{
    return LevelRecordState::toHundredths(value);
}

} // namespace

ElementDecoration::ElementDecoration() = default;

ElementDecoration::ElementDecoration(const ElementDecoration& other)
    : Element(other)
    , m_position(other.m_position)
    , m_spriteShared(other.m_spriteShared)
    , m_angle(other.m_angle)
    , m_flipX(other.m_flipX)
    , m_flipY(other.m_flipY)
    , m_clipLeft(other.m_clipLeft)
    , m_clipRight(other.m_clipRight)
    , m_clipTop(other.m_clipTop)
    , m_clipBottom(other.m_clipBottom)
    , m_colour(other.m_colour)
    , m_width(other.m_width)
    , m_height(other.m_height)
    , m_radius(other.m_radius)
{
    // An owned sprite is duplicated so that each decoration deletes its own. A shared sprite is
    // pointed to by both and deleted by neither.
    if (other.m_sprite)
        m_sprite = other.m_spriteShared ? other.m_sprite : new ImageMapSprite(*other.m_sprite);
}

ElementDecoration::~ElementDecoration()
{
    if (!m_spriteShared)
        delete m_sprite;
}

// Takes ownership of the given sprite, which may be null. It must not be the sprite already held,
// since an owned one is deleted before the new pointer is stored.
void ElementDecoration::replaceSprite(ImageMapSprite* sprite)
{
    if (!m_spriteShared)
        delete m_sprite;
    m_sprite = sprite;
    m_spriteShared = false;
}

std::string ElementDecoration::getDebugName() const
{
    std::string name = "Decoration ";
    if (!m_sprite)
        return name;
    // An animation is named first; the cell lookup serves still pictures only.
    if (const AnimationPlayback* playback = m_sprite->getAnimation())
        return name + AnimationDefs::getInstance()->nameOf(playback->getDefinition());
    if (ImageMaps::hasInstance()) {
        ImageMaps* maps = ImageMaps::getInstance();
        if (const ImageMapCellRef* cell = maps->findCellRef(m_sprite->getImageMap(), m_sprite->getCellIndex()))
            name += maps->getCellName(cell);
    }
    return name;
}

void ElementDecoration::setNeededImages()
{
    DebugLog::getInstance()->write("setNeededImages decoration: ");
    if (m_sprite)
        m_sprite->markImagesNeeded();
}

void ElementDecoration::scale(double factor)
{
    setWidth(m_width * factor);
}

void ElementDecoration::onSizeChanged()
{
    // A 200 by 100 picture at width 50 gets height 100 / 200 * 50 = 25. The cast keeps the ratio
    // from being cut to a whole number, and a picture without width leaves the height as it was.
    if (m_sprite && m_sprite->getWidth() > 0)
        m_height = static_cast<double>(m_sprite->getHeight()) / m_sprite->getWidth() * m_width;
    // Half the diagonal, so the circle covers the picture at any angle.
    m_radius = 0.5 * std::sqrt(m_width * m_width + m_height * m_height);
}

double ElementDecoration::getBoundsSize() const
{
    return std::max(getRight() - getLeft(), getBottom() - getTop());
}

double ElementDecoration::getMaxSize() const
{
    return std::max(m_width, m_height);
}

void ElementDecoration::setImage(const GraphicRef& image)
{
    // A reference that is neither a cell nor an animation leaves the present picture in place.
    if (image.getKind() == GraphicRef::kCell)
        setImageCell(image.getCellName());
    else if (image.getKind() == GraphicRef::kAnimation)
        setImageAnimation(image.getAnimationName());
}

void ElementDecoration::setImageCell(const std::string& cellName)
{
    setImageCellRef(ImageMaps::getInstance()->findCell(cellName));
}

void ElementDecoration::setImageCellRef(const ImageMapCellRef* cell)
{
    // A null cell removes the picture; the decoration then draws nothing.
    if (!cell) {
        replaceSprite(nullptr);
        return;
    }
    auto* sprite = new ImageMapSprite();
    sprite->setImageMap(cell->getImageMap());
    sprite->setCellIndex(cell->getCellIndex());
    replaceSprite(sprite);
}

void ElementDecoration::setImageAnimation(const std::string& animationName)
{
    auto* sprite = new ImageMapSprite();
    sprite->setAnimation(AnimationDefs::getInstance()->find(animationName), 1.0, nullptr);
    replaceSprite(sprite);
}

void ElementDecoration::setClip(int left, int top, int right, int bottom)
{
    m_clipLeft = left;
    m_clipTop = top;
    m_clipRight = right;
    m_clipBottom = bottom;
    if (!m_sprite)
        return;
    // Clips that together exceed the picture are dropped as a pair: on a picture 100 wide, 60 and
    // 50 both become 0, while 60 and 40 are kept. Without a sprite there is nothing to measure, so
    // the values are stored as given.
    if (m_sprite->getWidth() < m_clipLeft + m_clipRight) {
        m_clipLeft = 0;
        m_clipRight = 0;
    }
    if (m_sprite->getHeight() < m_clipTop + m_clipBottom) {
        m_clipTop = 0;
        m_clipBottom = 0;
    }
}

void ElementDecoration::resetToNaturalWidth()
{
    // Changes the width alone; height and radius stay as they are until onSizeChanged recomputes
    // them.
    if (m_sprite)
        m_width = m_sprite->getWidth();
}

void ElementDecoration::setColour(float r, float g, float b, float a)
{
    m_colour.r = r;
    m_colour.g = g;
    m_colour.b = b;
    m_colour.a = a;
}

GraphicRef ElementDecoration::getImageRef() const
{
    return m_sprite ? m_sprite->getGraphicRef() : GraphicRef();
}

void ElementDecoration::drawSprite(LayerView& view)
{
    if (!m_sprite)
        return;
    // All values are set again before each draw, because a shared sprite may still carry those of
    // another decoration.
    m_sprite->setPosition(m_position);
    m_sprite->setAngle(m_angle);
    m_sprite->setClip(true, m_clipLeft, m_clipTop, m_clipRight, m_clipBottom);
    m_sprite->setFlip(m_flipX, m_flipY);
    m_sprite->setWidth(m_width);
    // The view's alpha fades the picture without changing the stored colour: 0.5 in a view of
    // alpha 0.5 is drawn at 0.25.
    m_sprite->setColour(m_colour.r, m_colour.g, m_colour.b, static_cast<float>(m_colour.a * view.getAlpha()));
    m_sprite->draw(view);
}

void ElementDecoration::drawImage(LayerView& view)
{
    drawSprite(view);
}

void ElementDecoration::countImageMapUse(std::map<ImageMapCellRef*, int>& useCounts)
{
    if (m_sprite)
        m_sprite->countImageMapUse(useCounts);
}

void ElementDecoration::recordImageMapScale(std::map<ImageMapCellRef*, double>& largestWidths)
{
    if (m_sprite)
        m_sprite->recordImageMapScale(largestWidths);
}

std::shared_ptr<Element> ElementDecoration::clone() const
{
    // The copy constructor decides whether the sprite is duplicated or shared.
    return std::make_shared<ElementDecoration>(*this);
}

void ElementDecoration::readXML(XmlElement& element)
{
    GraphicRef image;
    std::string cell;
    std::string animation;
    element.getString("cell", cell);
    element.getString("anim", animation);
    if (!cell.empty())
        image.setCell(cell);
    if (!animation.empty())
        image.setAnimation(animation);
    // With neither attribute filled in, the reference stays empty and setImage keeps the current
    // picture.
    setImage(image);
    // The position starts afresh, whereas the values read after it start from what the decoration
    // already holds.
    m_position = Vector2();
    element.getDouble("posx", m_position.x);
    element.getDouble("posy", m_position.y);
    element.getDouble("angle", m_angle);
    element.getBool("flipx", m_flipX);
    element.getBool("flipy", m_flipY);
    element.getInt("clipleft", m_clipLeft);
    element.getInt("clipright", m_clipRight);
    element.getInt("cliptop", m_clipTop);
    element.getInt("clipbottom", m_clipBottom);
    Colour colour = m_colour;
    element.getFloat("r", colour.r);
    element.getFloat("g", colour.g);
    element.getFloat("b", colour.b);
    element.getFloat("a", colour.a);
    m_colour.set(colour.r, colour.g, colour.b, colour.a);
    element.getDouble("width", m_width);
    element.getDouble("height", m_height);
    // Computed here instead of through onSizeChanged, which would replace the height just read
    // with one derived from the picture's proportions.
    m_radius = 0.5 * std::sqrt(m_width * m_width + m_height * m_height);
    readPriorityXML(element);
}

void ElementDecoration::writeXML(XmlElement& element) const
{
    // The attribute names have to match those in readXML, or a saved decoration loses the value on
    // loading.
    const GraphicRef image = getImageRef();
    if (image.getKind() == GraphicRef::kCell)
        element.setString("cell", image.getCellName());
    else if (image.getKind() == GraphicRef::kAnimation)
        element.setString("anim", image.getAnimationName());
    element.setDouble("posx", m_position.x);
    element.setDouble("posy", m_position.y);
    element.setDouble("angle", m_angle);
    element.setBool("flipx", m_flipX);
    element.setBool("flipy", m_flipY);
    element.setInt("clipleft", m_clipLeft);
    element.setInt("clipright", m_clipRight);
    element.setInt("cliptop", m_clipTop);
    element.setInt("clipbottom", m_clipBottom);
    element.setFloat("r", m_colour.r);
    element.setFloat("g", m_colour.g);
    element.setFloat("b", m_colour.b);
    element.setFloat("a", m_colour.a);
    element.setDouble("width", m_width);
    element.setDouble("height", m_height);
    element.setInt("priority", getPriority());
}

bool ElementDecoration::readBinary(BinaryReader& reader, int)
{
    // The record is read into locals first, so a failed read leaves the decoration's own fields
    // unchanged. The running values in LevelRecordState may have moved by then.
    const uint8_t imageMode = reader.readByte();
    int32_t imageIndex = -1;
    std::string animationName;
    bool hasAnimation = false;
    if (imageMode == kImageSameAsLast) {
        // The previous index may be -1, after an animation for instance, and then the record names
        // no cell.
        imageIndex = LevelRecordState::previousImageIndex;
    } else if (imageMode == kImageIndex) {
        imageIndex = reader.readInt();
        LevelRecordState::previousImageIndex = imageIndex;
    } else if (imageMode == kImageAnimation) {
        animationName = reader.readString();
        hasAnimation = true;
        LevelRecordState::previousImageIndex = -1;
    }
    // Position is stored as a difference in hundredths: a running value of 1000 and a stored -250
    // give 750, which is 7.5 level units. The wrapping addition undoes the writer's wrapping
    // subtraction even when the difference overflows.
    LevelRecordState::previousX = LevelRecordState::wrappingAdd(LevelRecordState::previousX, reader.readInt());
    LevelRecordState::previousY = LevelRecordState::wrappingAdd(LevelRecordState::previousY, reader.readInt());
    const int32_t angle = reader.readInt();
    const uint8_t extras = reader.readByte();
    bool flipX = false;
    bool flipY = false;
    int32_t clips[4] = {0, 0, 0, 0};
    // Flips and clips are present only when this byte is not 0; otherwise they take the defaults
    // above.
    if (extras != 0) {
        flipX = reader.readBool();
        flipY = reader.readBool();
        for (int32_t& clip : clips)
            clip = reader.readInt();
    }
    Colour colour;
    colour.readBinaryBytes(reader);
    const int32_t width = reader.readInt();
    const int32_t height = reader.readInt();
    LevelRecordState::previousPriority =
        LevelRecordState::wrappingAdd(LevelRecordState::previousPriority, reader.readInt());
    // One check covers all the reads above and has to come before the first member is assigned.
    if (reader.hasFailed())
        return false;

    // An index of -1 sets no picture and does not remove one already there.
    if (hasAnimation)
        setImageAnimation(animationName);
    else if (imageIndex != -1)
        setImageCellRef(LevelRecordState::cellAt(imageIndex));
    m_position.set(LevelRecordState::previousX * 0.01, LevelRecordState::previousY * 0.01);
    m_angle = angle * 0.01;
    m_flipX = flipX;
    m_flipY = flipY;
    // Stored order is left, right, top, bottom, unlike the parameters of setClip.
    m_clipLeft = clips[0];
    m_clipRight = clips[1];
    m_clipTop = clips[2];
    m_clipBottom = clips[3];
    m_colour = colour;
    m_width = width * 0.01;
    m_height = height * 0.01;
    m_radius = 0.5 * std::sqrt(m_width * m_width + m_height * m_height);
    // The running priority is the full value, not the difference read from the record.
    setPriority(LevelRecordState::previousPriority);
    return true;
}

void ElementDecoration::writeBinary(BinaryWriter& writer, int) const
{
    const GraphicRef image = getImageRef();
    if (image.getKind() == GraphicRef::kAnimation) {
        writer.writeByte(kImageAnimation);
        writer.writeString(image.getAnimationName());
        // readBinary makes the same reset after an animation; without it the next "same as last"
        // record would resolve to a different cell.
        LevelRecordState::previousImageIndex = -1;
    } else {
        // No picture is written as -1, so a decoration without one that follows an animation needs
        // only the single "same as last" byte.
        const int32_t index =
            image.getKind() == GraphicRef::kCell ? LevelRecordState::indexOfCellName(image.getCellName()) : -1;
        if (index == LevelRecordState::previousImageIndex) {
            writer.writeByte(kImageSameAsLast);
        } else {
            writer.writeByte(kImageIndex);
            writer.writeInt(index);
            LevelRecordState::previousImageIndex = index;
        }
    }
    // Differences are taken between values already turned into hundredths, so conversion errors do
    // not add up from record to record.
    const int32_t x = hundredths(m_position.x);
    const int32_t y = hundredths(m_position.y);
    writer.writeInt(LevelRecordState::wrappingSubtract(x, LevelRecordState::previousX));
    writer.writeInt(LevelRecordState::wrappingSubtract(y, LevelRecordState::previousY));
    LevelRecordState::previousX = x;
    LevelRecordState::previousY = y;
    writer.writeInt(hundredths(m_angle));
    // One flip or non-zero clip is enough for all six values to be written, since the reader takes
    // them as a block.
    const bool hasExtras = m_flipX || m_flipY || m_clipLeft != 0 || m_clipRight != 0 || m_clipTop != 0 ||
                           m_clipBottom != 0;
    writer.writeByte(hasExtras ? 1 : 0);
    if (hasExtras) {
        writer.writeBool(m_flipX);
        writer.writeBool(m_flipY);
        writer.writeInt(m_clipLeft);
        writer.writeInt(m_clipRight);
        writer.writeInt(m_clipTop);
        writer.writeInt(m_clipBottom);
    }
    m_colour.writeBinaryBytes(writer);
    writer.writeInt(hundredths(m_width));
    writer.writeInt(hundredths(m_height));
    writer.writeInt(LevelRecordState::wrappingSubtract(getPriority(), LevelRecordState::previousPriority));
    // Kept in step with readBinary, which adds each stored difference to the same running
    // priority.
    LevelRecordState::previousPriority = getPriority();
}
