#include "pzui/Paths.h"

#include "KEngine.h"
#include "KMiscTools.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

Paths* instance = nullptr;

const char* const kLockFile = "zolvane.lock";

bool collectFile(const char* name, bool isFolder, void* value)
{
    if (!isFolder)
        static_cast<std::vector<std::string>*>(value)->emplace_back(name);
    return true;
}

std::string absolute(const std::string& relative)
{
    return KMiscTools::makeFilePath(relative.c_str());
}

} // namespace

Paths* Paths::getInstance()
{
    if (!instance)
        instance = new Paths();
    return instance;
}

void Paths::deleteInstance()
{
    delete instance;
    instance = nullptr;
}

Paths::Paths()
{
    KMiscTools::initMiscTools();

    m_userFolder = KMiscTools::getPreferencesFolder("brivogames", "zolvane");
    if (m_userFolder.empty()) {
        const KMiscTools::PreferencesProblem& problem = KMiscTools::getPreferencesProblem();
        m_userFolderProblem.kind = problem.folder.empty() ? UserFolderProblem::kNoHome : UserFolderProblem::kNotMade;
        m_userFolderProblem.folder = problem.folder;
        m_userFolderProblem.error = problem.error;
    } else {
        claimUserFolder();
    }
    m_editableFolder = "assets\\editabledirect\\";
    m_stringsFolder = m_editableFolder + "strings\\";
    m_scriptsFolder = m_editableFolder + "scripts\\";
    m_levelsFolder = m_editableFolder + "levels\\";
    m_graphicsFolder = "assets\\built\\graphics\\";
    m_soundsFolder = "assets\\built\\sounds\\";
    m_fontsFolder = m_editableFolder + "fonts\\";

    for (std::string* folder : {&m_editableFolder, &m_stringsFolder, &m_scriptsFolder, &m_levelsFolder,
                                &m_graphicsFolder, &m_soundsFolder, &m_fontsFolder})
        *folder = absolute(*folder);
}

Paths::~Paths()
{
    if (m_lockDescriptor >= 0)
        ::close(m_lockDescriptor);
}

// Two copies of the game writing one folder would each save their own list of players over the
// other's, so a copy that finds the folder held by another leaves it alone. The kernel lets go of the
// lock however the process ends, so no crash leaves the folder blocked. Where no lock can be taken
// (a folder that cannot be written, a file system without locks) the folder is used as before.
void Paths::claimUserFolder()
{
    const std::string lockPath = m_userFolder + kLockFile;
    m_lockDescriptor = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockDescriptor < 0) {
        KEngine::logMessage("'%s' could not be opened (%s); the folder is used without a lock", lockPath.c_str(),
                            std::strerror(errno));
        return;
    }
    if (::flock(m_lockDescriptor, LOCK_EX | LOCK_NB) == 0)
        return;
    const int error = errno;
    ::close(m_lockDescriptor);
    m_lockDescriptor = -1;
    if (error != EWOULDBLOCK) {
        KEngine::logMessage("'%s' could not be locked (%s); the folder is used without a lock", lockPath.c_str(),
                            std::strerror(error));
        return;
    }
    KEngine::logMessage("'%s' is used by another copy of the game; this one reads and writes nothing there",
                        m_userFolder.c_str());
    m_userFolderProblem.kind = UserFolderProblem::kInUse;
    m_userFolderProblem.folder = m_userFolder;
    m_userFolder.clear();
}

int Paths::listFiles(const std::string& folder, std::vector<std::string>& list)
{
    std::vector<std::string> names;
    KMiscTools::enumerateFolder(folder.c_str(), &collectFile, &names);
    std::sort(names.begin(), names.end());
    list.insert(list.end(), names.begin(), names.end());
    return static_cast<int>(names.size());
}
