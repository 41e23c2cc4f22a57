#pragma once

#include <string>

#include "pzui/Window.h"

namespace PZUI {

class Listener;

// The one-line text entry: a grey box in which the focused input takes typed characters through
// two optional character filters, limited to a count or to what fits in the box, with a blinking
// caret moved by the left and right keys and the mouse. The listener hears of every change of the
// text and of Return.
class TextInput : public Window {
public:
    static constexpr int kNoMaxLength = -1;

    TextInput();
    ~TextInput() override;

    std::string getText() const;
    // Cut from the end until it fits; the caret is clamped. The listener is not told.
    void setText(const std::string& text);
    void moveCaretToEnd();
    // -1: no count limit, the text is limited by the box width instead.
    void setMaxLength(int maxLength);
    // Either set filter may accept a character; with neither set, every typeable character is.
    void allowEmailCharacters(bool allow);
    void allowAlphanumericSpace(bool allow);
    // Not owned; must outlive the input.
    void setListener(Listener* listener);
    // Asks the platform for its text entry over the box (an on-screen keyboard where there is
    // one); nothing on the desktop.
    void showTextInputArea();

    // Whether a typed character passes the filters that are set.
    bool acceptsCharacter(int character) const;
    // Whether the text passes the length or width limit.
    bool fits(const std::string& text) const;

    int getCaret() const { return m_caret; }
    bool isCaretShown() const { return m_caretShown; }
    int getMaxLength() const { return m_maxLength; }

    void update() override;
    // The relative height flag always stays off: the input is one line high.
    void setRelativeSizeFlags(bool relativeWidth, bool relativeHeight) override;
    void draw() override;
    void mouseMove(int x, int y, int button, bool moved) override;
    void mouseDrag(int x, int y, int button, bool moved) override;
    void mouseDown(int x, int y, int button) override;
    void onFocus() override;
    void onUnfocus() override;
    void handleEvent(const GuiEvent& event) override;

private:
    int textWidth(const std::string& text) const;
    static void showCaretCursor();

    std::string m_text;
    int m_caret = 0;
    bool m_caretShown = false;
    double m_blinkTimer = 0.0;
    int m_insetX = 3;
    int m_insetY = 1;
    Listener* m_listener = nullptr;
    bool m_alphanumericSpace = false;
    bool m_emailCharacters = false;
    int m_maxLength = kNoMaxLength;
};

} // namespace PZUI
