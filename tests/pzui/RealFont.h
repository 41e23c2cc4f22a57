#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "KTrueText.h"
#include "pzui/Font.h"
#include "pzui/StringTable.h"

namespace fonttest {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A GUI font on a real TrueType face, so widths and line heights are those of real text. Made
// after any game window the test draws into, and gone before it.
inline std::unique_ptr<Font> makeRealFont(int pixelSize = 16)
{
    EXPECT_TRUE(std::ifstream(kDejaVu).good()) << "fonts-dejavu-core is needed";
    auto font = std::make_unique<Font>();
    font->loadTrueTypeFont(kDejaVu, 0.0f);
    font->setHeight(pixelSize);
    return font;
}

// The process-wide state a real font leaves behind.
inline void releaseRealFontState()
{
    StringTable::deleteInstance();
    KTrueText::resetCharacterSet();
}

} // namespace fonttest
