/*
 * Cuts table text into items and turns an item into values: splitTopLevel separates, parseArgs
 * reads the words of one item, and parseNumber decides what counts as a number. No state is kept
 * between calls, and unreadable text comes back as false, leaving the reaction to the caller.
 */
#include "game/catalogue/CatalogueNotation.h"

#include "KEngine.h"

#include <charconv>
#include <cstring>
#include <utility>

namespace CatalogueNotation {

namespace {

// Compared with whole words: "cond" is dropped, while "condition" makes parseArgs fail.
const char* const kFillerWords[] = {"at", "cond", "code", "list", "flag", "own", "copy", "of"};

} // namespace

std::string trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> splitTopLevel(const std::string& text, const char* separators)
{
    std::vector<std::string> items;
    std::string current;
    int depth = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        // Brackets inside quotes do not change the depth. Split at ",", the text evade (4, 20),
        // "a,b" gives two items, which keep their brackets and quotes.
        if (!quoted) {
            if (c == '(')
                ++depth;
            else if (c == ')')
                --depth;
            else if (depth == 0 && std::strchr(separators, c)) {
                items.push_back(trim(current));
                current.clear();
                continue;
            }
        }
        current += c;
    }
    items.push_back(trim(current));
    std::vector<std::string> kept;
    for (std::string& item : items) {
        if (!item.empty())
            kept.push_back(std::move(item));
    }
    return kept;
}

bool parseNumber(const std::string& token, double& out)
{
    if (token.empty())
        return false;
    const char* first = token.data();
    const char* last = first + token.size();
    // from_chars does not accept a leading plus sign.
    if (*first == '+')
        ++first;
    const std::from_chars_result result = std::from_chars(first, last, out);
    // The end check rejects trailing characters such as in "12px"; out may hold 12 by then, so use
    // it only when the result is true.
    return result.ec == std::errc() && result.ptr == last;
}

bool parseArgs(const std::string& text, std::vector<Arg>& args)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == ',' || c == '(' || c == ')' || c == '/' || c == ':') {
            ++i;
            continue;
        }
        if (c == '"') {
            const std::size_t close = text.find('"', i + 1);
            // Arguments read before the failure stay in args.
            if (close == std::string::npos)
                return false;
            Arg arg;
            arg.isText = true;
            arg.text = text.substr(i + 1, close - i - 1);
            args.push_back(arg);
            i = close + 1;
            continue;
        }
        std::size_t end = i;
        // The separators skipped above plus the quote. A stop character without handling above
        // would give an empty token and fail the parse.
        while (end < text.size() && std::strchr(" ,()/:\"", text[end]) == nullptr)
            ++end;
        std::string token = text.substr(i, end - i);
        i = end;
        bool filler = false;
        for (const char* word : kFillerWords)
            filler = filler || token == word;
        if (filler)
            continue;
        Arg arg;
        // For "x3" the test itself stores 3, so its branch has nothing left to do; a lone "x" goes
        // on to parseNumber and fails.
        if (token == "true" || token == "false") {
            arg.number = token == "true" ? 1.0 : 0.0;
        } else if (token.size() > 1 && token[0] == 'x' && parseNumber(token.substr(1), arg.number)) {
        } else if (!parseNumber(token, arg.number)) {
            return false;
        }
        args.push_back(arg);
    }
    return true;
}

void logFault(const std::string& entry, const std::string& what)
{
    KEngine::logMessage("%s", ("catalogue entry '" + entry + "': " + what).c_str());
}

void leaveForLater() {}

} // namespace CatalogueNotation
