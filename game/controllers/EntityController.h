#pragma once

#include <memory>
#include <vector>

class AffectEntity;
class Element;
class ElementEntity;
class Level;

// A movement behaviour of an entity. An entity holds an ordered list of them; every update each
// one advances its think clock and re-evaluates its situation when the clock runs out, then bids a
// priority, and only the highest bidder (the entity's active controller) steers. The controller
// also owns a target filter: an ordered list of AffectEntity records deciding which other entities
// it reacts to. Always held by a shared pointer; the entity and level are not owned.
class EntityController {
public:
    // What getTypeId reports, one per class.
    static constexpr int kAttack = 0;
    static constexpr int kAvoid = 1;
    static constexpr int kEvade = 2;
    static constexpr int kPlayer = 3;
    static constexpr int kMoveDirection = 4;
    static constexpr int kPathFollow = 5;
    static constexpr int kAvoidWater = 6;
    static constexpr int kRandomArea = 7;
    static constexpr int kContinueDirection = 8;

    EntityController() = default;
    virtual ~EntityController();

    virtual void reserved1(int) {}
    // The game leaves pause; called on the active controller only.
    virtual void onResume() {}
    // The controller has just become its entity's active controller.
    virtual void activate() {}
    // After the level's controllers are created.
    virtual void onBuilt(bool) {}
    // The level starts.
    virtual void start() {}
    // Seconds over which the entity's buoyancy fades in after it leaves the water.
    virtual double getBuoyancyRampTime() const { return 0.0; }
    virtual bool isTarget(const ElementEntity&) const { return false; }
    virtual std::shared_ptr<ElementEntity> getTarget() const { return nullptr; }
    virtual void setNeededImages() {}
    virtual void setEntity(ElementEntity* entity) { m_entity = entity; }
    virtual ElementEntity* getEntity() const { return m_entity; }
    virtual void setLevel(Level* level) { m_level = level; }
    virtual Level* getLevel() const { return m_level; }
    // Draws a period between the bounds and sets the clock to it, so the next update thinks.
    virtual void setUpdatePeriod(double minimum, double maximum);
    virtual void randomizeUpdatePeriod();
    virtual void addAffectCondition(const std::string& typeName, int sizeCondition);
    virtual void addAffect(const std::string& typeName);
    // Named records stay ahead of "all" records; a record with a size condition goes before the
    // plain records of its target (see the rule in insertAffect's body).
    virtual void insertAffect(const std::shared_ptr<AffectEntity>& record);
    virtual void addDontAffectCondition(const std::string& typeName, int sizeCondition);
    virtual void addDontAffect(const std::string& typeName);
    virtual void addAffectAll(int sizeCondition);
    virtual void addDontAffectAll(int sizeCondition);
    // Whether the controller reacts to the other entity: the first matching record decides; none
    // matching, or an object far smaller than a creature is worth, gives false.
    virtual bool affects(const ElementEntity& other) const;
    // Entities by affects, walls by their own test for the entity, anything else never.
    virtual bool affectsElement(const Element& element) const;
    virtual void setMaxSpeed(double speed) { m_maxSpeed = speed; }
    virtual double getMaxSpeed() const { return m_maxSpeed; }
    virtual void setAccel(double accel) { m_accel = accel; }
    virtual double getAccel() const { return m_accel; }
    // The four setters below ignore negative values.
    virtual void setPriority(double priority);
    virtual void setFirstPriority(double priority);
    virtual void setAffectDist(double distance);
    virtual void setActiveAffectDist(bool set, double distance);
    virtual void setFirstAffectDist(double distance);
    virtual void setFirst(bool first) { m_first = first; }
    virtual bool isFirst() const { return m_first; }
    virtual double getCurrentPriority() const { return m_firstMode ? m_firstPriority : m_priority; }
    virtual double getCurrentAffectDist(const EntityController* active) const;
    virtual void think(const EntityController* active);
    // The bid; 0 or less abstains.
    virtual double getPriority() const { return m_priority; }
    virtual void steer() {}
    virtual bool isReady() const { return true; }
    virtual void resolveAffectTypes();
    virtual void reserved43(int, int) {}
    virtual int getTypeId() const = 0;
    // A new controller of the same class, made by its copy constructor.
    virtual std::shared_ptr<EntityController> clone() const = 0;

    // Once per update of the entity, for every controller in list order.
    void update(bool firstMode, const EntityController* active);

    double getThinkClock() const { return m_thinkClock; }
    double getThinkPeriod() const { return m_thinkPeriod; }
    double getFirstPriority() const { return m_firstPriority; }
    double getAffectDist() const { return m_affectDist; }
    double getFirstAffectDist() const { return m_firstAffectDist; }
    bool isFirstMode() const { return m_firstMode; }
    const std::vector<std::shared_ptr<AffectEntity>>& getAffectList() const { return m_affects; }

protected:
    // Copies every parameter and runtime field; the affect records are shared, not copied.
    EntityController(const EntityController& other) = default;
    EntityController& operator=(const EntityController&) = delete;

    ElementEntity* m_entity = nullptr;
    Level* m_level = nullptr;
    double m_thinkPeriodMin = 0.15;
    double m_thinkPeriodMax = 0.25;
    double m_thinkPeriod = 0.2;
    double m_thinkClock = 0.0;
    double m_maxSpeed = 2.0;
    double m_accel = 10.0;
    double m_priority = 0.0;
    double m_firstPriority = 0.0;
    double m_affectDist = 0.0;
    bool m_activeAffectDistSet = false;
    double m_activeAffectDist = 0.0;
    double m_firstAffectDist = 0.0;
    bool m_first = false;
    bool m_firstMode = false;
    std::vector<std::shared_ptr<AffectEntity>> m_affects;
};
