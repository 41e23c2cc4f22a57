#pragma once

#include <string>

class XmlDocument;

// Loads one of the player's own files (settings, profiles, progress, eaten totals). A file that
// exists but does not parse is renamed to path + ".bad" (replacing an older one) with one log line,
// so the next save cannot destroy what was in it. A missing file logs nothing. Returns what
// XmlDocument::loadFile returned. (XmlDocument::saveFile already writes through a temporary file.)
bool loadPlayerFile(XmlDocument& document, const std::string& path);

// Renames a player's file to path + ".bad" (replacing an older one) and logs one line naming the
// problem. Used when a file parses but holds a bad record: the next save would otherwise replace it
// with only what was read before that record.
void setPlayerFileAside(const std::string& path, const std::string& problem);
