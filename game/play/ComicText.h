#pragma once

#include "game/play/TextBlock.h"

#include <string>

// A text box a level script placed on a comic page: black, centred both ways in its rectangle
// (page pixels). With translationOnly set it is drawn only while the language is not English.
class ComicText {
public:
    ComicText(const std::string& text, int x1, int y1, int x2, int y2, bool translationOnly);

    TextBlock& getBlock() { return m_block; }
    const TextBlock& getBlock() const { return m_block; }
    int getX1() const { return m_x1; }
    int getY1() const { return m_y1; }
    int getX2() const { return m_x2; }
    int getY2() const { return m_y2; }
    bool isTranslationOnly() const { return m_translationOnly; }

private:
    TextBlock m_block;
    int m_x1;
    int m_y1;
    int m_x2;
    int m_y2;
    bool m_translationOnly;
};
