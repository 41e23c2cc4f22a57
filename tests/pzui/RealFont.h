#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "KTrueText.h"
#include "pzui/Font.h"
#include "pzui/StringTable.h"
#include "tests/support/ProjectFiles.h"

namespace fonttest {

// A GUI font on the game's own TrueType face, so widths and line heights are those of real text.
// Made after any game window the test draws into, and gone before it.
inline std::unique_ptr<Font> makeRealFont(int pixelSize = 16)
{
    const std::string path = testsupport::shippedTrueTypeFont();
    EXPECT_TRUE(std::ifstream(path).good()) << path;
    auto font = std::make_unique<Font>();
    font->loadTrueTypeFont(path, 0.0f);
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
