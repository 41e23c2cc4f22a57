#pragma once

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <memory>
#include <vector>

class Element;

// Records every touching pair of elements during a physics step and lets entities whose rules say
// so pass through each other; after the step processContacts applies the recorded pairs (eating,
// spinning, damage, death) through the combination table, so that no body changes while the world
// steps.
class ElementContactListener : public b2ContactListener {
public:
    struct Record {
        std::weak_ptr<Element> a;
        std::weak_ptr<Element> b;
        // The rule list each side uses: 1 when it touched with a sensor, else 0.
        int32_t listA = 0;
        int32_t listB = 0;
    };

    // A pair where exactly one fixture is a sensor.
    void BeginContact(b2Contact* contact) override;
    // Touching solid fixtures; disables the contact of entities that pass through each other.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // Appended unless it repeats the last record exactly or an element is gone.
    void addRecord(const std::shared_ptr<Element>& a, const std::shared_ptr<Element>& b, int32_t listA,
                   int32_t listB);
    // Applies the records in the order they were made and empties the list.
    void processContacts();
    int getRecordCount() const { return static_cast<int>(m_records.size()); }

private:
    std::vector<Record> m_records;
};
