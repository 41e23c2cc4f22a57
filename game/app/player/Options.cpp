/*
 * Holds the machine-wide settings, reads and writes them as XML, and picks a display mode the
 * screen supports. One table, attributes(), ties each file attribute to its member, and readXML
 * and writeXML both walk it. Display values exist twice: the active set is in use now, and the
 * stored set is what gets written for the next start. The constructor runs the whole start
 * sequence: default mode, file, mode check, run count, write. The services must therefore be set
 * before the first getInstance. Setters that touch a value the GUI layer reads call
 * publishGuiSettings to hand over a new snapshot.
 */
#include "game/app/player/Options.h"

#include "game/app/player/Difficulty.h"
#include "game/app/player/PlayerFile.h"
#include "pzui/GuiSettings.h"
#include "pzui/Paths.h"
#include "pzui/StringTable.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include "KEngine.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <variant>

Options* Options::s_instance = nullptr;
// Static, so the services outlive deleteInstance and serve the next instance too.
Options::Services Options::s_services;

namespace {

// The save-file prefix is the same on every machine: every profile file name begins with it.
const char* const kInstallTag = "brivogamesinstall";

// The position is the number kept in memory and the text is what the file holds: 0 is
// "mousekeyboard", 1 "accelerometer", 2 "touch". The code below uses these three numbers directly,
// so reordering the names would change what it selects.
const char* const kControlMethodNames[Options::kControlMethodCount] = {
    "mousekeyboard", "accelerometer", "touch", "joystick", "physicaljoystick", "thrust", "slide", "trackpad", "none",
};

// Volumes are fractions 0..1; a value that is not a number counts as silence.
double volumeInRange(double volume)
{
    // Negated on purpose: NaN fails every comparison, so a plain test for below zero would let it
    // through. -0.2 gives 0.0 and 1.7 gives 1.0.
    if (!(volume >= 0.0))
        return 0.0;
    return std::min(volume, 1.0);
}

// Counts kept in the file may hold any value; counting on from the largest one stays there.
void countOne(int& counter)
{
    if (counter < std::numeric_limits<int>::max())
        ++counter;
}

// A word the player can actually type: the typed-word buffer keeps 8 characters from '0' to 'z'.
bool isTypeableCode(const std::string& code)
{
    if (code.empty() || code.size() > 8)
        return false;
    // The range also takes the ASCII characters between the digits and the letters, such as ':'
    // and '_'.
    return std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= 'z'; });
}

// The walk position lives in the parent, so it is rewound before the search, to find the child
// wherever the last walk stopped, and again after it. Of several children with the same name only
// the first is used.
XmlElement firstChild(XmlElement& parent, const char* name)
{
    parent.resetIteration();
    XmlElement child = parent.nextChildElement(name);
    parent.resetIteration();
    return child;
}

// Two nulls, meaning the root, are equal by the first test, and strcmp never sees a null. The text
// is compared because equal literals need not share an address.
bool sameElement(const char* a, const char* b)
{
    return a == b || (a && b && std::strcmp(a, b) == 0);
}

// One overload per type in Attribute::Member, so the visitors below pick the right XML call from
// the member's type. A new member type needs a pair here as well.
void readValue(const XmlElement& element, const char* name, int& value) { element.getInt(name, value); }
void readValue(const XmlElement& element, const char* name, bool& value) { element.getBool(name, value); }
void readValue(const XmlElement& element, const char* name, double& value) { element.getDouble(name, value); }
void writeValue(XmlElement& element, const char* name, int value) { element.setInt(name, value); }
void writeValue(XmlElement& element, const char* name, bool value) { element.setBool(name, value); }
void writeValue(XmlElement& element, const char* name, double value) { element.setDouble(name, value); }

} // namespace

// An attribute of the file: its element (null for the root), its name and the member it is read
// into and written from. Display values are read into the active set (which the stored one then
// copies) and written from the stored one. A number kept in the file as a keyword has its two
// conversions; a fraction read from the file may be brought into its range.
struct Options::Attribute {
    using Member = std::variant<int Options::*, bool Options::*, double Options::*>;

    const char* element;
    const char* name;
    Member read;
    Member written;
    std::string (*toKeyword)(int) = nullptr;
    int (*fromKeyword)(const std::string&) = nullptr;
    double (*inRange)(double) = nullptr;

    template <class T>
    static Attribute value(const char* element, const char* name, T Options::*member)
    {
        return {element, name, member, member};
    }
    // The single T gives both members the same type, which readXML relies on when it copies the
    // one into the other.
    template <class T>
    static Attribute display(const char* name, T Options::*active, T Options::*stored)
    {
        return {"display", name, active, stored};
    }
    static Attribute keyword(const char* element, const char* name, int Options::*member,
                             std::string (*toKeyword)(int), int (*fromKeyword)(const std::string&))
    {
        return {element, name, member, member, toKeyword, fromKeyword};
    }
    // Takes only double members, since readAttributes fetches the value as a double before it
    // applies inRange.
    static Attribute fraction(const char* element, const char* name, double Options::*member,
                              double (*inRange)(double))
    {
        return {element, name, member, member, nullptr, nullptr, inRange};
    }
};

// Each element's attributes stay together, in the order the file lists them.
const std::vector<Options::Attribute>& Options::attributes()
{
    using A = Attribute;
    // A new setting needs only a row here to be both read and written. The names are the file
    // format: renaming one cuts off the values in existing files.
    static const std::vector<Attribute> table = {
        A::value(nullptr, "numlevelsplayed", &Options::m_levelsPlayed),
        A::value(nullptr, "shownunlockedbonus", &Options::m_shownUnlockedBonus),
        A::value(nullptr, "probablytablet", &Options::m_probablyTablet),
        A::value(nullptr, "blood", &Options::m_blood),
        A::value(nullptr, "bloodamount", &Options::m_bloodAmount),
        A::value(nullptr, "allowattracttoedible", &Options::m_allowAttractToEdible),
        A::value(nullptr, "highdetail", &Options::m_highDetail),
        A::value(nullptr, "customcursor", &Options::m_customCursor),
        A::keyword(nullptr, "difficulty", &Options::m_difficulty, difficultyToString, difficultyFromString),
        A::value(nullptr, "playedcredits", &Options::m_playedCredits),
        A::value(nullptr, "trackpadsensitivity", &Options::m_trackpadSensitivity),
        A::value(nullptr, "customcursorbeforetouch", &Options::m_customCursorBeforeTouch),
        A::display("width", &Options::m_activeWidth, &Options::m_storedWidth),
        A::display("height", &Options::m_activeHeight, &Options::m_storedHeight),
        A::display("depth", &Options::m_activeDepth, &Options::m_storedDepth),
        A::display("vsync", &Options::m_activeVsync, &Options::m_storedVsync),
        A::display("windowed", &Options::m_activeWindowed, &Options::m_storedWindowed),
        A::display("splitscreen", &Options::m_activeSplitScreen, &Options::m_storedSplitScreen),
        A::display("splitscreenhorizontal", &Options::m_activeHorizontalSplit, &Options::m_storedHorizontalSplit),
        A::value("display", "numruns", &Options::m_numRuns),
        A::value("display", "numthreefing", &Options::m_numThreeFingerTaps),
        A::value("control", "sensitivity", &Options::m_sensitivity),
        A::value("control", "joystickonnew2", &Options::m_joystickOnNew),
        // An edited file can hold anything; the sound code turns these into whole percentages.
        A::fraction("sound", "musicvolume", &Options::m_musicVolume, volumeInRange),
        A::fraction("sound", "effectvolume", &Options::m_effectVolume, volumeInRange),
        A::keyword("controlmethod", "type", &Options::m_controlMethod, controlMethodName, controlMethodFromName),
        A::keyword("defaultcontrolmethod", "type", &Options::m_defaultControlMethod, controlMethodName,
                   controlMethodFromName),
        A::value("tilt", "calangle", &Options::m_tiltCalibrationAngle),
        A::value("tilt", "sens", &Options::m_tiltSensitivity),
        A::value("controljoystick", "floating", &Options::m_floatingJoystick),
        A::value("controljoystick", "joysticksize", &Options::m_joystickSize),
    };
    return table;
}

// Handles only the rows of one element; null selects those of the root.
void Options::readAttributes(const XmlElement& element, const char* elementName)
{
    for (const Attribute& attribute : attributes()) {
        if (!sameElement(attribute.element, elementName))
            continue;
        if (attribute.fromKeyword) {
            // A missing keyword reads as an unknown one.
            std::string keyword;
            element.getString(attribute.name, keyword);
            // std::get throws if the row holds another type, but keyword() accepts only int
            // members.
            this->*std::get<int Options::*>(attribute.read) = attribute.fromKeyword(keyword);
            continue;
        }
        std::visit([&](auto member) { readValue(element, attribute.name, this->*member); }, attribute.read);
        if (attribute.inRange) {
            double& value = this->*std::get<double Options::*>(attribute.read);
            value = attribute.inRange(value);
        }
    }
}

void Options::writeAttributes(XmlElement& element, const char* elementName) const
{
    for (const Attribute& attribute : attributes()) {
        if (!sameElement(attribute.element, elementName))
            continue;
        if (attribute.toKeyword) {
            element.setString(attribute.name, attribute.toKeyword(this->*std::get<int Options::*>(attribute.written)));
            continue;
        }
        std::visit([&](auto member) { writeValue(element, attribute.name, this->*member); }, attribute.written);
    }
}

// s_instance is still null while the constructor runs, so a service called from there, such as
// isModeAvailable, must not call getInstance: it would start building a second Options.
Options* Options::getInstance()
{
    if (!s_instance)
        s_instance = new Options();
    return s_instance;
}

// Writes nothing, so changes meant to last need a writeXML before this.
void Options::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

// The desktop size is copied once, by the constructor; the callbacks are looked up at each use.
// Setting services later therefore changes the callbacks but not the desktop size of a living
// instance.
void Options::setServices(const Services& services)
{
    s_services = services;
}

Options::Options()
{
    m_desktopWidth = s_services.desktopWidth;
    m_desktopHeight = s_services.desktopHeight;

    // The defaults come before the file, so that a missing file still leaves a complete mode.
    chooseDefaultDisplayMode();
    m_viewWidth = m_activeWidth;
    m_viewHeight = m_activeHeight;

    m_saveFilePrefix = hashToDigits(kInstallTag, m_prefixDigits);
    m_buildCode = "PZ";

    const bool readOk = readXML();

    // A mode from the file may no longer fit this machine. If it is refused, or no isModeAvailable
    // is set, the defaults replace both the active and the stored mode, and the write below puts
    // them in the file.
    const bool available = s_services.isModeAvailable
        && s_services.isModeAvailable(m_activeWidth, m_activeHeight, m_activeDepth, m_activeWindowed);
    if (!available) {
        KEngine::logMessage("%s", "failed resolution, setting to default");
        chooseDefaultDisplayMode();
    }

    // Has to follow readXML, which would otherwise overwrite the new count with the one in the
    // file.
    countOne(m_numRuns);
    // A first run (or a lost file) starts full screen.
    if (!readOk)
        m_activeWindowed = false;
    // Published again because the earlier calls still carried the old run count.
    publishGuiSettings();

    writeXML();
}

void Options::addLevelPlayed() { countOne(m_levelsPlayed); }

std::string Options::getFilePath() const
{
    return Paths::getInstance()->getUserFolder() + m_fileName;
}

bool Options::readXML()
{
    const std::string path = getFilePath();
    XmlDocument document;
    // Asked before loading, because a file that fails to parse is set aside and would look as if
    // it had never existed.
    const bool existed = fileExists(path);
    if (!loadPlayerFile(document, path)) {
        // A file that failed to parse was already reported when it was set aside.
        if (!existed)
            KEngine::logMessage("%s", ("'" + path + "' not found; using the default settings").c_str());
        return false;
    }
    XmlElement root = document.rootElement();
    // Counts as read although no setting was taken, so the constructor does not treat it as a
    // first run.
    if (!root.isValid())
        return true;

    readAttributes(root, nullptr);
    std::string developerCode;
    if (root.getString("developercode", developerCode) == XmlGet::Read && !setDeveloperCode(developerCode))
        KEngine::logMessage("%s", ("'" + path + "': developercode must be 1 to 8 characters from 0 to z; "
                                   "keeping the current one").c_str());
    // Visits each element once by noticing where the name changes from row to row. An element
    // missing from the file is skipped and its members keep their values.
    const char* previous = nullptr;
    for (const Attribute& attribute : attributes()) {
        if (!attribute.element || sameElement(attribute.element, previous))
            continue;
        previous = attribute.element;
        XmlElement child = firstChild(root, attribute.element);
        if (child.isValid())
            readAttributes(child, attribute.element);
    }
    // What the file holds is both the active display and the one chosen for the next start.
    for (const Attribute& attribute : attributes()) {
        // Only display rows have two different members. Both variants hold the same type there, so
        // the get cannot fail.
        if (attribute.read != attribute.written)
            std::visit([&](auto active) { this->*std::get<decltype(active)>(attribute.written) = this->*active; },
                       attribute.read);
    }
    // The table wrote m_highDetail directly, past setHighDetail, so the single detail flags have
    // to be brought in line here.
    resetDetailFlags();
    publishGuiSettings();
    return true;
}

bool Options::writeXML()
{
    XmlElement root("options");
    // For output only: readXML does not take the prefix back, and the constructor computes it
    // anew.
    root.setString("lih", m_saveFilePrefix);
    writeAttributes(root, nullptr);
    // Only a changed code is written, so a file with the usual settings keeps its usual layout.
    if (m_developerCode != kDefaultDeveloperCode)
        root.setString("developercode", m_developerCode);
    // This is why an element's rows must stay together in the table: rows of "display" split into
    // two groups would produce two display elements, and firstChild would read only the first.
    const char* previous = nullptr;
    for (const Attribute& attribute : attributes()) {
        if (!attribute.element || sameElement(attribute.element, previous))
            continue;
        previous = attribute.element;
        XmlElement child(attribute.element);
        writeAttributes(child, attribute.element);
        root.addChild(child);
    }

    XmlDocument document;
    document.setRootElement(root);
    return savePlayerFile(document, getFilePath());
}

bool Options::setDeveloperCode(const std::string& code)
{
    if (!isTypeableCode(code))
        return false;
    m_developerCode = code;
    return true;
}

// Changes the active mode only on success, so callers can try one size after another. Only
// full-screen modes are asked for.
bool Options::tryDisplayMode(int width, int height)
{
    if (!s_services.isModeAvailable)
        return false;
    // 32 bits is preferred; 16 is tried only when the size is refused at 32.
    for (int depth : {32, 16}) {
        if (s_services.isModeAvailable(width, height, depth, false)) {
            m_activeWidth = width;
            m_activeHeight = height;
            m_activeDepth = depth;
            return true;
        }
    }
    return false;
}

void Options::chooseDefaultDisplayMode()
{
    m_activeVsync = false;
    m_activeWindowed = false;

    // Three stages, each in order of preference: the desktop's own size if it is one of these,
    // then wide modes for a wide desktop, then sizes for the rest.
    static const int kDesktopMatches[][2] = {{1280, 800}, {1440, 900}, {1366, 768}};
    static const int kWideModes[][2] = {{1920, 1080}, {1366, 768}};
    static const int kFallbackModes[][2] = {{1024, 768}, {800, 600}, {1366, 768}};

    bool chosen = false;
    for (const auto& mode : kDesktopMatches) {
        if (m_desktopWidth == mode[0] && m_desktopHeight == mode[1] && tryDisplayMode(mode[0], mode[1])) {
            chosen = true;
            break;
        }
    }
    // The height test prevents a division by zero when the desktop size is unknown. 2560 x 1440
    // gives 1.78 and tries the wide modes; 1280 x 1024 gives 1.25 and goes on to the fallbacks.
    if (!chosen && m_desktopHeight != 0
        && static_cast<double>(m_desktopWidth) / static_cast<double>(m_desktopHeight) >= 1.6) {
        for (const auto& mode : kWideModes) {
            if (tryDisplayMode(mode[0], mode[1])) {
                chosen = true;
                break;
            }
        }
    }
    if (!chosen) {
        for (const auto& mode : kFallbackModes) {
            if (tryDisplayMode(mode[0], mode[1])) {
                chosen = true;
                break;
            }
        }
    }
    // Reached when each mode tried was refused, and also when no isModeAvailable is set, so this
    // size is taken without being checked.
    if (!chosen) {
        m_activeWidth = 800;
        m_activeHeight = 600;
        m_activeDepth = 32;
        m_activeWindowed = false;
    }

    // The choice also becomes the stored mode, which writeXML saves for the next start. The
    // split-screen settings are left alone.
    m_storedWidth = m_activeWidth;
    m_storedHeight = m_activeHeight;
    m_storedDepth = m_activeDepth;
    m_storedVsync = m_activeVsync;
    m_storedWindowed = m_activeWindowed;
    publishGuiSettings();
}

// The limits are inclusive: 800 x 600 and 4096 x 2160 pass, 5120 x 1440 does not. Without a
// fitsDesktop service the desktop check is skipped.
bool Options::isResolutionAllowed(int width, int height, bool checkDesktop) const
{
    if (checkDesktop && s_services.fitsDesktop && !s_services.fitsDesktop(width, height))
        return false;
    return width >= 800 && width <= 4096 && height >= 600 && height <= 2160;
}

std::string Options::getWindowTitle() const
{
    StringTable* strings = StringTable::getInstance();
    if (strings->hasString("windowtitleasciisafe"))
        return strings->getText("windowtitleasciisafe");
    return strings->getText("windowtitle");
}

void Options::rescanUserFiles()
{
    m_userFiles.clear();
    std::vector<std::string> names;
    Paths::listFiles(Paths::getInstance()->getUserFolder(), names);
    // A negative length is raised to 0 first, since the cast to size_t would turn it into a huge
    // one.
    const size_t matchLength = static_cast<size_t>(std::max(m_prefixMatchLength, 0));
    for (const std::string& name : names) {
        // The cut name is compared with the whole prefix, so m_prefixMatchLength has to equal the
        // prefix's length. With 4 and the prefix "1234", "1234ab.xml" matches; a five-digit prefix
        // would match nothing.
        if (name.substr(0, std::min(name.size(), matchLength)) == m_saveFilePrefix)
            m_userFiles.push_back(name);
    }
    m_userFileCursor = 0;
}

bool Options::hasMoreUserFiles() const
{
    return m_userFileCursor >= 0 && m_userFileCursor < static_cast<int>(m_userFiles.size());
}

// Walks the list made by the last rescanUserFiles, which also puts the cursor back to the start.
// Past the end it answers an empty name and the cursor stays.
std::string Options::nextUserFile()
{
    if (!hasMoreUserFiles())
        return std::string();
    return m_userFiles[m_userFileCursor++];
}

int Options::getLayoutWidth() const
{
    return isSmallScreen() ? 800 : 1024;
}

int Options::getLayoutHeight() const
{
    return isSmallScreen() ? 600 : 768;
}

// Follows the screen between 1024 and 1366: 1280 x 1024 gives 1280 and 1920 x 1080 gives 1366,
// while a small screen gets 800.
int Options::getMenuLayoutWidth() const
{
    return isSmallScreen() ? 800 : std::min(m_activeWidth, 1366);
}

// One short side is enough: 1280 x 720 is small because 720 is below 768, and so gets the 800 x
// 600 layout.
bool Options::isSmallScreen() const
{
    return m_activeWidth < 1024 || m_activeHeight < 768;
}

// -1 stands for windowed, where no full-screen depth applies.
int Options::getFullscreenDepth() const
{
    return m_activeWindowed ? -1 : m_activeDepth;
}

// Needs no publishGuiSettings, as the snapshot holds no split-screen values.
void Options::applySplitScreenSettings()
{
    m_activeSplitScreen = m_storedSplitScreen;
    m_activeHorizontalSplit = m_storedHorizontalSplit;
}

// With two or more players the answer is 0, "mousekeyboard", whatever was chosen. m_controlMethod
// itself stays, so the choice counts again in a one-player game.
int Options::getEffectiveControlMethodType() const
{
    if (s_services.gameWindowPlayerCount && s_services.gameWindowPlayerCount() >= 2)
        return 0;
    return m_controlMethod;
}

// An out-of-range number gives "accelerometer", the same method that controlMethodFromName answers
// for an unknown name.
std::string Options::controlMethodName(int method)
{
    if (method < 0 || method >= kControlMethodCount)
        return kControlMethodNames[1];
    return kControlMethodNames[method];
}

int Options::controlMethodFromName(const std::string& name)
{
    for (int i = 0; i < kControlMethodCount; ++i) {
        if (name == kControlMethodNames[i])
            return i;
    }
    return 1;
}

// Shows the system cursor exactly when the custom one is off, so that one of the two is there.
void Options::setCustomCursor(bool on)
{
    m_customCursor = on;
    publishGuiSettings();
    if (s_services.setSystemCursorVisible)
        s_services.setSystemCursorVisible(!on);
}

void Options::switchToTouchControls()
{
    // Remembers the old settings only on the first switch. A second call would otherwise store
    // touch and the hidden cursor as the settings to go back to.
    if (!m_probablyTablet) {
        m_controlMethodBeforeTouch = m_controlMethod;
        m_customCursorBeforeTouch = m_customCursor;
    }
    m_controlMethod = 2;
    m_probablyTablet = true;
    setCustomCursor(false);
}

// Clearing m_probablyTablet also lets the next switch remember the settings afresh.
void Options::undoTouchSwitch()
{
    m_controlMethod = m_controlMethodBeforeTouch;
    m_probablyTablet = false;
    setCustomCursor(m_customCursorBeforeTouch);
}

// Changes only the active flag. writeXML writes the stored one, so this alone does not carry over
// to the next start.
void Options::setWindowed(bool windowed)
{
    m_activeWindowed = windowed;
    publishGuiSettings();
}

// Sets the stored size as well, so unlike setWindowed it reaches the file with the next writeXML.
void Options::useScreenSize(int width, int height)
{
    m_activeWidth = m_storedWidth = width;
    m_activeHeight = m_storedHeight = height;
    publishGuiSettings();
}

void Options::setJoystickOnNew(bool on)
{
    m_joystickOnNew = on;
    publishGuiSettings();
}

// Hands over a full snapshot, not a link to the members: code that changes one of these values has
// to call this again before the GUI layer sees it.
void Options::publishGuiSettings() const
{
    PZUI::GuiSettings settings;
    settings.screenWidth = m_activeWidth;
    settings.screenHeight = m_activeHeight;
    settings.fullscreenDepth = getFullscreenDepth();
    settings.vsync = m_activeVsync;
    settings.windowed = m_activeWindowed;
    settings.smallScreen = isSmallScreen();
    settings.customCursor = m_customCursor;
    settings.numRuns = m_numRuns;
    settings.joystickOnNew = m_joystickOnNew;
    PZUI::GuiSettings::set(settings);
}

void Options::setHighDetail(bool on)
{
    // An unchanged value returns early, so detail flags that differ from the general setting
    // survive; resetDetailFlags overwrites them regardless.
    if (on == m_highDetail)
        return;
    m_highDetail = on;
    m_detail.fill(on);
}

void Options::resetDetailFlags()
{
    m_detail.fill(m_highDetail);
}

// m_detail holds sets of three flags, and the constants are where each begins. The chosen set is
// copied over the active one, so a later change to the player set needs another call to take
// effect.
void Options::useOnePlayerDetail()
{
    std::copy_n(m_detail.begin() + kOnePlayerSet, 3, m_detail.begin() + kActiveSet);
}

void Options::useTwoPlayerDetail()
{
    std::copy_n(m_detail.begin() + kTwoPlayerSet, 3, m_detail.begin() + kActiveSet);
}

// Meant for one call per frame, as it adds one frame step each time. The total has no row in
// attributes(), so it is not written to the file.
void Options::addTotalPlayTime()
{
    m_totalPlayTime += Timer::getFrameStep();
}
