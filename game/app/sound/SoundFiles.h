#pragma once

#include <string>

// Where the music, the intro loop and the sound effects read their files, and which file stands
// for a sound name. Main thread only.
namespace soundfiles {

// The sounds folder of Paths, or the folder set by setFolderOverride; always ends with '/'.
std::string getFolder();
// For tests and tools that bring their own sound files; empty goes back to the sounds folder.
void setFolderOverride(const std::string& folder);

// The file a sound name is played from: folder + name + ".wav" when it exists, else + ".ogg" when
// that exists, else folder + "silence.wav". substitute tells whether it is the last one.
std::string resolve(const std::string& name, bool& substitute);

} // namespace soundfiles
