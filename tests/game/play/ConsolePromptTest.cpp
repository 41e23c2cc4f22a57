/*
 * These cases drive the developer console through its key events, buttons and updates, and check
 * its input line, caret, history, output and drawing. Return runs the typed line in the game's
 * shared Lua state, where the fixture binds the console's own functions and a recording one, so
 * effects come back either as output lines or as recorded calls. Reload and load only leave a
 * request, which a later update of an open console serves on the player files. Script state,
 * player files and recorded calls are global, so the fixture clears them around each case.
 */
#include "pzui/ConsolePrompt.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "game/app/player/LevelProgress.h"
#include "game/app/player/MidLevelProgress.h"
#include "game/app/player/Profiles.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/play/ScriptManager.h"
#include "game/startup/GameStartup.h"
#include "pzui/GuiEvent.h"
#include "pzui/Manager.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"
#include "pzui/Timer.h"
#include "tests/pzui/WidgetDrawFixture.h"

namespace {

using PZUI::ConsolePrompt;

// GUI key indexes.
const int kLeft = 0;
const int kUp = 1;
const int kDown = 2;
const int kRight = 3;
const int kReturn = 7;

// The code is cut to one byte, so values above 127 reach the console as bytes and not as negative
// numbers.
GuiEvent character(int code)
{
    GuiEvent event;
    event.type = GuiEvent::kCharacter;
    event.character = static_cast<uint8_t>(code);
    return event;
}

GuiEvent keyDown(int key, int type = GuiEvent::kKeyDown)
{
    GuiEvent event;
    event.type = type;
    event.key = key;
    return event;
}

std::string repeated(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// What the script function "record" was called with, in order.
std::vector<std::string>& recorded()
{
    // A static list, because a plain Lua C function carries no pointer to the fixture. It outlives
    // the case, so the constructor empties it.
    static std::vector<std::string> calls;
    return calls;
}

int record(lua_State* state)
{
    // Lua gives null for a missing argument and for anything but a string or a number; such a call
    // is recorded as an empty string, so it still counts.
    const char* text = lua_tostring(state, 1);
    recorded().push_back(text ? text : "");
    return 0;
}

// The console on the game's script state and player files, as the game hands them to the GUI.
class ConsolePromptTest : public widgettest::WidgetDrawFixture {
protected:
    ConsolePromptTest()
    {
        setManagerServices();
        recorded().clear();
        ScriptManager* scripts = ScriptManager::getInstance();
        scripts->bindFunction("record", &record);
        // These functions hold the address of this fixture's console, so a line it runs can print
        // to it or leave requests on it.
        scripts->bindMember("cout", &m_console, &ConsolePrompt::cout);
        scripts->bindMember("load", &m_console, &ConsolePrompt::load);
        scripts->bindMember("reload", &m_console, &ConsolePrompt::reload);
    }

    ~ConsolePromptTest() override
    {
        // The script state holds functions bound to the console, so it goes here, in the
        // destructor's body, while the console member still exists.
        ScriptManager::deleteInstance();
        TotalEntitiesEaten::deleteInstance();
        MidLevelProgress::deleteInstance();
        LevelProgress::deleteInstance();
        Profiles::deleteInstance();
        StringTable::deleteInstance();
        Manager::setServices(Manager::Services());
    }

    // Sends the text one byte at a time, as a keyboard would. Characters the console refuses are
    // dropped, so a line given here cannot contain a backslash or a line break.
    void type(const std::string& text)
    {
        for (char c : text)
            m_console.onKey(character(static_cast<unsigned char>(c)));
    }

    // Expects an empty input line with the caret at its end; text left over from before would
    // become part of the line that runs.
    void run(const std::string& line)
    {
        type(line);
        m_console.onKey(keyDown(kReturn));
    }

    // One console update, 16 ms of real time after the last.
    void tick()
    {
        // The clock moves first, the timer then takes the new time, and the console updates last,
        // so its update sees this step's time and not the one before.
        guitest::fakeTicks() += kStepMs;
        Timer::getInstance()->update();
        m_console.update();
    }

    // A copy as a vector, which can be compared with expected lists and stays the same while the
    // console prints more.
    std::vector<std::string> output() const
    {
        return std::vector<std::string>(m_console.getOutput().begin(), m_console.getOutput().end());
    }

    ConsolePrompt m_console{nullptr};
};

TEST_F(ConsolePromptTest, TypingAndEditingTheInputLine)
{
    // The code is a GUI key index when isKey is set, and a character byte otherwise.
    struct Step {
        bool isKey;
        int code;
    };
    auto ch = [](char c) { return Step{false, static_cast<unsigned char>(c)}; };
    auto key = [](int k) { return Step{true, k}; };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* input;
        int caret;
    };
    // The caret counts the prompt character, so it is never below 1. For "left then type", 'a'
    // gives ">a" with the caret at 2, left moves it to 1, and 'b' goes in there: ">ba", caret 2.
    // In "backspace in the middle" the caret goes from 4 to 3 and the 'b' before it is removed,
    // which leaves ">ac" and 2.
    const Case cases[] = {
        {"backspace on the prompt", {ch('\b')}, ">", 1},
        {"left then type", {ch('a'), key(kLeft), ch('b')}, ">ba", 2},
        {"backspace in the middle", {ch('a'), ch('b'), ch('c'), key(kLeft), ch('\b')}, ">ac", 2},
        {"caret stays after the prompt", {ch('x'), key(kLeft), key(kLeft), key(kLeft)}, ">x", 1},
        {"caret stays at the end", {ch('x'), key(kRight), key(kRight)}, ">x", 2},
        {"backquote, backslash and other bytes are not typed", {ch('`'), ch('\\'), Step{false, 200}, ch('\t')}, ">", 1},
        {"the whole typeable range", {ch(' '), ch('~'), ch('Q'), ch('(')}, "> ~Q(", 5},
    };
    for (const Case& c : cases) {
        ConsolePrompt console(nullptr);
        for (const Step& step : c.steps)
            console.onKey(step.isKey ? keyDown(step.code) : character(step.code));
        EXPECT_EQ(console.getInput(), c.input) << c.name;
        EXPECT_EQ(console.getCaret(), c.caret) << c.name;
    }

    // Key-up events, mouse events and keys without a meaning change nothing.
    ConsolePrompt console(nullptr);
    // One character is typed first, so a key-up wrongly taken for a key press would show: left
    // would move the caret to 1, and return would empty the line and add to the history.
    console.onKey(character('a'));
    console.onKey(keyDown(kLeft, GuiEvent::kKeyUp));
    console.onKey(keyDown(kReturn, GuiEvent::kKeyUp));
    console.onKey(keyDown(40));
    GuiEvent click;
    click.type = GuiEvent::kButtonDown;
    click.button = 1;
    console.onKey(click);
    EXPECT_EQ(console.getInput(), ">a");
    EXPECT_EQ(console.getCaret(), 2);
    EXPECT_TRUE(console.getHistory().empty());
}

TEST_F(ConsolePromptTest, ReturnRunsTheLineAsLua)
{
    // Typed without return, so the input line can be checked before it runs.
    type("record('he' .. 'llo')");
    EXPECT_EQ(m_console.getInput(), ">record('he' .. 'llo')");
    m_console.onKey(keyDown(kReturn));

    EXPECT_EQ(recorded(), std::vector<std::string>{"hello"});
    // The echo in the output keeps the prompt character, while the history stores the bare line,
    // ready to be recalled.
    EXPECT_EQ(output(), std::vector<std::string>{">record('he' .. 'llo')"});
    EXPECT_EQ(m_console.getInput(), ">");
    EXPECT_EQ(m_console.getCaret(), 1);
    EXPECT_EQ(m_console.getHistory(), std::vector<std::string>{"record('he' .. 'llo')"});
    // The index stands one past the newest entry, the place of the new, empty line.
    EXPECT_EQ(m_console.getHistoryIndex(), 1);

    // Lines share the script state; a returned value is dropped.
    run("counter = 41");
    run("return counter");
    run("record(tostring(counter + 1))");
    EXPECT_EQ(recorded().back(), "42");
    // Four lines ran and each left only its echo; the returned 41 would have made a fifth.
    EXPECT_EQ(m_console.getOutput().size(), 4u);
}

TEST_F(ConsolePromptTest, AFailingLinePrintsTheLuaError)
{
    struct Case {
        const char* line;
        const char* messagePart;
    };
    const Case cases[] = {
        {"x = = 1", "unexpected symbol"},
        {"error('boom')", "boom"},
        {"nosuchfunction()", "attempt to call a nil value"},
        {"error({})", "(error object is a table value)"},
        // A message of many megabytes is cut, as every line.
        {"error(string.rep('e', 8000000))", "eeeee... (80000"},
        // Lines run under the same guard as the game's calls into scripts.
        {"while true do end", "ran for more than 1 s without returning or yielding"},
    };
    for (const Case& c : cases) {
        // A failing line adds two lines, its echo and the error. Counting by size works only while
        // the output is below its limit of 15 lines: these six cases reach 12, and an eighth would
        // break the count.
        const size_t before = m_console.getOutput().size();
        run(c.line);
        const std::vector<std::string> lines = output();
        ASSERT_EQ(lines.size(), before + 2) << c.line;
        EXPECT_EQ(lines[before], std::string(">") + c.line);
        // Searching backwards from position 0 can match only at the start of the line, so the
        // prefix has to come first.
        EXPECT_EQ(lines[before + 1].rfind("Lua Error: ", 0), 0u) << lines[before + 1];
        EXPECT_NE(lines[before + 1].find(c.messagePart), std::string::npos) << lines[before + 1];
    }

    // Lines are text: Lua runs a precompiled chunk without checking it.
    m_console.executeLua("\x1bLua\x53");
    // The escape byte that opens a precompiled chunk lies outside the typeable range, so the text
    // is handed to executeLua instead of being typed.
    EXPECT_NE(output().back().find("attempt to load a binary chunk"), std::string::npos) << output().back();

    // A failing line runs once, and the console keeps working after failures.
    run("record('once') error('after')");
    // The call before the error is recorded a single time; a console that tried the line again
    // after the failure would record it twice.
    EXPECT_EQ(recorded(), std::vector<std::string>{"once"});
    run("record('still here')");
    EXPECT_EQ(recorded().back(), "still here");
    EXPECT_EQ(m_console.getOutput().back(), ">record('still here')");

    // A new script state gets a new console thread.
    ScriptManager::deleteInstance();
    // The new state knows none of the functions bound by the constructor, so the one needed here
    // is bound again.
    ScriptManager::getInstance()->bindFunction("record", &record);
    run("record('new state')");
    EXPECT_EQ(recorded().back(), "new state");
}

TEST_F(ConsolePromptTest, CoutPrintsValuesAsText)
{
    struct Case {
        const char* line;
        std::vector<std::string> printed;
    };
    // Only the first argument is printed, and nil, a missing value or a table gives an empty line.
    // A line break at the end starts one more, empty line. For the cut, 'x' and 600 two-byte
    // characters make 1201 bytes; 'x' and 499 of them fill 999, and the next would cross the limit
    // of 1000, so it is left out whole.
    const Case cases[] = {
        {"cout(3)", {"3"}},
        {"cout(2.5)", {"2.5"}},
        {"cout(true)", {"true"}},
        {"cout(false)", {"false"}},
        {"cout(nil)", {""}},
        {"cout()", {""}},
        {"cout({})", {""}},
        // A backslash cannot be typed.
        {"nl = string.char(10) cout('one' .. nl .. 'two' .. nl)", {"one", "two", ""}},
        {"cout('a', 'ignored')", {"a"}},
        // A line is cut, never inside a character, with the whole text's length.
        {"e = string.char(195, 169) cout('x' .. e:rep(600))", {"x" + repeated("\xC3\xA9", 499) + "... (1201 bytes)"}},
        {"cout(string.rep('x', 8000000))", {std::string(1000, 'x') + "... (8000000 bytes)"}},
    };
    for (const Case& c : cases) {
        run(c.line);
        const std::vector<std::string> lines = output();
        ASSERT_GE(lines.size(), 1 + c.printed.size()) << c.line;
        // Found from the end, because the output drops old lines and positions from the front
        // shift. With three printed lines the echo is the fourth from the end.
        const auto echo = lines.end() - static_cast<long>(c.printed.size()) - 1;
        EXPECT_EQ(*echo, std::string(">") + c.line);
        EXPECT_EQ(std::vector<std::string>(echo + 1, lines.end()), c.printed) << c.line;
    }
}

TEST_F(ConsolePromptTest, OutputKeepsTheLastFifteenLines)
{
    for (int i = 1; i <= 16; ++i)
        m_console.addLine("line " + std::to_string(i));
    ASSERT_EQ(m_console.getOutput().size(), 15u);
    EXPECT_EQ(m_console.getOutput().front(), "line 2");
    EXPECT_EQ(m_console.getOutput().back(), "line 16");

    // The text splits into two lines, so the two oldest are dropped and the size stays the same.
    m_console.print("a\nb");
    EXPECT_EQ(m_console.getOutput().size(), 15u);
    EXPECT_EQ(m_console.getOutput().back(), "b");
}

TEST_F(ConsolePromptTest, HistoryWalksBackAndForth)
{
    // After 'q' the caret is at 2 and left takes it to 1. Up finds nothing to recall, but still
    // puts the caret at the end of the line.
    m_console.onKey(character('q'));
    m_console.onKey(keyDown(kLeft));
    m_console.onKey(keyDown(kUp));
    EXPECT_EQ(m_console.getInput(), ">q") << "an empty history leaves the input";
    EXPECT_EQ(m_console.getCaret(), 2);
    // Removes the 'q', which would otherwise become the start of the next line to run.
    m_console.onKey(character('\b'));

    run("a = 1");
    run("b = 2");
    run("c = 3");
    struct Step {
        int key;
        const char* input;
    };
    // From 3, the place after the newest entry, the index goes 2, 1, 0 and stays at 0, then 1, 2,
    // 3 and stays at 3, where the input is empty; the last up returns to 2. Neither end wraps
    // around.
    const Step steps[] = {
        {kUp, ">c = 3"}, {kUp, ">b = 2"}, {kUp, ">a = 1"}, {kUp, ">a = 1"},
        {kDown, ">b = 2"}, {kDown, ">c = 3"}, {kDown, ">"}, {kDown, ">"}, {kUp, ">c = 3"},
    };
    for (const Step& step : steps) {
        m_console.onKey(keyDown(step.key));
        EXPECT_EQ(m_console.getInput(), step.input);
        EXPECT_EQ(m_console.getCaret(), static_cast<int>(m_console.getInput().size()));
    }

    // The buttons do the same; "Close" does nothing.
    m_console.buttonClicked(m_console.getUpButton());
    // The walk ended on the newest entry, so one step up gives the second.
    EXPECT_EQ(m_console.getInput(), ">b = 2");
    m_console.buttonClicked(m_console.getDownButton());
    EXPECT_EQ(m_console.getInput(), ">c = 3");
    m_console.buttonClicked(m_console.getCloseButton());
    EXPECT_EQ(m_console.getInput(), ">c = 3");

    // Running a recalled line puts it at the end again.
    m_console.onKey(keyDown(kReturn));
    // The recalled line is added although it equals the newest entry, so repeats are kept.
    EXPECT_EQ(m_console.getHistory().size(), 4u);
    EXPECT_EQ(m_console.getHistoryIndex(), 4);
}

TEST_F(ConsolePromptTest, OpeningShowsTheButtonsAndStartsTheCaretBlink)
{
    for (PZUI::TextButton* button :
         {m_console.getUpButton(), m_console.getDownButton(), m_console.getCloseButton()})
        EXPECT_FALSE(button->isVisible());

    // Closed, the update does nothing.
    for (int i = 0; i < 40; ++i)
        tick();
    EXPECT_TRUE(m_console.isCaretVisible());

    m_console.setOpen(true);
    EXPECT_TRUE(m_console.isOpen());
    for (PZUI::TextButton* button :
         {m_console.getUpButton(), m_console.getDownButton(), m_console.getCloseButton()})
        EXPECT_TRUE(button->isVisible());
    // Shown for just over 0.5 s, hidden for just over 0.1 s.
    int updates = 0;
    // The limit of 100 updates keeps a caret that never blinks from hanging the case.
    while (m_console.isCaretVisible() && updates < 100) {
        tick();
        ++updates;
    }
    // At 16 ms an update, 31 updates make 496 ms and 32 make 512, the first time past 0.5 s. The
    // count also shows that time spent closed does not shorten the first blink.
    EXPECT_EQ(updates, 32);
    updates = 0;
    while (!m_console.isCaretVisible() && updates < 100) {
        tick();
        ++updates;
    }
    // Six updates make 96 ms and seven make 112, the first time past 0.1 s.
    EXPECT_EQ(updates, 7);

    m_console.setOpen(false);
    EXPECT_FALSE(m_console.getUpButton()->isVisible());
}

TEST_F(ConsolePromptTest, ReloadAndLoadWaitForAnOpenUpdate)
{
    Profiles* profiles = Profiles::getInstance();
    profiles->addProfile("alice");
    profiles->addProfile("bob");
    profiles->setActiveProfile("alice");
    // Unloaded first, so finding it loaded later proves that the reload did it.
    LevelProgress::getInstance()->unload();

    run("reload()");
    EXPECT_TRUE(m_console.isReloadRequested());
    tick();
    EXPECT_TRUE(m_console.isReloadRequested()) << "a closed console waits";
    m_console.setOpen(true);
    tick();
    EXPECT_FALSE(m_console.isReloadRequested());
    EXPECT_TRUE(LevelProgress::getInstance()->isLoaded());
    EXPECT_TRUE(MidLevelProgress::getInstance()->isLoaded());
    EXPECT_TRUE(TotalEntitiesEaten::getInstance()->isLoaded());
    EXPECT_EQ(profiles->getActiveProfile(), "alice");

    // Another profile's data are loaded by making it the active one, so they are never saved under
    // the name of the profile that was active.
    run("load('bob')");
    EXPECT_TRUE(m_console.isLoadRequested());
    EXPECT_EQ(m_console.getLoadProfileName(), "bob");
    tick();
    EXPECT_FALSE(m_console.isLoadRequested());
    EXPECT_EQ(profiles->getActiveProfile(), "bob");
    EXPECT_TRUE(LevelProgress::getInstance()->isLoaded());

    run("load('nobody')");
    tick();
    // A name without a profile uses up the request, but neither changes the active profile nor
    // creates a new one.
    EXPECT_FALSE(m_console.isLoadRequested());
    EXPECT_EQ(profiles->getActiveProfile(), "bob");
    EXPECT_FALSE(profiles->hasProfile("nobody"));

    // Both requests at once: the reload goes first and the load waits one more update.
    run("reload() load('alice')");
    // One update serves one request, so after this one alice is still waiting and bob is still
    // active.
    tick();
    EXPECT_FALSE(m_console.isReloadRequested());
    EXPECT_TRUE(m_console.isLoadRequested());
    tick();
    EXPECT_EQ(profiles->getActiveProfile(), "alice");
}

TEST_F(ConsolePromptTest, DrawsATranslucentPanelOnlyWhileOpen)
{
    clearScreen();
    m_console.draw();
    // The mask drops the top byte and compares the colour alone: a closed console leaves the
    // cleared screen black.
    EXPECT_EQ(pixel(100, 200) & 0xFFFFFF, 0u);

    m_console.setOpen(true);
    m_console.draw();
    const uint32_t panel = pixel(100, 200);
    EXPECT_EQ(widgettest::redOf(panel), 0);
    EXPECT_EQ(widgettest::greenOf(panel), 0);
    // The panel is blended over black, so its blue comes out dark; the tolerance of 2 allows for
    // rounding in the blend.
    EXPECT_NEAR(widgettest::blueOf(panel), 18, 2);
}

} // namespace
