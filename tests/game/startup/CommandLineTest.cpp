/*
 * Checks how launch arguments become the game's start settings. One path joins the arguments into
 * a single fixed-size line, reads the switches from that line by substring and picks a render
 * driver from them. The other reads three server addresses straight from the arguments or an
 * environment lookup, and a further step hands them to the classes that use them. The switch tests
 * build their line either by hand or through a shared helper that also checks the buffer's last
 * byte. The applied addresses outlive the call that sets them, so the test that applies them
 * clears them again.
 */
#include "game/startup/CommandLine.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/ads/SplashAds.h"
#include "game/scores/HighScoreProtocol.h"
#include "pzui/Manager.h"
#include "tests/support/LogCapture.h"

namespace {

// Puts a program name in front as argv[0], which must show up neither in the returned text nor in
// the count. The count written to joined is the number of arguments that went in whole.
std::string join(const std::vector<std::string>& arguments, int* joined = nullptr)
{
    std::vector<const char*> argv = {"zolvane"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    char buffer[kCommandLineSize];
    // With the buffer full of 'z', a missing terminator shows up as stray letters instead of being
    // hidden by memory that happened to be zero.
    memset(buffer, 'z', sizeof(buffer));
    const int count = joinCommandLine(static_cast<int>(argv.size()), argv.data(), buffer,
                                      sizeof(buffer));
    if (joined)
        *joined = count;
    // The last byte must be zero even when the line is far shorter than the buffer, so the
    // function has to write there whatever the length.
    EXPECT_EQ(buffer[sizeof(buffer) - 1], '\0');
    return buffer;
}

TEST(CommandLineTest, ArgumentsAreJoinedEachWithASpace)
{
    EXPECT_EQ(join({}), "");
    EXPECT_EQ(join({"-opengl"}), "-opengl ");
    // An empty argument still adds its own space, hence the two spaces in a row.
    EXPECT_EQ(join({"-verbose", "", "-nomipmaps"}), "-verbose  -nomipmaps ");
}

TEST(CommandLineTest, AnArgumentThatWouldOverflowEndsTheLine)
{
    int joined = 0;
    // 501 + 498 = 999 characters: the most the 1000-byte buffer holds.
    std::string line = join({std::string(500, 'a'), std::string(497, 'b'), "c"}, &joined);
    EXPECT_EQ(joined, 2);
    EXPECT_EQ(line.size(), 999u);
    EXPECT_EQ(line.back(), ' ');

    // 501 + 499 = 1000 characters would leave no room for the terminator, so the second argument
    // is dropped whole, not cut. "-opengl " would still fit after the first 501, but nothing is
    // taken once one argument has failed to fit.
    line = join({std::string(500, 'a'), std::string(498, 'b'), "-opengl"}, &joined);
    EXPECT_EQ(joined, 1);
    EXPECT_EQ(line, std::string(500, 'a') + " ");

    // When the very first argument is too long, the result is an empty line and a count of 0.
    line = join({std::string(2000, 'a')}, &joined);
    EXPECT_EQ(joined, 0);
    EXPECT_EQ(line, "");
}

TEST(CommandLineTest, SwitchesAndRenderDriver)
{
    struct Case {
        const char* line;
        bool openGl, direct3d, metal, verbose, noMipmaps;
        int driver;
    };
    // Direct3D and Metal each turn OpenGL off wherever they stand in the line, and driver 0 is
    // expected only where OpenGL stays on. The "x-verbosey" row matches in the middle of a word,
    // while "-OPENGL" shows that case matters.
    const Case cases[] = {
        {"", false, false, false, false, false, 1},
        {"-opengl ", true, false, false, false, false, 0},
        {"-opengl -direct3d ", false, true, false, false, false, 1},
        {"-direct3d -opengl ", false, true, false, false, false, 1},
        {"-metal ", false, false, true, false, false, 1},
        {"-metal -opengl ", false, false, true, false, false, 1},
        {"x-verbosey -nomipmaps ", false, false, false, true, true, 1},
        {"-OPENGL ", false, false, false, false, false, 1},
    };
    for (const Case& c : cases) {
        const LaunchSwitches switches = readLaunchSwitches(c.line);
        EXPECT_EQ(switches.openGl, c.openGl) << c.line;
        EXPECT_EQ(switches.direct3d, c.direct3d) << c.line;
        EXPECT_EQ(switches.metal, c.metal) << c.line;
        EXPECT_EQ(switches.verbose, c.verbose) << c.line;
        EXPECT_EQ(switches.noMipmaps, c.noMipmaps) << c.line;
        EXPECT_EQ(chooseRenderDriver(switches), c.driver) << c.line;
    }
}

// An address or a path given to an option may hold the text of a switch; only the arguments that
// are no option's value switch anything, and within them the search is still by substring.
TEST(CommandLineTest, OptionValuesTurnNoSwitchOn)
{
    struct Case {
        std::vector<std::string> arguments;
        bool openGl, direct3d, metal, verbose, noMipmaps;
        int driver;
    };
    // Both spellings are covered, "--name=value" and "--name value". In the second form the next
    // argument is consumed even if it looks like a switch: after "--score-server", "-opengl" is a
    // value and only "-verbose" counts. An option at the very end with no value must not disturb
    // the switches before it.
    const Case cases[] = {
        {{"--score-server=http://scores-metal.example/", "-opengl"}, true, false, false, false, false, 0},
        {{"-opengl", "--ad-server", "http://ads.example/-direct3d/"}, true, false, false, false, false, 0},
        {{"--more-games-page=https://games.example/-verbose-nomipmaps", "-metal"}, false, false, true, false, false, 1},
        {{"--log-folder=/home/me/-verbose", "x-nomipmapsy"}, false, false, false, false, true, 1},
        {{"--score-server", "-opengl", "-verbose"}, false, false, false, true, false, 1},
        {{"-verbose", "--ad-server"}, false, false, false, true, false, 1},
        {{"--ad-server=-opengl", "--score-server", "--metal-", "-direct3d"}, false, true, false, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        int taken = 0;
        const std::string line = join(c.arguments, &taken);
        // Options and their values count as taken too, although they switch nothing on. A smaller
        // count would mean the line ended early, and a switch could then be off for the wrong
        // reason.
        EXPECT_EQ(taken, static_cast<int>(c.arguments.size())) << "nothing was cut: " << line;
        const LaunchSwitches switches = readLaunchSwitches(line.c_str());
        EXPECT_EQ(switches.openGl, c.openGl) << line;
        EXPECT_EQ(switches.direct3d, c.direct3d) << line;
        EXPECT_EQ(switches.metal, c.metal) << line;
        EXPECT_EQ(switches.verbose, c.verbose) << line;
        EXPECT_EQ(switches.noMipmaps, c.noMipmaps) << line;
        EXPECT_EQ(chooseRenderDriver(switches), c.driver) << line;
    }
}

// The three server addresses from the command line or the environment: the command line wins,
// and a value that is no web address is refused with one line naming where it came from.
TEST(CommandLineTest, ServerAddressesComeFromTheCommandLineOrTheEnvironment)
{
    using Environment = std::map<std::string, std::string>;
    // A null refused means that nothing may be logged; otherwise it is the text that the single
    // log line must contain.
    struct Case {
        std::vector<std::string> arguments;
        Environment environment;
        ServerAddresses expected;
        const char* refused;
    };
    const Environment all = {{"ZOLVANE_SCORE_SERVER", "https://scores.example/zolvane"},
                             {"ZOLVANE_AD_SERVER", "http://ads.example/"},
                             {"ZOLVANE_MORE_GAMES_PAGE", "https://games.example/more"}};
    // An empty value on the command line, as in "--more-games-page=", still beats the environment:
    // it clears the address and is not logged as a refusal. The refused rows cover a wrong scheme,
    // a missing host and a space in the host, and each leaves its address empty.
    const Case cases[] = {
        {{}, {}, {"", "", ""}, nullptr},
        {{"-verbose", "--score-server=http://127.0.0.1:8080/scores/"}, {}, {"http://127.0.0.1:8080/scores/", "", ""}, nullptr},
        {{"--ad-server", "https://ads.example/feed/", "-opengl"}, {}, {"", "https://ads.example/feed/", ""}, nullptr},
        {{}, all, {"https://scores.example/zolvane", "http://ads.example/", "https://games.example/more"}, nullptr},
        {{"--score-server=http://mine.example/", "--more-games-page="}, all,
         {"http://mine.example/", "http://ads.example/", ""}, nullptr},
        {{"--score-server=ftp://scores.example/"}, {}, {"", "", ""}, "--score-server 'ftp://scores.example/' refused"},
        {{"--ad-server=http://"}, {}, {"", "", ""}, "--ad-server 'http://' refused"},
        {{"--score-server=https:///scores"}, {}, {"", "", ""}, "--score-server 'https:///scores' refused"},
        {{}, {{"ZOLVANE_MORE_GAMES_PAGE", "javascript:alert(1)"}}, {"", "", ""},
         "ZOLVANE_MORE_GAMES_PAGE 'javascript:alert(1)' refused"},
        {{}, {{"ZOLVANE_SCORE_SERVER", "http://a host/"}}, {"", "", ""}, "ZOLVANE_SCORE_SERVER 'http://a host/' refused"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"zolvane"};
        for (const std::string& argument : c.arguments)
            argv.push_back(argument.c_str());
        const std::string trace = c.arguments.empty() ? std::string("(no arguments)") : c.arguments[0];
        SCOPED_TRACE(trace);
        testsupport::LogCapture log;
        // The lookup is passed in, so the result does not depend on the variables of the process
        // running the test. Null stands for an unset variable, and the returned pointers stay
        // valid because the case's map is not changed.
        const ServerAddresses read =
            readServerAddresses(static_cast<int>(argv.size()), argv.data(), [&c](const char* name) -> const char* {
                const auto found = c.environment.find(name);
                return found == c.environment.end() ? nullptr : found->second.c_str();
            });
        EXPECT_EQ(read.scoreServer, c.expected.scoreServer);
        EXPECT_EQ(read.advertisementServer, c.expected.advertisementServer);
        EXPECT_EQ(read.moreGamesPage, c.expected.moreGamesPage);
        if (c.refused) {
            // This has to stop the test on a mismatch, because the next line reads the first log
            // line.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.count(c.refused), 1) << log.lines()[0];
        } else {
            // The message is evaluated only when the check fails, and then there is a first line
            // to read.
            EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
        }
    }
}

TEST(CommandLineTest, TheAddressesReachTheirServicesAndHelpListsThem)
{
    // The score and advertisement addresses are given without a closing slash and must come back
    // with one, while the page address must come back unchanged.
    applyServerAddresses({"http://127.0.0.1:8080/scores", "http://127.0.0.1:8080/ads", "https://games.example/"});
    EXPECT_EQ(HighScoreProtocol::getServerBaseAddress(), "http://127.0.0.1:8080/scores/");
    EXPECT_EQ(SplashAds::getServerBaseAddress(), "http://127.0.0.1:8080/ads/") << "the feed's folder ends in '/'";
    EXPECT_EQ(Manager::getMoreGamesAddress(), "https://games.example/");
    // Empty addresses must stay empty instead of turning into "/". This also leaves no address set
    // for tests that run later in the same process.
    applyServerAddresses(ServerAddresses());
    EXPECT_EQ(HighScoreProtocol::getServerBaseAddress(), "");
    EXPECT_EQ(SplashAds::getServerBaseAddress(), "");
    EXPECT_EQ(Manager::getMoreGamesAddress(), "");

    const char* help[] = {"zolvane", "-opengl", "--help"};
    EXPECT_TRUE(wantsHelp(3, help));
    // With a count of 2 the "--help" in the third place is out of range and must not be seen.
    EXPECT_FALSE(wantsHelp(2, help));
    for (const char* name : {"--score-server", "ZOLVANE_SCORE_SERVER", "--ad-server", "ZOLVANE_AD_SERVER",
                             "--more-games-page", "ZOLVANE_MORE_GAMES_PAGE"})
        EXPECT_NE(helpText().find(name), std::string::npos) << name;
}

} // namespace
