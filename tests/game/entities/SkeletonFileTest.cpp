/*
 * Tests reading the binary skeletons file and the store that keeps what was read. Input comes from
 * SkeletonFileWriter, either as whole skeletons or field by field for odd and damaged files, is
 * saved to a temporary directory and goes through SkeletonManager::readFile or load. The fixture
 * writes the fish image map beforehand, because pictures look up their cells by name, and deletes
 * the shared store afterwards so that no skeleton reaches the next test. Captured log lines show
 * that a fault is reported once and names its file.
 */
#include "game/entities/AnimKinds.h"
#include "game/entities/Bone.h"
#include "game/entities/BoneImageDef.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonManager.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "tests/game/entities/SampleSkeleton.h"
#include "tests/game/entities/SkeletonFileWriter.h"
#include "tests/pzui/ImageMapFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using imagemaptest::LogCapture;
using skeletontest::boneKey;
using skeletontest::SkeletonFileWriter;

// The sample skeleton with a root picture whose cell no map holds and a body picture of the fish map.
std::unique_ptr<Skeleton> makeFish(const std::string& name)
{
    return skeletontest::makeSampleSkeleton(name, "no_such_cell", "fish_c");
}

// Turns a skeleton into its file form, so two of them can be compared in everything the file holds
// without a check for each field.
std::string bytesOf(const Skeleton& skeleton)
{
    SkeletonFileWriter writer;
    writer.writeSkeleton(skeleton);
    return writer.bytes();
}

class SkeletonFileTest : public imagemaptest::ImageMapFixture {
protected:
    SkeletonFileTest() { writeImageMaps(imagemaptest::fishMapXml()); }
    ~SkeletonFileTest() override { SkeletonManager::deleteInstance(); }

    // Both overloads write the same skeletons.bin, so a second call replaces the contents behind a
    // path returned earlier.
    std::string save(const SkeletonFileWriter& writer) const
    {
        const std::string path = m_files.file("skeletons.bin");
        writer.save(path);
        return path;
    }
    std::string save(const std::string& bytes) const
    {
        m_files.writeFile("skeletons.bin", bytes);
        return m_files.file("skeletons.bin");
    }

    testsupport::TempDir m_files;
};

TEST(AnimKindsTest, NamesMapToKindsExactly)
{
    const struct {
        const char* name;
        int kind;
    } cases[] = {{"idle", 0}, {"swim", 2}, {"mouth_open_super_wide", 4}, {"mouth_open_small", 8}, {"custom1", 10},
                 {"Swim", -1}, {"", -1}, {"swim ", -1}, {"error", -1}};
    // The match is exact: a capital, a trailing space or an empty name gives -1.
    for (const auto& c : cases)
        EXPECT_EQ(animKindFromName(c.name), c.kind) << c.name;
    for (int kind = 0; kind < kAnimKindCount; ++kind)
        EXPECT_EQ(animKindFromName(animKindName(kind)), kind);
    // Valid kinds end at 10, so 11 and -1 are just outside on either side. The name they get,
    // "error", does not map back to a kind.
    EXPECT_EQ(animKindName(11), "error");
    EXPECT_EQ(animKindName(-1), "error");
}

TEST_F(SkeletonFileTest, SkeletonsRoundTripThroughTheFile)
{
    const auto fish = makeFish("fish");
    const auto crab = makeFish("crab");
    SkeletonFileWriter writer;
    writer.writeSkeletons({fish.get(), crab.get()});
    std::vector<std::unique_ptr<Skeleton>> read;
    ASSERT_TRUE(SkeletonManager::readFile(save(writer), read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1]->getName(), "crab");
    // Everything the file holds comes back as it was written.
    EXPECT_EQ(bytesOf(*read[0]), bytesOf(*fish));

    std::vector<Bone*> bones;
    // Bones come parent first: root, body, fin. The indices below rely on that.
    read[0]->collectBones(bones);
    ASSERT_EQ(bones.size(), 3u);
    const Bone& body = *bones[1];
    const Bone& fin = *bones[2];
    EXPECT_EQ(body.getParent(), bones[0]);
    EXPECT_EQ(fin.getParent(), bones[1]);
    // An angled bone keeps the default offset; a positioned one keeps angle and length at 0.
    EXPECT_EQ(body.getOffsetX(), 1.0f);
    EXPECT_EQ(body.getOffsetY(), 0.0f);
    EXPECT_EQ(fin.getAngle(), 0.0f);
    EXPECT_EQ(fin.getLength(), 0.0f);
    EXPECT_TRUE(body.getTrack(2)->holdsEnds());
    EXPECT_FALSE(body.getTrack(0)->holdsEnds());
    // Track 5 has no keys, and an empty track does not hold its ends.
    EXPECT_FALSE(body.getTrack(5)->holdsEnds());

    std::vector<BoneImageDef*> images;
    read[0]->getRoot()->collectImageDefs(images);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->getCell(), nullptr);
    EXPECT_EQ(images[0]->getCellName(), "no_such_cell");
    EXPECT_EQ(images[1]->getCell(), ImageMaps::getInstance()->findCell("fish_c"));
    EXPECT_EQ(images[1]->getOwner(), &body);
    const ColourKey& colourKey = images[1]->getColourTracks().getTrack(9)->getKeys().at(0);
    // The file stores a tint as four bytes, so 0.5 returns as a whole number of 255ths, such as
    // 128 / 255 = 0.502. One step of 1 / 255 is the tolerance.
    EXPECT_NEAR(colourKey.tint.g, 0.5f, 1.0f / 255);
    EXPECT_NEAR(colourKey.tint.b, 0.25f, 1.0f / 255);

    // Marking needs only the pictures that have a cell.
    read[0]->markImagesNeeded();
    EXPECT_TRUE(ImageMaps::getInstance()->getMap("fish")->isNeeded());
    std::map<ImageMapCellRef*, int> uses;
    std::map<ImageMapCellRef*, double> sizes = {{images[1]->getCell(), 80.0}};
    read[0]->countImageMapUses(uses);
    read[1]->countImageMapUses(uses);
    // The scale of 50 offered here must not displace the 80 already noted for the cell.
    read[0]->recordImageMapScales(sizes, 50.0);
    // Checked before the lookup below, since operator[] would add an entry for a missing cell. The
    // root's picture has no cell and is not counted; the body pictures of both skeletons share
    // one, which gives 2.
    EXPECT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[images[1]->getCell()], 2);
    EXPECT_EQ(sizes[images[1]->getCell()], 80.0);
}

TEST_F(SkeletonFileTest, FlagsAreTrueOnlyForOneAndCountsBelowOneMeanNone)
{
    SkeletonFileWriter writer;
    writer.writeInt(1);
    writer.writeString("odd");
    writer.writeString("root");
    writer.writeInt(2);  // fires events: 2 is not true
    // With the second flag at 0, the two floats that follow are read as angle and length.
    writer.writeInt(0);
    writer.writeFloat(45.0f);
    writer.writeFloat(10.0f);
    // A count below one takes no further bytes, so the next integer is the picture count. Were -3
    // read any other way, the fields after it would shift.
    writer.writeInt(-3);  // tracks
    writer.writeInt(0);   // pictures
    writer.writeInt(-1);  // children
    std::vector<std::unique_ptr<Skeleton>> read;
    ASSERT_TRUE(SkeletonManager::readFile(save(writer), read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(read[0]->getRoot()->firesEvents());
    EXPECT_EQ(read[0]->getRoot()->getAngle(), 45.0f);
    EXPECT_TRUE(read[0]->getRoot()->getChildren().empty());
}

TEST_F(SkeletonFileTest, ACopyIsDeepAndTheWalksAreInTreeOrder)
{
    auto source = makeFish("fish");
    Skeleton copy(*source);
    std::vector<Bone*> copied;
    std::vector<Bone*> original;
    copy.collectBones(copied);
    source->collectBones(original);
    ASSERT_EQ(copied.size(), 3u);
    const char* order[] = {"root", "body", "fin"};
    for (std::size_t i = 0; i < copied.size(); ++i) {
        EXPECT_EQ(copied[i]->getName(), order[i]);
        // A differing address shows that the bone was copied. The parent and owner checks below
        // show that the links inside the copy lead to the copy's own bones and not back to the
        // source.
        EXPECT_NE(copied[i], original[i]);
    }
    EXPECT_EQ(copied[2]->getParent(), copied[1]);
    EXPECT_EQ(copied[1]->getImages()[0]->getOwner(), copied[1]);

    copied[1]->setBlendsWithOverride(true);
    copied[1]->getTrack(2)->addKey(boneKey(1.0f, 7.0f));
    EXPECT_FALSE(original[1]->blendsWithOverride());
    // The sample has two keys in track 2; the third was added to the copy alone.
    EXPECT_EQ(original[1]->getTrack(2)->getKeys().size(), 2u);
}

TEST_F(SkeletonFileTest, AFileCutAnywhereLoadsNothingAndSaysSoOnce)
{
    const auto fish = makeFish("fish");
    SkeletonFileWriter writer;
    writer.writeSkeletons({fish.get()});
    const std::string whole = writer.bytes();
    // Runs from the empty file to one byte short of the whole, which is the first length that
    // would load. An empty file fails, unlike a missing one, which the last test accepts.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        LogCapture log;
        const std::string path = save(whole.substr(0, length));
        std::vector<std::unique_ptr<Skeleton>> read;
        EXPECT_FALSE(SkeletonManager::readFile(path, read)) << length;
        EXPECT_TRUE(read.empty()) << length;
        EXPECT_EQ(log.count("skeletons '" + path + "'"), 1) << length;
        // Together with the count above, this means the one expected line and no other. The
        // capture is new for each length, so lines do not add up.
        EXPECT_EQ(log.lines().size(), 1u) << length;
    }
}

TEST_F(SkeletonFileTest, DamagedFilesLoadNothing)
{
    const auto fish = makeFish("fish");
    const std::string valid = [&] {
        SkeletonFileWriter writer;
        writer.writeSkeletons({fish.get()});
        return writer.bytes();
    }();
    // Offsets into the valid file: the skeleton count, the root's name length, the body's angle.
    const std::size_t rootNameLength = 4 + 4 + 5;
    // A string is a four-byte length, its characters and a closing byte, so 5 passes "body" and
    // its end, and 8 the two integer flags. By the same layout the root's name length is at 4 + 4
    // + 5 = 13: the skeleton count, the length of "fish" and its five bytes.
    const std::size_t bodyAngle = valid.find("body") + 5 + 8;
    const auto patched = [&](std::size_t at, int32_t value) {
        SkeletonFileWriter field;
        field.writeInt(value);
        std::string bytes = valid;
        // Overwrites four bytes in place, so the file keeps its length and only this field is
        // wrong.
        bytes.replace(at, 4, field.bytes());
        return bytes;
    };
    const auto patchedFloat = [&](std::size_t at, float value) {
        SkeletonFileWriter field;
        field.writeFloat(value);
        std::string bytes = valid;
        bytes.replace(at, 4, field.bytes());
        return bytes;
    };
    // Each bone has no tracks or pictures and announces one child, so every bone lies inside the
    // one before. The last also announces a child that never comes, but the nesting limit has to
    // stop the reader before it gets there.
    const std::string deep = [] {
        SkeletonFileWriter writer;
        writer.writeInt(1);
        writer.writeString("deep");
        for (int depth = 0; depth < 200; ++depth) {
            writer.writeString("b");
            for (int field = 0; field < 2; ++field)
                writer.writeInt(0);
            writer.writeFloat(0.0f);
            writer.writeFloat(1.0f);
            writer.writeInt(0);
            writer.writeInt(0);
            writer.writeInt(1);
        }
        return writer.bytes();
    }();
    // Each case names the words its log line must contain, so a file refused for a different
    // reason fails the test.
    const struct {
        const char* what;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"huge skeleton count", patched(0, 0x7FFFFFFF), "more skeletons"},
        {"negative name length", patched(rootNameLength, -5), "runs past"},
        {"name longer than the file", patched(rootNameLength, 1 << 30), "runs past"},
        {"angle that is not a number", patchedFloat(bodyAngle, std::numeric_limits<float>::quiet_NaN()),
         "not finite"},
        {"infinite angle", patchedFloat(bodyAngle, std::numeric_limits<float>::infinity()), "not finite"},
        {"bones nested 200 deep", deep, "nest more than"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        std::vector<std::unique_ptr<Skeleton>> read;
        const std::string path = save(c.bytes);
        EXPECT_FALSE(SkeletonManager::readFile(path, read)) << c.what;
        EXPECT_TRUE(read.empty()) << c.what;
        // Stops here if there is no line, as the checks below index the first one.
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_NE(log.lines()[0].find(path), std::string::npos) << c.what;
        EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << c.what << ": " << log.lines()[0];
    }
}

TEST_F(SkeletonFileTest, TracksOfUnknownKindsAreReadAndDropped)
{
    SkeletonFileWriter writer;
    writer.writeInt(1);
    writer.writeString("odd");
    writer.writeString("root");
    writer.writeInt(0);
    writer.writeInt(0);
    writer.writeFloat(0.0f);
    writer.writeFloat(5.0f);
    writer.writeInt(3);
    // The unknown "Swim" stands between two known kinds: its key has to be read past in full, or
    // "idle" after it would start at the wrong byte.
    for (const char* kind : {"swim", "Swim", "idle"}) {
        writer.writeString(kind);
        writer.writeInt(1);
        // A bone key is five floats, time and angle first. Idle gets 11 and the other two 22, so
        // the angles tell which track a key ended up in.
        for (float value : {0.5f, kind[0] == 'i' ? 11.0f : 22.0f, 1.0f, 0.0f, 0.0f})
            writer.writeFloat(value);
    }
    writer.writeInt(1);
    writer.writeString("fish_b");
    for (int field = 0; field < 3; ++field)
        writer.writeFloat(0.0f);
    writer.writeInt(-1);
    writer.writeInt(1);
    writer.writeString("blink");
    writer.writeInt(1);
    for (int field = 0; field < 3; ++field)
        writer.writeFloat(1.0f);
    // A colour key is three floats, four bytes of tint and sixteen more floats. All are written
    // although "blink" is dropped, because the reader must pass over them to find the child count.
    for (int field = 0; field < 4; ++field)
        writer.writeByte(255);
    for (int field = 0; field < 16; ++field)
        writer.writeFloat(1.0f);
    writer.writeInt(0);

    LogCapture log;
    std::vector<std::unique_ptr<Skeleton>> read;
    ASSERT_TRUE(SkeletonManager::readFile(save(writer), read));
    ASSERT_EQ(read.size(), 1u);
    const Bone& root = *read[0]->getRoot();
    EXPECT_EQ(root.getTrack(2)->angleAt(0.5f), 22.0f);
    EXPECT_EQ(root.getTrack(0)->angleAt(0.5f), 11.0f);
    ASSERT_EQ(root.getImages().size(), 1u);
    for (int kind = 0; kind < kAnimKindCount; ++kind)
        EXPECT_TRUE(root.getImages()[0]->getColourTracks().getTrack(kind)->getKeys().empty());
    EXPECT_EQ(log.count("unknown kind 'Swim'"), 1);
    EXPECT_EQ(log.count("unknown kind 'blink'"), 1);
}

TEST_F(SkeletonFileTest, TheStoreFindsByExactNameAndKeepsTheLaterOfTwins)
{
    auto first = makeFish("twin");
    auto second = makeFish("twin");
    // Marks the later twin; the first keeps its root offset of 0, so the offset shows which one
    // the store holds.
    second->getRoot()->setOffsetX(99.0f);
    auto other = makeFish("other");
    SkeletonFileWriter writer;
    writer.writeSkeletons({first.get(), other.get(), second.get()});
    const std::string path = save(writer);

    SkeletonManager::deleteInstance();
    LogCapture log;
    SkeletonManager* store = SkeletonManager::getInstance();
    // A new store may already hold skeletons, so the count is compared with this start. Three are
    // written, but the twins share one name, which adds 2.
    const int shipped = store->getSkeletonCount();
    ASSERT_TRUE(store->load(path));
    EXPECT_EQ(store->getSkeletonCount(), shipped + 2);
    ASSERT_NE(store->find("twin"), nullptr);
    EXPECT_EQ(store->find("twin")->getRoot()->getOffsetX(), 99.0f);
    EXPECT_EQ(store->find("Twin"), nullptr);
    EXPECT_NE(store->find("other"), nullptr);
    EXPECT_EQ(log.count("skeletons '" + path + "': skeleton 'twin' appears again; the later one is kept"), 1);
    EXPECT_EQ(log.lines().size(), 1u);

    // A skeleton handed out before a later file replaces it stays whole for its holder.
    const Skeleton* held = store->find("twin");
    SkeletonFileWriter again;
    again.writeSkeletons({first.get()});
    // This overwrites the file loaded before, now holding just the first twin, whose offset of 0
    // replaces 99 in the store. The held pointer is read before the store is deleted below.
    ASSERT_TRUE(store->load(save(again)));
    EXPECT_EQ(store->find("twin")->getRoot()->getOffsetX(), 0.0f);
    EXPECT_EQ(held->getName(), "twin");
    EXPECT_EQ(held->getRoot()->getOffsetX(), 99.0f);

    SkeletonManager::deleteInstance();
    // Deleting again with no instance left must do nothing.
    SkeletonManager::deleteInstance();
    // Asked before getInstance, which would create a new store.
    EXPECT_FALSE(SkeletonManager::hasInstance());
    EXPECT_EQ(SkeletonManager::getInstance()->find("twin"), nullptr);

    // A missing file is no fault.
    LogCapture quiet;
    std::vector<std::unique_ptr<Skeleton>> none;
    EXPECT_TRUE(SkeletonManager::readFile(m_files.file("missing.bin"), none));
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(quiet.lines().empty());
}

} // namespace
