/*
 * Runs an in-game console that edits one input line, keeps a history, executes entered lines as
 * Lua and shows recent output. Keys arrive in onKey(); Return goes through submitInput() to
 * executeLua(), whose errors come back through print() into m_output. The first character of
 * m_input is the prompt, and the editing code keeps m_caret between 1 and the length of m_input so
 * that the prompt survives. The Lua functions load() and reload() only leave requests, which
 * update() carries out while the console is open.
 */
#include "pzui/ConsolePrompt.h"

#include <algorithm>

#include <lua.hpp>

#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/GuiEvent.h"
#include "pzui/GuiSettings.h"
#include "pzui/Input.h"
#include "pzui/Manager.h"
#include "pzui/Shapes.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"
#include "pzui/Window.h"

namespace {

// GUI key indexes the console reacts to.
const int kLeftKey = 0;
const int kUpKey = 1;
const int kDownKey = 2;
const int kRightKey = 3;
const int kReturnKey = 7;

// Character codes, compared with event.character; the indexes above are compared with event.key.
const int kBackquote = 96;
const int kBackspace = 8;

const int kButtonWidth = 100;
const int kButtonHeight = 30;
const int kConsoleFont = 3;
const int kCaretWidthAtEnd = 8;
const double kCaretShownSeconds = 0.5;
const double kCaretHiddenSeconds = 0.1;

// lua_tolstring yields null for anything but a string or a number, which becomes an empty text
// here. The explicit length keeps embedded zero bytes. A number is turned into a string in its
// stack slot.
std::string stackText(lua_State* state, int index)
{
    std::size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return text ? std::string(text, length) : std::string();
}

} // namespace

namespace PZUI {

ConsolePrompt::ConsolePrompt(Manager* manager)
{
    m_upButton = makeButton(manager, "Up", 0, 0);
    m_downButton = makeButton(manager, "Down", 0, 50);
    m_closeButton = makeButton(manager, "Close", 150, 0);
}

ConsolePrompt::~ConsolePrompt()
{
    // The root window is gone by now at shutdown and does not own its children: they are ours.
    delete m_upButton;
    delete m_downButton;
    delete m_closeButton;
}

// The button stays hidden until setOpen(true) and reports its clicks to buttonClicked(). Without a
// manager or a root window it is created but not attached.
TextButton* ConsolePrompt::makeButton(Manager* manager, const char* caption, int marginX, int marginY)
{
    TextButton* button = new TextButton(TextButton::kSmall);
    button->setText(caption);
    button->setAnchors(Window::kAnchorRight, Window::kAnchorTop);
    button->setMargins(marginX, marginY);
    button->setSize(kButtonWidth, kButtonHeight);
    button->setAlwaysOnTop(true);
    button->setVisible(false);
    button->setListener(this);
    if (manager && manager->getRoot()) {
        manager->getRoot()->addChild(button);
    }
    return button;
}

void ConsolePrompt::setOpen(bool open)
{
    m_open = open;
    m_upButton->setVisible(open);
    m_downButton->setVisible(open);
    m_closeButton->setVisible(open);
}

void ConsolePrompt::addLine(const std::string& text)
{
    m_output.push_back(shortenedText(text, kMaxLineBytes));
    while (static_cast<int>(m_output.size()) > kMaxLines) {
        m_output.pop_front();
    }
}

// Splits at newlines: "a\nb" adds two lines, "a\n" adds "a" and an empty line, and an empty text
// adds one empty line.
void ConsolePrompt::print(const std::string& text)
{
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string::npos) {
            addLine(text.substr(start));
            return;
        }
        addLine(text.substr(start, newline - start));
        start = newline + 1;
    }
}

void ConsolePrompt::buttonClicked(Window* sender)
{
    if (sender == m_upButton) {
        historyPrevious();
    } else if (sender == m_downButton) {
        historyNext();
    }
}

void ConsolePrompt::onKey(const GuiEvent& event)
{
    if (event.type == GuiEvent::kCharacter) {
        const int character = event.character;
        if (character == kBackquote) {
            return;
        }
        if (isTypeableChar(character)) {
            m_input.insert(static_cast<std::size_t>(m_caret), 1, static_cast<char>(character));
            ++m_caret;
        } else if (character == kBackspace && m_caret >= 2) {
            // The character before the caret goes: with "ab" after the prompt and the caret at 3,
            // index 2 is erased and the caret moves to 2. At caret 1 only the prompt is in front,
            // hence the test for 2.
            m_input.erase(static_cast<std::size_t>(m_caret - 1), 1);
            --m_caret;
        }
        return;
    }
    if (event.type != GuiEvent::kKeyDown) {
        return;
    }
    switch (event.key) {
    case kReturnKey:
        submitInput();
        break;
    case kUpKey:
        historyPrevious();
        break;
    case kDownKey:
        historyNext();
        break;
    case kLeftKey:
        m_caret = std::max(1, m_caret - 1);
        break;
    case kRightKey:
        m_caret = std::min(static_cast<int>(m_input.size()), m_caret + 1);
        break;
    default:
        break;
    }
}

void ConsolePrompt::showHistoryLine()
{
    // An index one past the last entry stands for a new line: m_input is left alone and only the
    // caret moves to its end.
    if (m_historyIndex < static_cast<int>(m_history.size())) {
        m_input = kPrompt + m_history[static_cast<std::size_t>(m_historyIndex)];
    }
    m_caret = static_cast<int>(m_input.size());
}

void ConsolePrompt::historyPrevious()
{
    m_historyIndex = std::max(0, m_historyIndex - 1);
    showHistoryLine();
}

// With two commands and the index at 1, the step goes to 2, where the input becomes the bare
// prompt; further steps stay there.
void ConsolePrompt::historyNext()
{
    m_historyIndex = std::min(static_cast<int>(m_history.size()), m_historyIndex + 1);
    if (m_historyIndex >= static_cast<int>(m_history.size())) {
        m_input = kPrompt;
    }
    showHistoryLine();
}

void ConsolePrompt::submitInput()
{
    addLine(m_input);
    // The command is copied without its prompt character before the input line is reset.
    const std::string command = m_input.substr(1);
    m_input = kPrompt;
    m_caret = 1;
    executeLua(command);
}

// Keeps one Lua thread and replaces it when scriptGeneration() reports another value, so a pointer
// from an earlier generation is not used again. Returns nullptr when either service is not set.
lua_State* ConsolePrompt::scriptThread()
{
    const Manager::Services& services = Manager::getServices();
    if (!services.newScriptThread || !services.scriptGeneration) {
        return nullptr;
    }
    if (!m_thread || m_threadGeneration != services.scriptGeneration()) {
        m_thread = services.newScriptThread();
        m_threadGeneration = services.scriptGeneration();
    }
    return m_thread;
}

void ConsolePrompt::executeLua(const std::string& command)
{
    // Recorded before checking whether a script can run, so a line can be recalled even when it
    // fails or is not executed.
    m_history.push_back(command);
    m_historyIndex = static_cast<int>(m_history.size());

    const Manager::Services& services = Manager::getServices();
    lua_State* thread = services.runScript ? scriptThread() : nullptr;
    if (!thread) {
        return;
    }
    lua_settop(thread, 0);
    // Text only: Lua runs a precompiled chunk without checking it.
    int status = luaL_loadbufferx(thread, command.data(), command.size(), command.c_str(), "t");
    if (status == LUA_OK) {
        status = services.runScript(thread, 0, 1);
    }
    if (status != LUA_OK) {
        std::string message = stackText(thread, -1);
        // A Lua error can be a value without text: error({}) is reported as "(error object is a
        // table value)".
        if (!lua_isstring(thread, -1)) {
            message = std::string("(error object is a ") + luaL_typename(thread, -1) + " value)";
        }
        print("Lua Error: " + message);
    }
    // The result, or the error value: nothing else reads it, and the thread is used again.
    lua_settop(thread, 0);
}

// Returns at once while closed, so pending requests wait until the console is open.
void ConsolePrompt::update()
{
    if (!m_open) {
        return;
    }
    m_caretTimer += Timer::getInstance()->getFrameTime();
    const double limit = m_caretVisible ? kCaretShownSeconds : kCaretHiddenSeconds;
    if (m_caretTimer > limit) {
        m_caretVisible = !m_caretVisible;
        m_caretTimer = 0.0;
    }

    const Manager::Services& services = Manager::getServices();
    if (m_reloadRequested) {
        StringTable::getInstance()->reload();
        if (services.reloadActiveProfile) {
            services.reloadActiveProfile();
        }
        m_reloadRequested = false;
        // A load request made together with a reload waits for the next update.
        return;
    }
    if (m_loadRequested) {
        if (services.loadProfile) {
            services.loadProfile(m_loadProfileName);
        }
        m_loadRequested = false;
    }
}

void ConsolePrompt::draw()
{
    if (!m_open) {
        return;
    }
    const int screenWidth = GuiSettings::current().screenWidth;
    Shapes::getInstance()->fillRect(nullptr, 0, 0, screenWidth, m_height, 0.0, 0.0, 0.1, 0.7);

    Font* font = Fonts::getInstance()->getFont(kConsoleFont);
    if (!font) {
        return;
    }
    int y = 0;
    font->setColour(1.0, 1.0, 1.0, 0.7);
    for (const std::string& line : m_output) {
        font->drawLeft(line, 0, y);
        y += m_lineHeight;
    }
    font->setColour(1.0, 1.0, 1.0, 1.0);
    font->drawLeft(m_input, 0, y);

    if (m_caretVisible) {
        const std::size_t caret = static_cast<std::size_t>(m_caret);
        // The caret is a line under the character that follows it, and as wide: if the text before
        // it measures 40 and the text including that character 49, it is 9 wide. At the end of the
        // input it takes kCaretWidthAtEnd.
        const int caretX = font->getTextWidth(m_input.substr(0, caret));
        const int caretWidth = caret < m_input.size() ? font->getTextWidth(m_input.substr(0, caret + 1)) - caretX
                                                      : kCaretWidthAtEnd;
        const int caretY = y + font->getLineHeight();
        Shapes::getInstance()->drawLine(nullptr, caretX, caretY, caretX + caretWidth, caretY, 1.0, 1.0, 1.0, 1.0);
    }
}

// Only the first argument is printed; nil, tables and other types give an empty line. Returning 0
// tells Lua that there are no results.
int ConsolePrompt::cout(lua_State* state)
{
    const int type = lua_type(state, 1);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        print(stackText(state, 1));
    } else if (type == LUA_TBOOLEAN) {
        print(lua_toboolean(state, 1) ? "true" : "false");
    } else {
        print("");
    }
    return 0;
}

// A second call before update() replaces the name, so the last one counts.
int ConsolePrompt::load(lua_State* state)
{
    m_loadProfileName = stackText(state, 1);
    m_loadRequested = true;
    return 0;
}

int ConsolePrompt::reload(lua_State* /*state*/)
{
    m_reloadRequested = true;
    return 0;
}

} // namespace PZUI
