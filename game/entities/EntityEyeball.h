#pragma once

class ElementEntity;
class Matrix2x3f;

// A creature's eyes, which look at its targets and blink. So far they hold nothing and draw
// nothing.
class EntityEyeball {
public:
    EntityEyeball() = default;
    EntityEyeball(const EntityEyeball&) = default;
    EntityEyeball& operator=(const EntityEyeball&) = default;
    virtual ~EntityEyeball() = default;

    // Over the skeleton's pictures, through the entity's draw transform, at the view's alpha.
    virtual void draw(const ElementEntity&, const Matrix2x3f&, float) {}
    virtual void markImagesNeeded() {}
};
