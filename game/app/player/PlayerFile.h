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

// Writes one of the player's files whole, through writePlayerFile or the writer tests put in. A
// failure leaves the old file as it was, logs one line naming the file and the reason, and is
// passed on to the save-failure handler; every later save tries again. Without a per-user folder
// nothing is written (the file would land in the folder the game was started from).
bool savePlayerFile(const XmlDocument& document, const std::string& path);

// Writes the document to a temporary file beside `path`, flushes it to the disk, renames it over
// the old file and flushes the folder, so that neither a crash nor a power cut leaves an empty or
// half file. On failure it answers false and puts the system's error number into `error`; the old
// file is kept, except when only the last flush of the folder failed (the new file is in place
// then, but may not outlast a power cut).
bool writePlayerFile(const XmlDocument& document, const std::string& path, int& error);

// What savePlayerFile writes with: writePlayerFile unless tests put another in (an empty writer
// restores it).
using PlayerFileWriter = std::function<bool(const XmlDocument& document, const std::string& path, int& error)>;
void setPlayerFileWriter(PlayerFileWriter writer);

// What writePlayerFile flushes an open file or folder to the disk with: fsync unless tests put
// another in (an empty one restores it). Answers as fsync does: 0, or -1 with errno set.
using PlayerFileFlush = std::function<int(int descriptor)>;
void setPlayerFileFlush(PlayerFileFlush flush);

// Told of every failed save after its log line, with the system's error number; start-up tells
// the player. None by default.
using PlayerFileSaveFailureHandler = std::function<void(const std::string& path, int error)>;
void setPlayerFileSaveFailureHandler(PlayerFileSaveFailureHandler handler);

// Removes what saves that were cut off before their rename left in the folder: "options.xml.tmp"
// and every temporary file whose name begins with the save-file prefix. Nothing else is touched.
void removeStalePlayerFileTemporaries(const std::string& folder, const std::string& saveFilePrefix);
