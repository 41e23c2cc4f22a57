#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

struct lua_State;
class XmlElement;

// The process-wide settings, read from "options.xml" in the per-user folder when the instance is
// created and written back whole by writeXML. "Active" values are the ones the running program
// uses; "stored" display values are the ones chosen for the next start. Setters change the object
// only; callers write the file. The values the GUI library reads are handed to it
// (PZUI::GuiSettings) whenever one of them changes. Main thread only.
class Options {
public:
    // What the settings ask of the display and the GUI. Start-up fills it from the engine window,
    // the display-mode lists, the GUI manager and the input service before the first getInstance;
    // tests fill their own. An empty member answers as "no listed mode", "fits", "no game window"
    // and "no cursor change".
    struct Services {
        int desktopWidth = 0;
        int desktopHeight = 0;
        std::function<bool(int width, int height, int depth, bool windowed)> isModeAvailable;
        std::function<bool(int width, int height)> fitsDesktop;
        // Player count of the game window the GUI manager caches; 0 when there is none.
        std::function<int()> gameWindowPlayerCount;
        std::function<void(bool visible)> setSystemCursorVisible;
    };

    static constexpr int kControlMethodCount = 9;
    static constexpr const char* kDefaultDeveloperCode = "quimbel";

    static Options* getInstance();
    static void deleteInstance();
    static void setServices(const Services& services);

    // False only when the file could not be loaded and parsed (nothing changes then).
    bool readXML();
    // Writes the whole file; false when the save failed (the old file is kept whole then).
    bool writeXML();
    std::string getFilePath() const;

    void chooseDefaultDisplayMode();
    bool isResolutionAllowed(int width, int height, bool checkDesktop) const;
    std::string getWindowTitle() const;
    std::string getSaveFilePrefix() const { return m_saveFilePrefix; }
    std::string getBuildCode() const { return m_buildCode; }

    // The word that, typed in the game, switches developer mode: "developercode" in the file,
    // "quimbel" unless changed. False (and unchanged) unless it is 1 to 8 characters from '0' to
    // 'z', the characters the typed-word buffer keeps.
    std::string getDeveloperCode() const { return m_developerCode; }
    bool setDeveloperCode(const std::string& code);

    void rescanUserFiles();
    bool hasMoreUserFiles() const;
    std::string nextUserFile();

    // Display and layout, in pixels.
    int getScreenWidth() const { return m_activeWidth; }
    int getScreenHeight() const { return m_activeHeight; }
    int getViewWidth() const { return m_viewWidth; }
    int getViewHeight() const { return m_viewHeight; }
    void setViewWidth(int width) { m_viewWidth = width; }
    void setViewHeight(int height) { m_viewHeight = height; }
    int getLayoutWidth() const;
    int getLayoutHeight() const;
    int getMenuLayoutWidth() const;
    bool isSmallScreen() const;
    int getFullscreenDepth() const;
    bool getVsync() const { return m_activeVsync; }
    bool getWindowed() const { return m_activeWindowed; }
    void setWindowed(bool windowed);
    // The size the game window opened at, when it is not the one asked for: the screen in use from
    // now on and the one kept for the next start.
    void useScreenSize(int width, int height);
    int getDesktopWidth() const { return m_desktopWidth; }
    int getDesktopHeight() const { return m_desktopHeight; }

    int getStoredWidth() const { return m_storedWidth; }
    int getStoredHeight() const { return m_storedHeight; }
    int getStoredDepth() const { return m_storedDepth; }
    bool getStoredVsync() const { return m_storedVsync; }
    bool getStoredWindowed() const { return m_storedWindowed; }
    void setStoredWidth(int width) { m_storedWidth = width; }
    void setStoredHeight(int height) { m_storedHeight = height; }
    void setStoredDepth(int depth) { m_storedDepth = depth; }
    void setStoredVsync(bool vsync) { m_storedVsync = vsync; }
    void setStoredWindowed(bool windowed) { m_storedWindowed = windowed; }

    bool getStoredSplitScreen() const { return m_storedSplitScreen; }
    void setStoredSplitScreen(bool on) { m_storedSplitScreen = on; }
    bool getStoredSplitScreenHorizontal() const { return m_storedHorizontalSplit; }
    void setStoredSplitScreenHorizontal(bool horizontal) { m_storedHorizontalSplit = horizontal; }
    void applySplitScreenSettings();
    bool isSplitScreenOn() const { return m_activeSplitScreen; }
    bool isSplitVertical() const { return !m_activeHorizontalSplit; }

    // Sound, input and gameplay.
    double getMusicVolumeFactor() const { return m_musicVolume; }
    void setMusicVolumeFactor(double volume) { m_musicVolume = volume; }
    double getEffectVolumeFactor() const { return m_effectVolume; }
    void setEffectVolumeFactor(double volume) { m_effectVolume = volume; }
    double getSensitivity() const { return m_sensitivity; }
    void setSensitivity(double sensitivity) { m_sensitivity = sensitivity; }
    double getTrackpadSensitivity() const { return m_trackpadSensitivity; }
    bool getJoystickOnNew() const { return m_joystickOnNew; }
    void setJoystickOnNew(bool on);
    double getTiltCalibrationAngle() const { return m_tiltCalibrationAngle; }
    double getTiltSensitivity() const { return m_tiltSensitivity; }
    double getJoystickSize() const { return m_joystickSize; }
    bool getFloatingJoystick() const { return m_floatingJoystick; }

    int getControlMethodType() const { return m_controlMethod; }
    void setControlMethodType(int method) { m_controlMethod = method; }
    int getDefaultControlMethodType() const { return m_defaultControlMethod; }
    // 0 ("mousekeyboard") while the game window has two or more players, else the control method.
    int getEffectiveControlMethodType() const;
    static std::string controlMethodName(int method);
    static int controlMethodFromName(const std::string& name);
    int getPlayerOneTwoPlayerControl() const { return m_playerOneTwoPlayerScheme; }
    int getPlayerTwoTwoPlayerControl() const { return m_playerTwoTwoPlayerScheme; }

    bool getProbablyTablet() const { return m_probablyTablet; }
    void setProbablyTablet(bool probably) { m_probablyTablet = probably; }
    // The switch that a pointer jumping like a pen makes: touch controls, the tablet guess, and the
    // system pointer in place of the game cursor. What it changed is remembered while the guess
    // stands (the game cursor in the file too, so a later run can still undo it); a switch made
    // while the guess stands keeps what was there before the first.
    void switchToTouchControls();
    // The player's "I use a mouse" to the tablet guess: the control method and the game cursor as
    // they were before the switch (mouse and keyboard and the game cursor when nothing was
    // remembered in this run), and the guess cleared.
    void undoTouchSwitch();
    bool getBlood() const { return m_blood; }
    void setBlood(bool on) { m_blood = on; }
    double getBloodAmount() const { return m_bloodAmount; }
    void setBloodAmount(double amount) { m_bloodAmount = amount; }
    bool getAllowAttractToEdible() const { return m_allowAttractToEdible; }
    void setAllowAttractToEdible(bool allow) { m_allowAttractToEdible = allow; }
    bool getCustomCursor() const { return m_customCursor; }
    // Stores the flag and hides (true) or shows (false) the system pointer at once.
    void setCustomCursor(bool on);
    int getDifficulty() const { return m_difficulty; }
    void setDifficulty(int difficulty) { m_difficulty = difficulty; }

    bool getHighDetail() const { return m_highDetail; }
    void setHighDetail(bool on);
    void resetDetailFlags();
    void useOnePlayerDetail();
    void useTwoPlayerDetail();
    bool getEntityDetail() const { return m_detail[kActiveSet + kEntity]; }
    bool getWaterDetail() const { return m_detail[kActiveSet + kWater]; }
    bool getLightRayDetail() const { return m_detail[kActiveSet + kLightRay]; }

    bool getShownUnlockedBonus() const { return m_shownUnlockedBonus; }
    // Always sets the flag, whatever is passed: the notice is shown once.
    void setShownUnlockedBonus(bool = true) { m_shownUnlockedBonus = true; }
    bool getPlayedCredits() const { return m_playedCredits; }
    void setPlayedCredits(bool played) { m_playedCredits = played; }
    int getNumRuns() const { return m_numRuns; }
    int getNumLevelsPlayed() const { return m_levelsPlayed; }
    // Stops at the largest int: the count may come from a file at any value.
    void addLevelPlayed();
    int getNumThreeFingerTaps() const { return m_numThreeFingerTaps; }
    int getNumPlayers() const { return m_numPlayers; }
    void setNumPlayers(int count) { m_numPlayers = count; }
    bool isIPadDevice() const { return false; }
    bool isIPhoneDevice() const { return false; }

    // Seconds of running level play in this run; kept in memory only.
    double getTotalPlayTime() const { return m_totalPlayTime; }
    // Adds one update's game time (the current frame step); the game window calls it every
    // running update.
    void addTotalPlayTime();

    // The script functions the script manager binds, each reading its arguments from the script
    // stack, pushing its results and returning their count. They act on the instance.
    struct ScriptFunction {
        const char* name;
        int (*function)(lua_State* state);
    };
    static const std::vector<ScriptFunction>& scriptFunctions();

    static int getWidth(lua_State* state);
    static int getHeight(lua_State* state);
    static int getMusicVolume(lua_State* state);
    static int setMusicVolume(lua_State* state);
    static int getControlMethod(lua_State* state);
    static int getEffectiveControlMethod(lua_State* state);
    static int setControlMethod(lua_State* state);
    static int getCasualControls(lua_State* state);
    static int isDownloadable(lua_State* state);
    static int areLevelsUnlocked(lua_State* state);
    static int isIOS(lua_State* state);
    static int isSteamDeck(lua_State* state);
    static int isIPad(lua_State* state);
    static int isIPhone(lua_State* state);
    static int is0_5DeviceByWindowSize(lua_State* state);
    static int isThreeFingerTapPauseOnlyMode(lua_State* state);
    static int isJapanese(lua_State* state);
    static int isFrench(lua_State* state);
    static int isInternational(lua_State* state);
    static int getGraphicsQuality(lua_State* state);
    static int setBloodOn(lua_State* state);
    static int isSplitScreen(lua_State* state);
    static int getNumLevelsPlayed(lua_State* state);

    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

private:
    Options();
    ~Options() = default;

    // One attribute of the file; attributes() lists them all, in the file's order.
    struct Attribute;
    static const std::vector<Attribute>& attributes();
    void readAttributes(const XmlElement& element, const char* elementName);
    void writeAttributes(XmlElement& element, const char* elementName) const;

    bool tryDisplayMode(int width, int height);
    void publishGuiSettings() const;

    enum DetailIndex { kEntity = 0, kWater = 1, kLightRay = 2 };
    static constexpr int kActiveSet = 0;
    static constexpr int kOnePlayerSet = 3;
    static constexpr int kTwoPlayerSet = 6;

    std::string m_fileName = "options.xml";
    int m_activeWidth = 800;
    int m_activeHeight = 600;
    int m_activeDepth = 32;
    bool m_activeVsync = false;
    bool m_activeWindowed = false;
    int m_desktopWidth = 0;
    int m_desktopHeight = 0;
    int m_storedWidth = 800;
    int m_storedHeight = 600;
    int m_storedDepth = 32;
    bool m_storedVsync = false;
    bool m_storedWindowed = false;
    bool m_activeSplitScreen = false;
    bool m_storedSplitScreen = false;
    bool m_activeHorizontalSplit = false;
    bool m_storedHorizontalSplit = false;
    int m_numRuns = 0;
    int m_levelsPlayed = 0;
    bool m_shownUnlockedBonus = false;
    int m_numThreeFingerTaps = 0;
    int m_viewWidth = 800;
    int m_viewHeight = 600;
    std::string m_saveFilePrefix;
    int m_prefixDigits = 5;
    int m_prefixMatchLength = 5;
    std::string m_buildCode = "PZ";
    double m_sensitivity = 0.5;
    double m_musicVolume = 0.55;
    double m_effectVolume = 0.55;
    bool m_joystickOnNew = true;
    bool m_blood = false;
    double m_bloodAmount = 0.5;
    bool m_allowAttractToEdible = true;
    int m_playerOneTwoPlayerScheme = 1;
    int m_playerTwoTwoPlayerScheme = 4;
    bool m_highDetail = true;
    int m_difficulty = 1;
    bool m_customCursor = true;
    bool m_playedCredits = false;
    int m_numPlayers = 1;
    std::array<bool, 9> m_detail{{true, true, true, true, true, true, true, true, true}};
    int m_userFileCursor = -1;
    std::vector<std::string> m_userFiles;
    int m_controlMethod = 0;
    double m_tiltCalibrationAngle = 35.0;
    double m_tiltSensitivity = 0.271;
    double m_joystickSize = 0.34;
    bool m_floatingJoystick = true;
    double m_trackpadSensitivity = 0.25;
    int m_defaultControlMethod = 8;
    bool m_probablyTablet = false;
    // What the switch to touch controls changed; only the cursor is saved, since the control
    // method is set again by whatever answers the guess in a later run.
    int m_controlMethodBeforeTouch = 0;
    bool m_customCursorBeforeTouch = true;
    double m_totalPlayTime = 0.0;
    std::string m_developerCode = kDefaultDeveloperCode;

    static Options* s_instance;
    static Services s_services;
};
