/*
 * Exercises resource loading from the outermost call inwards: opening by path, the seek, tell and
 * read codes of one open file, whole-file loading by the direct archive, and the order in which
 * registered archives and the disk are asked. The tests put their real files in a fresh temporary
 * folder and check contents byte for byte. An in-memory archive stands in for a packed one and
 * notes the path it was asked for, which shows how a name is rewritten on its way there.
 * Registered archives and the archive root outlast a single KResource, so the test that sets them
 * also resets them.
 */
#include "KMiscTools.h"
#include "KResource.h"
#include "KResourceArchive.h"
#include "KResourceArchiveDirect.h"
#include "KResourceFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using testsupport::TempDir;

namespace {

const std::string kTenDigits = "0123456789";

// Serves one in-memory file under one name, to show the lookup's order and root handling.
class MemoryArchive : public KResourceArchive {
public:
    // lastAsked is borrowed, so the string must live until the archive is deleted.
    MemoryArchive(std::string name, std::string contents, std::string* lastAsked)
        : m_name(std::move(name)), m_contents(std::move(contents)), m_lastAsked(lastAsked)
    {
    }

    int reservedQueryValue(int, int, int) override { return 0; }
    bool reservedQueryFlag(int, int, int) override { return false; }
    bool getFileInfo(const char*, KResourceFileInfo&) override { return false; }
    bool loadFile(const char*, unsigned char*&, std::size_t&) override { return false; }

    KResourceFile* openFile(const char* path) override
    {
        *m_lastAsked = path;
        if (m_name != path)
            return nullptr;
        // The file gets its own copy of the contents and does not refer back to the archive.
        return new MemoryFile(m_contents);
    }

private:
    class MemoryFile : public KResourceFile {
    public:
        explicit MemoryFile(std::string contents) : m_contents(std::move(contents)) {}
        int seek(int, long) override { return kResourceFailed; }
        int tell(long& position) override { position = 0; return kResourceOk; }
        // Copies from the start on each call and keeps no position. A request beyond the contents
        // fails without touching the buffer: with "packed", 6 bytes succeed and 7 fail.
        int read(void* buffer, std::size_t length) override
        {
            if (length > m_contents.size())
                return kResourceFailed;
            std::memcpy(buffer, m_contents.data(), length);
            return kResourceOk;
        }

    private:
        std::string m_contents;
    };

    std::string m_name;
    std::string m_contents;
    std::string* m_lastAsked;
};

// Asks for exactly length bytes. A failed read gives a marker text, so a comparison with the
// expected contents fails visibly instead of matching a buffer of zeros.
std::string readAll(KResource& resource, std::size_t length)
{
    std::string text(length, '\0');
    if (resource.read(text.data(), length) != kResourceOk)
        return "<read failed>";
    return text;
}

} // namespace

TEST(KResourceTest, OpensExistingFilesAndRefusesMissingOnes)
{
    TempDir dir;
    dir.writeFile("fonts/a.ttf", kTenDigits);

    KResource resource;
    ASSERT_TRUE(resource.open(dir.file("fonts/a.ttf").c_str()));
    EXPECT_EQ(readAll(resource, 10), kTenDigits);

    // Backslash separators are read as slashes.
    const std::string backslashed = dir.path() + "\\fonts\\a.ttf";
    // Opens again on an object that is already open. Reading "0123" shows that the new file starts
    // at position 0, not after the 10 bytes read before.
    ASSERT_TRUE(resource.open(backslashed.c_str()));
    EXPECT_EQ(readAll(resource, 4), "0123");

    // A failed open also drops the file that was open before, so the calls below must answer with
    // the failure code rather than reach the old file.
    EXPECT_FALSE(resource.open(dir.file("fonts/missing.ttf").c_str()));
    EXPECT_FALSE(resource.isOpen());
    char byte = 0;
    long position = 0;
    EXPECT_EQ(resource.read(&byte, 1), kResourceFailed);
    EXPECT_EQ(resource.seek(0, 0), kResourceFailed);
    EXPECT_EQ(resource.tell(position), kResourceFailed);
    EXPECT_FALSE(resource.open(nullptr));
}

TEST(KResourceTest, FileOperationsAnswerOnlyTheTwoCodes)
{
    TempDir dir;
    dir.writeFile("data.bin", kTenDigits + kTenDigits + kTenDigits); // 30 bytes
    // The caller owns what lookupFile returns, hence the unique_ptr.
    std::unique_ptr<KResourceFile> file(KResource::lookupFile(dir.file("data.bin").c_str()));
    ASSERT_TRUE(file);

    struct Case {
        int origin;
        long offset;
        int seekCode;
        long position; // after the seek, when it succeeds
        std::size_t readLength;
        int readCode;
    };
    // The rows share one open file and depend on their order. Origin 0 counts from the start, 1
    // from the current position and 2 from the end: row four leaves the file at 5, row five moves
    // 3 on to 8 and reads 2, and the two refused seeks after it must still find position 10.
    const Case cases[] = {
        {0, 0, kResourceOk, 0, 30, kResourceOk},
        {2, -10, kResourceOk, 20, 100, kResourceFailed}, // 100 bytes wanted, 10 left
        {2, -10, kResourceOk, 20, 10, kResourceOk},
        {0, 5, kResourceOk, 5, 0, kResourceOk},
        {1, 3, kResourceOk, 8, 2, kResourceOk},
        {0, -1, kResourceFailed, 10, 0, kResourceOk}, // still after the 2 bytes just read
        {7, 0, kResourceFailed, 10, 0, kResourceOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("origin " + std::to_string(c.origin) + " offset " + std::to_string(c.offset));
        EXPECT_EQ(file->seek(c.origin, c.offset), c.seekCode);
        long position = -1;
        EXPECT_EQ(file->tell(position), kResourceOk);
        EXPECT_EQ(position, c.position);
        // One byte more than requested, so the buffer is not empty even in the rows that read
        // nothing.
        std::string buffer(c.readLength + 1, '\0');
        EXPECT_EQ(file->read(buffer.data(), c.readLength), c.readCode);
    }
}

TEST(KResourceTest, DirectArchiveLoadsWholeFilesAndDescribesThem)
{
    TempDir dir;
    dir.writeFile("empty.txt", "");
    dir.writeFile("ten.txt", kTenDigits);
    dir.writeFile("folder/inside.txt", "x");
    KResourceArchiveDirect archive;

    unsigned char* buffer = nullptr;
    // Starts at a wrong value, so the 0 expected below must have been written by loadFile.
    std::size_t size = 99;
    ASSERT_TRUE(archive.loadFile(dir.file("empty.txt").c_str(), buffer, size));
    EXPECT_EQ(size, 0u);
    delete[] buffer;

    ASSERT_TRUE(archive.loadFile(dir.file("ten.txt").c_str(), buffer, size));
    ASSERT_EQ(size, 10u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), kTenDigits);
    delete[] buffer;

    // buffer still holds the freed pointer and size is still 10 here; a failed load has to
    // overwrite both, or a caller could delete the buffer twice.
    EXPECT_FALSE(archive.loadFile(dir.file("missing.txt").c_str(), buffer, size));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(archive.loadFile(dir.path().c_str(), buffer, size)) << "a folder is no file";
    EXPECT_EQ(buffer, nullptr);

    KResourceFileInfo info;
    ASSERT_TRUE(archive.getFileInfo(dir.file("ten.txt").c_str(), info));
    EXPECT_FALSE(info.isFolder);
    EXPECT_FALSE(info.reservedFlag);
    EXPECT_EQ(info.size, 10u);
    EXPECT_GT(info.modificationTime, 0);
    ASSERT_TRUE(archive.getFileInfo(dir.file("folder").c_str(), info));
    EXPECT_TRUE(info.isFolder);
    EXPECT_FALSE(archive.getFileInfo(dir.file("missing.txt").c_str(), info));

    EXPECT_EQ(archive.reservedQueryValue(0, 0, 0), 1000);
    EXPECT_TRUE(archive.reservedQueryFlag(0, 0, 0));
    EXPECT_EQ(archive.openFile(dir.file("missing.txt").c_str()), nullptr);
    EXPECT_EQ(archive.openFile(dir.path().c_str()), nullptr);
}

TEST(KResourceTest, RegisteredArchivesComeFirstWithTheRootRemoved)
{
    TempDir dir;
    dir.writeFile("fonts/b.ttf", "from disk");

    // Declared ahead of the archive that writes to it, and still alive when the cleanup at the end
    // deletes that archive.
    std::string lastAsked;
    KResource::registerArchive(new MemoryArchive("fonts/a.ttf", "packed", &lastAsked));
    KResource::setArchiveRoot("Data");

    KResource resource;
    // The root is "Data" but the path says "data" with backslashes: the prefix is matched without
    // regard to case, separators become slashes, and the archive sees only "fonts/a.ttf".
    ASSERT_TRUE(resource.open("data\\fonts\\a.ttf"));
    EXPECT_EQ(lastAsked, "fonts/a.ttf");
    EXPECT_EQ(readAll(resource, 6), "packed");

    // What no archive holds comes from the file system, under its full path.
    ASSERT_TRUE(resource.open(dir.file("fonts/b.ttf").c_str()));
    EXPECT_EQ(readAll(resource, 9), "from disk");

    KResource::setArchiveRoot("");
    KMiscTools::cleanupMiscTools(); // deletes the registered archive
    EXPECT_FALSE(resource.open("fonts/a.ttf")) << "the archive is gone";
}
