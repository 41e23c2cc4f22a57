#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "pzui/Listener.h"

class Manager;
struct GuiEvent;
struct lua_State;

namespace PZUI {

class TextButton;
class Window;

// The developer's script console: a translucent panel across the top of the screen with the last
// output lines and an input line that starts with the prompt ">". Return runs the typed line as a
// Lua chunk on the console's own script thread and prints "Lua Error: " and the message when it
// fails. The GUI manager owns it, routes every event to it while it is open, updates and draws it;
// the developer keys open and close it. Main thread only.
class ConsolePrompt : public Listener {
public:
    static constexpr int kPanelHeight = 250;
    static constexpr int kLineHeight = 15;
    // Output lines kept: one screen line is left for the input.
    static constexpr int kMaxLines = kPanelHeight / kLineHeight - 1;
    static constexpr const char* kPrompt = ">";
    // The most bytes of a line kept: far more than the panel shows, while a script can print or
    // be refused a text of many megabytes.
    static constexpr std::size_t kMaxLineBytes = 1000;

    // Creates the "Up", "Down" and "Close" buttons (hidden) in the manager's root window; without
    // a manager the buttons belong to no window.
    explicit ConsolePrompt(Manager* manager);
    // Deletes the buttons. The script thread is left to the script state, which may be gone.
    ~ConsolePrompt() override;

    bool isOpen() const { return m_open; }
    // Shows or hides the three buttons with it.
    void setOpen(bool open);

    // Appends one output line, cut to kMaxLineBytes (shortenedText), dropping the oldest beyond
    // kMaxLines.
    void addLine(const std::string& text);
    // One output line per piece between newlines; a text ending in a newline adds an empty line.
    void print(const std::string& text);

    // "Up" and "Down" walk the history; "Close" does nothing.
    void buttonClicked(Window* sender) override;

    // Typing, backspace, caret movement, history and Return. Other events are ignored.
    void onKey(const GuiEvent& event);
    void historyPrevious();
    void historyNext();
    // Echoes the input line, clears it and runs it without its prompt.
    void submitInput();
    // Records the command in the history and runs it as a text chunk named by its own text, as the
    // game runs its calls into scripts (Services::runScript).
    void executeLua(const std::string& command);

    // Once per update while open: the caret blink, then a pending reload or load request.
    void update();
    // After the window tree, while open.
    void draw();

    // Script functions bound to this console: "cout" (value) prints it; "load" (profile name) and
    // "reload" () ask the next open update to reload a profile's progress files, which the game
    // does through the manager's services.
    int cout(lua_State* state);
    int load(lua_State* state);
    int reload(lua_State* state);

    const std::string& getInput() const { return m_input; }
    int getCaret() const { return m_caret; }
    bool isCaretVisible() const { return m_caretVisible; }
    const std::deque<std::string>& getOutput() const { return m_output; }
    const std::vector<std::string>& getHistory() const { return m_history; }
    int getHistoryIndex() const { return m_historyIndex; }
    bool isReloadRequested() const { return m_reloadRequested; }
    bool isLoadRequested() const { return m_loadRequested; }
    const std::string& getLoadProfileName() const { return m_loadProfileName; }
    TextButton* getUpButton() const { return m_upButton; }
    TextButton* getDownButton() const { return m_downButton; }
    TextButton* getCloseButton() const { return m_closeButton; }

    ConsolePrompt(const ConsolePrompt&) = delete;
    ConsolePrompt& operator=(const ConsolePrompt&) = delete;

private:
    TextButton* makeButton(Manager* manager, const char* caption, int marginX, int marginY);
    // The console's thread of the current script state, made on first use.
    lua_State* scriptThread();
    void showHistoryLine();

    lua_State* m_thread = nullptr;
    // Which script state the thread belongs to: a new state needs a new thread.
    int m_threadGeneration = 0;
    TextButton* m_upButton = nullptr;
    TextButton* m_downButton = nullptr;
    TextButton* m_closeButton = nullptr;
    std::string m_input = kPrompt;
    int m_caret = 1;
    bool m_caretVisible = true;
    double m_caretTimer = 0.0;
    std::deque<std::string> m_output;
    bool m_reloadRequested = false;
    bool m_loadRequested = false;
    std::string m_loadProfileName;
    std::vector<std::string> m_history;
    int m_historyIndex = 0;
    int m_height = kPanelHeight;
    int m_lineHeight = kLineHeight;
    bool m_open = false;
};

} // namespace PZUI
