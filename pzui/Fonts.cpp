// Minimal for now; completed with the fonts.
#include "pzui/Fonts.h"

#include <algorithm>

#include "pzui/Font.h"

Fonts* Fonts::s_instance = nullptr;

Fonts* Fonts::getInstance()
{
    if (!s_instance) {
        s_instance = new Fonts();
    }
    return s_instance;
}

// Deletes every font with the table, so pointers taken from getFont must not outlive this call; a
// later getInstance builds a new table.
void Fonts::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

Fonts::Fonts()
    : m_fonts(kFontCount, nullptr)
{
    Font* small = new Font();
    Font* standard = new Font();
    Font* compact = new Font();
    Font* tiny = new Font();
    Font* title = new Font();
    Font* large = new Font();
    Font* button = new Font();
    m_fonts[0] = small;
    m_fonts[2] = standard;
    m_fonts[3] = compact;
    m_fonts[5] = tiny;
    m_fonts[6] = title;
    m_fonts[7] = large;
    m_fonts[9] = button;
    // Copies the pointer from 3, and must run before the next line copies it on to 8. Index 4
    // keeps its initial null.
    m_fonts[1] = m_fonts[3];
    m_fonts[8] = m_fonts[1];
}

Fonts::~Fonts()
{
    // Shared entries are deleted once.
    std::vector<Font*> distinct;
    for (Font* font : m_fonts) {
        // Indexes 1, 3 and 8 hold one pointer and index 4 is null, so the ten slots come to seven
        // deletes.
        if (font && std::find(distinct.begin(), distinct.end(), font) == distinct.end()) {
            distinct.push_back(font);
        }
    }
    for (Font* font : distinct) {
        delete font;
    }
}

Font* Fonts::getFont(int index) const
{
    if (index < 0 || index >= kFontCount) {
        return nullptr;
    }
    return m_fonts[index];
}
