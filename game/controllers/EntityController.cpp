/*
 * Implements what all controllers share: a think clock and an ordered filter of targets. update
 * records the mode, advances the clock and calls the subclass's think when the period is over. The
 * mode then selects which priority and which reaction distance apply. The filter is built by the
 * add methods, which all go through insertAffect, because affects lets the first matching record
 * decide and so depends on their order.
 */
#include "game/controllers/EntityController.h"

#include "game/entities/AffectEntity.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/SizeConditions.h"
#include "game/world/ElementWall.h"
#include "game/world/LevelPlay.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

EntityController::~EntityController() = default;

namespace {

constexpr double kLongestElapsed = 100000.0;

} // namespace

double EntityController::getRunningTime()
{
    const LevelPlay* gameWindow = LevelPlay::getRunning();
    return gameWindow ? gameWindow->getRunningTime() : 0.0;
}

// A start later than the present clock gives 0: at running time 12, a start of 10 gives 2 and a
// start of 15 gives 0.
double EntityController::elapsedSince(double start)
{
    double elapsed = getRunningTime() - start;
    return clampDouble(elapsed, 0.0, kLongestElapsed);
}

void EntityController::setUpdatePeriod(double minimum, double maximum)
{
    m_thinkPeriodMin = minimum;
    m_thinkPeriodMax = maximum;
    randomizeUpdatePeriod();
    m_thinkClock = m_thinkPeriod;
}

// Redrawn after every think, so controllers with the same bounds do not keep thinking in the same
// frame.
void EntityController::randomizeUpdatePeriod()
{
    m_thinkPeriod = randomRange(m_thinkPeriodMin, m_thinkPeriodMax);
}

void EntityController::addAffectCondition(const std::string& typeName, int sizeCondition)
{
    auto record = std::make_shared<AffectEntity>();
    record->name = typeName;
    record->sizeCondition = sizeCondition;
    insertAffect(record);
}

void EntityController::addAffect(const std::string& typeName)
{
    addAffectCondition(typeName, SizeCondition::kAll);
}

void EntityController::addDontAffectCondition(const std::string& typeName, int sizeCondition)
{
    auto record = std::make_shared<AffectEntity>();
    record->name = typeName;
    record->affect = false;
    record->sizeCondition = sizeCondition;
    insertAffect(record);
}

void EntityController::addDontAffect(const std::string& typeName)
{
    addDontAffectCondition(typeName, SizeCondition::kAll);
}

void EntityController::addAffectAll(int sizeCondition)
{
    auto record = std::make_shared<AffectEntity>();
    record->all = true;
    record->sizeCondition = sizeCondition;
    insertAffect(record);
}

void EntityController::addDontAffectAll(int sizeCondition)
{
    auto record = std::make_shared<AffectEntity>();
    record->all = true;
    record->affect = false;
    record->sizeCondition = sizeCondition;
    insertAffect(record);
}

void EntityController::insertAffect(const std::shared_ptr<AffectEntity>& record)
{
    if (!record)
        return;
    // A conditional record goes before the first record of another target (or the first record at
    // all); a plain one after the leading records of its own target. An "all" record never passes
    // in front of a named one.
    std::size_t i = 0;
    // With plain records [A, B, all], a plain A goes in at index 1, an A with a size condition at
    // 0, a plain C at 0 and a plain "all" at the end. Of two plain records for the same target in
    // a row, the older one stays in front and decides.
    for (; i < m_affects.size(); ++i) {
        const AffectEntity& here = *m_affects[i];
        if (record->all && !here.all)
            continue;
        const bool otherTarget = record->name != here.name && !(record->all && here.all);
        if (otherTarget || record->sizeCondition != SizeCondition::kAll)
            break;
    }
    m_affects.insert(m_affects.begin() + static_cast<std::ptrdiff_t>(i), record);
}

bool EntityController::affects(const ElementEntity& other) const
{
    if (!m_entity)
        return false;
    // With an eat size ratio of 10, a creature of area 100 ignores an object of area 9, since 100
    // > 90, while one of area 10 still goes to the records.
    const ElementEntity& self = *m_entity;
    // A creature does not bother with objects far below what it would eat.
    if (!self.isPlayer() && !other.isPlayer() && !self.isInanimate() && other.isInanimate() &&
        self.getArea() > other.getArea() * self.getEatSizeRatio())
        return false;
    for (const std::shared_ptr<AffectEntity>& record : m_affects) {
        if (record->matches(self, other))
            return record->affect;
    }
    return false;
}

bool EntityController::affectsElement(const Element& element) const
{
    // The casts below are unchecked, so an element's reported type must match its real class.
    switch (element.getElementType()) {
    case Element::kEntity:
        return affects(static_cast<const ElementEntity&>(element));
    case Element::kWall:
        return m_entity && static_cast<const ElementWall&>(element).collidesWith(*m_entity);
    default:
        return false;
    }
}

void EntityController::setPriority(double priority)
{
    if (priority >= 0.0)
        m_priority = priority;
}

void EntityController::setFirstPriority(double priority)
{
    if (priority >= 0.0)
        m_firstPriority = priority;
}

void EntityController::setAffectDist(double distance)
{
    if (distance >= 0.0)
        m_affectDist = distance;
}

void EntityController::setActiveAffectDist(bool set, double distance)
{
    m_activeAffectDistSet = set;
    m_activeAffectDist = distance;
}

void EntityController::setFirstAffectDist(double distance)
{
    if (distance >= 0.0)
        m_firstAffectDist = distance;
}

// First mode outranks the active distance, which applies only to the controller now in charge. A
// larger active distance thus lets it hold on to a target it would not have started on.
double EntityController::getCurrentAffectDist(const EntityController* active) const
{
    if (m_firstMode)
        return m_firstAffectDist;
    if (m_activeAffectDistSet && active == this)
        return m_activeAffectDist;
    return m_affectDist;
}

void EntityController::think(const EntityController*) {}

// Records are shared with clones, so resolving them here shows in the clones as well.
void EntityController::resolveAffectTypes()
{
    for (const std::shared_ptr<AffectEntity>& record : m_affects)
        record->resolveTypeId();
}

void EntityController::update(bool firstMode, const EntityController* active)
{
    // Stored before the early return, because getCurrentPriority and getCurrentAffectDist read it
    // even for a controller that does not think.
    m_firstMode = firstMode;
    // While a first controller leads, the others only think when they bid in first mode at all.
    if (firstMode && !m_first && m_firstPriority <= 0.0)
        return;
    m_thinkClock += Timer::getFrameStep();
    // With period 0.2 and steps of 0.0625 the fourth update thinks, at 0.25; the excess is
    // dropped, not carried over.
    if (m_thinkPeriod <= m_thinkClock) {
        // Clock and period are renewed before think, so a think that calls setUpdatePeriod keeps
        // the values it sets.
        m_thinkClock = 0.0;
        randomizeUpdatePeriod();
        think(active);
    }
}
