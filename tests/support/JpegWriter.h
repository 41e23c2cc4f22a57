#pragma once

#include <vector>

namespace testsupport {

// A grey JPEG through libjpeg's defaults (quality 75), sequential or in libjpeg's simple
// progression of scans, so that tests have JPEG files of both kinds to decode and to take apart.
// Pixel (x, y) is x * 4 + y before compression.
std::vector<unsigned char> writeGreyJpeg(int width, int height, bool progressive);

} // namespace testsupport
