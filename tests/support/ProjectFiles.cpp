/*
 * Appends the path to ZOLVANE_ASSETS_DIR without a separator, so that must end in one.
 */
#include "tests/support/ProjectFiles.h"

namespace testsupport {

std::string assetFile(const std::string& pathInAssets) { return std::string(ZOLVANE_ASSETS_DIR) + pathInAssets; }

} // namespace testsupport
