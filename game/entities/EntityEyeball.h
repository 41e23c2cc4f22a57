#pragma once

// A creature's eyes, which look at its targets and blink. So far they hold nothing.
class EntityEyeball {
public:
    EntityEyeball() = default;
    EntityEyeball(const EntityEyeball&) = default;
    EntityEyeball& operator=(const EntityEyeball&) = default;
    virtual ~EntityEyeball() = default;
};
