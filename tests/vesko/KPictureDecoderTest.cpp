#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "KPictureDecoder.h"
#include "tests/support/JpegWriter.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Where the index-th marker of that kind starts. The writer's entropy-coded data stuffs every 0xFF
// byte, so a marker's two bytes appear nowhere else.
size_t markerAt(const Bytes& jpeg, unsigned char marker, int index)
{
    for (size_t at = 0; at + 1 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && jpeg[at + 1] == marker && index-- == 0)
            return at;
    }
    ADD_FAILURE() << "no marker " << int(marker) << " left";
    return 0;
}

// The table selectors (DC << 4 | AC) of a scan of one component.
Bytes withScanSelectors(Bytes jpeg, int scan, unsigned char selectors)
{
    jpeg[markerAt(jpeg, 0xDA, scan) + 6] = selectors;
    return jpeg;
}

// The file's first Huffman table segment (its DC table) moved behind the last scan.
Bytes withFirstTableAfterTheScans(Bytes jpeg)
{
    const size_t at = markerAt(jpeg, 0xC4, 0);
    const size_t length = 2 + ((size_t(jpeg[at + 2]) << 8) | jpeg[at + 3]);
    const Bytes table(jpeg.begin() + at, jpeg.begin() + at + length);
    jpeg.erase(jpeg.begin() + at, jpeg.begin() + at + length);
    jpeg.insert(jpeg.end() - 2, table.begin(), table.end());
    return jpeg;
}

// stb_image decodes a scan with whatever its Huffman table slots hold, defined or not: memory an
// earlier picture left there can fail its assertions and end the game. A scan is refused when the
// coding of its data uses a table not yet defined; selectors of tables it does not use do not count.
// The writer's progression: DC first pass, AC passes 1-5 and 6-63, an AC refinement, the DC
// refinement, the last AC refinement; one DC table and one AC table, in slot 0.
TEST(KPictureDecoder, JpegScanIsRefusedWhenItsCodingUsesATableNotYetDefined)
{
    const Bytes progressive = testsupport::writeGreyJpeg(16, 16, true);
    const Bytes sequential = testsupport::writeGreyJpeg(16, 16, false);
    const char* const kRefusal = "JPEG scan uses a Huffman table the file has not defined before it";
    const struct {
        const char* what;
        Bytes file;
        bool decodes;
    } cases[] = {
        {"progressive, as written", progressive, true},
        {"sequential, as written", sequential, true},
        {"DC table defined only after its scan", withFirstTableAfterTheScans(progressive), false},
        {"DC first pass selecting DC table 2", withScanSelectors(progressive, 0, 0x20), false},
        {"AC pass selecting AC table 1", withScanSelectors(progressive, 1, 0x01), false},
        {"AC refinement selecting AC table 3", withScanSelectors(progressive, 3, 0x03), false},
        {"sequential scan selecting AC table 1", withScanSelectors(sequential, 0, 0x01), false},
        {"sequential scan selecting DC table 1", withScanSelectors(sequential, 0, 0x10), false},
        {"DC refinement selecting DC table 3", withScanSelectors(progressive, 4, 0x30), true},
        {"DC first pass selecting AC table 3", withScanSelectors(progressive, 0, 0x03), true},
        {"AC pass selecting DC table 3", withScanSelectors(progressive, 1, 0x30), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KPictureDecoder::Picture picture;
        const char* reason = nullptr;
        const bool decoded = KPictureDecoder::decode(c.file.data(), c.file.size(), 4, picture, reason);
        EXPECT_EQ(decoded, c.decodes) << (reason ? reason : "");
        if (c.decodes) {
            EXPECT_EQ(picture.width, 16);
            EXPECT_EQ(picture.channels, 4);
        } else {
            EXPECT_EQ(std::string(reason ? reason : ""), kRefusal);
            EXPECT_EQ(picture.pixels, nullptr);
        }
    }
}

} // namespace
