/*
 * Reads the program's arguments along two paths. joinCommandLine() flattens them into one line, in
 * which readLaunchSwitches() searches for the drawing and logging switches; readServerAddresses()
 * goes through argv itself and falls back to the environment. One table of address options serves
 * both, since joining has to know which options take the next argument as their value.
 * applyServerAddresses() then passes the accepted addresses on to the code that uses them.
 */
#include "game/startup/CommandLine.h"

#include "KEngine.h"
#include "game/app/ads/SplashAds.h"
#include "game/scores/HighScoreProtocol.h"
#include "pzui/Manager.h"

#include <cstring>

namespace {

// Ties an option to its environment variable and to the member that receives the value. A new row
// is picked up by the parsing and the joining alike; the help text is written separately.
struct AddressOption {
    const char* option;
    const char* variable;
    std::string ServerAddresses::*field;
};

const AddressOption kAddressOptions[] = {
    {"--score-server", "ZOLVANE_SCORE_SERVER", &ServerAddresses::scoreServer},
    {"--ad-server", "ZOLVANE_AD_SERVER", &ServerAddresses::advertisementServer},
    {"--more-games-page", "ZOLVANE_MORE_GAMES_PAGE", &ServerAddresses::moreGamesPage},
};

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool isWebAddress(const std::string& address)
{
    size_t hostStart = 0;
    if (startsWith(address, "http://"))
        hostStart = 7;
    else if (startsWith(address, "https://"))
        hostStart = 8;
    else
        return false;
    if (hostStart >= address.size() || address[hostStart] == '/')
        return false;
    for (const char c : address) {
        // Without the cast, bytes above 0x7f would be negative where char is signed and would be
        // refused as control characters.
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return false;
    }
    return true;
}

// Whether the argument is an option that, without "=", takes the next argument as its value.
bool takesNextArgument(const char* argument)
{
    for (const AddressOption& entry : kAddressOptions) {
        if (strcmp(argument, entry.option) == 0)
            return true;
    }
    return false;
}

// The value the command line gives the option, when it gives one.
bool optionValue(int argc, const char* const* argv, const std::string& option, std::string& value)
{
    bool found = false;
    // The last occurrence wins. An option that stands last without "=" has no value and does not
    // count as given.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] ? argv[i] : "";
        if (argument == option && i + 1 < argc) {
            value = argv[i + 1] ? argv[i + 1] : "";
            found = true;
            // Steps over the value, so that it is not read as an option in its turn.
            ++i;
        } else if (startsWith(argument, (option + "=").c_str())) {
            // "--ad-server=" counts as given with an empty value, so readServerAddresses() does
            // not turn to the environment for it.
            value = argument.substr(option.size() + 1);
            found = true;
        }
    }
    return found;
}

} // namespace

int joinCommandLine(int argc, const char* const* argv, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return 0;
    memset(buffer, 0, size);
    if (!argv)
        return 0;
    // The length stays below size, so size - length cannot wrap and the terminator has its place.
    // With a size of 16, "-opengl" and its space take 8; "-verbose" then needs 10 of the remaining
    // 8, and joining stops there, leaving out all later arguments too.
    size_t length = 0;
    int joined = 0;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i] ? argv[i] : "";
        size_t argumentLength = strlen(argument);
        // The switches are searched for in this line, and an address or a path given to an option
        // may well hold "-metal" or "-verbose": an option's value never reaches the line.
        bool valueFollows = false;
        if (strncmp(argument, "--", 2) == 0) {
            if (const char* equals = strchr(argument, '='))
                argumentLength = static_cast<size_t>(equals - argument);
            else
                valueFollows = takesNextArgument(argument) && i + 1 < argc;
        }
        // The argument, its space and the terminator must all fit.
        if (argumentLength + 2 > size - length)
            break;
        memcpy(buffer + length, argument, argumentLength);
        length += argumentLength;
        buffer[length++] = ' ';
        ++joined;
        // The skipped value still counts, so the result is the number of arguments dealt with, not
        // of words in the buffer.
        if (valueFollows) {
            ++i;
            ++joined;
        }
    }
    buffer[length] = '\0';
    return joined;
}

LaunchSwitches readLaunchSwitches(const char* commandLine)
{
    LaunchSwitches switches;
    if (!commandLine)
        return switches;
    // This is a substring search, so "--verbose" sets the switch as well.
    const auto has = [commandLine](const char* text) { return strstr(commandLine, text) != nullptr; };
    switches.verbose = has("-verbose");
    // The three blocks overrule one another in this order, whatever the order on the command line:
    // "-metal -opengl" still ends with Metal alone.
    if (has("-opengl")) {
        switches.openGl = true;
        switches.direct3d = false;
        switches.metal = false;
    }
    if (has("-direct3d")) {
        switches.openGl = false;
        switches.direct3d = true;
        switches.metal = false;
    }
    if (has("-metal")) {
        switches.openGl = false;
        switches.direct3d = false;
        switches.metal = true;
    }
    switches.noMipmaps = has("-nomipmaps");
    return switches;
}

int chooseRenderDriver(const LaunchSwitches& switches)
{
    if (switches.direct3d)
        return 1;
    // Only OpenGL without Direct3D gives 0. The Metal switch is not looked at, so Metal and no
    // choice at all both give 1.
    return switches.openGl ? 0 : 1;
}

ServerAddresses readServerAddresses(int argc, const char* const* argv, const EnvironmentLookup& environment)
{
    ServerAddresses addresses;
    for (const AddressOption& entry : kAddressOptions) {
        std::string value;
        std::string source = entry.option;
        if (!optionValue(argc, argv, entry.option, value)) {
            const char* fromEnvironment = environment ? environment(entry.variable) : nullptr;
            value = fromEnvironment ? fromEnvironment : "";
            source = entry.variable;
        }
        if (value.empty())
            continue;
        // A refused address leaves its field as it was, and a bad one from the command line is not
        // replaced by the environment's.
        if (!isWebAddress(value)) {
            KEngine::logMessage("%s", (source + " '" + value + "' refused: only http:// and https:// addresses are taken")
                                          .c_str());
            continue;
        }
        addresses.*entry.field = value;
    }
    return addresses;
}

void applyServerAddresses(const ServerAddresses& addresses)
{
    HighScoreProtocol::setServerBaseAddress(addresses.scoreServer);
    std::string feed = addresses.advertisementServer;
    // The feed's address gets a closing slash if it lacks one. An empty address stays empty, as a
    // lone "/" would no longer read as not given.
    if (!feed.empty() && feed.back() != '/')
        feed += '/';
    SplashAds::setServerBaseAddress(feed);
    Manager::setMoreGamesAddress(addresses.moreGamesPage);
}

bool wantsHelp(int argc, const char* const* argv)
{
    // Looks at every argument after the program's name, so the help is also found where it stands
    // as another option's value.
    for (int i = 1; i < argc; ++i) {
        if (argv[i] && (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0))
            return true;
    }
    return false;
}

std::string helpText()
{
    return "Usage: zolvane [options]\n"
           "\n"
           "  --score-server=ADDRESS     the online score server's base address\n"
           "                             (or the environment's ZOLVANE_SCORE_SERVER)\n"
           "  --ad-server=ADDRESS        the server of the advertisement feed and its pictures\n"
           "                             (or ZOLVANE_AD_SERVER)\n"
           "  --more-games-page=ADDRESS  the page the more-games button opens\n"
           "                             (or ZOLVANE_MORE_GAMES_PAGE)\n"
           "  -opengl                    draw through OpenGL\n"
           "  -nomipmaps                 load pictures without mipmaps\n"
           "  --help                     show this text and quit\n"
           "\n"
           "Each address is empty unless given, and then nothing is sent to that server. Only\n"
           "http:// and https:// addresses are taken; an option on the command line wins over the\n"
           "environment.\n";
}
