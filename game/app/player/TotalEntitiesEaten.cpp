/*
 * Counts how many of each edible kind a profile has eaten and keeps the counts in the profile's
 * eaten file. Profiles drives load(), saveAs() and unload(); in between, addLevelEaten() adds a
 * level's counts to m_totals. Kinds are matched by name in the file and by index in memory, so
 * saving needs the EdibleKinds registry. m_gallery is a separate table that gets its counts only
 * from refreshForGallery().
 */
#include "game/app/player/TotalEntitiesEaten.h"

#include "game/app/player/EdibleKinds.h"
#include "game/app/player/LevelEatenList.h"
#include "game/app/player/PlayerFile.h"
#include "game/app/player/ProfileFile.h"
#include "game/app/player/Profiles.h"
#include "pzui/Manager.h"
#include "pzui/PlatformServices.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include "KEngine.h"

#include <cstdint>
#include <cstdio>
#include <limits>

TotalEntitiesEaten* TotalEntitiesEaten::s_instance = nullptr;

namespace {

// Holds just the naming function; the file name is worked out at each call from the profile's
// name.
const ProfileFile kEatenFile(&Profiles::getEatenFileName);

// Counts saturate instead of wrapping round to a negative number.
int32_t clampToInt32(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace

TotalEntitiesEaten* TotalEntitiesEaten::getInstance()
{
    if (!s_instance)
        s_instance = new TotalEntitiesEaten();
    return s_instance;
}

// Last chance to save, and the result is not looked at. save() writes nothing once the profiles
// are gone, so counts meant to last must be saved before that.
void TotalEntitiesEaten::deleteInstance()
{
    if (!s_instance)
        return;
    s_instance->m_gallery.reset();
    if (s_instance->m_loaded) {
        s_instance->save();
        s_instance->m_totals.reset();
    }
    delete s_instance;
    s_instance = nullptr;
}

TotalEntitiesEaten::TotalEntitiesEaten() : m_gallery(std::make_unique<EatenTable>())
{
}

// Defined here because destroying a unique_ptr needs the complete EatenTable type.
TotalEntitiesEaten::~TotalEntitiesEaten() = default;

void TotalEntitiesEaten::load(const std::string& profileName)
{
    // A new table, so that a profile without a file does not inherit the previous profile's
    // counts. Totals still held are dropped unsaved; call unload() first.
    m_totals = std::make_unique<EatenTable>();
    // The eaten file is read whenever it exists, whether or not the progress file does too.
    const std::string fileName = kEatenFile.existingFileOf(profileName);
    if (!fileName.empty())
        loadFile(fileName);
    // Means that a table is there to count in, not that a file was read.
    m_loaded = true;
}

void TotalEntitiesEaten::loadFile(const std::string& fileName)
{
    readXML(fileName + ".xml");
}

void TotalEntitiesEaten::readXML(const std::string& fileName)
{
    const std::string path = ProfileFile::pathOf(fileName);
    XmlDocument document;
    XmlElement root;
    if (ProfileFile::load(document, fileName))
        root = document.rootElement();

    if (root.isValid()) {
        // Filled apart from m_totals and moved in only when the whole file was usable. If the
        // third record has the count -3, the first two are discarded too and m_totals stays as it
        // was.
        auto totals = std::make_unique<EatenTable>();
        bool usable = true;
        root.resetIteration();
        for (XmlElement element = root.nextChildElement("eatenentity"); element.isValid();
             element = root.nextChildElement("eatenentity")) {
            std::string name;
            if (element.getString("name", name) == XmlGet::NoValue)
                continue;
            int count = 0;
            element.getInt("num", count);
            if (count < 0) {
                setPlayerFileAside(path, "eatenentity '" + name + "' has the negative count " + std::to_string(count));
                usable = false;
                break;
            }
            // Names the table does not know are skipped, and of two records with one name the
            // later wins.
            if (EatenIcon* icon = totals->find(name))
                icon->count = count;
        }
        if (usable)
            m_totals = std::move(totals);
    }
    refreshForGallery();
}

bool TotalEntitiesEaten::writeXML(const std::string& fileName) const
{
    // Without loaded totals, or once the registry that names the kinds is gone (shutdown deletes
    // it), the file would be written empty and wipe the profile's counts.
    if (!m_totals || EdibleKinds::isWithdrawn())
        return false;

    const EdibleKinds* registry = EdibleKinds::getRegistry();
    XmlElement root("eatenentities");
    for (const auto& entry : m_totals->getEntries()) {
        if (!registry || !registry->isKind(entry.second->kindIndex))
            continue;
        XmlElement element("eatenentity");
        // Must be the name that find() knows the kind by, since readXML() looks it up that way.
        element.setString("name", registry->getKindName(entry.second->kindIndex));
        element.setInt("num", entry.second->count);
        root.addChild(element);
    }
    return ProfileFile::save(root, fileName);
}

// Having no active profile counts as success. Profiles relies on this to drop a deleted profile's
// data: it clears the active name, and unload() then succeeds without writing.
bool TotalEntitiesEaten::save() const
{
    const std::string fileName = kEatenFile.activeFile();
    return fileName.empty() || writeXML(fileName + ".xml");
}

bool TotalEntitiesEaten::saveAs(const std::string& fileName) const
{
    return writeXML(fileName + ".xml");
}

bool TotalEntitiesEaten::unload()
{
    if (!m_loaded)
        return true;
    // On failure the totals stay loaded, so nothing is lost and the caller can try again.
    if (!save())
        return false;
    m_totals.reset();
    m_loaded = false;
    return true;
}

void TotalEntitiesEaten::addEaten(const ElementEntity* entity, int n)
{
    const EdibleKinds* registry = EdibleKinds::getRegistry();
    if (!entity || !m_totals || !registry)
        return;
    const int kind = registry->getKindOf(entity);
    if (!registry->isKind(kind))
        return;
    // Added in 64 bits and then clamped: 2147483640 + 10 gives 2147483647.
    if (EatenIcon* icon = m_totals->find(registry->getKindName(kind)))
        icon->count = clampToInt32(static_cast<int64_t>(icon->count) + n);
}

// Answers with the level's own sum, not the profile's. Kinds unknown to the registry count in the
// sum but not in the totals: with 3 of a known and 4 of an unknown kind, the totals gain 3 and the
// answer is 7. A null list gives 0, which is reported as well.
int TotalEntitiesEaten::addLevelEaten(const LevelEatenList* list)
{
    int64_t sum = 0;
    if (list) {
        const EdibleKinds* registry = EdibleKinds::getRegistry();
        for (int i = 0; i < list->getCount(); ++i) {
            const EatenIcon* icon = list->getAt(i);
            if (registry && registry->isKind(icon->kindIndex))
                addEaten(registry->getKindEntity(icon->kindIndex).get(), icon->count);
            sum += icon->count;
        }
    }
    const int total = clampToInt32(sum);
    if (Manager::hasInstance()) {
        if (PlatformServices* services = Manager::getInstance()->getPlatformServices())
            services->reportEatenTotal(total);
    }
    return total;
}

int TotalEntitiesEaten::getTotal() const
{
    if (!m_totals)
        return 0;
    // Each count fits in 32 bits but their sum may not: two counts of 2000000000 give 2147483647.
    int64_t sum = 0;
    for (const auto& entry : m_totals->getEntries())
        sum += entry.second->count;
    return clampToInt32(sum);
}

// Copies the counts, so the gallery does not follow later addEaten() calls until this runs again,
// and keeps its numbers after unload().
void TotalEntitiesEaten::refreshForGallery()
{
    if (!m_gallery || !m_totals)
        return;
    for (const auto& entry : m_gallery->getEntries()) {
        if (const EatenIcon* total = m_totals->find(entry.first))
            entry.second->count = total->count;
    }
}
