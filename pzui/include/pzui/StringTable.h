#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

struct lua_State;

// Every text the player sees, fetched by key (compared exactly, case-sensitive) from the
// string-table file of the current language (spreadsheet XML in the strings folder). Main thread
// only.
class StringTable {
public:
    // What a lookup of a key that has no text gives.
    static constexpr const char* kMissingText = "#####";
    // How much of an unknown key its log line shows: our keys are short words, and a script can ask
    // for one of many megabytes.
    static constexpr std::size_t kLoggedKeyBytes = 100;
    // Different unknown keys logged at most; later ones are not, after one line that says so.
    static constexpr std::size_t kMostUnknownKeysLogged = 1000;

    // Created and loaded on first use.
    static StringTable* getInstance();
    static void deleteInstance();

    // The key's text with "%1%".."%5%" filled in order: the first occurrence of each is replaced
    // by its argument, and the filling stops at the first placeholder the text lacks. A key with
    // no text gives "#####"; the first lookup of each such key writes one line to the debug log,
    // with the key cut to kLoggedKeyBytes, and the key is not kept as used.
    std::string getText(const std::string& key, const std::string& argument1 = std::string(),
                        const std::string& argument2 = std::string(),
                        const std::string& argument3 = std::string(),
                        const std::string& argument4 = std::string(),
                        const std::string& argument5 = std::string());
    bool hasString(const std::string& key) const;

    // Reads the current language's file into the table, adding to what is there.
    void load();
    // Reads one string-table file into the table, adding to what is there. False, with one
    // debug-log line, when the file cannot be read or lacks its Worksheet and Table.
    bool loadFile(const std::string& path);
    // Empties the table and loads again.
    void reload();

    // Every text, in key order (the TrueType fonts rasterise exactly these characters).
    std::vector<std::string> collectCharacters() const;

    void markKeyUsed(const std::string& key);
    bool isKeyUsed(const std::string& key) const;
    // The keys of the table that were never asked for, in key order.
    std::vector<std::string> findUnusedStrings() const;
    // Marks the keys the game builds at run time (the manager's runtimeStringKeys) as used, then
    // writes every key still unused to the debug log, one line each.
    void printUnusedStrings();

    // Script functions, bound by the script manager.
    // "getString" (key, up to five arguments that are strings or numbers) -> the text.
    static int getString(lua_State* state);
    // "printUnusedStrings" () -> nothing.
    static int printUnusedStrings(lua_State* state);

    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

private:
    StringTable() = default;

    void logUnknownKey(const std::string& key);

    std::map<std::string, std::string> m_texts;
    std::set<std::string> m_usedKeys;
    // Hashes of the unknown keys logged so far.
    std::set<std::size_t> m_loggedUnknownKeys;

    static StringTable* s_instance;
};
