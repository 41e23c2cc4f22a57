#pragma once

#include <string>

// The current language of the string table, as an index: 0 English, 1 French, 2 German,
// 3 Italian, 4 Japanese, 5 Polish, 6 Russian, 7 Spanish. Nothing in the game changes it from
// English; the index must be chosen before the string table and the fonts are first used.
class Languages {
public:
    static constexpr int kLanguageCount = 8;
    static constexpr int kJapanese = 4;

    // Created on first use, with English.
    static Languages* getInstance();
    static void deleteInstance();

    int getLanguage() const { return m_language; }
    // An index outside 0..7 is ignored. No menu offers a choice; tests and tools use it.
    void setLanguage(int language);
    bool isNotEnglish() const { return m_language != 0; }
    bool isJapanese() const { return m_language == kJapanese; }

    // The string-table file of a language ("english_strings.xml" for 0); an index outside 0..7
    // gives the English file.
    static std::string getStringsFileName(int language);

    Languages(const Languages&) = delete;
    Languages& operator=(const Languages&) = delete;

private:
    Languages() = default;

    int m_language = 0;

    static Languages* s_instance;
};
