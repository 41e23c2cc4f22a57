/*
 * Picks a prey, drives the entity at it and launches projectiles on the way. think() chooses
 * m_target, and the bid, steer() and the firing code all depend on it: without a target the bid is
 * zero and steer() moves nothing. steer() also advances the rest and shot clocks by the frame
 * step, then hands over to tryToFire(), which checks aim, range and the projectile limit before
 * fireProjectile() spawns the shot. Projectiles are held by weak pointers, so the attacker never
 * keeps a spent one alive.
 */
#include "game/controllers/ControllerAttack.h"

#include "game/app/input/Cheats.h"
#include "game/app/sound/SoundEffect.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "game/world/LevelPlay.h"
#include "pzui/Shapes.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cmath>

namespace {

// The chase aims through a point this far along the line to the prey.
constexpr double kChaseReach = 1000.0;
// Nearer than this the prey gives no bearing to shoot along.
constexpr double kBearingDistance = 0.01;

// Level y grows downward while angles grow counter-clockwise, so y is negated: a vector of (0,
// -10), straight up, gives 90 degrees.
double bearingOf(const Vector2& v)
{
    return atan2Degrees(-v.y, v.x);
}

} // namespace

ControllerAttack::ControllerAttack()
{
    resetBaseParameters();
}

// Members are listed by hand, so a new parameter must be added here or clones will silently get
// its default.
ControllerAttack::ControllerAttack(const ControllerAttack& other)
    : EntityController(other)
    , m_projectileName(other.m_projectileName)
    , m_projectileSpeed(other.m_projectileSpeed)
    , m_projectileWidthRatio(other.m_projectileWidthRatio)
    , m_projectileMinWidth(other.m_projectileMinWidth)
    , m_launchOffset(other.m_launchOffset)
    , m_firePeriod(other.m_firePeriod)
    , m_fireAngle(other.m_fireAngle)
    , m_fireRange(other.m_fireRange)
    , m_shotClock(other.m_shotClock)
    , m_resting(other.m_resting)
    , m_restClock(other.m_restClock)
    , m_projectileLimit(other.m_projectileLimit)
{
}

ControllerAttack::~ControllerAttack() = default;

std::shared_ptr<EntityController> ControllerAttack::clone() const
{
    // The copy constructor is protected, which rules out std::make_shared here.
    return std::shared_ptr<EntityController>(new ControllerAttack(*this));
}

// The current target and the list of live projectiles are left alone; the inherited settings have
// their own reset.
void ControllerAttack::resetMembers()
{
    m_projectileName.clear();
    m_projectileSpeed = 0.0;
    m_projectileWidthRatio = 0.0;
    m_projectileMinWidth = 20.0;
    m_launchOffset = Vector2();
    m_firePeriod = 0.0;
    m_fireAngle = 15.0;
    m_fireRange = 100000.0;
    // Starts far beyond usual fire periods, so the first shot need not wait for a period to pass.
    m_shotClock = 1000.0;
    m_resting = false;
    m_restClock = 0.0;
    m_projectileLimit = 10;
}

// These members belong to the base class and cannot go in this class's initializer list, so the
// constructor calls this instead.
void ControllerAttack::resetBaseParameters()
{
    m_priority = 0.6;
    m_firstPriority = 0.6;
    m_first = false;
    m_affectDist = 300.0;
    m_firstAffectDist = 300.0;
}

bool ControllerAttack::isTarget(const ElementEntity& entity) const
{
    return m_target && m_target.get() == &entity;
}

void ControllerAttack::setNeededImages()
{
    if (m_projectileName.empty())
        return;
    if (const std::shared_ptr<ElementEntity> definition =
            ElementEntityDefs::getInstance()->getDefinition(m_projectileName))
        definition->setNeededImages();
}

void ControllerAttack::think(const EntityController* active)
{
    // A removed entity can still be held by this pointer, so it is dropped before its position is
    // used.
    if (m_target && m_target->isRemoved())
        m_target.reset();
    const ElementEngine* engine = m_level ? m_level->getElementEngine() : nullptr;
    if (!m_entity || !engine)
        return;
    std::shared_ptr<ElementEntity> candidate =
        engine->findNearestAffected(*this, getCurrentAffectDist(active), true);
    // The margin stops the attacker from flickering between two prey at similar distances. With
    // the prey 200 away, a candidate at 160 is ignored because 160 is not below 150, while one at
    // 140 takes over.
    if (m_target && candidate) {
        const Vector2 own = m_entity->getBodyPosition();
        const double candidateDistance = vectorDistance(own, candidate->getBodyPosition());
        const double targetDistance = vectorDistance(own, m_target->getBodyPosition());
        if (candidateDistance < targetDistance - kSwitchMargin)
            m_target = candidate;
        return;
    }
    // Reached when either side is missing: a first candidate becomes the prey at once, and no
    // candidate at all drops the prey and with it the bid.
    m_target = candidate;
}

void ControllerAttack::steer()
{
    if (!m_entity)
        return;
    ElementEntity& self = *m_entity;
    if (Cheats::hasInstance() && Cheats::getInstance()->showPathDebug) {
        Shapes* shapes = Shapes::getInstance();
        const Vector2 launch = getLaunchPoint();
        shapes->drawCircleDelayed(true, roundToInt(launch.x), roundToInt(launch.y), 5, 0.0, 0.0, 1.0, 1.0);
        if (m_target) {
            const Vector2 from = self.getBodyPosition();
            const Vector2 to = m_target->getBodyPosition();
            shapes->drawLineDelayed(true, from.x, from.y, to.x, to.y, 1.0, 0.2, 0.2, 1.0);
        }
    }
    if (!m_target)
        return;
    const double step = Timer::getFrameStep();
    // Each steer that still finds contact restarts the clock, so the rest is measured from the
    // last touch, not the first.
    if (m_target->isInanimate() && self.isTouching(*m_target)) {
        m_resting = true;
        m_restClock = 0.0;
    }
    // While resting the method leaves before steering and before the shot clock, so neither moves
    // on.
    if (m_resting) {
        m_restClock += step;
        if (m_restClock <= kRestSeconds)
            return;
        m_resting = false;
    }
    Vector2 chase = m_target->getPosition() - self.getPosition();
    chase.setLength(kChaseReach);
    self.steerTowards(self.getPosition() + chase, m_maxSpeed, m_accel, true);
    if (!m_projectileName.empty()) {
        // The clock keeps growing while a shot is refused, so the attacker fires as soon as the
        // remaining conditions are met.
        m_shotClock += step;
        if (m_shotClock > m_firePeriod)
            tryToFire();
    }
}

// Needs both an entity and a target, which steer() has checked. With the default fire angle of 15,
// a heading of 0 and prey at a bearing of 10 allow a shot, but a bearing of 20 does not. An entity
// without the steer flag passes the facing test at any angle.
void ControllerAttack::tryToFire()
{
    const ElementEntity& self = *m_entity;
    const Vector2 toTarget = m_target->getPosition() - self.getPosition();
    const double distance = toTarget.length();
    const double off = angleDifference(self.getAngle(), bearingOf(toTarget));
    const bool facing = !self.getSteerFlag() || std::fabs(off) <= m_fireAngle;
    const bool inRange = distance <= m_fireRange;
    // Counted on every check: it also forgets the projectiles that are gone.
    const bool belowLimit = countLiveProjectiles();
    if (facing && inRange && belowLimit && self.getTurnProgress() >= kFireTurnProgress) {
        // Cleared before the launch, so an attempt that spawns nothing still costs a full fire
        // period.
        m_shotClock = 0.0;
        fireProjectile();
    }
}

bool ControllerAttack::countLiveProjectiles()
{
    m_liveProjectiles.erase(std::remove_if(m_liveProjectiles.begin(), m_liveProjectiles.end(),
                                           [](const std::weak_ptr<ElementEntity>& entry) {
                                               // An entry is dropped when its object is destroyed
                                               // or when it is marked removed but still held
                                               // elsewhere. With a limit of 10, nine survivors
                                               // allow another shot and ten do not.
                                               const std::shared_ptr<ElementEntity> projectile = entry.lock();
                                               return !projectile || projectile->isRemoved();
                                           }),
                            m_liveProjectiles.end());
    return getLiveProjectileCount() < m_projectileLimit;
}

// Scales the offset by the entity's width: at width 100 an offset of (0.3, 0.4) becomes (30, 40).
// A heading-steered entity mirrors y when flipped, giving (30, -40), and then rotates it with the
// body. Any other entity uses just the length, here 50, measured towards the prey.
Vector2 ControllerAttack::getLaunchPoint() const
{
    if (!m_entity)
        return Vector2();
    const ElementEntity& self = *m_entity;
    const double width = self.getWidth();
    Vector2 offset(width * m_launchOffset.x, width * m_launchOffset.y);
    if (self.getSteerFlag()) {
        if (self.getFlipY())
            offset.y = -offset.y;
        offset.rotate(self.getAngle());
        return self.getPosition() + offset;
    }
    if (!m_target)
        return self.getPosition();
    Vector2 toTarget = m_target->getPosition() - self.getPosition();
    toTarget.normalize();
    return self.getPosition() + toTarget * offset.length();
}

void ControllerAttack::fireProjectile()
{
    if (!m_entity)
        return;
    ElementEntity& self = *m_entity;
    const Vector2 launch = getLaunchPoint();
    if (SoundEffect* shot = self.getSound4()) {
        float volume = 1.0f;
        float pan = 1.0f;
        self.getSoundVolumeAndPan(volume, pan);
        shot->play(volume, 0.0f);
    }
    Level* level = self.getLevel();
    LevelPlay* gameWindow = LevelPlay::getRunning();
    if (!level || !level->getElementEngine() || !gameWindow)
        return;
    const int layer = level->getElementEngine()->findLayerOf(&self);
    double angle = self.getAngle();
    // Without the steer flag the body angle does not follow the prey, so the shot takes the
    // bearing to the target. When the two practically coincide, the body angle stays as the
    // fallback.
    if (!self.getSteerFlag() && m_target) {
        const Vector2 toTarget = m_target->getPosition() - self.getPosition();
        if (toTarget.length() > kBearingDistance)
            angle = bearingOf(toTarget);
    }
    // An attacker 100 wide with a ratio of 0.1 would give 10, which the default minimum raises to
    // 20; a ratio of 0.5 gives 50.
    const double width = std::max(m_projectileMinWidth, self.getWidth() * m_projectileWidthRatio);
    const std::shared_ptr<ElementEntity> projectile =
        gameWindow->spawnEntity(&self, m_projectileName, level, layer, self.getPriority() + 1, launch, angle,
                                width, m_projectileSpeed);
    if (!projectile)
        return;
    if (projectile->setNeededSounds() && SoundEffectSystem::exists())
        SoundEffectSystem::getInstance()->loadNeededSounds();
    // Recorded only after a successful spawn, so failed attempts do not use up the projectile
    // limit.
    m_liveProjectiles.push_back(projectile);
    self.selectStandardSprite();
}
