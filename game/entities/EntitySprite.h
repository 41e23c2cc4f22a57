#pragma once

#include <memory>
#include <string>

class Colour;
class LayerView;
class Vector2;

// A picture an entity may carry besides its display sprite, chosen by the entity's speed; the
// entity copies it by its own clone operation. No kind of it is made yet: the hooks the entity
// calls answer as a sprite that fits no speed and draws nothing.
class EntitySprite {
public:
    virtual ~EntitySprite() = default;
    virtual std::unique_ptr<EntitySprite> clone() const = 0;
    // 0 is the plain (standard) kind.
    virtual int getKind() const = 0;
    virtual bool isActive() const = 0;
    // Plays again from its start.
    virtual void restart() {}
    // Whether it can show the entity moving at that many widths per second.
    virtual bool acceptsSpeed(double) const { return false; }
    // A standard sprite that has played to its end.
    virtual bool isDone() const { return true; }
    // One update at that many widths per second.
    virtual void advance(double) {}
    // Centre in level units, angle in degrees, mirror flag, scale and drawn width.
    virtual void place(const Vector2&, double, bool, double, double) {}
    virtual void draw(LayerView&, const Colour&) {}
    // In black at that alpha, displaced by the offset in level units.
    virtual void drawShadow(LayerView&, const Vector2&, float) {}
    virtual void markImagesNeeded() {}
    // The image map it draws from; empty for none.
    virtual std::string getImageName() const { return std::string(); }
};
