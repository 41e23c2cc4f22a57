/*
 * Looks up texts of the current language by key, filled from a spreadsheet saved as XML, and
 * offers the lookup to Lua scripts. Rows go into a map from key to text on the first getInstance()
 * call; getText() then fills placeholders in a copy and marks the key as used. The marks outlive
 * reload() and let printUnusedStrings() report texts that nothing asked for.
 */
#include "pzui/StringTable.h"

#include "pzui/DebugLog.h"
#include "pzui/Languages.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"

#include <lua.hpp>

#include <functional>

StringTable* StringTable::s_instance = nullptr;

namespace {

const std::string kOverrideSuffix = "_kan";
const int kPlaceholderCount = 5;

// The text of the first "Data" child of a cell; empty for a missing cell or Data.
std::string cellText(XmlElement& cell)
{
    if (!cell.isValid())
        return std::string();
    // nextChildElement() moves a cursor, so an earlier read of this cell must not decide where
    // this one starts.
    cell.resetIteration();
    XmlElement data = cell.nextChildElement("Data");
    return data.isValid() ? data.getText() : std::string();
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

StringTable* StringTable::getInstance()
{
    if (!s_instance) {
        s_instance = new StringTable();
        // The pointer is stored before loading starts, so a getInstance() call made meanwhile
        // returns this same object instead of building a second one.
        s_instance->load();
    }
    return s_instance;
}

void StringTable::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

std::string StringTable::getText(const std::string& key, const std::string& argument1,
                                 const std::string& argument2, const std::string& argument3,
                                 const std::string& argument4, const std::string& argument5)
{
    const auto found = m_texts.find(key);
    if (found == m_texts.end()) {
        logUnknownKey(key);
        return kMissingText;
    }
    markKeyUsed(key);

    std::string result = found->second;
    const std::string* arguments[kPlaceholderCount] = {&argument1, &argument2, &argument3,
                                                       &argument4, &argument5};
    for (int i = 0; i < kPlaceholderCount; ++i) {
        const std::string placeholder = "%" + std::to_string(i + 1) + "%";
        const std::size_t at = result.find(placeholder);
        // Numbers have to run from %1% without a gap, as the first one missing ends the search.
        // "%1% of %2%" with 3 and 8 gives "3 of 8"; a repeated placeholder is filled once.
        if (at == std::string::npos)
            break;
        result.replace(at, placeholder.size(), *arguments[i]);
    }
    return result;
}

void StringTable::logUnknownKey(const std::string& key)
{
    if (m_loggedUnknownKeys.size() >= kMostUnknownKeysLogged)
        return;
    // A hash stands for the key: a script can ask for any text, of any length, as a key.
    if (!m_loggedUnknownKeys.insert(std::hash<std::string>()(key)).second)
        return;
    DebugLog* log = DebugLog::getInstance();
    log->write(std::string(kMissingText) + " " + shortenedText(key, kLoggedKeyBytes) + " not found in string table.");
    // Written once, right after the key that fills the set; later calls return at the size check.
    if (m_loggedUnknownKeys.size() == kMostUnknownKeysLogged)
        log->write("Later keys not found in the string table are not logged.");
}

// Neither marks the key as used nor logs a miss, unlike getText().
bool StringTable::hasString(const std::string& key) const
{
    return m_texts.find(key) != m_texts.end();
}

// A failed load is logged but not reported to the caller. The table stays as it was, which after
// reload() means empty, with getText() returning kMissingText.
void StringTable::load()
{
    const std::string fileName =
        Languages::getStringsFileName(Languages::getInstance()->getLanguage());
    // Folder and name are joined as they are, so the folder has to end with its separator.
    loadFile(Paths::getInstance()->getStringsFolder() + fileName);
}

bool StringTable::loadFile(const std::string& path)
{
    XmlDocument document;
    if (!document.loadFile(path)) {
        DebugLog::getInstance()->write("String table '" + path + "' could not be read.");
        return false;
    }
    XmlElement root = document.rootElement();
    XmlElement worksheet = root.isValid() ? root.nextChildElement("Worksheet") : XmlElement();
    XmlElement table = worksheet.isValid() ? worksheet.nextChildElement("Table") : XmlElement();
    if (!table.isValid()) {
        DebugLog::getInstance()->write("String table '" + path + "' has no Worksheet and Table.");
        return false;
    }

    for (XmlElement row = table.nextChildElement("Row"); row.isValid();
         row = table.nextChildElement("Row")) {
        XmlElement keyCell = row.nextChildElement("Cell");
        // The second call on the same row yields the second cell; further cells are ignored.
        XmlElement textCell = keyCell.isValid() ? row.nextChildElement("Cell") : XmlElement();
        const std::string key = cellText(keyCell);
        if (key.empty())
            continue;
        std::string text = cellText(textCell);
        replaceAll(text, "<br>", "\n");
        replaceAll(text, "\xE2\x80\xA6", "...");

        // Overrides win in either order: an override row assigns over the plain text, while
        // emplace leaves an existing entry alone. TITLE and TITLE_kan thus end as one entry, the
        // text of TITLE_kan stored under TITLE. Between two plain rows with the same key the first
        // one stays.
        if (endsWith(key, kOverrideSuffix)) {
            const std::string baseKey = key.substr(0, key.size() - kOverrideSuffix.size());
            if (!baseKey.empty())
                m_texts[baseKey] = text;
        } else {
            m_texts.emplace(key, text);
        }
    }
    return true;
}

void StringTable::reload()
{
    m_texts.clear();
    load();
}

// Returns whole texts, duplicates included, not single characters.
std::vector<std::string> StringTable::collectCharacters() const
{
    std::vector<std::string> texts;
    texts.reserve(m_texts.size());
    for (const auto& entry : m_texts)
        texts.push_back(entry.second);
    return texts;
}

void StringTable::markKeyUsed(const std::string& key) { m_usedKeys.insert(key); }

bool StringTable::isKeyUsed(const std::string& key) const { return m_usedKeys.count(key) != 0; }

std::vector<std::string> StringTable::findUnusedStrings() const
{
    std::vector<std::string> unused;
    for (const auto& entry : m_texts) {
        if (m_usedKeys.find(entry.first) == m_usedKeys.end())
            unused.push_back(entry.first);
    }
    return unused;
}

void StringTable::printUnusedStrings()
{
    const Manager::Services& services = Manager::getServices();
    // The callback is optional. Its keys are marked before the search, and stay marked for later
    // isKeyUsed() calls.
    if (services.runtimeStringKeys) {
        for (const std::string& key : services.runtimeStringKeys())
            markKeyUsed(key);
    }
    DebugLog* log = DebugLog::getInstance();
    for (const std::string& key : findUnusedStrings())
        log->write("Unused string: " + key);
}

int StringTable::getString(lua_State* state)
{
    std::string texts[1 + kPlaceholderCount];
    for (int i = 0; i <= kPlaceholderCount; ++i) {
        // Lua stack positions start at 1. lua_isstring also accepts numbers, which lua_tolstring
        // converts in place; other arguments leave an empty string.
        if (lua_isstring(state, i + 1)) {
            std::size_t length = 0;
            const char* text = lua_tolstring(state, i + 1, &length);
            texts[i].assign(text, length);
        }
    }
    const std::string result =
        getInstance()->getText(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]);
    lua_pushlstring(state, result.data(), result.size());
    return 1;
}

int StringTable::printUnusedStrings(lua_State* state)
{
    (void)state;
    getInstance()->printUnusedStrings();
    return 0;
}
