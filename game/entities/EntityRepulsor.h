#pragma once

#include <memory>
#include <vector>

class ElementEntity;

// Keeps creatures of one type that swim in a shoal from piling up: each pushes itself away from
// same-type neighbours closer than 1.25 of its radius, at full strength inside 0.9375 of it. The
// neighbours are looked up about once a second; the push runs every update.
class EntityRepulsor {
public:
    static constexpr double kOuterFactor = 1.25;
    static constexpr double kInnerFactor = 0.75;
    static constexpr double kPushStrength = 300.0;
    static constexpr double kScanMin = 0.8;
    static constexpr double kScanMax = 1.2;

    EntityRepulsor();
    // The copy keeps the scan timer but finds its own neighbours.
    EntityRepulsor(const EntityRepulsor& other);
    EntityRepulsor& operator=(const EntityRepulsor&) = delete;
    virtual ~EntityRepulsor() = default;

    virtual double innerRadius(const ElementEntity& entity) const;
    virtual double outerRadius(const ElementEntity& entity) const;
    virtual void scan(const ElementEntity& entity);
    virtual void repel(ElementEntity& entity);
    // Once per update while the entity has a body.
    virtual void update(ElementEntity& entity);

    double getScanTimer() const { return m_scanTimer; }
    const std::vector<std::weak_ptr<ElementEntity>>& getNeighbours() const { return m_neighbours; }

private:
    double m_scanTimer;
    std::vector<std::weak_ptr<ElementEntity>> m_neighbours;
};
