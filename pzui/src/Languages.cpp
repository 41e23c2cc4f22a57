/*
 * Holds the current language number in a single shared object and maps a language number to the
 * name of its strings file.
 */
#include "pzui/Languages.h"

Languages* Languages::s_instance = nullptr;

namespace {

// The position is the language number, so the order matters: 2 gives german_strings.xml. Entry 0
// also serves as the fallback.
const char* const kStringsFileNames[Languages::kLanguageCount] = {
    "english_strings.xml", "french_strings.xml", "german_strings.xml",
    "italian_strings.xml", "japanese_strings.xml", "polish_strings.xml",
    "russian_strings.xml", "spanish_strings.xml",
};

} // namespace

Languages* Languages::getInstance()
{
    if (!s_instance)
        s_instance = new Languages();
    return s_instance;
}

void Languages::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void Languages::setLanguage(int language)
{
    // A number out of range is ignored and the current language stays.
    if (language >= 0 && language < kLanguageCount)
        m_language = language;
}

std::string Languages::getStringsFileName(int language)
{
    if (language < 0 || language >= kLanguageCount)
        return kStringsFileNames[0];
    return kStringsFileNames[language];
}
