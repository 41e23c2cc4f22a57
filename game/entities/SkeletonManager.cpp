/*
 * Reads skeleton definitions from a binary file and keeps them by name for the whole process. The
 * first getInstance builds the store, and its constructor loads the file. load has readFile parse
 * everything into a separate list, then passes each skeleton to add, so a bad file leaves the
 * store untouched. When a name comes again, add moves the old skeleton aside instead of freeing
 * it, which keeps pointers from find valid.
 */
#include "game/entities/SkeletonManager.h"

#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonFileCheck.h"
#include "pzui/BinaryReader.h"
#include "pzui/Paths.h"

#include "KEngine.h"

SkeletonManager* SkeletonManager::s_instance = nullptr;

SkeletonManager* SkeletonManager::getInstance()
{
    if (!s_instance)
        s_instance = new SkeletonManager();
    return s_instance;
}

void SkeletonManager::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

SkeletonManager::SkeletonManager()
{
    const std::string folder = Paths::getInstance()->getEditableFolder();
    m_xmlPath = folder + "skeletons.xml";
    m_binaryPath = folder + "skeletons.bin";
    // The result is not needed: a missing or bad file leaves the store empty, and find then
    // returns null.
    load(m_binaryPath);
}

bool SkeletonManager::load(const std::string& path)
{
    std::vector<std::unique_ptr<Skeleton>> skeletons;
    if (!readFile(path, skeletons))
        return false;
    for (std::unique_ptr<Skeleton>& skeleton : skeletons) {
        // Copied first, because add takes the skeleton and the log line still needs its name.
        const std::string name = skeleton->getName();
        if (!add(std::move(skeleton)))
            KEngine::logMessage("%s", ("skeletons '" + path + "': skeleton '" + skeletonfile::shown(name) +
                                       "' appears again; the later one is kept")
                                          .c_str());
    }
    return true;
}

SkeletonManager::~SkeletonManager() = default;

Skeleton* SkeletonManager::find(const std::string& name) const
{
    auto found = m_skeletons.find(name);
    return found == m_skeletons.end() ? nullptr : found->second.get();
}

bool SkeletonManager::add(std::unique_ptr<Skeleton> skeleton)
{
    if (!skeleton)
        return false;
    // Indexing creates a null entry for an unknown name, so null here means nothing is replaced.
    std::unique_ptr<Skeleton>& entry = m_skeletons[skeleton->getName()];
    const bool added = entry == nullptr;
    if (!added)
        m_replaced.push_back(std::move(entry));
    entry = std::move(skeleton);
    return added;
}

bool SkeletonManager::readFile(const std::string& path, std::vector<std::unique_ptr<Skeleton>>& skeletons)
{
    BinaryReader reader;
    if (!reader.open(path))
        return true;

    std::vector<std::unique_ptr<Skeleton>> read;
    std::string problem;
    int32_t count = 0;
    // At a minimum of 36 bytes per skeleton, 3600 bytes left allow a count of 100; 101 is refused
    // before any skeleton is read.
    if (!skeletonfile::readCount(reader, skeletonfile::kMinSkeletonBytes, count))
        problem = "it announces more skeletons than it holds";
    for (int32_t i = 0; problem.empty() && i < count; ++i) {
        auto skeleton = std::make_unique<Skeleton>();
        if (!skeleton->readBinary(reader, problem)) {
            problem = "skeleton " + std::to_string(i + 1) + " of " + std::to_string(count) + ": " + problem;
            break;
        }
        read.push_back(std::move(skeleton));
    }
    if (problem.empty() && reader.hasFailed())
        problem = "it ends inside a record";
    reader.close();
    if (!problem.empty()) {
        KEngine::logMessage("%s", ("skeletons '" + path + "': " + problem + "; no skeleton is loaded").c_str());
        return false;
    }
    // Reached only when the whole file was read, so a failure leaves the caller's list as it was.
    for (std::unique_ptr<Skeleton>& skeleton : read)
        skeletons.push_back(std::move(skeleton));
    return true;
}
