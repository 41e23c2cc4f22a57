#pragma once

#include "pzui/ConsolePrompt.h"
#include "pzui/Manager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace playtest {

// What the developer console printed while the capture lived, where script functions report the
// calls they could not serve. It marks the console's output when it starts and reads what follows
// the mark; the console keeps its last lines only, plenty for one case.
class ConsoleCapture {
public:
    ConsoleCapture() { mark(); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // Nothing without a console.
    std::vector<std::string> lines() const
    {
        const PZUI::ConsolePrompt* prompt = console();
        if (!prompt)
            return {};
        const auto& output = prompt->getOutput();
        const auto found = std::find(output.rbegin(), output.rend(), m_mark);
        return std::vector<std::string>(found.base(), output.end());
    }
    // How many lines hold the text.
    int count(const std::string& part) const
    {
        int found = 0;
        for (const std::string& line : lines())
            found += line.find(part) != std::string::npos ? 1 : 0;
        return found;
    }
    void clear() { mark(); }

private:
    static PZUI::ConsolePrompt* console()
    {
        return Manager::hasInstance() ? Manager::getInstance()->getConsolePrompt() : nullptr;
    }

    void mark()
    {
        static int serial = 0;
        m_mark = "-- capture " + std::to_string(++serial);
        if (PZUI::ConsolePrompt* prompt = console())
            prompt->addLine(m_mark);
    }

    std::string m_mark;
};

} // namespace playtest
