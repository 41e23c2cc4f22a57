#pragma once

#include <functional>
#include <string>

class XmlDocument;

// Loads one of the player's own files (settings, profiles, progress, eaten totals). A file that
// exists but does not parse is set aside (setPlayerFileAside) with one log line, so the next save
// cannot destroy what was in it. A missing file logs nothing. Returns what XmlDocument::loadFile
// returned.
bool loadPlayerFile(XmlDocument& document, const std::string& path);

// Renames a player's file to path + ".bad", or to the first free of ".bad1" .. ".bad9" when
// earlier copies are there, and logs one line naming the problem. Used as well when a file parses
// but holds a bad record: the next save would otherwise replace it with only what was read before
// that record. Earlier copies are kept; only when all ten exist is the newest, ".bad9", replaced.
void setPlayerFileAside(const std::string& path, const std::string& problem);

// Writes one of the player's files whole (through a temporary file renamed over the old one). A
// failure leaves the old file as it was, logs one line naming the file and the reason, and is
// passed on to the save-failure handler; every later save tries again.
bool savePlayerFile(const XmlDocument& document, const std::string& path);

// What savePlayerFile writes with: XmlDocument::saveFile unless tests put another in (an empty
// writer restores it). On failure it answers false and puts the reason into `reason`.
using PlayerFileWriter =
    std::function<bool(const XmlDocument& document, const std::string& path, std::string& reason)>;
void setPlayerFileWriter(PlayerFileWriter writer);

// Told of every failed save after its log line; start-up tells the player. None by default.
using PlayerFileSaveFailureHandler = std::function<void(const std::string& path, const std::string& reason)>;
void setPlayerFileSaveFailureHandler(PlayerFileSaveFailureHandler handler);

// Removes what saves that were cut off before their rename left in the folder: "options.xml.tmp"
// and every temporary file whose name begins with the save-file prefix. Nothing else is touched.
void removeStalePlayerFileTemporaries(const std::string& folder, const std::string& saveFilePrefix);
