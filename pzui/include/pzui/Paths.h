#pragma once

#include <string>
#include <vector>

// Where the game's data folders and the per-user folder are. Every folder text ends with '/', so
// a file name is appended directly. Main thread only.
class Paths {
public:
    // Created on first use; the folders never change afterwards.
    static Paths* getInstance();
    static void deleteInstance();

    std::string getEditableFolder() const { return m_editableFolder; }
    std::string getStringsFolder() const { return m_stringsFolder; }
    std::string getScriptsFolder() const { return m_scriptsFolder; }
    std::string getLevelsFolder() const { return m_levelsFolder; }
    // Tests and tools read levels from a folder of their own; it ends in a separator.
    void setLevelsFolder(const std::string& folder) { m_levelsFolder = folder; }
    std::string getFontsFolder() const { return m_fontsFolder; }
    std::string getGraphicsFolder() const { return m_graphicsFolder; }
    std::string getSoundsFolder() const { return m_soundsFolder; }
    // The writable per-user folder (options, profiles, progress, logs); empty when it could not be
    // made or another copy of the game uses it.
    std::string getUserFolder() const { return m_userFolder; }
    // Whether there is one. Without it nothing may be written: a file name alone would put the file
    // in the folder the game was started from.
    bool hasUserFolder() const { return !m_userFolder.empty(); }

    // Why there is no per-user folder.
    struct UserFolderProblem {
        enum Kind { kNone, kNoHome, kNotMade, kInUse };
        Kind kind = kNone;
        // The folder that could not be made, or that another copy of the game holds.
        std::string folder;
        // The system's error number of a folder that could not be made.
        int error = 0;
    };
    const UserFolderProblem& getUserFolderProblem() const { return m_userFolderProblem; }

    // Appends the bare names of the folder's files (not sub-folders), sorted bytewise, to list,
    // which is not cleared first; answers how many were appended.
    static int listFiles(const std::string& folder, std::vector<std::string>& list);

private:
    Paths();
    ~Paths();
    void claimUserFolder();

    std::string m_userFolder;
    UserFolderProblem m_userFolderProblem;
    // The open lock file that keeps the per-user folder this process's; -1 without one.
    int m_lockDescriptor = -1;
    std::string m_editableFolder;
    std::string m_stringsFolder;
    std::string m_scriptsFolder;
    std::string m_levelsFolder;
    std::string m_graphicsFolder;
    std::string m_soundsFolder;
    std::string m_fontsFolder;
};
