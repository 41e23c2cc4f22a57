/*
 * Checks KEngine's static functions: logging and its sink, the factories, hi-res file names and
 * the render driver hint. Log lines that reach SDL are caught by an output function and gathered
 * in a list, which each test compares with what it expects. KEngine keeps its renderer kind
 * between calls, so the fixture resets it before and after each test.
 */
#include "KEngine.h"

#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "KGraphic.h"
#include "KVertexList.h"
#include "KWindow.h"
#include "tests/support/TempDir.h"

namespace {

std::vector<std::string> g_logLines;

void captureLog(void*, int, SDL_LogPriority, const char* message)
{
    g_logLines.push_back(message);
}

class KEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_logLines.clear();
        SDL_LogSetOutputFunction(captureLog, nullptr);
        // A kind left by an earlier test would let the factories succeed before a window object
        // has been made.
        KEngine::resetRendererKind();
    }
    void TearDown() override { KEngine::resetRendererKind(); }
};

TEST_F(KEngineTest, LogCutsLongMessagesAt2047Characters)
{
    const std::string longText(3000, 'x');
    KEngine::logMessage("%s", longText.c_str());
    ASSERT_EQ(g_logLines.size(), 1u);
    // With the terminating zero, 2047 characters fill 2048 bytes; the other 953 of the 3000 are
    // dropped without a second line.
    EXPECT_EQ(g_logLines[0], longText.substr(0, 2047));
}

TEST_F(KEngineTest, LogNeverReadsTheFinishedTextAsAFormat)
{
    // Formatted a second time, this text would make %s and %n fetch arguments that were never
    // passed.
    KEngine::logMessage("%s", "reef%s%n%d.png");
    KEngine::logMessage("done: %d%%", 100);
    ASSERT_EQ(g_logLines.size(), 2u);
    EXPECT_EQ(g_logLines[0], "reef%s%n%d.png");
    EXPECT_EQ(g_logLines[1], "done: 100%");
}

std::vector<std::string> g_sunkLines;

// Keeps each line, and logs one more of its own for the first: that one goes to the SDL log.
void sinkLine(const char* line)
{
    g_sunkLines.push_back(line);
    // The size is read after the push, so only the first line logs again; without this limit a
    // nested line that came back here would recurse without end.
    if (g_sunkLines.size() == 1)
        KEngine::logMessage("sink saw: %s", line);
}

TEST_F(KEngineTest, ASinkTakesTheLinesWhileItIsSet)
{
    g_sunkLines.clear();
    KEngine::setLogSink(sinkLine);
    KEngine::logMessage("first %d", 1);
    KEngine::logMessage("%s", "second");
    KEngine::writeLogLine("past the sink");
    KEngine::setLogSink(nullptr);
    KEngine::logMessage("%s", "after");
    EXPECT_EQ(g_sunkLines, (std::vector<std::string>{"first 1", "second"}));
    // The nested line comes first because it is logged while "first 1" is still being handled.
    EXPECT_EQ(g_logLines, (std::vector<std::string>{"sink saw: first 1", "past the sink", "after"}));
}

TEST_F(KEngineTest, EnableLogOnlyReportsItsStub)
{
    testsupport::TempDir dir;
    KEngine::enableLog(dir.file("verboselog.txt").c_str(), "Zolvane", "1", false);
    ASSERT_EQ(g_logLines.size(), 1u);
    EXPECT_EQ(g_logLines[0], "!!!KEngine::enableLog stub.");
    EXPECT_FALSE(dir.exists("verboselog.txt")) << "the stub writes no log file";
}

TEST_F(KEngineTest, FactoriesWaitForAnSdlWindowObject)
{
    EXPECT_EQ(KEngine::createKGraphic(), nullptr);
    EXPECT_EQ(KEngine::createKVertexList(), nullptr);

    // A refused kind must leave the renderer kind at -1, so the factories go on returning null.
    EXPECT_EQ(KEngine::createKWindow(1, 0), nullptr);
    EXPECT_EQ(KEngine::getRendererKind(), -1);
    EXPECT_EQ(KEngine::createKGraphic(), nullptr);

    KWindow* window = KEngine::createKWindow(0, 7);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(KEngine::getRendererKind(), 0);
    EXPECT_EQ(window->getWidth(), -1);
    EXPECT_EQ(window->getHeight(), -1);
    KGraphic* picture = KEngine::createKGraphic();
    KVertexList* vertices = KEngine::createKVertexList();
    EXPECT_NE(picture, nullptr);
    EXPECT_NE(vertices, nullptr);
    // The caller owns what the factories return.
    delete picture;
    delete vertices;
    delete window;
}

TEST_F(KEngineTest, HiResFileNamePrefixesTheFileName)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // The prefix goes after the last separator, slash or backslash; with no name after it, the
    // prefix stands alone.
    const Case cases[] = {
        {"pics/fish.png", "pics/ipad3res_fish.png"},
        {"pics\\fish.png", "pics\\ipad3res_fish.png"},
        {"fish.png", "ipad3res_fish.png"},
        {"a/b\\c/fish.png", "a/b\\c/ipad3res_fish.png"},
        {"pics/", "pics/ipad3res_"},
        {"", "ipad3res_"},
    };
    for (const Case& c : cases) {
        char output[64];
        EXPECT_TRUE(KEngine::makeHiResFileName(output, sizeof(output), c.path)) << c.path;
        EXPECT_STREQ(output, c.expected) << c.path;
    }
}

TEST_F(KEngineTest, HiResFileNameRefusesABufferTooSmall)
{
    const char* path = "pics/fish.png";
    // The path's 13 characters, the prefix's 9 and the terminating zero make 23 bytes.
    const size_t needed = strlen(path) + 10;
    std::vector<char> exact(needed, 'z');
    EXPECT_TRUE(KEngine::makeHiResFileName(exact.data(), exact.size(), path));
    EXPECT_STREQ(exact.data(), "pics/ipad3res_fish.png");

    std::vector<char> small(needed - 1, 'z');
    EXPECT_FALSE(KEngine::makeHiResFileName(small.data(), small.size(), path));
    // At 22 bytes the result is an empty string, not a cut name, and the last byte stays
    // untouched.
    EXPECT_EQ(small[0], '\0');
    EXPECT_EQ(small.back(), 'z');
}

TEST_F(KEngineTest, RenderDriverHintAndItsRefusal)
{
    // The variable would outrank the hint set below, so it has to go first.
    unsetenv("SDL_RENDER_DRIVER");
    SDL_ClearHints();
    KEngine::setRenderDriver(0);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_RENDER_DRIVER), "opengl");
    EXPECT_TRUE(g_logLines.empty());

    // Direct3D does not exist here: SDL keeps its default driver.
    SDL_ClearHints();
    KEngine::setRenderDriver(1);
    KEngine::setRenderDriver(5);
    EXPECT_EQ(SDL_GetHint(SDL_HINT_RENDER_DRIVER), nullptr);

    // An environment choice outranks the game's hint, which SDL then refuses.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    KEngine::setRenderDriver(0);
    // The list was never cleared in between, so a single line also shows that drivers 1 and 5
    // logged nothing.
    ASSERT_EQ(g_logLines.size(), 1u);
    EXPECT_EQ(g_logLines[0], "render_driver opengl not supported");
    // Environment and hints belong to the whole process and would carry over into later tests.
    unsetenv("SDL_RENDER_DRIVER");
    SDL_ClearHints();
}

} // namespace
