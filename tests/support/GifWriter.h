#pragma once

#include <vector>

class KImage;

namespace testsupport {

// Writes the image as a single-frame GIF (global colour table, no interlace, no extensions) so that
// tests and benchmarks have GIF files to decode; the game itself never writes GIF. Colours are kept
// exactly and alpha is dropped. False, with out untouched, when the image is empty, larger than
// 65535 either way or has more than 256 colours.
bool writeGif(const KImage& image, std::vector<unsigned char>& out);

} // namespace testsupport
