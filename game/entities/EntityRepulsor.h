#pragma once

// Keeps creatures of one type apart. So far it holds nothing.
class EntityRepulsor {
public:
    EntityRepulsor() = default;
    EntityRepulsor(const EntityRepulsor&) = default;
    EntityRepulsor& operator=(const EntityRepulsor&) = default;
    virtual ~EntityRepulsor() = default;
};
