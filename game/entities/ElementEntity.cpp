/*
 * Builds, copies and tears down level entities, and holds their small setters and queries. A
 * prototype is filled through the setters, then cloneShared runs the copy constructor, which takes
 * over plain values, duplicates what each entity must have for itself and points the duplicates
 * back at the new entity. The copy has no level, body or tree node, so these are set afterwards.
 * Animation timing rests on getUpdatePeriod, which looks at the entity's bounds in the last views.
 * The two loop sound voices are stopped through their LoopSound, which reports back through
 * onLoopSoundStopped, and the destructor stops them only while the sound system exists.
 */
#include "game/entities/ElementEntity.h"

#include "game/app/player/Options.h"
#include "game/app/sound/LoopSound.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/controllers/ContVarMoveDirection.h"
#include "game/controllers/ContVarPathFollow.h"
#include "game/controllers/ContVarRandomArea.h"
#include "game/controllers/EntityController.h"
#include "game/effects/AirBubbleEmitter.h"
#include "game/effects/BloodyMouth.h"
#include "game/effects/PlantSway.h"
#include "game/entities/BuoyancyPoint.h"
#include "game/entities/ContactWatcher.h"
#include "game/entities/CreatureSoundSet.h"
#include "game/entities/EntityAICategories.h"
#include "game/entities/EntityColourModifier.h"
#include "game/entities/EntityEmitter.h"
#include "game/entities/EntityEyeball.h"
#include "game/entities/EntityOnGround.h"
#include "game/entities/EntityRepulsor.h"
#include "game/entities/EntitySprite.h"
#include "game/entities/InteractionRule.h"
#include "game/entities/InteractionRuleLists.h"
#include "game/entities/MassBooster.h"
#include "game/entities/MealTracker.h"
#include "game/entities/PositionHistory.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonAnimState.h"
#include "game/entities/SkeletonInstance.h"
#include "game/entities/SwimBiteAnim.h"
#include "game/entities/TalkingAnim.h"
#include "game/world/ElementEngine.h"
#include "game/world/LayerView.h"
#include "game/world/ShapeDefs.h"
#include "pzui/ImageMapSprite.h"
#include "pzui/Manager.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"

#include <algorithm>
#include <cmath>

namespace {

// Null stays null, so a component the prototype lacks is lacking in the copy too. The new object
// is built as T itself, so anything a class derived from T adds would be lost; the extra sprites
// go through their own clone() instead.
template <class T>
std::unique_ptr<T> deepCopy(const std::unique_ptr<T>& source)
{
    return source ? std::make_unique<T>(*source) : nullptr;
}

// For components whose contents belong to one entity: only the presence is taken over, and the new
// one starts in its default state. A CreatureSoundSet made this way has no owner and no voices, so
// it stays silent until one of its init methods is called for the new entity.
template <class T>
std::unique_ptr<T> newIfPresent(const std::unique_ptr<T>& source)
{
    return source ? std::make_unique<T>() : nullptr;
}

} // namespace

// The rule lists exist from the start, and the copy constructor also makes empty ones when its
// source has none, so a newly built entity has lists to add rules to.
ElementEntity::ElementEntity()
    : m_interactionRules(std::make_unique<InteractionRuleLists>())
{
}

// A member added to the class must be added here as well, or copies silently get its default.
// Several are left out on purpose: body, world, level, tree node, eater, meals and mouth contacts
// belong to one placed entity. m_ownsSkeleton also stays false, so a copy borrows the skeleton and
// never deletes it; a prototype that owns its skeleton must therefore outlive its copies. The
// shape sets are shared pointers, so changing a set through one entity changes it for all that
// share it.
ElementEntity::ElementEntity(const ElementEntity& prototype)
    : Element(prototype)
    , m_loopSound(prototype.m_loopSound)
    , m_loopSound2(prototype.m_loopSound2)
    , m_loopChannel(prototype.m_loopChannel)
    , m_loopChannel2(prototype.m_loopChannel2)
    , m_name(prototype.m_name)
    , m_scriptName(prototype.m_scriptName)
    , m_typeId(prototype.m_typeId)
    , m_displayName(prototype.m_displayName)
    , m_secondSpareFlag(prototype.m_secondSpareFlag)
    , m_eatenDefIndex(prototype.m_eatenDefIndex)
    , m_isPlayer(prototype.m_isPlayer)
    , m_upright(prototype.m_upright)
    , m_position(prototype.m_position)
    , m_displaySprite(deepCopy(prototype.m_displaySprite))
    , m_currentExtraSprite(prototype.m_currentExtraSprite)
    , m_spriteImageName(prototype.m_spriteImageName)
    , m_skeleton(prototype.m_skeleton)
    , m_skeletonInstance(deepCopy(prototype.m_skeletonInstance))
    , m_swimBiteAnim(deepCopy(prototype.m_swimBiteAnim))
    , m_talkingAnim(deepCopy(prototype.m_talkingAnim))
    , m_bloodyMouth(deepCopy(prototype.m_bloodyMouth))
    , m_repulsor(deepCopy(prototype.m_repulsor))
    , m_airBubbles(deepCopy(prototype.m_airBubbles))
    , m_plantSway(deepCopy(prototype.m_plantSway))
    , m_displayImageMap(prototype.m_displayImageMap)
    , m_angle(prototype.m_angle)
    , m_scale(prototype.m_scale)
    , m_flipY(prototype.m_flipY)
    , m_clipLeft(prototype.m_clipLeft)
    , m_clipRight(prototype.m_clipRight)
    , m_clipTop(prototype.m_clipTop)
    , m_clipBottom(prototype.m_clipBottom)
    , m_colour(prototype.m_colour)
    , m_baseColour(prototype.m_baseColour)
    , m_hasSecondColour(prototype.m_hasSecondColour)
    , m_secondColour(prototype.m_secondColour)
    , m_spareFlag(prototype.m_spareFlag)
    , m_smallObjectHighlight(prototype.m_smallObjectHighlight)
    , m_width(prototype.m_width)
    , m_height(prototype.m_height)
    , m_naturalWidth(prototype.m_naturalWidth)
    , m_naturalHeight(prototype.m_naturalHeight)
    , m_naturalDiameter(prototype.m_naturalDiameter)
    , m_boundingDiameter(prototype.m_boundingDiameter)
    , m_overRet(prototype.m_overRet)
    , m_retLeft(prototype.m_retLeft)
    , m_retTop(prototype.m_retTop)
    , m_retRight(prototype.m_retRight)
    , m_retBottom(prototype.m_retBottom)
    , m_retAspect(prototype.m_retAspect)
    , m_stomach(prototype.m_stomach)
    , m_mouthEntry(prototype.m_mouthEntry)
    , m_shadowMinWidth(prototype.m_shadowMinWidth)
    , m_turnFlip(prototype.m_turnFlip)
    , m_turnFlip2(prototype.m_turnFlip2)
    , m_shadowType(prototype.m_shadowType)
    , m_shadowShape(prototype.m_shadowShape)
    , m_shadowSourceOffset(prototype.m_shadowSourceOffset)
    , m_shadowOffset(prototype.m_shadowOffset)
    , m_shadowWidth(prototype.m_shadowWidth)
    , m_shadowHeight(prototype.m_shadowHeight)
    , m_shadowOpacity(prototype.m_shadowOpacity)
    , m_rotateShadow(prototype.m_rotateShadow)
    , m_tranLevs(prototype.m_tranLevs)
    , m_special(prototype.m_special)
    , m_removed(prototype.m_removed)
    , m_beingSwallowed(prototype.m_beingSwallowed)
    , m_biteBlood(prototype.m_biteBlood)
    , m_mouthBlood(prototype.m_mouthBlood)
    , m_bloodAccumulator(prototype.m_bloodAccumulator)
    , m_dead(prototype.m_dead)
    , m_justStarted(prototype.m_justStarted)
    , m_swallowElapsed(prototype.m_swallowElapsed)
    , m_swallowDuration(prototype.m_swallowDuration)
    , m_swallowSpeed(prototype.m_swallowSpeed)
    , m_swallowBurstDone(prototype.m_swallowBurstDone)
    , m_swallowStartPosition(prototype.m_swallowStartPosition)
    , m_swallowFrameOffset(prototype.m_swallowFrameOffset)
    , m_swallowAngleOffset(prototype.m_swallowAngleOffset)
    , m_swallowStartArea(prototype.m_swallowStartArea)
    , m_swallowFlip(prototype.m_swallowFlip)
    , m_particleLayerFlag(prototype.m_particleLayerFlag)
    , m_aspectRatio(prototype.m_aspectRatio)
    , m_coverage(prototype.m_coverage)
    , m_area(prototype.m_area)
    , m_displayedArea(prototype.m_displayedArea)
    , m_startArea(prototype.m_startArea)
    , m_pendingArea(prototype.m_pendingArea)
    , m_timeSinceMeal(prototype.m_timeSinceMeal)
    , m_steerFlag(prototype.m_steerFlag)
    , m_steerFlag2(prototype.m_steerFlag2)
    , m_animBlendTime(prototype.m_animBlendTime)
    , m_eatSoundFlag(prototype.m_eatSoundFlag)
    , m_scriptDamageFlag(prototype.m_scriptDamageFlag)
    , m_steerParamA(prototype.m_steerParamA)
    , m_steerParamB(prototype.m_steerParamB)
    , m_steerSpeedLimit(prototype.m_steerSpeedLimit)
    , m_steerForceLimit(prototype.m_steerForceLimit)
    , m_steerFlagA(prototype.m_steerFlagA)
    , m_steerFlagB(prototype.m_steerFlagB)
    , m_steerFlags{prototype.m_steerFlags[0], prototype.m_steerFlags[1]}
    , m_steerFlagC(prototype.m_steerFlagC)
    , m_steerFlagD(prototype.m_steerFlagD)
    , m_uprightTurnLimited(prototype.m_uprightTurnLimited)
    , m_uprightTilt(prototype.m_uprightTilt)
    , m_controlParam(prototype.m_controlParam)
    , m_waterAngularDamping(prototype.m_waterAngularDamping)
    , m_waterLinearDamping(prototype.m_waterLinearDamping)
    , m_airAngularDamping(prototype.m_airAngularDamping)
    , m_airLinearDamping(prototype.m_airLinearDamping)
    , m_density(prototype.m_density)
    , m_friction(prototype.m_friction)
    , m_restitution(prototype.m_restitution)
    , m_hitSpinRange(prototype.m_hitSpinRange)
    , m_bloodAmount(prototype.m_bloodAmount)
    , m_fastUpdate(prototype.m_fastUpdate)
    , m_makesSplashes(prototype.m_makesSplashes)
    , m_waterWhenAsleep(prototype.m_waterWhenAsleep)
    , m_fixedRotation(prototype.m_fixedRotation)
    , m_inanimate(prototype.m_inanimate)
    , m_initialVelocity(prototype.m_initialVelocity)
    , m_initialAngularVelocity(prototype.m_initialAngularVelocity)
    , m_rocking(prototype.m_rocking)
    , m_rockingBack(prototype.m_rockingBack)
    , m_ignoresEdges(prototype.m_ignoresEdges)
    , m_inWater(prototype.m_inWater)
    , m_wasInWater(prototype.m_wasInWater)
    , m_age(prototype.m_age)
    , m_controlFlag(prototype.m_controlFlag)
    , m_needsWaterToSteer(prototype.m_needsWaterToSteer)
    , m_passesWalls(prototype.m_passesWalls)
    , m_diesOnWall(prototype.m_diesOnWall)
    , m_keepsAloft(prototype.m_keepsAloft)
    , m_aloft(prototype.m_aloft)
    , m_flipsWhenUpsideDown(prototype.m_flipsWhenUpsideDown)
    , m_turnsToHeading(prototype.m_turnsToHeading)
    , m_spriteTimeFlag(prototype.m_spriteTimeFlag)
    , m_eatSizeRatio(prototype.m_eatSizeRatio)
    , m_temporary(prototype.m_temporary)
    , m_owner(prototype.m_owner)
    , m_interactionRules(prototype.m_interactionRules ? prototype.m_interactionRules->copyForLevel()
                                                      : std::make_unique<InteractionRuleLists>())
    , m_positionHistory(newIfPresent(prototype.m_positionHistory))
    , m_onGround(newIfPresent(prototype.m_onGround))
    , m_contactWatcher(newIfPresent(prototype.m_contactWatcher))
    , m_mealTracker(newIfPresent(prototype.m_mealTracker))
    , m_soundSet(newIfPresent(prototype.m_soundSet))
    , m_colourModifier(newIfPresent(prototype.m_colourModifier))
    , m_massBooster(newIfPresent(prototype.m_massBooster))
    , m_eyes(deepCopy(prototype.m_eyes))
    , m_activeIsFirst(prototype.m_activeIsFirst)
    , m_eatenSound(prototype.m_eatenSound)
    , m_eatenSound2(prototype.m_eatenSound2)
    , m_deathSound(prototype.m_deathSound)
    , m_sound4(prototype.m_sound4)
    , m_hurtSound(prototype.m_hurtSound)
    , m_eatenSoundVolume(prototype.m_eatenSoundVolume)
    , m_eatenSound2Volume(prototype.m_eatenSound2Volume)
    , m_growsByEating(prototype.m_growsByEating)
    , m_extraValue(prototype.m_extraValue)
    , m_alwaysThreat(prototype.m_alwaysThreat)
    , m_ruleFlagCache(prototype.m_ruleFlagCache)
    , m_outsideTime(prototype.m_outsideTime)
    , m_hitTimer(prototype.m_hitTimer)
    , m_hasLifetime(prototype.m_hasLifetime)
    , m_lifetime(prototype.m_lifetime)
    , m_timeCounted(prototype.m_timeCounted)
    , m_damageAtLowFactor(prototype.m_damageAtLowFactor)
    , m_damageAtLowRatio(prototype.m_damageAtLowRatio)
    , m_damageAtHighFactor(prototype.m_damageAtHighFactor)
    , m_damageAtHighRatio(prototype.m_damageAtHighRatio)
    , m_damage(prototype.m_damage)
    , m_deathEffect(prototype.m_deathEffect)
    , m_rollFactor(prototype.m_rollFactor)
    , m_animSpeedFactor(prototype.m_animSpeedFactor)
    , m_animSpeedMin(prototype.m_animSpeedMin)
    , m_animSpeedMax(prototype.m_animSpeedMax)
    , m_idleAnimSpeed(prototype.m_idleAnimSpeed)
    , m_damageRatioScale(prototype.m_damageRatioScale)
    , m_faintCoverage(prototype.m_faintCoverage)
    , m_collisionShapes(prototype.m_collisionShapes)
    , m_mouthShapes(prototype.m_mouthShapes)
    , m_helperArrowShapes(prototype.m_helperArrowShapes)
    , m_outlineShapes(prototype.m_outlineShapes)
    , m_displayCell(prototype.m_displayCell)
    , m_displayAnimation(prototype.m_displayAnimation)
    , m_mouthHeld(prototype.m_mouthHeld)
    , m_mouthHeldTime(prototype.m_mouthHeldTime)
    , m_mouthHeldArea(prototype.m_mouthHeldArea)
{
    // The order must be kept, because m_currentExtraSprite was copied as an index into this list.
    for (const std::unique_ptr<EntitySprite>& sprite : prototype.m_extraSprites)
        m_extraSprites.push_back(sprite->clone());
    // The duplicated jaws must work for this entity, not for the one they were copied from.
    if (m_swimBiteAnim)
        m_swimBiteAnim->setOwner(this);
    // The animation state is made new rather than copied, since it poses one particular skeleton
    // instance. With a skeleton but no instance yet, it is left without a target.
    if (m_skeleton) {
        m_animState = std::make_unique<SkeletonAnimState>();
        if (m_skeletonInstance)
            m_animState->setTarget(m_skeletonInstance.get());
    }
    // Each point is duplicated, as the list owns its points; their order, and so the index
    // getBuoyancyPoint takes, stays the same.
    for (const std::unique_ptr<BuoyancyPoint>& point : prototype.m_buoyancyPoints)
        m_buoyancyPoints.push_back(std::make_unique<BuoyancyPoint>(*point));
    // The emitter is held by a shared pointer, so copying the pointer would leave both entities
    // with one emitter and one owner between them. It is duplicated and then given this entity as
    // its owner.
    if (prototype.m_emitter) {
        m_emitter = std::make_shared<EntityEmitter>(*prototype.m_emitter);
        m_emitter->setOwner(this);
    }
    // These three parameter blocks are duplicated too, because their getters hand out the shared
    // block: a level record read into this entity's block would otherwise change the prototype and
    // every other entity made from it.
    if (prototype.m_moveDirectionVars)
        m_moveDirectionVars = std::make_shared<ContVarMoveDirection>(*prototype.m_moveDirectionVars);
    if (prototype.m_pathFollowVars)
        m_pathFollowVars = std::make_shared<ContVarPathFollow>(*prototype.m_pathFollowVars);
    if (prototype.m_randomAreaVars)
        m_randomAreaVars = std::make_shared<ContVarRandomArea>(*prototype.m_randomAreaVars);
    // Controllers keep their bidding order. Each clone gets its entity before it is stored or
    // activated, so activate() already finds it set.
    for (const std::shared_ptr<EntityController>& controller : prototype.m_controllers) {
        std::shared_ptr<EntityController> copy = controller->clone();
        copy->setEntity(this);
        m_controllers.push_back(copy);
        // The active controller is found by identity, not by type, so the clone at the same place
        // in the list becomes active. If the prototype has none active, the copy has none either.
        if (controller == prototype.m_activeController) {
            m_activeController = copy;
            copy->activate();
        }
    }
    // Last, because the draw depends on the fast-update flag and on the position and bounding
    // diameter copied above. A virtual call made during construction runs this class's
    // getUpdatePeriod, not that of a derived class.
    sampleRandomTimers();
}

// Components go first, then the body, then the meals still held, and the loop voices last.
// Controllers, the emitter and the parameter blocks are not touched here; they are released with
// the members after this body has run.
ElementEntity::~ElementEntity()
{
    m_displaySprite.reset();
    m_interactionRules.reset();
    m_positionHistory.reset();
    m_onGround.reset();
    m_contactWatcher.reset();
    m_mealTracker.reset();
    m_soundSet.reset();
    m_colourModifier.reset();
    m_massBooster.reset();
    m_eyes.reset();
    m_buoyancyPoints.clear();
    m_extraSprites.clear();
    // A skeleton from the skeleton manager is shared with other entities and must survive this
    // one; only one handed over as owned is deleted.
    if (m_ownsSkeleton)
        delete m_skeleton;
    // Cleared in both cases, so that nothing in the rest of the teardown can reach a skeleton that
    // may be gone.
    m_skeleton = nullptr;
    m_skeletonInstance.reset();
    m_animState.reset();
    m_swimBiteAnim.reset();
    m_talkingAnim.reset();
    m_bloodyMouth.reset();
    m_airBubbles.reset();
    m_repulsor.reset();
    m_plantSway.reset();
    destroyBody();
    // Drops this entity's hold on its meals; a meal nobody else holds is destroyed here, through
    // this same destructor.
    m_swallowed.clear();
    // The sound system owns the loop sounds, so once it is gone, as may happen at shutdown, both
    // pointers are stale and must not be followed. While it exists the voices have to be stopped
    // here, or they would go on sounding for an entity that no longer exists.
    if (SoundEffectSystem::exists()) {
        stopLoopSound2();
        stopLoopSound();
    }
}

// The phase lies between 0 and the current update period: off screen without detail that is 0 to
// 0.2 s. On screen with detail the period is 0, so both timers start at 0.
void ElementEntity::sampleRandomTimers()
{
    // Drawn once for both, so entities of one kind do not all animate on the same update.
    const float period = getUpdatePeriod();
    const float phase = randomRangeF(0.0f, period);
    m_animCountdown = phase;
    m_animStep = phase;
}

std::shared_ptr<Element> ElementEntity::clone() const
{
    return cloneShared();
}

// Makes a plain ElementEntity whatever the dynamic type of this object, and is not virtual; a
// derived class that must keep its type has to override clone().
std::shared_ptr<ElementEntity> ElementEntity::cloneShared() const
{
    return std::make_shared<ElementEntity>(*this);
}

void ElementEntity::setName(const std::string& name, bool addType)
{
    m_name = name;
    // Without addType the old type id stays, so the name and the type can differ, and rules aimed
    // at the type still find the entity after a rename.
    if (addType)
        m_typeId = EntityAICategories::getInstance()->add(name);
}

void ElementEntity::setNameAndType(const std::string& name, const std::string& typeName)
{
    m_name = name;
    // Entities given the same typeName share one id whatever their own names, so a rule toward
    // that type covers them all.
    m_typeId = EntityAICategories::getInstance()->addUnique(typeName);
}

// The flag is kept apart from the number, so a lifetime of 0 differs from having none. Time
// already counted is not reset.
void ElementEntity::setLifetime(double seconds)
{
    m_hasLifetime = true;
    m_lifetime = seconds;
}

// Reaches only the controllers held at this moment. A null level is passed on to them in the same
// way.
void ElementEntity::setLevel(Level* level)
{
    m_level = level;
    for (const std::shared_ptr<EntityController>& controller : m_controllers)
        controller->setLevel(level);
}

// Treats both entities as circles of their bounding diameter. With centres 100 apart and diameters
// 60 and 40 the gap is 100 - 30 - 20 = 50; with centres 40 apart it is -10, so a negative result
// means the circles overlap.
double ElementEntity::distanceTo(const ElementEntity& other) const
{
    return vectorDistance(m_position, other.m_position) - getRadius() - other.getRadius();
}

// The longer side of the entity itself, not the bounding diameter that getRadius and the bounds
// use.
double ElementEntity::getMaxSize() const
{
    return std::max(m_width, m_height);
}

// Null takes the emitter away. An emitter knows one owner, so giving the same one to two entities
// leaves it with the last.
void ElementEntity::setEmitter(const std::shared_ptr<EntityEmitter>& emitter)
{
    m_emitter = emitter;
    if (m_emitter)
        m_emitter->setOwner(this);
}

void ElementEntity::setSteerFlags(bool first, bool second)
{
    m_steerFlags[0] = first;
    m_steerFlags[1] = second;
}

void ElementEntity::setUprightTurn(bool limited, double tilt)
{
    m_uprightTurnLimited = limited;
    m_uprightTilt = tilt;
}

// Some setter names hide what they store: setShapeFloat is the density, setUpdateOption(false)
// turns splashes off, setOptionB(true) sets m_waterWhenAsleep, and setBodyFloatB is the angular
// damping in water alone, leaving the one in air as it was. Only fields are written, and a body
// that already exists is not changed here. The two m_steerFlags that walksUnderWater reads are not
// part of the preset.
void ElementEntity::applyWalkerPreset()
{
    m_upright = true;
    setSteerFlag(true);
    setSteerFlag2(false);
    setSteerFlagC(true);
    setUprightTurn(true, 0.0);
    setShapeFloat(0.6f);
    setUpdateOption(false);
    setOptionB(true);
    setSteerSpeedLimit(300.0);
    setSteerForceLimit(1200.0);
    setRollFactor(0.35);
    setBodyFloatB(10.0f);
}

// Linear damping, the same in water and in air; setBodyParamsB does so for the angular damping.
void ElementEntity::setBodyParamsA(float damping)
{
    setBodyFloatA(damping);
    setBodyIntA(damping);
}

void ElementEntity::setBodyParamsB(float damping)
{
    setBodyFloatB(damping);
    setBodyIntB(damping);
}

// Four cases: on screen 0 with detail and 0.05 s without, off screen 0.1 s and 0.2 s. An entity
// with fast updates counts as detailed whatever the options say, and the options are then not
// asked at all.
float ElementEntity::getUpdatePeriod() const
{
    // The options exist from before the GUI manager; prototypes built without one keep the default.
    const bool detailed = m_fastUpdate || (Manager::hasInstance() && Options::getInstance()->getEntityDetail());
    if (isOnScreen())
        return detailed ? 0.0f : 0.05f;
    return detailed ? 0.1f : 0.2f;
}

// Tests the square of the bounding diameter about the centre, so an entity may count as on screen
// while its picture is still just outside. A new copy answers for its prototype's position until
// it is given its own.
bool ElementEntity::isOnScreen() const
{
    return ElementEngine::overlapsLastViews(getLeft(), getTop(), getRight(), getBottom());
}

void ElementEntity::onLoopSoundStopped(LoopSound* sound)
{
    // Both tests are made: an entity whose two loop sounds are the same loses both voices.
    if (sound == m_loopSound2)
        m_loopChannel2 = -1;
    if (sound == m_loopSound)
        m_loopChannel = -1;
}

// Voice 0 is a real voice, so the test is for -1 and not for zero. The number is not cleared here:
// the loop sound calls onLoopSoundStopped when it stops the voice, and that forgets it. With no
// voice running nothing happens, so calling this again does no harm.
void ElementEntity::stopLoopSound()
{
    if (m_loopSound && m_loopChannel >= 0)
        m_loopSound->stopVoice(m_loopChannel);
}

void ElementEntity::stopLoopSound2()
{
    if (m_loopSound2 && m_loopChannel2 >= 0)
        m_loopSound2->stopVoice(m_loopChannel2);
}

void ElementEntity::stopLoopSounds()
{
    stopLoopSound2();
    stopLoopSound();
}
