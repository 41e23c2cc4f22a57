#include "tools/contentgen/ContentGenerator.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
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

std::vector<int> kindIndices()
{
    int count = 0;
    contentgen::contentKinds(count);
    std::vector<int> indices;
    for (int i = 0; i < count; ++i)
        indices.push_back(i);
    return indices;
}

// "entity geometry" -> "EntityGeometry".
std::string caseName(const ::testing::TestParamInfo<int>& info)
{
    int count = 0;
    const std::string words = contentgen::contentKinds(count)[info.param].name;
    std::string name;
    bool wordStart = true;
    for (char letter : words) {
        if (!std::isalnum(static_cast<unsigned char>(letter))) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(letter))) : letter;
        wordStart = false;
    }
    return name;
}

class ContentReproducibleTest : public ::testing::TestWithParam<int> {};

} // namespace

// The committed demo content is exactly what the generator writes: fixed seeds, no time stamps,
// no arithmetic that differs between machines. When this fails, run tools/make-assets.sh and
// commit the result.
//
// One kind of content per case, so the kinds run side by side. Kinds hand each other nothing but
// files (the geometry and the levels read the pictures and skeletons written before them), so
// each kind runs on a copy of the committed content: when every kind reproduces its own files from
// the committed files of the others, a fresh run of them all in order reproduces every file.
TEST_P(ContentReproducibleTest, AFreshRunReproducesEveryCommittedFileByteForByte)
{
    int count = 0;
    const contentgen::ContentKind& kind = contentgen::contentKinds(count)[GetParam()];
    testsupport::TempDir folder;
    std::error_code copyError;
    std::filesystem::copy(ZOLVANE_ASSETS_DIR, folder.path() + "/assets", std::filesystem::copy_options::recursive,
                          copyError);
    ASSERT_FALSE(copyError) << copyError.message();
    contentgen::Output output(folder.path() + "/assets");
    ASSERT_TRUE(output.prepare());
    ASSERT_TRUE(kind.generate(output)) << kind.name;
    ASSERT_FALSE(output.written().empty());

    const std::set<std::string> distinct(output.written().begin(), output.written().end());
    EXPECT_EQ(distinct.size(), output.written().size()) << "the kind writes one file twice";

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

INSTANTIATE_TEST_SUITE_P(, ContentReproducibleTest, ::testing::ValuesIn(kindIndices()), caseName);
