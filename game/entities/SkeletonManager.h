#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class Skeleton;

// The process-wide store of skeleton definitions by name, read once from "skeletons.bin" in the
// editable data folder when first asked for. Skeletons handed out stay valid until deleteInstance
// at shutdown. Main thread only.
class SkeletonManager {
public:
    static SkeletonManager* getInstance();
    // Frees the store and the skeletons it holds; nothing happens when none exists.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // Exact and case-sensitive; null for an unknown name. Not owned.
    Skeleton* find(const std::string& name) const;
    // Stores the skeleton under its name; false when it replaced one of that name. A replaced
    // skeleton is no longer found but lives on until deleteInstance, as entities may hold it.
    bool add(std::unique_ptr<Skeleton> skeleton);
    int getSkeletonCount() const { return static_cast<int>(m_skeletons.size()); }
    // Adds every skeleton of a skeletons file (readFile) to the store in file order, so a name met
    // again finds the later skeleton, with a log line. False for a bad file, which adds nothing.
    bool load(const std::string& path);
    const std::string& getBinaryPath() const { return m_binaryPath; }

    // Every skeleton of a skeletons file, appended to skeletons in file order. A missing file
    // gives none silently. A bad file (a count or string beyond the end, a number that is not
    // finite, bones nested too deep) gives none, with one log line naming the file and the
    // problem, and false. Needs no instance: this is how tools and fuzzers read a file.
    static bool readFile(const std::string& path, std::vector<std::unique_ptr<Skeleton>>& skeletons);

    SkeletonManager(const SkeletonManager&) = delete;
    SkeletonManager& operator=(const SkeletonManager&) = delete;

private:
    SkeletonManager();
    virtual ~SkeletonManager();

    // Built and kept, never read.
    std::string m_xmlPath;
    std::string m_binaryPath;
    std::map<std::string, std::unique_ptr<Skeleton>> m_skeletons;
    std::vector<std::unique_ptr<Skeleton>> m_replaced;

    static SkeletonManager* s_instance;
};
