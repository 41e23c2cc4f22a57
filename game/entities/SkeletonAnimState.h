#pragma once

class SkeletonInstance;

// Which animations an entity's skeleton plays, fades and overrides. So far it only remembers the
// instance it drives.
class SkeletonAnimState {
public:
    SkeletonAnimState() = default;
    SkeletonAnimState(const SkeletonAnimState&) = default;
    SkeletonAnimState& operator=(const SkeletonAnimState&) = default;
    virtual ~SkeletonAnimState() = default;

    void bind(SkeletonInstance* instance) { m_instance = instance; }
    SkeletonInstance* getInstance() const { return m_instance; }

private:
    SkeletonInstance* m_instance = nullptr;
};
