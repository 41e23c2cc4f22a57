/*
 * Builds and owns a table of fonts that callers address by index, with some slots sharing one
 * font. The table is created on the first getInstance call, using the folder override if there is
 * one and the folder from Paths otherwise. Folder, language and screen size are read only then, so
 * a later change takes effect after deleteInstance and a new getInstance.
 */
#include "pzui/Fonts.h"

#include "pzui/DebugLog.h"
#include "pzui/Font.h"
#include "pzui/GuiSettings.h"
#include "pzui/Languages.h"
#include "pzui/Paths.h"

#include <algorithm>

Fonts* Fonts::s_instance = nullptr;
std::string Fonts::s_folderOverride;

namespace {

const char* const kTrueTypeFileName = "ar.ttf";

// Size, spacing and colour follow the loading because they act on the loaded face. The caller
// receives ownership.
Font* makeTrueTypeFont(const std::string& path, int charSize, bool widerFullStop)
{
    Font* font = new Font();
    font->loadTrueTypeFont(path, 0.0f);
    font->setCharSize(charSize);
    if (widerFullStop)
        font->addCharSpacing('.', 1.0f);
    font->setColour(0.0, 0.0, 0.0, 1.0);
    return font;
}

} // namespace

Fonts* Fonts::getInstance()
{
    if (!s_instance) {
        s_instance = new Fonts(getFontsFolder());
    }
    return s_instance;
}

void Fonts::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

// Has to be called before the instance is created; an existing table keeps its fonts. An empty
// folder returns to the one from Paths.
void Fonts::setFontsFolder(const std::string& folder) { s_folderOverride = folder; }

std::string Fonts::getFontsFolder()
{
    return s_folderOverride.empty() ? Paths::getInstance()->getFontsFolder() : s_folderOverride;
}

Fonts::Fonts(const std::string& folder)
{
    DebugLog* log = DebugLog::getInstance();
    log->write("---Fonts Constructor---");
    // Slots start as null, and slot 4 is not filled below, so getFont(4) returns null.
    m_fonts.assign(kFontCount, nullptr);
    log->write("Num of Fonts: " + std::to_string(kFontCount));
    log->write("fonts size: " + std::to_string(m_fonts.size()));

    // Japanese keeps the sizes of its own but no font file of its own: the one TrueType file
    // serves every language.
    const bool japanese = Languages::getInstance()->isJapanese();
    const std::string trueTypePath = folder + kTrueTypeFileName;
    const int largeSize = japanese ? 16 : 18;
    const int compactSize = japanese ? 14 : 12;
    const int standardSize = japanese ? 14 : 17;

    m_fonts[0] = makeTrueTypeFont(trueTypePath, PZUI::GuiSettings::current().smallScreen ? 9 : 11, false);
    m_fonts[2] = makeTrueTypeFont(trueTypePath, standardSize, true);
    // In Japanese the standard and compact sizes are both 14, so one font serves both slots.
    m_fonts[3] = japanese ? m_fonts[2] : makeTrueTypeFont(trueTypePath, compactSize, true);
    m_fonts[5] = makeTrueTypeFont(trueTypePath, 8, false);
    // Aliases copy the pointer, so slot 3 must be set before slot 1, and slot 1 before slot 8. A
    // change to a shared font shows in each of its slots.
    m_fonts[1] = m_fonts[3];
    m_fonts[6] = Font::createTitleFont(folder);
    m_fonts[7] = makeTrueTypeFont(trueTypePath, largeSize, false);
    if (japanese) {
        m_fonts[9] = m_fonts[7];
    } else {
        Font* button = new Font();
        button->loadBitmapFont(folder + "button50.png", getButtonCharacterTable(), 2.0f);
        button->setUseYOffsets(true);
        button->setHeight(20);
        button->setColour(0.0, 0.0, 0.0, 1.0);
        m_fonts[9] = button;
    }
    m_fonts[8] = m_fonts[1];
}

Fonts::~Fonts()
{
    // Shared entries are destroyed once.
    std::vector<Font*> distinct;
    for (Font* font : m_fonts) {
        if (font && std::find(distinct.begin(), distinct.end(), font) == distinct.end())
            distinct.push_back(font);
    }
    for (Font* font : distinct) {
        font->unload();
        delete font;
    }
}

// Returns null for an index out of range as well as for an empty slot, so callers have to check.
// The font stays owned by the table.
Font* Fonts::getFont(int index) const
{
    if (index < 0 || index >= kFontCount)
        return nullptr;
    return m_fonts[static_cast<size_t>(index)];
}
