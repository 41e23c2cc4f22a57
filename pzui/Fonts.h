// Minimal for now; completed with the fonts.
#pragma once

#include <vector>

class Font;

// The ten-entry font table every window and widget draws its text through, addressed by index
// (2 is the default window font). Some indexes share one font; index 4 is empty.
class Fonts {
public:
    static constexpr int kFontCount = 10;

    // Builds the table on first use.
    static Fonts* getInstance();
    static void deleteInstance();

    // The entry at that index, or null (index 4, or outside 0..9).
    Font* getFont(int index) const;

    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

private:
    Fonts();
    ~Fonts();

    std::vector<Font*> m_fonts;

    static Fonts* s_instance;
};
