#pragma once

#include <map>
#include <string>

class Skeleton;

// The process-wide store of skeleton definitions by name. Created on first use, deleted at
// shutdown; skeletons handed out stay valid until then. Main thread only.
class SkeletonManager {
public:
    static SkeletonManager* getInstance();
    // Frees the store and the skeletons it holds; nothing happens when none exists.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    SkeletonManager(const SkeletonManager&) = delete;
    SkeletonManager& operator=(const SkeletonManager&) = delete;

private:
    SkeletonManager() = default;
    virtual ~SkeletonManager();

    // Owned, so the destructor must delete each one; nothing reads skeletons into the store yet,
    // so it stays empty.
    std::map<std::string, Skeleton*> m_skeletons;

    static SkeletonManager* s_instance;
};
