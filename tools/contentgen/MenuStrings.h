#pragma once

#include <map>
#include <string>

// The texts of the front end: the main menu, the level select and its play dialog, the pause,
// victory, failure and tip windows, the options and their dialogs, the profiles, the gallery,
// the online score screens, the notices and the credits.
namespace contentgen {

// Adds every menu and dialog key with its English text.
void addMenuTexts(std::map<std::string, std::string>& texts);

} // namespace contentgen
