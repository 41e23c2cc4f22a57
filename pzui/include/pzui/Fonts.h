#pragma once

#include <string>
#include <vector>

class Font;
struct KTextCharRecord;

// The ten-entry font table every window and widget draws its text through, addressed by index
// (2 is the default window font). Indexes 1, 3 and 8 share one font (in Japanese 2 and 3 too,
// and 9 is 7's); index 4 is empty. Built on first use from the fonts folder, with sizes set by
// the screen size and the language, which must be chosen before.
class Fonts {
public:
    static constexpr int kFontCount = 10;
    static constexpr int kButtonCharacterCount = 96;
    static constexpr int kTitleCharacterCount = 27;

    static Fonts* getInstance();
    static void deleteInstance();

    // The folder the next table is built from instead of the fonts folder of Paths; empty goes
    // back to that. For tests and tools that bring their own font files.
    static void setFontsFolder(const std::string& folder);
    // The folder font files are read from: the one set above, else the fonts folder of Paths.
    static std::string getFontsFolder();

    // The entry at that index, or null (index 4, or outside 0..9).
    Font* getFont(int index) const;

    // The character tables of the bitmap fonts "button50.png" and "title42.png", each ended by
    // a record of code point 0.
    static const KTextCharRecord* getButtonCharacterTable();
    static const KTextCharRecord* getTitleCharacterTable();

    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

private:
    explicit Fonts(const std::string& folder);
    ~Fonts();

    std::vector<Font*> m_fonts;

    static Fonts* s_instance;
    static std::string s_folderOverride;
};
