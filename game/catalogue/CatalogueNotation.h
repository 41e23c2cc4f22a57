#pragma once

#include <string>
#include <vector>

// The plain text of the catalogue's tables, shared by the recipe's readers.
namespace CatalogueNotation {

// One argument: a number (true and false read as 1 and 0) or a quoted text.
struct Arg {
    bool isText = false;
    double number = 0.0;
    std::string text;
};

std::string trim(const std::string& text);
// Splits at the separators that stand outside brackets and quotes; empty items are dropped.
std::vector<std::string> splitTopLevel(const std::string& text, const char* separators);
// The whole token as a double in the C locale, exactly as written.
bool parseNumber(const std::string& token, double& out);
// Numbers, quoted texts and true/false, with brackets, commas, slashes, colons and the filler
// words of the short forms dropped. A number may carry a leading 'x' ("growth x3"). False when a
// word is neither.
bool parseArgs(const std::string& text, std::vector<Arg>& args);
// One log line naming the entry: the tables hold something the recipe cannot read.
void logFault(const std::string& entry, const std::string& what);

// The one place where a setting or controller is left out because the entity or controller it
// configures does not offer it yet; its arguments stay in the tables.
void leaveForLater();

} // namespace CatalogueNotation
