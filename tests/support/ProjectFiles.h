#pragma once

#include <string>

namespace testsupport {

// A file of the project's own content, by its path inside the assets folder
// ("editabledirect/fonts/ar.ttf"), as the source tree holds it.
std::string assetFile(const std::string& pathInAssets);

// The TrueType font the game ships, for tests that measure and draw real text.
inline std::string shippedTrueTypeFont() { return assetFile("editabledirect/fonts/ar.ttf"); }

} // namespace testsupport
