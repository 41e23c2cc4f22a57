#pragma once

#include "game/app/sound/LoopSoundOwner.h"
#include "game/entities/TurnFlip.h"
#include "game/world/Element.h"
#include "pzui/Colour.h"
#include "pzui/Matrix2x3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AirBubbleEmitter;
class AnimationDef;
class GraphicRef;
class BloodyMouth;
class ContactWatcher;
class ContVarMoveDirection;
class ContVarPathFollow;
class ContVarRandomArea;
class CreatureSoundSet;
class EntityColourModifier;
class EntityController;
class EntityEmitter;
class EntityEyeball;
class EntityOnGround;
class EntityRepulsor;
class EntitySprite;
class ImageMapCellRef;
class ImageMapSprite;
class InteractionRuleLists;
class Level;
class LoopSound;
class MassBooster;
class MealTracker;
class PlantSway;
class PositionHistory;
class ShapeDefs;
class Skeleton;
class SkeletonAnimState;
class SkeletonInstance;
class SoundEffect;
class SwimBiteAnim;
class TalkingAnim;
class TriggerCallback;
class BuoyancyPoint;
class WaterAreas;
class b2Body;

// A creature, object or player creature of a level, and at the same time the class of the entity
// definitions: the catalogue builds one prototype per kind, and a level instance is a copy of its
// prototype (cloneShared) with the level's record read onto it. Its size is its area: width,
// height, picture and body follow from it. It takes part in physics through one body built from
// its collision shapes (solid) and mouth shapes (sensors).
class ElementEntity : public Element, public LoopSoundOwner {
public:
    ElementEntity();
    // A level copy of a prototype: components deep-copied or made new, shape sets shared, no body,
    // level or tree node, animation timers drawn at random.
    ElementEntity(const ElementEntity& prototype);
    ElementEntity& operator=(const ElementEntity&) = delete;
    ~ElementEntity() override;

    // Element.
    // "Entity " and the definition name.
    std::string getDebugName() const override;
    Vector2 getPosition() const override { return m_position; }
    // Stores the point and re-files the entity in its quadtree when its node no longer holds it
    // (not while it is being swallowed). The body is not moved.
    void setPosition(const Vector2& position) override;
    double getAngle() const override { return m_angle; }
    void setAngle(double degrees) override { m_angle = degrees; }
    double getWidth() const override { return m_width; }
    double getHeight() const override { return m_height; }
    // The width only; callers follow with onSizeChanged.
    void scale(double factor) override;
    // Height, scale and bounding diameter from the width; the body is rebuilt at the new size
    // keeping its motion.
    void onSizeChanged() override;
    double getLeft() const override { return m_position.x - getRadius(); }
    double getRight() const override { return m_position.x + getRadius(); }
    double getTop() const override { return m_position.y - getRadius(); }
    double getBottom() const override { return m_position.y + getRadius(); }
    double getX() const override { return m_position.x; }
    double getY() const override { return m_position.y; }
    double getBoundsSize() const override { return m_boundingDiameter; }
    double getDiameter() const override { return m_boundingDiameter; }
    double getRadius() const override { return m_boundingDiameter * 0.5; }
    double getMaxSize() const override;
    int getElementType() const override { return kEntity; }
    bool isRemoved() const override { return m_removed; }
    // Lets go of the emitter, the swallowed entities and the controllers.
    void onRemoved() override;
    void setWorld(const std::shared_ptr<b2World>& world, const std::shared_ptr<Element>& self) override;
    void createBody() override;
    void setTreeNode(QuadTree* node) override { m_treeNode = node; }
    // A record holding a position, speed, angle, scale or area that is not finite or beyond a
    // level's range is skipped whole, with one log line.
    void readXML(XmlElement& element) override;
    void writeXML(XmlElement& element) const override;
    // The definition name is read by the layer; this reads the rest of the instance record.
    bool readBinary(BinaryReader& reader, int version) override;
    // The definition name first, then the instance record.
    void writeBinary(BinaryWriter& writer, int version) const override;
    void onLevelLoaded(bool editing) override;
    void onLevelStarted() override;
    int getTreeIndex() const override { return m_inanimate ? 1 : 0; }
    void update() override;
    // None of the passes draws an entity that is an emitter. The shadow is cast with high detail
    // on, or by an entity wider than its shadow's least width.
    void draw(LayerView& view) override;
    void drawWhole(LayerView& view) override;
    void drawShadow(LayerView& view) override;
    // The small-object glow, then the body.
    void drawBody(LayerView& view) override;
    void setNeededImages() override;
    bool setNeededSounds() override;
    void countImageMapUse(std::map<ImageMapCellRef*, int>& useCounts) override;
    void recordImageMapScale(std::map<ImageMapCellRef*, double>& largestWidths) override;
    void refreshSprite() override;
    std::shared_ptr<Element> clone() const override;

    std::shared_ptr<ElementEntity> cloneShared() const;

    // Identity.
    const std::string& getName() const { return m_name; }
    // With addType the type id becomes a new id of the name.
    void setName(const std::string& name, bool addType);
    // The type id of typeName, added when new.
    void setNameAndType(const std::string& name, const std::string& typeName);
    int getTypeId() const { return m_typeId; }
    void setScriptName(const std::string& name) { m_scriptName = name; }
    const std::string& getScriptName() const { return m_scriptName; }
    void setSecondSpareFlag(bool flag) { m_secondSpareFlag = flag; }
    // The index of the entity's edible kind in EatenEntityDefs; -1 when it has none.
    int32_t getEatenDefIndex() const { return m_eatenDefIndex; }
    void setEatenDefIndex(int32_t index) { m_eatenDefIndex = index; }
    void setPlayer(bool player) { m_isPlayer = player; }
    bool isPlayer() const { return m_isPlayer; }
    void setUpright(bool upright) { m_upright = upright; }
    bool isUpright() const { return m_upright; }
    void setSpareFlag(bool flag) { m_spareFlag = flag; }
    void setSpecial(int32_t special) { m_special = special; }
    int32_t getSpecial() const { return m_special; }
    void setTranLevs(int32_t levels) { m_tranLevs = levels; }
    int32_t getTranLevs() const { return m_tranLevs; }
    void setRemoved(bool removed) { m_removed = removed; }
    // Never interacts with its owner; not owned.
    void setOwner(ElementEntity* owner) { m_owner = owner; }
    ElementEntity* getOwner() const { return m_owner; }
    void setTemporary(bool temporary) { m_temporary = temporary; }
    // Temporary and counted for less than 3 s.
    bool isShortLived() const { return m_temporary && m_timeCounted < 3.0; }
    void setLifetime(double seconds);
    double getTimeCounted() const { return m_timeCounted; }
    void setExtraValue(double value) { m_extraValue = value; }
    double getExtraValue() const { return m_extraValue; }
    void setParticleLayerFlag(bool flag) { m_particleLayerFlag = flag; }
    void setStomach(const Vector2& stomach) { m_stomach = stomach; }
    void setMouthEntry(double x, double y) { m_mouthEntry.set(x, y); }
    // The level it lives in, handed on to every controller; not owned.
    void setLevel(Level* level);
    Level* getLevel() const { return m_level; }
    bool isDead() const { return m_dead; }
    // Sets dead once; the first time, a player creature's game controller rumbles.
    void markDead();
    // The scripts' removal: out of the level at once, with no effect or sound. Nothing for an
    // entity that is dead or being swallowed.
    void removeQuietly();
    bool isJustStarted() const { return m_justStarted; }
    // Seconds between two posings of the skeleton; both timers at once.
    virtual void setAnimationTimers(float seconds);
    // Told each swallow step of this entity the fraction done.
    virtual void onSwallowProgress(double) {}
    // Seconds between animation steps: shorter on screen, and with fast updates or the options'
    // entity detail.
    virtual float getUpdatePeriod() const;
    // The bounds overlap a view of the element world's last update.
    bool isOnScreen() const;
    // Between the centres, minus both radii.
    double distanceTo(const ElementEntity& other) const;
    QuadTree* getQuadTreeNode() const { return m_treeNode; }
    bool reservedPairQuery(const ElementEntity&, const ElementEntity&) const { return false; }

    // Pictures and colour.
    void setFlipY(bool flip) { m_flipY = flip; }
    bool getFlipY() const { return m_flipY; }
    // Margins wider or taller than the display sprite's picture are dropped in pairs.
    void setClip(int left, int top, int right, int bottom);
    int getClipLeft() const { return m_clipLeft; }
    int getClipTop() const { return m_clipTop; }
    int getClipRight() const { return m_clipRight; }
    int getClipBottom() const { return m_clipBottom; }
    void setColour(const Colour& colour) { m_colour = colour; }
    void setColour(float r, float g, float b, float a) { m_colour.set(r, g, b, a); }
    const Colour& getColour() const { return m_colour; }
    void setBaseColour(const Colour& colour) { m_baseColour = colour; }
    void setBaseColour(float r, float g, float b, float a) { m_baseColour.set(r, g, b, a); }
    const Colour& getBaseColour() const { return m_baseColour; }
    void setSecondColour(const Colour& colour);
    void setSecondColour(float r, float g, float b, float a) { setSecondColour(Colour(r, g, b, a)); }
    const Colour& getSecondColour() const { return m_secondColour; }
    bool hasSecondColour() const { return m_hasSecondColour; }
    // The colour times the base colour, channel by channel; the second one times the colour.
    Colour getEffectiveColour() const;
    Colour getEffectiveSecondColour() const;
    void getEffectiveColourParts(float& r, float& g, float& b, float& a) const;
    // Meals tint the creature for a while through it.
    void createColourModifier();
    EntityColourModifier* getColourModifier() const { return m_colourModifier.get(); }
    // The name shown to the player: the string table's text of the key.
    void setDisplayNameKey(const std::string& key);
    const std::string& getDisplayName() const { return m_displayName; }

    // The image rectangle: offsets from the centre in level units. By default the entity's width
    // and height about its centre; with overRet the four stored fractions of the width, whose top
    // and bottom trade places (and sign) when the entity is mirrored.
    void setOverRet(bool over) { m_overRet = over; }
    bool getOverRet() const { return m_overRet; }
    void setRetRect(double left, double top, double right, double bottom);
    void getRetRect(double& left, double& top, double& right, double& bottom) const;
    // Each side from a level-unit offset from the centre.
    void setRetLeft(double offset);
    void setRetTop(double offset);
    void setRetRight(double offset);
    void setRetBottom(double offset);
    // Swaps the sides of a pair that have crossed.
    void normaliseRetRect();
    void getImageRect(double& left, double& top, double& right, double& bottom) const;
    // The picture's height over its width.
    void setRetAspect(double aspect) { m_retAspect = aspect; }
    double getRetAspect() const { return m_retAspect; }
    // The corners of the image rectangle on the screen; it does not turn with the entity.
    Vector2 getImageCornerTopLeft(const LayerView& view) const;
    Vector2 getImageCornerTopRight(const LayerView& view) const;
    Vector2 getImageCornerBottomRight(const LayerView& view) const;
    Vector2 getImageCornerBottomLeft(const LayerView& view) const;
    // Editing: a corner dragged to a screen point sets its two sides.
    void moveImageCorner(const LayerView& view, const Vector2& screenPoint);
    void moveImageCornerTopRight(const LayerView& view, const Vector2& screenPoint);
    void moveImageCornerBottomRight(const LayerView& view, const Vector2& screenPoint);
    void moveImageCornerBottomLeft(const LayerView& view, const Vector2& screenPoint);

    // The entity's own frame (picture pixels at scale 1, centred, y down) to level units.
    Matrix2x3 getTransform() const;
    // getTransform without the squash of a turn-around under way, which draws the picture narrower
    // across the turn for a moment.
    Matrix2x3 getUnsquashedTransform() const;
    // The hull of everything the entity draws in any pose of its animations, in its own frame: what
    // its skeleton's pictures can cover, else the rectangle its picture is drawn in.
    void getDrawnOutline(std::vector<Vector2>& outline) const;
    // The view's level-to-screen transform.
    static Matrix2x3 getViewTransform(const LayerView& view);
    // getViewTransform times getTransform.
    Matrix2x3 getDrawTransform(const LayerView& view) const;

    // The display sprite: the picture of an entity without a skeleton.
    // Kind 1 shows the cell, kind 2 plays the animation; any other kind changes nothing.
    void setImage(const GraphicRef& image);
    // A name that is no cell leaves a sprite without a picture.
    void setImageCell(const std::string& cellName);
    // Played once at speed 1.
    void setImageAnimation(const std::string& animationName);
    // A sprite of the display cell, else of the display animation, else none.
    void createImageSprite();
    GraphicRef getImageRef() const;
    // Owned; replaces (and deletes) the current one.
    void setDisplaySprite(std::unique_ptr<ImageMapSprite> sprite);
    ImageMapSprite* getDisplaySprite() const { return m_displaySprite.get(); }
    // The cell whose opaque bounds measure the natural size; not owned.
    void setDisplayImageMap(ImageMapCellRef* cell) { m_displayImageMap = cell; }
    void setDisplayImageMap(const std::string& cellName);
    void setDisplayCell(const ImageMapCellRef* cell) { m_displayCell = cell; }
    void setDisplayAnimation(const AnimationDef* animation) { m_displayAnimation = animation; }
    // The display sprite's image map, else the first extra sprite's, else the picture name given
    // below; empty for none.
    std::string getSpriteImageName() const;
    // Answered when no sprite names a map, as for an entity drawn by its skeleton or its display
    // cell. The gallery sorts the kinds by it, so the catalogue gives one to every edible kind.
    void setSpriteImageName(const std::string& name) { m_spriteImageName = name; }

    // Extra sprites: pictures chosen by speed in place of the display sprite.
    void addSprite(std::unique_ptr<EntitySprite> sprite);
    int getSpriteCount() const { return static_cast<int>(m_extraSprites.size()); }
    // Null outside 0..count-1.
    EntitySprite* getSprite(int index) const;
    // Null while none is current.
    EntitySprite* getCurrentSprite() const { return getSprite(m_currentExtraSprite); }
    // The update's step: keeps the current sprite while it fits the entity's speed, else takes the
    // first that does, and moves it on.
    void updateExtraSprite();
    // The current sprite advanced by the speed (widths per second) and placed on the entity.
    void updateSprite(double speed);

    // Drawing.
    // The entities being swallowed, the display sprite, the current extra sprite, the skeleton's
    // pictures with the bloody mouth and the eyes, the plant and the display cell.
    virtual void drawBodyParts(LayerView& view);
    // The skeleton's pictures in drawing order, tinted by the colour, at the view's alpha, each
    // followed by its blood.
    void drawSkeleton(LayerView& view);
    // A new eye of that built-in kind in place of the current one (an empty eye for an unknown
    // kind); drawn over the skeleton on its "eyeball" bone.
    void createEyes(int kind);
    EntityEyeball* getEyes() const { return m_eyes.get(); }
    // The shadow picture or the darkened copy of the entity, by the shadow type.
    virtual void drawShadowKind(LayerView& view);
    // The display sprite (or the current extra sprite) in black, displaced; nothing for a creature
    // drawn only by its skeleton.
    virtual void drawSelfShadow(LayerView& view);
    virtual void drawShadowShape(LayerView& view);
    // The glow behind a small object: two and a half times its size, at least 60 pixels across.
    virtual void drawHighlight(LayerView& view);
    // The entity alone at a point of the screen (the victory screen, the gallery): sized to fit size
    // pixels, zoomed, drawn in a view of the whole screen at that alpha; shadowOnly draws its shadow
    // alone, at shadowOpacity instead of its own. Position and angle are put back, the width is not.
    void drawAtScreen(double x, double y, double angle, double size, double zoom, bool shadowOnly, double alpha,
                      double shadowOpacity);
    void drawImageRectDebug(LayerView& view, double alpha);
    void drawShapesDebug(LayerView& view);
    void setSmallObjectHighlight(bool flag) { m_smallObjectHighlight = flag; }
    // 0 none, 1 the shadow picture ("shape"), 2 the entity's own picture ("self").
    void setShadowType(int32_t type) { m_shadowType = type; }
    int32_t getShadowType() const { return m_shadowType; }
    // Not owned.
    void setShadowShape(const ImageMapCellRef* cell) { m_shadowShape = cell; }
    const ImageMapCellRef* getShadowShape() const { return m_shadowShape; }
    // In widths from the centre: where the caster sits, and how far the shadow falls from it.
    void setShadowSourceOffset(double x, double y) { m_shadowSourceOffset.set(x, y); }
    void setShadowSourceOffset(const Vector2& offset) { m_shadowSourceOffset = offset; }
    const Vector2& getShadowSourceOffset() const { return m_shadowSourceOffset; }
    void setShadowOffset(double x, double y) { m_shadowOffset.set(x, y); }
    void setShadowOffset(const Vector2& offset) { m_shadowOffset = offset; }
    const Vector2& getShadowOffset() const { return m_shadowOffset; }
    // The shadow picture's size in widths and heights of the entity.
    void setShadowWidth(double width) { m_shadowWidth = width; }
    double getShadowWidth() const { return m_shadowWidth; }
    void setShadowHeight(double height) { m_shadowHeight = height; }
    double getShadowHeight() const { return m_shadowHeight; }
    void setShadowOpacity(double opacity) { m_shadowOpacity = opacity; }
    double getShadowOpacity() const { return m_shadowOpacity; }
    // The whole shadow offset turns with the entity, not only its source.
    void setRotateShadow(bool rotate) { m_rotateShadow = rotate; }
    bool getRotateShadow() const { return m_rotateShadow; }
    // "none" 0, "shape" 1, "self" 2, anything else 0.
    static int32_t shadowTypeFromText(const std::string& text);

    // Skeleton animation.
    // Not owned unless owned is set (the skeleton manager hands out shared skeletons). The first
    // skeleton also gives the entity its animation state.
    void setSkeleton(Skeleton* skeleton, bool owned);
    Skeleton* getSkeleton() const { return m_skeleton; }
    // The entity's own posed copy of its skeleton, once, and the animation state poses it.
    void createSkeletonInstance();
    // What the catalogue, the level readers and the spawners call on each entity they make.
    void initSkeleton() { createSkeletonInstance(); }
    SkeletonInstance* getSkeletonInstance() const { return m_skeletonInstance.get(); }
    // The animation state poses the new instance from now on.
    void setSkeletonInstance(std::unique_ptr<SkeletonInstance> instance);
    SkeletonAnimState* getSkeletonAnimState() const { return m_animState.get(); }
    SwimBiteAnim* getSwimBiteAnim() const { return m_swimBiteAnim.get(); }
    // Owned; its entity becomes this one.
    void setSwimBiteAnim(std::unique_ptr<SwimBiteAnim> animation);
    void createSwimBiteAnim();
    TalkingAnim* getTalkingAnim() const { return m_talkingAnim.get(); }
    void setTalkingAnim(std::unique_ptr<TalkingAnim> animation);
    void createTalkingAnim();
    bool hasTalkingAnim() const { return m_talkingAnim != nullptr; }
    PlantSway* getPlantSway() const { return m_plantSway.get(); }
    void setPlantSway(std::unique_ptr<PlantSway> sway);
    // The skeleton's key events play the named sound at that volume; the first text is not used.
    // Without a skeleton instance the callback is kept but nothing fires it.
    void addTriggerCallback(const std::string& unused, const std::string& soundName, double volume);
    const std::shared_ptr<TriggerCallback>& getTriggerCallback() const { return m_triggerCallback; }
    // Forwarded to the animation state; each does nothing, or answers -1 or false, without one.
    void playAnim(int kind, double speed, bool looping);
    void playAnimBlend(int kind, double speed, bool looping, double fade);
    void setAnim(int kind, double speed, double time, bool looping);
    void stopAnimationBlend();
    bool isAnimDone() const;
    int getAnimKind() const;
    int getBlendAnimKind() const;
    // The main channel's kind, also while it fades to another.
    int getAnimationName() const;
    // The kind shown, else the kind being faded to, else -1.
    int getShownAnimKind() const;
    // For an entity that takes over from another (a player carried into the next sub-level).
    void copyAnimationState(const ElementEntity& other);
    void copySwimBiteState(const ElementEntity& other);
    // The animation a creature shows on its own, by substrings of its definition name.
    void playDefaultAnimation();
    // Animation speed = clamp(speed in widths per second x factor, minimum, maximum).
    void setAnimSpeedThresholds(double factor, double minimum, double maximum);
    void setIdleAnimSpeed(double speed) { m_idleAnimSpeed = speed; }
    double getIdleAnimSpeed() const { return m_idleAnimSpeed; }
    // Idle below 0.1 widths per second, else walking (or swimming, for a walker in water), flying
    // or swimming at the speed that follows from the entity's.
    void pickMovementAnimation();
    void pickFlyAnimation();
    void pickSwimAnimation();
    // The talking animation, then the swim-bite jaws by the speed and the mouth's target.
    void updateSwimBiteAnimation();
    void updateMouthOpening(double area);
    // The clock moves every call; the skeleton is posed at once when forced, else once per
    // update period.
    void updateAnimation(bool force);
    void advanceAnimState();
    void applyAnimState();
    void stepPlantSway();
    void updateSkeleton();
    float getRandomUpdatePhase() const;
    float getAnimCountdown() const { return m_animCountdown; }

    // Size, area and growth.
    void setNaturalWidth(int32_t width) { m_naturalWidth = width; }
    int32_t getNaturalWidth() const { return m_naturalWidth; }
    void setNaturalHeight(int32_t height) { m_naturalHeight = height; }
    int32_t getNaturalHeight() const { return m_naturalHeight; }
    void setNaturalDiameter(double diameter) { m_naturalDiameter = diameter; }
    double getNaturalDiameter() const { return m_naturalDiameter; }
    void setAspectRatio(double ratio) { m_aspectRatio = ratio; }
    double getAspectRatio() const { return m_aspectRatio; }
    // Ignored once the coverage was overridden.
    void setCoverage(double coverage);
    void overrideCoverage(double coverage);
    double getCoverage() const { return m_coverage; }
    // The width only; callers follow with onSizeChanged.
    void setWidth(double width) { m_width = width; }
    void updateAreaFromWidth();
    void resetToNaturalWidth();
    // The largest area a creature takes, the largest number a level file holds: a creature many
    // times wider than any of our levels, whose body the physics world still steps. Scripts can
    // multiply an area and add meals to it without end, and at some 1e46 the body's mass passes a
    // float's range and the physics world aborts the game.
    static constexpr double kLargestArea = 1e9;
    // The first area ever set becomes the start area (for a player, the game window's eaten total).
    // An area above kLargestArea is taken as it.
    void setArea(double area);
    double getArea() const { return m_area; }
    // Changes of 0.01 or less are ignored; otherwise the width follows and the body is rebuilt.
    void setDisplayedArea(double area);
    double getDisplayedArea() const { return m_displayedArea; }
    void setStartArea(double area) { m_startArea = area; }
    double getStartArea() const { return m_startArea; }
    void resetGrowth();
    double getPendingArea() const { return m_pendingArea; }
    double getTimeSinceMeal() const { return m_timeSinceMeal; }
    double areaFromWidth(double width) const;
    double widthFromArea(double area) const;
    // 0 up to an area of 400, 1 from 22500.
    float getSizeFraction() const;
    double getScale() const { return m_scale; }
    void setSpareByte(bool faintCoverage) { m_faintCoverage = faintCoverage; }
    // Eases the displayed area toward the area (toward the pending area during the first 1.15 s
    // after a meal) by one frame step.
    void updateGrowth();
    // Measures a skeleton-drawn entity: its natural size from the bounds it draws in, its coverage
    // from the pixels it draws. Keeps 50 x 50 and 0.6, with a log line, when nothing is drawn.
    void computeNaturalSize();
    void computeBounds();

    // Physics body.
    void destroyBody();
    b2Body* getBody() const { return m_body; }
    // The body's origin in level units; the position without a body.
    Vector2 getBodyOrigin() const;
    // Level units per second; (0, 0) without a body.
    Vector2 getVelocity() const;
    // Not for a static body.
    void setVelocity(double vx, double vy);
    // Degrees per second, screen sense.
    double getAngularVelocity() const;
    Vector2 getBodyPosition() const;
    // A force of v x mass x strength x physicsScale at the centre of mass of a dynamic body.
    void applyImpulse(const Vector2& v, double strength);
    int countStaticContacts() const;
    bool isTouching(const Element& element) const;
    void addBuoyancyPoint(double airForce, double waterLift);
    void addBuoyancyPointAt(const Vector2& offset, double airForce, double waterLift);
    void addBuoyancyTriangle(double a, double b, double c);
    int getBuoyancyPointCount() const { return static_cast<int>(m_buoyancyPoints.size()); }
    const BuoyancyPoint& getBuoyancyPoint(int index) const { return *m_buoyancyPoints[static_cast<std::size_t>(index)]; }
    // Outline shapes from the helper-arrow shapes, each polygon with its corners cut off.
    void finishDefinition();
    static double getShapesPerimeter(const ShapeDefs* shapes);
    double getOutlinePerimeter() const { return getShapesPerimeter(m_outlineShapes.get()); }
    // Points spread at equal steps along the set's polygons in level units, each with the outward
    // direction from its polygon's middle; n - 1 of them for n steps.
    void sampleShapePoints(const ShapeDefs* shapes, int n, std::vector<Vector2>& points,
                           std::vector<Vector2>& normals) const;
    void sampleOutlinePoints(int n, std::vector<Vector2>& points, std::vector<Vector2>& normals) const
    {
        sampleShapePoints(m_outlineShapes.get(), n, points, normals);
    }
    void setCollisionShapes(const std::shared_ptr<ShapeDefs>& shapes) { m_collisionShapes = shapes; }
    const std::shared_ptr<ShapeDefs>& getCollisionShapes() const { return m_collisionShapes; }
    void setMouthShapes(const std::shared_ptr<ShapeDefs>& shapes) { m_mouthShapes = shapes; }
    const std::shared_ptr<ShapeDefs>& getMouthShapes() const { return m_mouthShapes; }
    void setHelperArrowShapes(const std::shared_ptr<ShapeDefs>& shapes) { m_helperArrowShapes = shapes; }
    const std::shared_ptr<ShapeDefs>& getHelperArrowShapes() const { return m_helperArrowShapes; }
    const std::shared_ptr<ShapeDefs>& getOutlineShapes() const { return m_outlineShapes; }
    void setBodyParamsA(float damping);
    void setBodyParamsB(float damping);
    void setBodyFloatA(float damping) { m_waterLinearDamping = damping; }
    void setBodyIntA(float damping) { m_airLinearDamping = damping; }
    void setBodyFloatB(float damping) { m_waterAngularDamping = damping; }
    void setBodyIntB(float damping) { m_airAngularDamping = damping; }
    float getWaterLinearDamping() const { return m_waterLinearDamping; }
    float getAirLinearDamping() const { return m_airLinearDamping; }
    float getWaterAngularDamping() const { return m_waterAngularDamping; }
    float getAirAngularDamping() const { return m_airAngularDamping; }
    void setShapeFloat(float density) { m_density = density; }
    void setShapeIntA(float friction) { m_friction = friction; }
    void setShapeIntB(float restitution) { m_restitution = restitution; }
    void setBodyOption(bool fixedRotation) { m_fixedRotation = fixedRotation; }
    bool getBodyOption() const { return m_fixedRotation; }
    void setInanimate(bool inanimate) { m_inanimate = inanimate; }
    bool isInanimate() const { return m_inanimate; }
    void setInitialVelocityX(double value) { m_initialVelocity.x = value; }
    double getInitialVelocityX() const { return m_initialVelocity.x; }
    void setInitialVelocityY(double value) { m_initialVelocity.y = value; }
    double getInitialVelocityY() const { return m_initialVelocity.y; }
    void setInitialAngularVelocity(double value) { m_initialAngularVelocity = value; }
    double getInitialAngularVelocity() const { return m_initialAngularVelocity; }
    void setUpdateOption(bool makesSplashes) { m_makesSplashes = makesSplashes; }
    void setOptionB(bool waterWhenAsleep) { m_waterWhenAsleep = waterWhenAsleep; }
    bool getOptionB() const { return m_waterWhenAsleep; }
    void setSteerFlagD(bool flag) { m_steerFlagD = flag; }
    void setIgnoresEdges(bool ignores) { m_ignoresEdges = ignores; }
    bool ignoresEdges() const { return m_ignoresEdges; }
    void setPassesWalls() { m_passesWalls = true; }
    bool passesWalls() const { return m_passesWalls; }
    void setDiesOnWall() { m_diesOnWall = true; }
    bool diesOnWall() const { return m_diesOnWall; }
    // An aircraft that never comes down on the water: over it, once in the air, whatever steers it,
    // the lowest point of its figure keeps above the band of surface a player at the surface sees
    // drawn under the horizon, where it would read as lying on the sea far off.
    void setKeepsAloft(bool keeps) { m_keepsAloft = keeps; }
    bool keepsAloft() const { return m_keepsAloft; }
    void setFastUpdate(bool fast) { m_fastUpdate = fast; }
    void setRocking(bool rocking) { m_rocking = rocking; }
    bool isRocking() const { return m_rocking; }
    bool isRockingBack() const { return m_rockingBack; }

    // The per-update life of the entity.
    // Recomputes the in-water state: always in water on a level that is not side-scrolling.
    virtual bool updateInWater();
    bool isInWater() const { return m_inWater; }
    // Below the surface of the level's water at the entity's x, positive downwards.
    double getWaterDepth() const;
    // Seconds since the in-water state last changed.
    double getAge() const { return m_age; }
    // The square of the bounding diameter around the centre touches the level's rectangle.
    virtual bool isInsideLevel() const;
    // A creature (not a player) outside the level for more than 5 s leaves it.
    virtual void updateOutsideTimer();
    double getOutsideTime() const { return m_outsideTime; }
    // The sideways drag of a creature that swims with fins.
    void applyLateralDrag();
    // How far below its middle the lowest point of its figure lies, turned and mirrored as it is now.
    double getLowestBelowMiddle() const;

    // Steering and turning.
    // One update's push toward a point (turning first for fin swimmers); speed and acceleration
    // in widths per second and per second squared.
    virtual void steerTowards(const Vector2& target, double speedFactor, double accelFactor, bool thrustOnlyWhenFacing);
    // Turns toward a heading: by the upright law for upright creatures, else the plain one.
    virtual void steerHeading(double heading, double turnAccel, double maxTurnRate);
    virtual void turnTowards(double heading, double turnAccel, double maxTurnRate);
    virtual void turnTowardsUpright(double heading, double turnAccel, double maxTurnRate);
    // Seconds since the last upright turn-around started.
    virtual double getTurnProgress() const { return m_turnFlip.elapsed; }
    // Unless a special sprite plays, the last plain extra sprite becomes current again.
    void selectStandardSprite();
    // Mirrors the picture of a creature that has rolled upside down.
    virtual void flipIfUpsideDown();
    // An extra sprite of a kind other than 0 is current.
    virtual bool hasSpecialSprite() const;
    // Starts the mirror flip when the heading lies more than 100 degrees from the facing side.
    void startTurnFlip(double heading);
    void updateFlipAnimations();
    const TurnFlip& getTurnFlip() const { return m_turnFlip; }
    const TurnFlip& getTurnFlip2() const { return m_turnFlip2; }
    void createContactWatcher();
    ContactWatcher* getContactWatcher() const { return m_contactWatcher.get(); }
    void createMassBooster();
    MassBooster* getMassBooster() const { return m_massBooster.get(); }
    void createOnGround();
    EntityOnGround* getOnGround() const { return m_onGround.get(); }
    void createRepulsor();
    EntityRepulsor* getRepulsor() const { return m_repulsor.get(); }
    void setSteerFlag(bool flag) { m_steerFlag = flag; }
    // Fin steering: the creature keeps to its facing and feels sideways drag.
    bool getSteerFlag() const { return m_steerFlag; }
    void setSteerFlag2(bool flag) { m_steerFlag2 = flag; }
    // Kept for level scripts and the catalogue, and copied from the prototype: the blend into the
    // default animation, whether eating makes its sound, and whether scripts may hurt the entity.
    void setAnimBlendTime(double seconds) { m_animBlendTime = seconds; }
    double getAnimBlendTime() const { return m_animBlendTime; }
    void setEatSoundFlag(bool flag) { m_eatSoundFlag = flag; }
    bool getEatSoundFlag() const { return m_eatSoundFlag; }
    void setScriptDamageFlag(bool flag) { m_scriptDamageFlag = flag; }
    bool getScriptDamageFlag() const { return m_scriptDamageFlag; }
    void setSteerParamA(double value) { m_steerParamA = value; }
    double getSteerParamA() const { return m_steerParamA; }
    void setSteerParamB(double value) { m_steerParamB = value; }
    void setSteerSpeedLimit(double value) { m_steerSpeedLimit = value; }
    double getSteerSpeedLimit() const { return m_steerSpeedLimit; }
    void setSteerForceLimit(double value) { m_steerForceLimit = value; }
    double getSteerForceLimit() const { return m_steerForceLimit; }
    void setSteerFlagA(bool flag) { m_steerFlagA = flag; }
    bool getSteerFlagA() const { return m_steerFlagA; }
    void setSteerFlagB(bool flag) { m_steerFlagB = flag; }
    bool getSteerFlagB() const { return m_steerFlagB; }
    void setSteerFlags(bool first, bool second);
    // A walker that never swims (the crab): in the water too it walks, so it belongs on the floor.
    bool walksUnderWater() const { return m_steerFlags[0] && !m_steerFlags[1]; }
    void setSteerFlagC(bool flag) { m_steerFlagC = flag; }
    bool getSteerFlagC() const { return m_steerFlagC; }
    void setUprightTurn(bool limited, double tilt);
    void setControlParam(double degrees) { m_controlParam = degrees; }
    double getControlParam() const { return m_controlParam; }
    void setControlFlag(bool flag) { m_controlFlag = flag; }
    bool getControlFlag() const { return m_controlFlag; }
    void setTurnsToHeading(bool flag) { m_turnsToHeading = flag; }
    void setOptionD(bool flipsWhenUpsideDown) { m_flipsWhenUpsideDown = flipsWhenUpsideDown; }
    void setOptionC(bool needsWaterToSteer) { m_needsWaterToSteer = needsWaterToSteer; }
    bool getOptionC() const { return m_needsWaterToSteer; }
    void setSpriteTimeFlag(bool flag) { m_spriteTimeFlag = flag; }
    void setRollFactor(double factor) { m_rollFactor = factor; }
    void applyWalkerPreset();

    // Level parameter blocks; the getters share the block.
    void setMoveDirectionVars(const std::shared_ptr<ContVarMoveDirection>& vars) { m_moveDirectionVars = vars; }
    std::shared_ptr<ContVarMoveDirection> getMoveDirectionVars() const { return m_moveDirectionVars; }
    void setPathFollowVars(const std::shared_ptr<ContVarPathFollow>& vars) { m_pathFollowVars = vars; }
    std::shared_ptr<ContVarPathFollow> getPathFollowVars() const { return m_pathFollowVars; }
    void setRandomAreaVars(const std::shared_ptr<ContVarRandomArea>& vars) { m_randomAreaVars = vars; }
    std::shared_ptr<ContVarRandomArea> getRandomAreaVars() const { return m_randomAreaVars; }
    std::shared_ptr<EntityEmitter> getEmitter() const { return m_emitter; }
    void setEmitter(const std::shared_ptr<EntityEmitter>& emitter);
    int getControllerCount() const { return static_cast<int>(m_controllers.size()); }

    // Controllers, in bidding order; the highest bidder is active and steers.
    // Sets the controller's entity and appends it; a first controller becomes active at once and
    // puts the entity in first mode.
    void addController(const std::shared_ptr<EntityController>& controller);
    // Index below getControllerCount.
    const std::shared_ptr<EntityController>& getController(int index) const;
    const std::shared_ptr<EntityController>& getActiveController() const { return m_activeController; }
    // The first controller of that type id, or null.
    EntityController* findController(int typeId) const;
    bool isInFirstMode() const { return m_activeIsFirst; }
    bool isTargetOfActiveController(const ElementEntity& entity) const;
    void resumeActiveController();
    // Every controller thinks and bids; the winner becomes active.
    void updateControllers();

    // Interaction rules and contacts.
    const InteractionRuleLists* getInteractionRules() const { return m_interactionRules.get(); }
    // This entity's code toward the other from its rule list 0 or 1.
    virtual int getInteractionCode(const ElementEntity& other, int list) const;
    void addInteractionRule(const std::string& targetName, int sizeCondition, int code, bool deadlyFlag, int list);
    void addInteractionRuleAny(int sizeCondition, int code, int list);
    // Both lists emptied.
    void createInteractionRules();
    // Type names of the rules to type ids; once per prototype, when the catalogue is complete.
    void resolveInteractionRules();
    bool cacheRuleFlag();
    bool getRuleFlagCache() const { return m_ruleFlagCache; }
    // Could eat one of the running game's players (or is marked a threat whatever its rules say).
    virtual bool isThreatToPlayers() const;
    void setAlwaysThreat(bool flag) { m_alwaysThreat = flag; }
    void setEatSizeRatio(double ratio) { m_eatSizeRatio = ratio; }
    double getEatSizeRatio() const { return m_eatSizeRatio; }
    void setGrowsByEating(bool grows) { m_growsByEating = grows; }
    bool growsByEating() const { return m_growsByEating; }
    // This entity eats the other: the other leaves the level at once (marked removed, dead, body
    // destroyed) and is held while it is swallowed; an entity that grows by eating grows.
    virtual void eat(const std::shared_ptr<ElementEntity>& eaten, const std::shared_ptr<ElementEntity>& self);
    virtual void startBeingSwallowed(const std::shared_ptr<ElementEntity>& eater);
    bool isBeingSwallowed() const { return m_beingSwallowed; }
    int getSwallowedCount() const { return static_cast<int>(m_swallowed.size()); }
    const std::vector<std::shared_ptr<ElementEntity>>& getSwallowed() const { return m_swallowed; }
    std::shared_ptr<ElementEntity> getEater() const { return m_eater.lock(); }
    // The eater's step: each meal moves on and, once swallowed, bleeds into the mouth and is let go.
    void updateSwallowedList();
    // The meal's step: it slides toward the eater's stomach, turns into the mouth and shrinks.
    void updateBeingSwallowed();
    // Everything being swallowed goes down twice as fast.
    void speedUpSwallows();
    double getSwallowElapsed() const { return m_swallowElapsed; }
    double getSwallowDuration() const { return m_swallowDuration; }
    double getSwallowSpeed() const { return m_swallowSpeed; }
    double getSwallowStartArea() const { return m_swallowStartArea; }
    bool getSwallowFlip() const { return m_swallowFlip; }
    bool isSwallowBurstDone() const { return m_swallowBurstDone; }
    // In level units, through the transform; the points are kept in natural widths.
    Vector2 getStomachPosition() const;
    Vector2 getMouthEntryPosition() const;
    // From the stomach toward the mouth, in degrees.
    double getSwallowAxisAngle() const;
    void createMealTracker();
    MealTracker* getMealTracker() const { return m_mealTracker.get(); }
    void createPositionHistory();
    PositionHistory* getPositionHistory() const { return m_positionHistory.get(); }
    // The other takes damage from this entity.
    virtual void inflictDamage(ElementEntity& other);
    // Hurt at most once in 1.5 s; never below the start area.
    virtual void takeDamage(const ElementEntity& attacker);
    virtual void die();
    // A player's bump sets a body spinning that is not already spinning fast.
    virtual void randomSpinOnHit(const std::shared_ptr<ElementEntity>& other);
    void setDamage(double damage) { m_damage = damage; }
    double getDamage() const;
    void setDamageScale(double factor);
    void setDamageAtLow(double factor, double ratio);
    void setDamageAtHigh(double factor, double ratio);
    void setDamageRatioScale(float scale) { m_damageRatioScale = scale; }
    double getDamageTo(double targetArea) const;
    double getDifficultyDamageFactor() const;
    void setHitSpinRange(float range) { m_hitSpinRange = range; }
    void setBloodAmount(float amount) { m_bloodAmount = amount; }
    double getHitTimer() const { return m_hitTimer; }
    // Blood shed at the player's blood setting; 0 with blood off.
    double getBloodFactor() const;
    // 0 to 50: how hard the entity hits the water surface.
    double getSplashStrength() const;
    // Sparks and blood where the attacker hit; the area lost does not change them.
    virtual void emitHitEffect(const ElementEntity& attacker, double areaLost);
    // Blood from the jaws of a creature with a skeleton: small amounts gather over calls and
    // come out as one drop once they pass 100.
    virtual void emitBloodParticles(int count, double size);
    // The death effect: 0 none, 1 the plain puff, 2 the burst of smoke, flames and bubbles, 3 blood
    // (the puff with blood off).
    static constexpr int32_t kNoDeathEffect = 0;
    static constexpr int32_t kDeathEffectPlain = 1;
    static constexpr int32_t kDeathEffectBurst = 2;
    static constexpr int32_t kDeathEffectSplash = 3;
    void setDeathEffectBurst() { m_deathEffect = kDeathEffectBurst; }
    void setDeathEffectSplash() { m_deathEffect = kDeathEffectSplash; }
    void setDeathEffectPlain() { m_deathEffect = kDeathEffectPlain; }
    void clearDeathEffect() { m_deathEffect = kNoDeathEffect; }
    int32_t getDeathEffect() const { return m_deathEffect; }
    // Blood, or the plain puff when blood is off.
    virtual void emitEatenEffect();
    // Five puffs of the entity's colour.
    virtual void emitEatenParticles();
    // A ring of ten sparks of the entity's colour.
    virtual void emitBurstParticles();
    // One drop of blood at the point, in the water area at the entity, on a side-scrolling level.
    virtual void emitBlood(const Vector2& point, double size);
    // A new default emitter in place of the current one, for the catalogue to set up.
    AirBubbleEmitter* createAirBubbleEmitter();
    AirBubbleEmitter* getAirBubbleEmitter() const { return m_airBubbles.get(); }
    double getBloodAccumulator() const { return m_bloodAccumulator; }

    // The mouth.
    // Entities at the mouth, kept weakly.
    void addMouthContact(const std::weak_ptr<ElementEntity>& entity);
    void clearMouthContacts() { m_mouthContacts.clear(); }
    int getMouthContactCount() const { return static_cast<int>(m_mouthContacts.size()); }
    // The largest area the jaws should open for: what is at the mouth, meals in the first half of
    // their swallow, and a held opening.
    double getMouthTargetArea() const;
    void releaseBiteBlood();
    // Told by the swim-bite jaws when they open after being closed.
    virtual void onMouthOpened() {}
    // A finished meal's blood goes into the mouth and the bloody mouth.
    void addMouthBlood(const std::shared_ptr<ElementEntity>& swallowed);
    // A little of the mouth blood runs out every update.
    void bleedFromMouth();
    // What eating this entity adds to the eater's bite blood.
    double getBloodVolume() const;
    void createBloodyMouth(const std::string& upperJaw, const std::string& lowerJaw, const std::string& upperImage,
                           const std::string& lowerImage);
    void createBloodyMouthDefault();
    BloodyMouth* getBloodyMouth() const { return m_bloodyMouth.get(); }
    // From the entity this one replaces at a sub-level rebuild; scale is old scale / new scale.
    void inheritMouthBlood(ElementEntity& other, double scale);
    void copyMouthState(const ElementEntity& other, double scale);
    void updateHeldMouth();
    double getBiteBlood() const { return m_biteBlood; }
    double getMouthBlood() const { return m_mouthBlood; }
    void setMouthBlood(double blood) { m_mouthBlood = blood; }
    bool isMouthHeld() const { return m_mouthHeld; }

    // Sounds.
    // Volume and pan by the distance to the nearest living player: the near law for one-shot
    // sounds, the far law by size for loop sounds, the far law by splash size for splashes.
    void getSoundVolumeAndPan(float& volume, float& pan) const;
    void getSoundVolumeAndPanBySize(float& volume, float& pan) const;
    void getSplashSoundVolumeAndPan(float& volume, float& pan) const;
    float getSoundVolumeFactor() const;
    float getSplashSoundFactor() const;
    void computeNearSoundVolumeAndPan(float factor, float& volume, float& pan) const;
    void computeSoundVolumeAndPan(float factor, float& volume, float& pan) const;
    void computeSplashSoundVolumeAndPan(float factor, float& volume, float& pan) const;
    void playHurtSound();
    void playEatenSound();
    void setEatenSound(SoundEffect* sound) { m_eatenSound = sound; }
    void setHurtSound(SoundEffect* sound) { m_hurtSound = sound; }
    // The shot an attacking creature fires with; null when it has none. Not owned.
    void setSound4(SoundEffect* sound) { m_sound4 = sound; }
    SoundEffect* getSound4() const { return m_sound4; }
    void setLoopSound(LoopSound* sound) { m_loopSound = sound; }
    void setLoopSound2(LoopSound* sound) { m_loopSound2 = sound; }
    // By name in the sound system's tables; a name that is not there leaves the entity silent for
    // that sound.
    void setEatenSound(const std::string& name);
    void setEatenSound2(const std::string& name);
    void setDeathSound(const std::string& name);
    void setSound4(const std::string& name);
    void setHurtSound(const std::string& name);
    void setLoopSound(const std::string& name);
    void setLoopSound2(const std::string& name);
    // Multipliers of the two eaten sounds' volumes.
    void setEatenSoundVolume(float volume) { m_eatenSoundVolume = volume; }
    void setEatenSound2Volume(float volume) { m_eatenSound2Volume = volume; }
    // A player creature's voices, which stand in for its hurt and eaten sounds.
    void createSoundSet();
    CreatureSoundSet* getSoundSet() const { return m_soundSet.get(); }
    void setSoundSet(std::unique_ptr<CreatureSoundSet> soundSet);
    int32_t getLoopChannel() const { return m_loopChannel; }
    int32_t getLoopChannel2() const { return m_loopChannel2; }
    // Called by a LoopSound when it stops or takes over a voice this entity owns: the entity
    // forgets the voice it kept for that loop sound (for both when its two loop sounds are one).
    void onLoopSoundStopped(LoopSound* sound) override;
    void stopLoopSound();
    void stopLoopSound2();
    void stopLoopSounds();

protected:
    // The pixel box about the entity's centre that the skeleton draws in over its animations, for
    // the natural size; false when it draws nothing.
    virtual bool measureSkeletonBounds(int& minX, int& minY, int& maxX, int& maxY);

    // Not owned: the sound system owns every loop sound for the whole run.
    LoopSound* m_loopSound = nullptr;
    LoopSound* m_loopSound2 = nullptr;
    // The voices of m_loopSound and m_loopSound2 that sound for this entity; -1 for none.
    int32_t m_loopChannel = -1;
    int32_t m_loopChannel2 = -1;

private:
    // Widths per second; 0 for an entity of no width.
    double getSpeedInWidths() const;
    // clamp(speed x animSpeedFactor, animSpeedMin, animSpeedMax).
    double animationSpeedFor(double widthsPerSecond) const;
    // Idle when still, else the moving kind at the speed that follows from the entity's.
    void pickAnimation(int movingKind);
    // The sides of the image rectangle at the corner a dragged screen point lands on.
    void moveImageCornerTo(const LayerView& view, const Vector2& screenPoint, bool left, bool top);
    Vector2 imageCornerOnScreen(const LayerView& view, bool left, bool top) const;
    bool castsShadow() const;
    // The display sprite placed on the entity as its drawing and its shadow place it.
    void placeDisplaySprite(const Vector2& position);
    void emitDeathBurst();
    void rebuildBody();
    void sampleRandomTimers();
    // The level record's initial motion, in widths per second and degrees per second.
    void startMotion();
    // Forces cleared and the continuous pass allowed again, the turn-arounds run, then position
    // and angle from the body.
    void syncFromBody();
    // The update's steps, in their order.
    void updateBodyComponents();
    void applyRocking();
    void applyWater();
    void keepAloft();
    void playLoopSound();
    void updateDisplaySprite();
    // The burst of crumbs at 30 % of a swallow, and bubbles under water for a player's meal.
    void emitCrunch(bool eaterIsPlayer);
    // The body's spin in the entity's degrees per second; unless static, waking the body.
    void setSpinDegrees(double degreesPerSecond);
    // Null without a level.
    WaterAreas* getWaterAreas() const;
    // Bleeding, swallow speed: whether one of the two turn-around flips is in its first half.
    bool isTurningInFirstHalf() const { return m_turnFlip.isInFirstHalf() || m_turnFlip2.isInFirstHalf(); }

    // Identity and position.
    std::string m_name;
    std::string m_scriptName;
    int32_t m_typeId = -1;
    std::string m_displayName;
    bool m_secondSpareFlag = false;
    int32_t m_eatenDefIndex = -1;
    bool m_isPlayer = false;
    bool m_upright = false;
    Vector2 m_position;

    // Pictures and skeleton.
    std::unique_ptr<ImageMapSprite> m_displaySprite;
    int32_t m_currentExtraSprite = -1;
    std::vector<std::unique_ptr<EntitySprite>> m_extraSprites;
    std::string m_spriteImageName;
    bool m_ownsSkeleton = false;
    Skeleton* m_skeleton = nullptr;
    std::unique_ptr<SkeletonInstance> m_skeletonInstance;
    std::unique_ptr<SkeletonAnimState> m_animState;
    std::unique_ptr<SwimBiteAnim> m_swimBiteAnim;
    std::unique_ptr<TalkingAnim> m_talkingAnim;
    std::unique_ptr<BloodyMouth> m_bloodyMouth;
    std::unique_ptr<EntityRepulsor> m_repulsor;
    std::unique_ptr<AirBubbleEmitter> m_airBubbles;
    std::shared_ptr<TriggerCallback> m_triggerCallback;
    std::unique_ptr<PlantSway> m_plantSway;
    ImageMapCellRef* m_displayImageMap = nullptr;
    double m_angle = 0.0;
    double m_scale = 1.0;
    bool m_flipY = false;
    int32_t m_clipLeft = 0;
    int32_t m_clipRight = 0;
    int32_t m_clipTop = 0;
    int32_t m_clipBottom = 0;
    Colour m_colour;
    Colour m_baseColour;
    bool m_hasSecondColour = false;
    Colour m_secondColour;
    bool m_spareFlag = false;
    bool m_smallObjectHighlight = false;

    // Size.
    double m_width = 50.0;
    double m_height = 50.0;
    int32_t m_naturalWidth = 50;
    int32_t m_naturalHeight = 50;
    double m_naturalDiameter = 1.0;
    double m_boundingDiameter = 1.0;
    bool m_overRet = false;
    double m_retLeft = 0.0;
    double m_retTop = 0.0;
    double m_retRight = 0.0;
    double m_retBottom = 0.0;
    double m_retAspect = 1.0;
    Vector2 m_stomach;
    Vector2 m_mouthEntry;
    double m_shadowMinWidth = 25.0;
    TurnFlip m_turnFlip{TurnFlip::kUprightTurn};
    TurnFlip m_turnFlip2{TurnFlip::kMirrorFlip};
    // What getDrawnOutline read from this skeleton, kept while the entity draws with it.
    mutable std::vector<Vector2> m_drawnOutline;
    mutable const Skeleton* m_drawnOutlineSkeleton = nullptr;
    int32_t m_shadowType = 0;
    const ImageMapCellRef* m_shadowShape = nullptr;
    Vector2 m_shadowSourceOffset;
    Vector2 m_shadowOffset;
    double m_shadowWidth = 1.0;
    double m_shadowHeight = 1.0;
    double m_shadowOpacity = 0.3;
    bool m_rotateShadow = false;

    // Level numbers, removal and swallowing.
    int32_t m_tranLevs = 1;
    int32_t m_special = 0;
    bool m_removed = false;
    bool m_beingSwallowed = false;
    double m_biteBlood = 0.0;
    double m_mouthBlood = 0.0;
    double m_bloodAccumulator = 0.0;
    bool m_dead = false;
    bool m_justStarted = false;
    std::weak_ptr<ElementEntity> m_eater;
    double m_swallowElapsed = 0.0;
    double m_swallowDuration = 0.3;
    double m_swallowSpeed = 1.0;
    bool m_swallowBurstDone = false;
    Vector2 m_swallowStartPosition;
    Vector2 m_swallowFrameOffset;
    double m_swallowAngleOffset = 0.0;
    double m_swallowStartArea = 10.0;
    bool m_swallowFlip = false;
    bool m_particleLayerFlag = false;

    // Area and growth.
    double m_aspectRatio = 1.0;
    bool m_coverageLocked = false;
    double m_coverage = 0.6;
    double m_area = 10.0;
    double m_displayedArea = 10.0;
    double m_startArea = -1.0;
    double m_pendingArea = 10.0;
    double m_timeSinceMeal = 1000.0;

    // Steering and turning.
    bool m_steerFlag = false;
    bool m_steerFlag2 = false;
    double m_animBlendTime = 1.0;
    bool m_eatSoundFlag = false;
    bool m_scriptDamageFlag = false;
    double m_steerParamA = 1.5;
    double m_steerParamB = 1.0;
    double m_steerSpeedLimit = 360.0;
    double m_steerForceLimit = 1000.0;
    bool m_steerFlagA = true;
    bool m_steerFlagB = false;
    bool m_steerFlags[2] = {false, false};
    bool m_steerFlagC = false;
    bool m_steerFlagD = false;
    bool m_uprightTurnLimited = false;
    double m_uprightTilt = 0.0;
    double m_controlParam = 165.0;
    float m_waterAngularDamping = 4.0f;
    float m_waterLinearDamping = 1.0f;
    float m_airAngularDamping = 4.0f;
    float m_airLinearDamping = 0.0f;
    float m_density = 1.0f;
    float m_friction = 0.0f;
    float m_restitution = 0.0f;
    float m_hitSpinRange = 0.0f;
    float m_bloodAmount = 1.0f;
    bool m_fastUpdate = false;
    bool m_makesSplashes = true;
    bool m_waterWhenAsleep = false;
    bool m_fixedRotation = false;
    bool m_inanimate = false;
    Vector2 m_initialVelocity;
    double m_initialAngularVelocity = 0.0;
    bool m_rocking = false;
    bool m_rockingBack = false;
    bool m_ignoresEdges = true;
    std::vector<std::unique_ptr<BuoyancyPoint>> m_buoyancyPoints;
    bool m_inWater = false;
    bool m_wasInWater = false;
    double m_age = 100.0;
    bool m_controlFlag = false;
    bool m_needsWaterToSteer = false;
    bool m_passesWalls = false;
    bool m_diesOnWall = false;
    bool m_keepsAloft = false;
    bool m_aloft = false;
    bool m_flipsWhenUpsideDown = false;
    bool m_turnsToHeading = false;
    bool m_spriteTimeFlag = false;
    double m_eatSizeRatio = 8.0;
    bool m_temporary = false;
    ElementEntity* m_owner = nullptr;

    // Components.
    std::unique_ptr<InteractionRuleLists> m_interactionRules;
    std::unique_ptr<PositionHistory> m_positionHistory;
    std::unique_ptr<EntityOnGround> m_onGround;
    std::unique_ptr<ContactWatcher> m_contactWatcher;
    std::unique_ptr<MealTracker> m_mealTracker;
    std::unique_ptr<CreatureSoundSet> m_soundSet;
    std::unique_ptr<EntityColourModifier> m_colourModifier;
    std::unique_ptr<MassBooster> m_massBooster;
    std::unique_ptr<EntityEyeball> m_eyes;
    std::shared_ptr<ContVarMoveDirection> m_moveDirectionVars;
    std::shared_ptr<ContVarPathFollow> m_pathFollowVars;
    std::shared_ptr<ContVarRandomArea> m_randomAreaVars;
    std::shared_ptr<EntityEmitter> m_emitter;

    // Physics, level and controllers.
    b2Body* m_body = nullptr;
    std::shared_ptr<b2World> m_world;
    std::weak_ptr<Element> m_self;
    Level* m_level = nullptr;
    QuadTree* m_treeNode = nullptr;
    std::vector<std::shared_ptr<EntityController>> m_controllers;
    std::shared_ptr<EntityController> m_activeController;
    bool m_activeIsFirst = true;

    // Sounds, damage and timers.
    SoundEffect* m_eatenSound = nullptr;
    SoundEffect* m_eatenSound2 = nullptr;
    SoundEffect* m_deathSound = nullptr;
    SoundEffect* m_sound4 = nullptr;
    SoundEffect* m_hurtSound = nullptr;
    float m_eatenSoundVolume = 1.0f;
    float m_eatenSound2Volume = 1.0f;
    bool m_growsByEating = false;
    double m_extraValue = 1.0;
    bool m_alwaysThreat = false;
    bool m_ruleFlagCache = false;
    double m_outsideTime = 0.0;
    double m_hitTimer = 1000.0;
    bool m_hasLifetime = false;
    double m_lifetime = 0.0;
    double m_timeCounted = 0.0;
    double m_damageAtLowFactor = 0.0;
    double m_damageAtLowRatio = 1.0;
    double m_damageAtHighFactor = 0.0;
    double m_damageAtHighRatio = 1.0;
    double m_damage = 0.0;
    int32_t m_deathEffect = 1;
    float m_animCountdown = 0.0f;
    float m_animStep = 0.0f;
    double m_rollFactor = 0.4;
    double m_animSpeedFactor = 2.0;
    double m_animSpeedMin = 0.25;
    double m_animSpeedMax = 4.0;
    double m_idleAnimSpeed = 1.0;
    float m_damageRatioScale = 1.0f;
    bool m_faintCoverage = false;

    // Shapes, display image and lists.
    std::shared_ptr<ShapeDefs> m_collisionShapes;
    std::shared_ptr<ShapeDefs> m_mouthShapes;
    std::shared_ptr<ShapeDefs> m_helperArrowShapes;
    std::shared_ptr<ShapeDefs> m_outlineShapes;
    const ImageMapCellRef* m_displayCell = nullptr;
    const AnimationDef* m_displayAnimation = nullptr;
    std::vector<std::shared_ptr<ElementEntity>> m_swallowed;
    std::vector<std::weak_ptr<ElementEntity>> m_mouthContacts;
    bool m_mouthHeld = false;
    double m_mouthHeldTime = 0.0;
    double m_mouthHeldArea = 0.0;
};

// The area the attacker takes off a target of that area in one hit.
double damageAgainst(const ElementEntity& attacker, double area);

// A uniformly random point of the quadrilateral, whatever order its corners come in.
Vector2 randomPointInQuad(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3);
