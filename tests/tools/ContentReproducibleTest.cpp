#include "tools/contentgen/ContentGenerator.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

bool readBytes(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    bytes = buffer.str();
    return true;
}

} // namespace

// The committed demo content is exactly what the generator writes: fixed seeds, no time stamps,
// no arithmetic that differs between machines. When this fails, run tools/make-assets.sh and
// commit the result.
TEST(ContentReproducibleTest, AFreshRunReproducesEveryCommittedFileByteForByte)
{
    testsupport::TempDir folder;
    contentgen::Output output(folder.path() + "/assets");
    ASSERT_TRUE(contentgen::generateAll(output));
    ASSERT_FALSE(output.written().empty());

    const std::set<std::string> distinct(output.written().begin(), output.written().end());
    EXPECT_EQ(distinct.size(), output.written().size()) << "two kinds of content write the same file";

    for (const std::string& file : output.written()) {
        SCOPED_TRACE(file);
        std::string fresh;
        std::string committed;
        ASSERT_TRUE(readBytes(output.folder() + file, fresh));
        ASSERT_TRUE(readBytes(std::string(ZOLVANE_ASSETS_DIR) + file, committed)) << "not in assets/";
        EXPECT_EQ(fresh.size(), committed.size());
        EXPECT_TRUE(fresh == committed) << "assets/ differs from a fresh run";
    }
}
