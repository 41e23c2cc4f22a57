/*
 * Saves and loads an entity's level record as XML and as binary, then turns the loaded settings
 * into running behaviour. Both readers gather the numbers in locals and change the entity once
 * these have passed their checks. The binary form stores position and priority as differences from
 * the record before, held in LevelRecordState, so records must be read in the order they were
 * written and from the same starting values. onLevelLoaded builds controllers from the parameter
 * blocks, and onLevelStarted starts them together with the entity's motion and animation.
 */
#include "game/entities/ElementEntity.h"

#include "game/controllers/ContVarMoveDirection.h"
#include "game/controllers/ContVarPathFollow.h"
#include "game/controllers/ContVarRandomArea.h"
#include "game/controllers/ControllerMoveDirection.h"
#include "game/controllers/ControllerPathFollow.h"
#include "game/controllers/ControllerRandomArea.h"
#include "game/entities/EntityEmitter.h"
#include "game/entities/SkeletonAnimState.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ElementPath.h"
#include "game/world/Level.h"
#include "game/world/LevelRecordState.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Path.h"
#include "pzui/Utilities.h"
#include "pzui/XmlElement.h"

#include "KEngine.h"

#include <cmath>

namespace {

// The level's parameter blocks and emitter, in the order of their presence flags.
enum Block { kMoveDirectionBlock, kPathFollowBlock, kRandomAreaBlock, kEmitterBlock, kBlockCount };
// Indexed by Block, so the order must match the enum. The names are the XML child elements and
// also appear in the binary reader's problem messages.
const char* const kBlockNames[kBlockCount] = {"movedir", "pathfol", "randarea", "entemit"};

// An area gives a width of its square root or so; the width must stay a usable length.
constexpr double kLargestArea = LevelRecordState::kLargestNumber * LevelRecordState::kLargestNumber;

// A child of that name, or an invalid handle; the element's iteration starts again afterwards.
XmlElement childNamed(XmlElement& element, const char* name)
{
    // Starting over first lets the child be found wherever an earlier search stopped, so the
    // blocks may stand in any order in the element.
    element.resetIteration();
    XmlElement child = element.nextChildElement(name);
    element.resetIteration();
    return child;
}

// The block is returned even when reading failed; the caller must look at the read flag before
// using it.
template <class Block>
std::shared_ptr<Block> readBlock(BinaryReader& reader, int version, bool& read)
{
    auto block = std::make_shared<Block>();
    read = block->readBinary(reader, version);
    return block;
}

} // namespace

// Fills the entity from an XML level record. Position, velocity and area start from 0, while
// angular velocity, angle and scale start from the entity's present values.
void ElementEntity::readXML(XmlElement& element)
{
    if (!element.isValid())
        return;
    Vector2 position;
    element.getDouble("posx", position.x);
    element.getDouble("posy", position.y);
    Vector2 initialVelocity;
    element.getDouble("initvelx", initialVelocity.x);
    element.getDouble("initvely", initialVelocity.y);
    double initialAngularVelocity = m_initialAngularVelocity;
    element.getDouble("initangvel", initialAngularVelocity);
    double angle = m_angle;
    element.getDouble("angle", angle);
    double scale = m_scale;
    element.getDouble("scale", scale);
    double area = 0.0;
    element.getDouble("area", area);
    // The text reader takes "inf" and "nan" as numbers; the physics world cannot hold them. Such a
    // record is skipped whole, as a binary one would be.
    const bool usable = LevelRecordState::isUsableNumber(position.x) && LevelRecordState::isUsableNumber(position.y) &&
                        LevelRecordState::isUsableNumber(initialVelocity.x) &&
                        LevelRecordState::isUsableNumber(initialVelocity.y) &&
                        LevelRecordState::isUsableNumber(initialAngularVelocity) &&
                        LevelRecordState::isUsableNumber(angle) && LevelRecordState::isUsableNumber(scale) &&
                        std::isfinite(area) && std::fabs(area) <= kLargestArea;
    if (!usable) {
        KEngine::logMessage("%s", ("entity '" + m_name + "': a position, speed, angle, scale or area is not a "
                                   "usable number; its record is skipped")
                                      .c_str());
        return;
    }
    // From here on the entity is changed. Nothing above has touched it, so a skipped record leaves
    // it as its prototype made it.
    setPosition(position);
    element.getInt("tranlevs", m_tranLevs);
    element.getInt("special", m_special);
    m_initialVelocity = initialVelocity;
    m_initialAngularVelocity = initialAngularVelocity;
    m_angle = angle;
    m_scale = scale;
    element.getBool("flipy", m_flipY);
    element.getInt("clipleft", m_clipLeft);
    element.getInt("clipright", m_clipRight);
    element.getInt("cliptop", m_clipTop);
    element.getInt("clipbottom", m_clipBottom);
    // A missing component keeps the prototype's.
    Colour colour = m_colour;
    element.getFloat("r", colour.r);
    element.getFloat("g", colour.g);
    element.getFloat("b", colour.b);
    element.getFloat("a", colour.a);
    m_colour.set(colour.r, colour.g, colour.b, colour.a);
    // The real area comes before the displayed one, and the width is then derived from the
    // displayed area. The width and height that writeXML stores are not read back.
    setArea(area);
    setDisplayedArea(area);
    // setDisplayedArea returns early when the area differs by 0.01 or less, so the sizes that
    // depend on the width are refreshed here in any case.
    onSizeChanged();
    readPriorityXML(element);
    // A block the record lacks keeps the prototype's.
    if (XmlElement child = childNamed(element, kBlockNames[kMoveDirectionBlock]); child.isValid()) {
        // A new block is made instead of filling the present one, since the pointer is shared and
        // its other holders would see the change.
        m_moveDirectionVars = std::make_shared<ContVarMoveDirection>();
        m_moveDirectionVars->readXml(child);
    }
    if (XmlElement child = childNamed(element, kBlockNames[kPathFollowBlock]); child.isValid()) {
        m_pathFollowVars = std::make_shared<ContVarPathFollow>();
        m_pathFollowVars->readXml(child);
    }
    if (XmlElement child = childNamed(element, kBlockNames[kRandomAreaBlock]); child.isValid()) {
        m_randomAreaVars = std::make_shared<ContVarRandomArea>();
        m_randomAreaVars->readXml(child);
    }
    if (XmlElement child = childNamed(element, kBlockNames[kEmitterBlock]); child.isValid()) {
        auto emitter = std::make_shared<EntityEmitter>();
        // Here the emitter is attached before it is read, whereas the binary reader attaches it
        // after its data has proved good.
        setEmitter(emitter);
        emitter->readXML(child);
    }
}

void ElementEntity::writeXML(XmlElement& element) const
{
    if (!element.isValid())
        return;
    element.setString("entitydef", m_name);
    element.setDouble("posx", m_position.x);
    element.setDouble("posy", m_position.y);
    element.setInt("tranlevs", m_tranLevs);
    element.setInt("special", m_special);
    element.setDouble("initvelx", m_initialVelocity.x);
    element.setDouble("initvely", m_initialVelocity.y);
    element.setDouble("initangvel", m_initialAngularVelocity);
    element.setDouble("angle", m_angle);
    element.setDouble("scale", m_scale);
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
    element.setDouble("area", m_area);
    element.setInt("priority", getPriority());
    // An absent block writes no child, which readXML takes as keeping the block the entity already
    // has.
    if (m_moveDirectionVars) {
        XmlElement child(kBlockNames[kMoveDirectionBlock]);
        m_moveDirectionVars->writeXml(child);
        element.addChild(child);
    }
    if (m_pathFollowVars) {
        XmlElement child(kBlockNames[kPathFollowBlock]);
        m_pathFollowVars->writeXml(child);
        element.addChild(child);
    }
    if (m_randomAreaVars) {
        XmlElement child(kBlockNames[kRandomAreaBlock]);
        m_randomAreaVars->writeXml(child);
        element.addChild(child);
    }
    if (m_emitter) {
        XmlElement child(kBlockNames[kEmitterBlock]);
        m_emitter->writeXML(child);
        element.addChild(child);
    }
}

// Reads one binary record in exactly the order writeBinary puts it down, starting after the
// entity's name, which must have been consumed already. On false the entity and the running
// previous values are unchanged, but the reader has moved on.
bool ElementEntity::readBinary(BinaryReader& reader, int version)
{
    const std::string scriptName = reader.readString();
    // Positions are differences from the record before: with previousX at 100, a stored 25 gives
    // 125. The sum wraps on overflow, matching the wrapping subtraction of the writer.
    const int32_t x = LevelRecordState::wrappingAdd(LevelRecordState::previousX, reader.readInt());
    const int32_t y = LevelRecordState::wrappingAdd(LevelRecordState::previousY, reader.readInt());
    const int32_t tranLevs = reader.readInt();
    const int32_t special = reader.readInt();
    const int32_t velocityX = reader.readInt();
    const int32_t velocityY = reader.readInt();
    const int32_t angularVelocity = reader.readInt();
    const int32_t angle = reader.readInt();
    // Flip and clips are present only when this byte is not 0. Without them the entity keeps the
    // values it has.
    const uint8_t hasExtras = reader.readByte();
    bool flipY = m_flipY;
    int32_t clips[4] = {m_clipLeft, m_clipRight, m_clipTop, m_clipBottom};
    if (hasExtras != 0) {
        flipY = reader.readBool();
        for (int32_t& clip : clips)
            clip = reader.readInt();
    }
    Colour colour;
    colour.readBinaryBytes(reader);
    const double area = reader.readDouble();
    const int32_t priority = LevelRecordState::wrappingAdd(LevelRecordState::previousPriority, reader.readInt());
    // One test covers all the reads above, since their values are still in locals. It has to come
    // before the flags below decide what to read next.
    if (reader.hasFailed())
        return false;
    // Each block follows its own presence flag; what is read is kept aside until the whole record
    // has proved good.
    std::shared_ptr<ContVarMoveDirection> moveDirection;
    std::shared_ptr<ContVarPathFollow> pathFollow;
    std::shared_ptr<ContVarRandomArea> randomArea;
    std::shared_ptr<EntityEmitter> emitter;
    // The flags and blocks are interleaved, flag then data, so the enum's order is also the file's
    // order. A new block needs its place here, in kBlockNames and in writeBinary.
    for (int block = 0; block < kBlockCount; ++block) {
        const bool present = reader.readBool();
        if (reader.hasFailed())
            return false;
        if (!present)
            continue;
        bool read = false;
        switch (block) {
        case kMoveDirectionBlock:
            moveDirection = readBlock<ContVarMoveDirection>(reader, version, read);
            break;
        case kPathFollowBlock:
            pathFollow = readBlock<ContVarPathFollow>(reader, version, read);
            break;
        case kRandomAreaBlock:
            randomArea = readBlock<ContVarRandomArea>(reader, version, read);
            break;
        // Stands for kEmitterBlock, the one value of the loop left over. The emitter's reader
        // takes no version.
        default:
            emitter = std::make_shared<EntityEmitter>();
            read = emitter->readBinary(reader);
            break;
        }
        if (!read) {
            LevelRecordState::noteProblem("entity '" + m_name + "': its \"" + kBlockNames[block] +
                                          "\" record is cut short or holds a number no level holds");
            return false;
        }
    }
    // Tested only after the blocks, so a record with several problems reports the block's first.
    if (!std::isfinite(area) || std::fabs(area) > kLargestArea) {
        LevelRecordState::noteProblem("entity '" + m_name + "' has an area that is not a usable number");
        return false;
    }

    // The running values move on only for a good record; the next record's differences are counted
    // from here.
    LevelRecordState::previousX = x;
    LevelRecordState::previousY = y;
    LevelRecordState::previousPriority = priority;
    m_scriptName = scriptName;
    setPosition(Vector2(x, y));
    m_tranLevs = tranLevs;
    m_special = special;
    // Velocities and the angle are stored as whole hundredths, so 1250 comes back as 12.5 and
    // finer detail is lost.
    m_initialVelocity.set(velocityX * 0.01, velocityY * 0.01);
    m_initialAngularVelocity = angularVelocity * 0.01;
    m_angle = angle * 0.01;
    if (hasExtras != 0) {
        m_flipY = flipY;
        // The indices follow the order in which the clips were gathered and written: left, right,
        // top, bottom.
        m_clipLeft = clips[0];
        m_clipRight = clips[1];
        m_clipTop = clips[2];
        m_clipBottom = clips[3];
    }
    m_colour = colour;
    setArea(area);
    setDisplayedArea(area);
    onSizeChanged();
    // Drops any growth in progress, so that updateGrowth aims at the area just read and not at an
    // older pending one. It must follow setArea, whose result it copies.
    resetGrowth();
    setPriority(priority);
    // A block the record lacks leaves the entity's present one, as in readXML.
    if (moveDirection)
        m_moveDirectionVars = moveDirection;
    if (pathFollow)
        m_pathFollowVars = pathFollow;
    if (randomArea)
        m_randomAreaVars = randomArea;
    if (emitter)
        setEmitter(emitter);
    return true;
}

// Writes the record that readBinary reads, with the name in front. Although const, it moves the
// shared previous values on, so writing an entity twice gives different bytes the second time
// unless they are reset.
void ElementEntity::writeBinary(BinaryWriter& writer, int version) const
{
    writer.writeString(m_name);
    writer.writeString(m_scriptName);
    const int32_t roundedX = LevelRecordState::toRoundedInt(m_position.x);
    const int32_t roundedY = LevelRecordState::toRoundedInt(m_position.y);
    // The difference is taken between rounded positions, so rounding errors do not add up along
    // the level. Positions rounded to 10 and then 21 store 11 for the second, and the reader gets
    // 21 again.
    writer.writeInt(LevelRecordState::wrappingSubtract(roundedX, LevelRecordState::previousX));
    writer.writeInt(LevelRecordState::wrappingSubtract(roundedY, LevelRecordState::previousY));
    LevelRecordState::previousX = roundedX;
    LevelRecordState::previousY = roundedY;
    writer.writeInt(m_tranLevs);
    writer.writeInt(m_special);
    writer.writeInt(LevelRecordState::toHundredths(m_initialVelocity.x));
    writer.writeInt(LevelRecordState::toHundredths(m_initialVelocity.y));
    writer.writeInt(LevelRecordState::toHundredths(m_initialAngularVelocity));
    writer.writeInt(LevelRecordState::toHundredths(m_angle));
    // An entity that is not mirrored and has no clips spends a single 0 byte on all five values.
    const bool hasExtras = m_flipY || m_clipLeft != 0 || m_clipRight != 0 || m_clipTop != 0 || m_clipBottom != 0;
    writer.writeByte(hasExtras ? 1 : 0);
    if (hasExtras) {
        writer.writeBool(m_flipY);
        writer.writeInt(m_clipLeft);
        writer.writeInt(m_clipRight);
        writer.writeInt(m_clipTop);
        writer.writeInt(m_clipBottom);
    }
    m_colour.writeBinaryBytes(writer);
    writer.writeDouble(m_area);
    writer.writeInt(LevelRecordState::wrappingSubtract(getPriority(), LevelRecordState::previousPriority));
    // Must come after the difference is written, or the stored value would be 0 each time.
    LevelRecordState::previousPriority = getPriority();
    // The four flags are written even for missing blocks, because the reader expects one before
    // each possible block.
    writer.writeBool(m_moveDirectionVars != nullptr);
    if (m_moveDirectionVars)
        m_moveDirectionVars->writeBinary(writer, version);
    writer.writeBool(m_pathFollowVars != nullptr);
    if (m_pathFollowVars)
        m_pathFollowVars->writeBinary(writer, version);
    writer.writeBool(m_randomAreaVars != nullptr);
    if (m_randomAreaVars)
        m_randomAreaVars->writeBinary(writer, version);
    writer.writeBool(m_emitter != nullptr);
    if (m_emitter)
        m_emitter->writeBinary(writer);
}

// Builds controllers from the parameter blocks once the level's paths and areas can be looked up
// by name. In the editor it does nothing, so entities stay where they are put.
void ElementEntity::onLevelLoaded(bool editing)
{
    if (editing)
        return;
    if (m_pathFollowVars && m_level) {
        std::shared_ptr<ElementPath> path = findNamedElement(m_level->getPaths(), m_pathFollowVars->getPathName());
        // Following needs a direction and a length to move by fractions of; fewer than two points
        // give neither.
        if (path && !(path->getPath() && path->getPath()->getLength() > 0.0)) {
            KEngine::logMessage("%s", ("entity '" + m_name + "': path '" + path->getName() +
                                       "' has no length; it is not followed")
                                          .c_str());
            // Dropping the path here skips the follower below, while the entity's other behaviours
            // are still built.
            path.reset();
        }
        if (path) {
            auto follower = std::make_shared<ControllerPathFollow>();
            // The settings the block can apply itself come first, followed by those that belong to
            // this kind of controller.
            m_pathFollowVars->applyTo(*follower);
            follower->setPath(path);
            follower->setLoop(m_pathFollowVars->getLoop());
            follower->setType(m_pathFollowVars->getType());
            follower->setAimAhead(m_pathFollowVars->getAimAhead());
            addController(follower);
        }
    }
    if (m_randomAreaVars && m_level) {
        // A name that matches no area gives no controller and no message.
        if (std::shared_ptr<ElementDefinedArea> area =
                findDefinedArea(m_level->getDefinedAreas(), m_randomAreaVars->getDefinedAreaName())) {
            auto wanderer = std::make_shared<ControllerRandomArea>();
            m_randomAreaVars->applyTo(*wanderer);
            wanderer->setArea(area);
            addController(wanderer);
        }
    }
    // Unlike the two blocks above, this one refers to nothing in the level, so it works without
    // one.
    if (m_moveDirectionVars) {
        auto mover = std::make_shared<ControllerMoveDirection>();
        m_moveDirectionVars->applyTo(*mover);
        mover->setDirection(m_moveDirectionVars->getDirection());
        mover->setDirectionVariation(m_moveDirectionVars->getDirectionVariation());
        mover->setChangeDirectionMinPeriod(m_moveDirectionVars->getChangeDirectionMinPeriod());
        mover->setChangeDirectionMaxPeriod(m_moveDirectionVars->getChangeDirectionMaxPeriod());
        addController(mover);
    }
    // Runs after the blocks have had their turn, so controllers find the others already added. It
    // also reaches controllers that were attached before this call.
    for (const std::shared_ptr<EntityController>& controller : m_controllers)
        controller->onBuilt(false);
}

// Starts the controllers before the entity's own motion, then sets the animation going.
void ElementEntity::onLevelStarted()
{
    for (const std::shared_ptr<EntityController>& controller : m_controllers)
        controller->start();
    startMotion();
    // Instances of one kind start out of step with each other.
    if (m_animState && m_animState->getCurrentKind() >= 0)
        setAnim(0, m_idleAnimSpeed, randomUnit(), true);
    // Comes after the random start is chosen, so the pose applied is already the shifted one.
    applyAnimState();
    // Tells updateSprite to restart the current extra sprite.
    m_justStarted = true;
}
