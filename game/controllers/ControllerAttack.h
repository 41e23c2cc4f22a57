#pragma once

#include "game/controllers/EntityController.h"
#include "pzui/Vector2.h"

#include <memory>
#include <string>
#include <vector>

// Chases prey: the nearest entity its affect list accepts within its reaction distance, keeping
// its current prey unless another is clearly nearer. While chasing it may fire projectiles
// (entities of a named definition) at the prey. After touching an inanimate target it rests for
// two seconds, during which it is not ready.
class ControllerAttack : public EntityController {
public:
    // A new candidate takes over only when it is this much nearer than the current target.
    static constexpr double kSwitchMargin = 50.0;
    static constexpr double kRestSeconds = 2.0;
    // Shots wait until an upright turn-around has run this long.
    static constexpr double kFireTurnProgress = 0.45;

    ControllerAttack();
    ~ControllerAttack() override;

    bool isTarget(const ElementEntity& entity) const override;
    std::shared_ptr<ElementEntity> getTarget() const override { return m_target; }
    // The projectile's definition marks its pictures as needed.
    void setNeededImages() override;
    void think(const EntityController* active) override;
    double getPriority() const override { return m_target ? getCurrentPriority() : 0.0; }
    void steer() override;
    bool isReady() const override { return !m_resting; }
    int getTypeId() const override { return kAttack; }
    std::shared_ptr<EntityController> clone() const override;

    void resetMembers();
    void resetBaseParameters();
    void setProjectileName(const std::string& name) { m_projectileName = name; }
    // The definition its shots are made from; empty for an attack that fires nothing.
    const std::string& getProjectileName() const { return m_projectileName; }
    // In the shot's own widths per second.
    void setProjectileSpeed(double speed) { m_projectileSpeed = speed; }
    // A shot is as wide as the attacker times the ratio, but never narrower than the minimum.
    void setProjectileWidthRatio(double ratio) { m_projectileWidthRatio = ratio; }
    void setProjectileMinWidth(double width) { m_projectileMinWidth = width; }
    // In attacker widths, relative to the attacker.
    void setLaunchOffset(double x, double y) { m_launchOffset.set(x, y); }
    void setFirePeriod(double seconds) { m_firePeriod = seconds; }
    void setFireAngle(double degrees) { m_fireAngle = degrees; }
    void setFireRange(double distance) { m_fireRange = distance; }
    void setProjectileLimit(int limit) { m_projectileLimit = limit; }

    // Forgets projectiles that are gone; whether fewer than the limit are left.
    bool countLiveProjectiles();
    int getLiveProjectileCount() const { return static_cast<int>(m_liveProjectiles.size()); }
    Vector2 getLaunchPoint() const;
    void fireProjectile();
    bool isResting() const { return m_resting; }
    double getShotClock() const { return m_shotClock; }

protected:
    // Parameters and clocks are copied; the copy has no target and no projectiles.
    ControllerAttack(const ControllerAttack& other);

private:
    // The firing step of one steer; the shot clock runs on until a shot leaves.
    void tryToFire();

    std::shared_ptr<ElementEntity> m_target;
    std::string m_projectileName;
    double m_projectileSpeed = 0.0;
    double m_projectileWidthRatio = 0.0;
    double m_projectileMinWidth = 20.0;
    Vector2 m_launchOffset;
    double m_firePeriod = 0.0;
    double m_fireAngle = 15.0;
    double m_fireRange = 100000.0;
    double m_shotClock = 1000.0;
    bool m_resting = false;
    double m_restClock = 0.0;
    int m_projectileLimit = 10;
    std::vector<std::weak_ptr<ElementEntity>> m_liveProjectiles;
};
