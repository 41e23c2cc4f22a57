/*
 * Lets an entity spawn varied copies of itself at random intervals. The owner's update() calls
 * update() here each frame; when the timer runs out and fewer than m_maxEntities copies are
 * counted, emit() clones the owner, varies the clone and adds it to the owner's layer. Accepted
 * copies are kept in m_spawned, and dropDeadCopies() clears out the dead from time to time, which
 * makes room for new ones. The settings travel as XML attributes or as a fixed binary sequence.
 */
#include "game/entities/EntityEmitter.h"

#include "game/entities/ElementEntity.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/LevelPlay.h"
#include "game/world/LevelRecordState.h"
#include "pzui/BinaryReader.h"
#include "pzui/BinaryWriter.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"
#include "pzui/XmlElement.h"

#include <algorithm>

namespace {

constexpr double kCleanupMinSeconds = 2.0;
constexpr double kCleanupMaxSeconds = 3.0;
// Edge to edge: no creature that could eat a player appears closer than this to one.
constexpr double kPlayerSafetyDistance = 300.0;

// Shifts a colour channel by up to range either way and keeps it within 0 to 1.
float varied(float value, double range)
{
    return std::clamp(static_cast<float>(value + randomRange(-range, range)), 0.0f, 1.0f);
}

} // namespace

// Takes over settings and timers but leaves out the spawned copies, which stay with the other
// emitter. m_owner is copied as it is, so it still points to the other's owner.
EntityEmitter::EntityEmitter(const EntityEmitter& other)
    : m_owner(other.m_owner)
    , m_started(other.m_started)
    , m_spawnTimer(other.m_spawnTimer)
    , m_cleanupTimer(other.m_cleanupTimer)
    , m_priorityCounter(other.m_priorityCounter)
    , m_minSizeMult(other.m_minSizeMult)
    , m_maxSizeMult(other.m_maxSizeMult)
    , m_emitWidth(other.m_emitWidth)
    , m_emitHeight(other.m_emitHeight)
    , m_redRange(other.m_redRange)
    , m_greenRange(other.m_greenRange)
    , m_blueRange(other.m_blueRange)
    , m_opacityRange(other.m_opacityRange)
    , m_initialAngularVelRange(other.m_initialAngularVelRange)
    , m_emitMinPeriod(other.m_emitMinPeriod)
    , m_emitMaxPeriod(other.m_emitMaxPeriod)
    , m_priorityRange(other.m_priorityRange)
    , m_maxEntities(other.m_maxEntities)
{
}

void EntityEmitter::readXML(const XmlElement& element)
{
    element.getDouble("minsizemult", m_minSizeMult);
    element.getDouble("maxsizemult", m_maxSizeMult);
    element.getDouble("emitwidth", m_emitWidth);
    element.getDouble("emitheight", m_emitHeight);
    element.getDouble("redrange", m_redRange);
    element.getDouble("greenrange", m_greenRange);
    element.getDouble("bluerange", m_blueRange);
    element.getDouble("opacityrange", m_opacityRange);
    element.getDouble("initialangularvelrange", m_initialAngularVelRange);
    element.getDouble("emitminperiod", m_emitMinPeriod);
    element.getDouble("emitmaxperiod", m_emitMaxPeriod);
    element.getInt("priorityrange", m_priorityRange);
    element.getInt("maxentities", m_maxEntities);
}

// Uses the same attribute names as readXML(); a name changed in one must change in the other.
void EntityEmitter::writeXML(XmlElement& element) const
{
    element.setDouble("minsizemult", m_minSizeMult);
    element.setDouble("maxsizemult", m_maxSizeMult);
    element.setDouble("emitwidth", m_emitWidth);
    element.setDouble("emitheight", m_emitHeight);
    element.setDouble("redrange", m_redRange);
    element.setDouble("greenrange", m_greenRange);
    element.setDouble("bluerange", m_blueRange);
    element.setDouble("opacityrange", m_opacityRange);
    element.setDouble("initialangularvelrange", m_initialAngularVelRange);
    element.setDouble("emitminperiod", m_emitMinPeriod);
    element.setDouble("emitmaxperiod", m_emitMaxPeriod);
    element.setInt("priorityrange", m_priorityRange);
    element.setInt("maxentities", m_maxEntities);
}

bool EntityEmitter::readBinary(BinaryReader& reader)
{
    // This order is the stored layout, eleven doubles and then two integers, and must match
    // writeBinary().
    double* const doubles[] = {&m_minSizeMult, &m_maxSizeMult,   &m_emitWidth,    &m_emitHeight,
                               &m_redRange,    &m_greenRange,    &m_blueRange,    &m_opacityRange,
                               &m_initialAngularVelRange, &m_emitMinPeriod, &m_emitMaxPeriod};
    for (double* value : doubles)
        *value = reader.readDouble();
    m_priorityRange = reader.readInt();
    m_maxEntities = reader.readInt();
    // Checked before the values are judged, since a failed read leaves nothing worth testing.
    // After a false result the fields have already been overwritten.
    if (reader.hasFailed())
        return false;
    for (const double* value : doubles) {
        if (!LevelRecordState::isUsableNumber(*value))
            return false;
    }
    return true;
}

void EntityEmitter::writeBinary(BinaryWriter& writer) const
{
    for (double value : {m_minSizeMult, m_maxSizeMult, m_emitWidth, m_emitHeight, m_redRange, m_greenRange,
                         m_blueRange, m_opacityRange, m_initialAngularVelRange, m_emitMinPeriod, m_emitMaxPeriod})
        writer.writeDouble(value);
    writer.writeInt(m_priorityRange);
    writer.writeInt(m_maxEntities);
}

// Counts down two separate timers, one for the next copy and one for clearing out dead copies.
void EntityEmitter::update()
{
    const double step = Timer::getFrameStep();
    if (!m_started) {
        const double period = randomRange(m_emitMinPeriod, m_emitMaxPeriod);
        // The first wait is a random part of a period, so emitters started together don't all fire
        // at once.
        m_spawnTimer = randomRange(0.0, period);
        m_started = true;
    }
    m_spawnTimer -= step;
    // The timer is reset only when emit() succeeds; a refused copy is tried again on the next
    // frame.
    if (m_spawnTimer <= 0.0 && m_spawnedCount < m_maxEntities && emit())
        m_spawnTimer = randomRange(m_emitMinPeriod, m_emitMaxPeriod);

    m_cleanupTimer -= step;
    if (m_cleanupTimer <= 0.0) {
        // A dead copy holds its place in the count until this runs, so a full emitter may wait up
        // to about three seconds for room.
        dropDeadCopies();
        m_cleanupTimer = randomRange(kCleanupMinSeconds, kCleanupMaxSeconds);
    }
}

// Builds and varies a complete copy before deciding whether it may appear. On a refusal the copy
// is simply dropped, and the counters of spawned copies stay unchanged.
bool EntityEmitter::emit()
{
    if (!m_owner)
        return false;
    Level* level = m_owner->getLevel();
    ElementEngine* engine = level ? level->getElementEngine() : nullptr;
    if (!engine)
        return false;

    std::shared_ptr<ElementEntity> copy = m_owner->cloneShared();
    // Otherwise the copy would be an emitter too, and its update() would return before it did
    // anything else.
    copy->setEmitter(nullptr);
    copy->initSkeleton();
    copy->setTemporary(true);
    copy->setLevel(level);
    copy->setWidth(copy->getWidth() * randomRange(m_minSizeMult, m_maxSizeMult));
    // Spreads copies around the owner: a width of 200 shifts x by -100 to 100.
    copy->setPosition(copy->getPosition() + Vector2(randomRange(-0.5, 0.5) * m_emitWidth,
                                                    randomRange(-0.5, 0.5) * m_emitHeight));
    const Colour& colour = copy->getColour();
    copy->setColour(varied(colour.r, m_redRange), varied(colour.g, m_greenRange), varied(colour.b, m_blueRange),
                    varied(colour.a, m_opacityRange));
    // The range is the full spread: 40 gives -20 to 20 around the initial spin.
    const double spin = 0.5 * m_initialAngularVelRange;
    copy->setInitialAngularVelocity(copy->getInitialAngularVelocity() + randomRange(-spin, spin));
    // Advances the priority cycle even if the copy is refused below.
    copy->setPriority(m_owner->getPriority() + nextPriorityOffset());
    copy->updateAreaFromWidth();

    if (copy->isThreatToPlayers() && isNearPlayer())
        return false;
    // A negative layer means the owner was not found in the engine, so there is no place for the
    // copy.
    const int layer = engine->findLayerOf(m_owner);
    if (layer < 0 || !engine->addElement(copy, layer))
        return false;
    m_spawned.push_back(copy);
    ++m_spawnedCount;
    return true;
}

// Cycles from zero to the range, both included: 2 gives 0, 1, 2, 0 and -2 gives 0, -1, -2, 0. A
// range of zero leaves the counter as it is.
int32_t EntityEmitter::nextPriorityOffset()
{
    const int32_t offset = m_priorityCounter;
    if (m_priorityRange > 0) {
        if (++m_priorityCounter > m_priorityRange)
            m_priorityCounter = 0;
    } else if (m_priorityRange < 0) {
        if (--m_priorityCounter < m_priorityRange)
            m_priorityCounter = 0;
    }
    return offset;
}

// Measures from the owner, not from the shifted copy. At a distance of 400 with radii of 30 and 50
// the gap is 320, which is far enough; without a running game no player is near.
bool EntityEmitter::isNearPlayer() const
{
    const LevelPlay* gameWindow = LevelPlay::getRunning();
    if (!gameWindow)
        return false;
    for (int i = 0; i < gameWindow->getNumPlayerEntities(); ++i) {
        const std::shared_ptr<ElementEntity> player = gameWindow->getPlayer(i);
        if (!player)
            continue;
        const double gap = (m_owner->getPosition() - player->getPosition()).length() - player->getRadius() -
                           m_owner->getRadius();
        if (gap < kPlayerSafetyDistance)
            return true;
    }
    return false;
}

void EntityEmitter::dropDeadCopies()
{
    m_spawned.erase(std::remove_if(m_spawned.begin(), m_spawned.end(),
                                   [](const std::shared_ptr<ElementEntity>& copy) { return copy->isDead(); }),
                    m_spawned.end());
    // Recounted from the list, so the number matches the copies still held.
    m_spawnedCount = static_cast<int32_t>(m_spawned.size());
}
