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
#include <limits>

Options* Options::s_instance = nullptr;
Options::Services Options::s_services;

namespace {

// The save-file prefix is the same on every machine: every profile file name begins with it.
const char* const kInstallTag = "brivogamesinstall";

const char* const kControlMethodNames[Options::kControlMethodCount] = {
    "mousekeyboard", "accelerometer", "touch", "joystick", "physicaljoystick", "thrust", "slide", "trackpad", "none",
};

// Volumes are fractions 0..1; a value that is not a number counts as silence.
double volumeInRange(double volume)
{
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
    return std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= 'z'; });
}

XmlElement firstChild(XmlElement& parent, const char* name)
{
    parent.resetIteration();
    XmlElement child = parent.nextChildElement(name);
    parent.resetIteration();
    return child;
}

} // namespace

Options* Options::getInstance()
{
    if (!s_instance)
        s_instance = new Options();
    return s_instance;
}

void Options::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void Options::setServices(const Services& services)
{
    s_services = services;
}

Options::Options()
{
    m_desktopWidth = s_services.desktopWidth;
    m_desktopHeight = s_services.desktopHeight;

    chooseDefaultDisplayMode();
    m_viewWidth = m_activeWidth;
    m_viewHeight = m_activeHeight;

    m_saveFilePrefix = hashToDigits(kInstallTag, m_prefixDigits);
    m_buildCode = "PZ";

    const bool readOk = readXML();

    const bool available = s_services.isModeAvailable
        && s_services.isModeAvailable(m_activeWidth, m_activeHeight, m_activeDepth, m_activeWindowed);
    if (!available) {
        KEngine::logMessage("%s", "failed resolution, setting to default");
        chooseDefaultDisplayMode();
    }

    countOne(m_numRuns);
    // A first run (or a lost file) starts full screen.
    if (!readOk)
        m_activeWindowed = false;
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
    const bool existed = fileExists(path);
    if (!loadPlayerFile(document, path)) {
        // A file that failed to parse was already reported when it was set aside.
        if (!existed)
            KEngine::logMessage("%s", ("'" + path + "' not found; using the default settings").c_str());
        return false;
    }
    XmlElement root = document.rootElement();
    if (!root.isValid())
        return true;

    root.getInt("numlevelsplayed", m_levelsPlayed);
    root.getBool("shownunlockedbonus", m_shownUnlockedBonus);
    root.getBool("probablytablet", m_probablyTablet);
    root.getBool("blood", m_blood);
    root.getDouble("bloodamount", m_bloodAmount);
    root.getBool("allowattracttoedible", m_allowAttractToEdible);
    root.getBool("highdetail", m_highDetail);
    resetDetailFlags();
    root.getBool("customcursor", m_customCursor);
    std::string difficulty;
    root.getString("difficulty", difficulty);
    m_difficulty = difficultyFromString(difficulty);
    root.getBool("playedcredits", m_playedCredits);
    root.getDouble("trackpadsensitivity", m_trackpadSensitivity);

    std::string developerCode;
    if (root.getString("developercode", developerCode) == XmlGet::Read && !setDeveloperCode(developerCode))
        KEngine::logMessage("%s", ("'" + path + "': developercode must be 1 to 8 characters from 0 to z; "
                                   "keeping the current one").c_str());

    XmlElement display = firstChild(root, "display");
    if (display.isValid()) {
        display.getInt("width", m_activeWidth);
        display.getInt("height", m_activeHeight);
        display.getInt("depth", m_activeDepth);
        display.getBool("vsync", m_activeVsync);
        display.getBool("windowed", m_activeWindowed);
        display.getBool("splitscreen", m_activeSplitScreen);
        display.getBool("splitscreenhorizontal", m_activeHorizontalSplit);
        display.getInt("numruns", m_numRuns);
        display.getInt("numthreefing", m_numThreeFingerTaps);
    }
    m_storedWidth = m_activeWidth;
    m_storedHeight = m_activeHeight;
    m_storedDepth = m_activeDepth;
    m_storedVsync = m_activeVsync;
    m_storedWindowed = m_activeWindowed;
    m_storedSplitScreen = m_activeSplitScreen;
    m_storedHorizontalSplit = m_activeHorizontalSplit;

    XmlElement control = firstChild(root, "control");
    if (control.isValid()) {
        control.getDouble("sensitivity", m_sensitivity);
        control.getBool("joystickonnew2", m_joystickOnNew);
    }
    XmlElement sound = firstChild(root, "sound");
    if (sound.isValid()) {
        sound.getDouble("musicvolume", m_musicVolume);
        sound.getDouble("effectvolume", m_effectVolume);
        // An edited file can hold anything; the sound code turns these into whole percentages.
        m_musicVolume = volumeInRange(m_musicVolume);
        m_effectVolume = volumeInRange(m_effectVolume);
    }
    XmlElement method = firstChild(root, "controlmethod");
    if (method.isValid()) {
        std::string name;
        method.getString("type", name);
        m_controlMethod = controlMethodFromName(name);
    }
    XmlElement defaultMethod = firstChild(root, "defaultcontrolmethod");
    if (defaultMethod.isValid()) {
        std::string name;
        defaultMethod.getString("type", name);
        m_defaultControlMethod = controlMethodFromName(name);
    }
    XmlElement tilt = firstChild(root, "tilt");
    if (tilt.isValid()) {
        tilt.getDouble("calangle", m_tiltCalibrationAngle);
        tilt.getDouble("sens", m_tiltSensitivity);
    }
    XmlElement joystick = firstChild(root, "controljoystick");
    if (joystick.isValid()) {
        joystick.getBool("floating", m_floatingJoystick);
        joystick.getDouble("joysticksize", m_joystickSize);
    }
    publishGuiSettings();
    return true;
}

bool Options::writeXML()
{
    XmlElement root("options");
    root.setString("lih", m_saveFilePrefix);
    root.setInt("numlevelsplayed", m_levelsPlayed);
    root.setBool("shownunlockedbonus", m_shownUnlockedBonus);
    root.setBool("probablytablet", m_probablyTablet);
    root.setBool("blood", m_blood);
    root.setDouble("bloodamount", m_bloodAmount);
    root.setBool("allowattracttoedible", m_allowAttractToEdible);
    root.setBool("highdetail", m_highDetail);
    root.setBool("customcursor", m_customCursor);
    root.setString("difficulty", difficultyToString(m_difficulty));
    root.setBool("playedcredits", m_playedCredits);
    root.setDouble("trackpadsensitivity", m_trackpadSensitivity);
    // Only a changed code is written, so a file with the usual settings keeps its usual layout.
    if (m_developerCode != kDefaultDeveloperCode)
        root.setString("developercode", m_developerCode);

    XmlElement display("display");
    display.setInt("width", m_storedWidth);
    display.setInt("height", m_storedHeight);
    display.setInt("depth", m_storedDepth);
    display.setBool("vsync", m_storedVsync);
    display.setBool("windowed", m_storedWindowed);
    display.setBool("splitscreen", m_storedSplitScreen);
    display.setBool("splitscreenhorizontal", m_storedHorizontalSplit);
    display.setInt("numruns", m_numRuns);
    display.setInt("numthreefing", m_numThreeFingerTaps);
    root.addChild(display);

    XmlElement control("control");
    control.setDouble("sensitivity", m_sensitivity);
    control.setBool("joystickonnew2", m_joystickOnNew);
    root.addChild(control);

    XmlElement sound("sound");
    sound.setDouble("musicvolume", m_musicVolume);
    sound.setDouble("effectvolume", m_effectVolume);
    root.addChild(sound);

    XmlElement method("controlmethod");
    method.setString("type", controlMethodName(m_controlMethod));
    root.addChild(method);

    XmlElement defaultMethod("defaultcontrolmethod");
    defaultMethod.setString("type", controlMethodName(m_defaultControlMethod));
    root.addChild(defaultMethod);

    XmlElement tilt("tilt");
    tilt.setDouble("calangle", m_tiltCalibrationAngle);
    tilt.setDouble("sens", m_tiltSensitivity);
    root.addChild(tilt);

    XmlElement joystick("controljoystick");
    joystick.setBool("floating", m_floatingJoystick);
    joystick.setDouble("joysticksize", m_joystickSize);
    root.addChild(joystick);

    XmlDocument document;
    document.setRootElement(root);
    return document.saveFile(getFilePath());
}

bool Options::setDeveloperCode(const std::string& code)
{
    if (!isTypeableCode(code))
        return false;
    m_developerCode = code;
    return true;
}

bool Options::tryDisplayMode(int width, int height)
{
    if (!s_services.isModeAvailable)
        return false;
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
    if (!chosen) {
        m_activeWidth = 800;
        m_activeHeight = 600;
        m_activeDepth = 32;
        m_activeWindowed = false;
    }

    m_storedWidth = m_activeWidth;
    m_storedHeight = m_activeHeight;
    m_storedDepth = m_activeDepth;
    m_storedVsync = m_activeVsync;
    m_storedWindowed = m_activeWindowed;
    publishGuiSettings();
}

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
    const size_t matchLength = static_cast<size_t>(std::max(m_prefixMatchLength, 0));
    for (const std::string& name : names) {
        if (name.substr(0, std::min(name.size(), matchLength)) == m_saveFilePrefix)
            m_userFiles.push_back(name);
    }
    m_userFileCursor = 0;
}

bool Options::hasMoreUserFiles() const
{
    return m_userFileCursor >= 0 && m_userFileCursor < static_cast<int>(m_userFiles.size());
}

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

int Options::getMenuLayoutWidth() const
{
    return isSmallScreen() ? 800 : std::min(m_activeWidth, 1366);
}

bool Options::isSmallScreen() const
{
    return m_activeWidth < 1024 || m_activeHeight < 768;
}

int Options::getFullscreenDepth() const
{
    return m_activeWindowed ? -1 : m_activeDepth;
}

void Options::applySplitScreenSettings()
{
    m_activeSplitScreen = m_storedSplitScreen;
    m_activeHorizontalSplit = m_storedHorizontalSplit;
}

int Options::getEffectiveControlMethodType() const
{
    if (s_services.gameWindowPlayerCount && s_services.gameWindowPlayerCount() >= 2)
        return 0;
    return m_controlMethod;
}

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

void Options::setCustomCursor(bool on)
{
    m_customCursor = on;
    publishGuiSettings();
    if (s_services.setSystemCursorVisible)
        s_services.setSystemCursorVisible(!on);
}

void Options::setWindowed(bool windowed)
{
    m_activeWindowed = windowed;
    publishGuiSettings();
}

void Options::setJoystickOnNew(bool on)
{
    m_joystickOnNew = on;
    publishGuiSettings();
}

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
    if (on == m_highDetail)
        return;
    m_highDetail = on;
    m_detail.fill(on);
}

void Options::resetDetailFlags()
{
    m_detail.fill(m_highDetail);
}

void Options::useOnePlayerDetail()
{
    std::copy_n(m_detail.begin() + kOnePlayerSet, 3, m_detail.begin() + kActiveSet);
}

void Options::useTwoPlayerDetail()
{
    std::copy_n(m_detail.begin() + kTwoPlayerSet, 3, m_detail.begin() + kActiveSet);
}

void Options::addTotalPlayTime()
{
    m_totalPlayTime += Timer::getFrameStep();
}
