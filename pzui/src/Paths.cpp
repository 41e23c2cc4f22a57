#include "pzui/Paths.h"

#include "KMiscTools.h"

#include <algorithm>

namespace {

Paths* instance = nullptr;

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

int Paths::listFiles(const std::string& folder, std::vector<std::string>& list)
{
    std::vector<std::string> names;
    KMiscTools::enumerateFolder(folder.c_str(), &collectFile, &names);
    std::sort(names.begin(), names.end());
    list.insert(list.end(), names.begin(), names.end());
    return static_cast<int>(names.size());
}
