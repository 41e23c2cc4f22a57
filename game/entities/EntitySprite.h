#pragma once

#include <memory>

// A drawable an entity may carry besides its display sprite, with a kind; the entity copies it by
// its own clone operation.
class EntitySprite {
public:
    virtual ~EntitySprite() = default;
    virtual std::unique_ptr<EntitySprite> clone() const = 0;
    // 0 is the plain kind.
    virtual int getKind() const = 0;
    virtual bool isActive() const = 0;
    // Plays again from its start.
    virtual void restart() {}
};
