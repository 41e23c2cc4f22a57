/*
 * Tests a one-line text input by sending it events and reading back its text, caret and listener
 * reports. Typed characters and backspace arrive as character events, while Left, Right and Return
 * arrive as key events, so one number can mean two things: 7 is Return as a key but a refused
 * character. The input is a child of a root window, which passes on mouse presses and whose steps
 * drive the blinking caret.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pzui/GuiEvent.h"
#include "pzui/Listener.h"
#include "pzui/TextInput.h"
#include "tests/pzui/GuiFixture.h"
#include "tests/pzui/RealFont.h"

namespace {

// Keeps the reports in order of arrival, so comparing the whole log also shows that no unexpected
// report came in between.
class TextRecorder : public PZUI::Listener {
public:
    void textChanged(PZUI::Window*) override { log.push_back("changed"); }
    void textSubmitted(PZUI::Window*) override { log.push_back("submitted"); }
    std::vector<std::string> log;
};

// The event holds the character in one byte, so only 0 to 255 arrive unchanged; 300 would arrive
// as 44.
GuiEvent characterEvent(int character)
{
    GuiEvent event;
    event.type = GuiEvent::kCharacter;
    event.character = static_cast<uint8_t>(character);
    return event;
}

GuiEvent keyEvent(int key)
{
    GuiEvent event;
    event.type = GuiEvent::kKeyDown;
    event.key = key;
    return event;
}

// kBackspace is meant for characterEvent, the other three for keyEvent.
constexpr int kLeft = 0;
constexpr int kRight = 3;
constexpr int kReturn = 7;
constexpr int kBackspace = 8;

class TextInputTest : public guitest::GuiFixture {
protected:
    TextInputTest()
    {
        m_font = fonttest::makeRealFont();
        // The root covers the whole screen so that presses at the input's position go through it.
        m_root.setSize(kScreenWidth, kScreenHeight);
        m_root.addChild(&m_input);
        // The height of 20 does not last, since the input takes its height from its font.
        guitest::place(m_input, 100, 100, 120, 20);
        m_input.setFont(m_font.get());
        m_input.setListener(&m_recorder);
        stepTree(m_root);
    }
    ~TextInputTest() override
    {
        // Detached while both windows still exist: m_input is declared after m_root, so it is
        // destroyed first.
        m_root.removeChild(&m_input);
        fonttest::releaseRealFontState();
    }

    void type(const std::string& text)
    {
        for (char c : text) {
            m_input.handleEvent(characterEvent(static_cast<unsigned char>(c)));
        }
    }

    std::unique_ptr<Font> m_font;
    PZUI::Window m_root;
    PZUI::TextInput m_input;
    TextRecorder m_recorder;
};

TEST_F(TextInputTest, FiltersDecideWhichCharactersAreTyped)
{
    struct Case {
        bool alphanumeric;
        bool email;
        int character;
        bool accepted;
    };
    // With no filter, printable characters pass except the backslash; 7 and 200 are refused. With
    // both filters on, one of them accepting is enough: the space passes through the first and '@'
    // through the second, while the comma fails both.
    const Case cases[] = {
        {false, false, 'a', true},   {false, false, ' ', true},  {false, false, '~', true},
        {false, false, '\\', false}, {false, false, 7, false},   {false, false, 200, false},
        {true, false, 'Z', true},    {true, false, '5', true},   {true, false, ' ', true},
        {true, false, '@', false},   {true, false, '-', false},  {false, true, '@', true},
        {false, true, '`', true},    {false, true, '{', true},   {false, true, '.', true},
        {false, true, ' ', false},   {false, true, '"', false},  {false, true, '\\', false},
        {true, true, ' ', true},     {true, true, '@', true},    {true, true, ',', false},
    };
    for (const Case& c : cases) {
        m_input.setText("");
        m_input.allowAlphanumericSpace(c.alphanumeric);
        m_input.allowEmailCharacters(c.email);
        m_input.handleEvent(characterEvent(c.character));
        EXPECT_EQ(m_input.getText().size(), c.accepted ? 1u : 0u)
            << "character " << c.character << " alphanumeric " << c.alphanumeric << " email "
            << c.email;
    }
}

TEST_F(TextInputTest, CaretMovesAndEditsAtItsPlace)
{
    type("abc");
    EXPECT_EQ(m_input.getCaret(), 3);
    m_input.handleEvent(keyEvent(kRight));
    EXPECT_EQ(m_input.getCaret(), 3) << "right at the end does nothing";
    m_input.handleEvent(keyEvent(kLeft));
    m_input.handleEvent(keyEvent(kLeft));
    // Two steps left from 3 put the caret at 1, so the X goes in after the 'a' and the caret moves
    // past it to 2. Backspace then removes the character before the caret, which is that X.
    type("X");
    EXPECT_EQ(m_input.getText(), "aXbc");
    EXPECT_EQ(m_input.getCaret(), 2);
    m_input.handleEvent(characterEvent(kBackspace));
    EXPECT_EQ(m_input.getText(), "abc");
    EXPECT_EQ(m_input.getCaret(), 1);
    m_input.handleEvent(keyEvent(kLeft));
    m_input.handleEvent(keyEvent(kLeft));
    EXPECT_EQ(m_input.getCaret(), 0) << "left at 0 does nothing";
    m_input.handleEvent(characterEvent(kBackspace));
    EXPECT_EQ(m_input.getText(), "abc") << "backspace at 0 removes nothing";
}

TEST_F(TextInputTest, ListenerHearsChangesAndReturn)
{
    type("ab");
    m_input.handleEvent(keyEvent(kLeft));
    m_input.handleEvent(keyEvent(kReturn));
    // The refused backslash and the caret move before it leave no entry in the log. The backspace
    // does, as the caret at 1 has the 'a' in front of it.
    m_input.handleEvent(characterEvent('\\'));
    m_input.handleEvent(characterEvent(kBackspace));
    EXPECT_EQ(m_recorder.log, (std::vector<std::string>{"changed", "changed", "submitted", "changed"}));
    EXPECT_EQ(m_input.getText(), "b");
    m_input.setText("quiet");
    EXPECT_EQ(m_recorder.log.size(), 4u) << "setText does not report";
}

TEST_F(TextInputTest, MaximumLengthLimitsTypingAndSetText)
{
    m_input.setMaxLength(3);
    type("abcd");
    EXPECT_EQ(m_input.getText(), "abc");
    m_input.setText("");
    m_input.moveCaretToEnd();
    m_input.setText("abcdef");
    EXPECT_EQ(m_input.getText(), "abc");
    m_input.moveCaretToEnd();
    // The text is cut to three characters again, so a caret at 3 is still valid and stays where it
    // was.
    m_input.setText("abcdef");
    EXPECT_EQ(m_input.getCaret(), 3);
    m_input.setText("a");
    EXPECT_EQ(m_input.getCaret(), 1) << "the caret is clamped to the shorter text";
}

TEST_F(TextInputTest, WithoutMaximumTheBoxWidthLimitsTheText)
{
    // Sixty letters must be wider than the room of 114 pixels, or nothing would be cut off; this
    // holds for the narrow 'i' below too, from about 2 pixels a letter.
    type(std::string(60, 'm'));
    const std::string text = m_input.getText();
    ASSERT_FALSE(text.empty());
    // The text area is the box less 6 pixels, which fits the 3 pixel inset on the left used by the
    // mouse test.
    const int room = m_input.getWidth() - 6;
    EXPECT_LE(m_font->getTextWidth(text), room);
    EXPECT_GT(m_font->getTextWidth(text + "m"), room) << "typing stops at the first overflow";

    m_input.setText(std::string(60, 'i'));
    EXPECT_LE(m_font->getTextWidth(m_input.getText()), room);
    EXPECT_GT(m_font->getTextWidth(m_input.getText() + "i"), room);
}

TEST_F(TextInputTest, PressPutsTheCaretAtTheNearerCharacterEdge)
{
    m_input.setText("WiW");
    const int left = m_input.getScreenLeft() + 3;
    // Widths are measured on whole prefixes, so each one is the offset of a caret position from
    // the start of the text.
    const int w1 = m_font->getTextWidth("W");
    const int w2 = m_font->getTextWidth("Wi");
    const int w3 = m_font->getTextWidth("WiW");
    struct Case {
        int x;
        int caret;
    };
    // The change-over lies at the middle of each character. With prefix widths 14, 18 and 32,
    // offset 6 gives caret 0 and 7 gives 1; 15 is still nearer to 14 than to 18 and gives 1; 25,
    // the exact middle of the last letter, goes to its right edge, 3.
    const Case cases[] = {
        {left - 20, 0},
        {left + w1 / 2 - 1, 0},
        {left + w1 - (w1 - 0) / 2, 1},
        {left + w2 - (w2 - w1) / 2 - 1, 1},
        {left + w3 - (w3 - w2) / 2, 3},
        {m_input.getScreenRight() - 1, 3},
    };
    for (const Case& c : cases) {
        m_root.mouseDown(c.x, m_input.getScreenTop() + 5, 1);
        m_root.mouseUp(c.x, m_input.getScreenTop() + 5, 1);
        EXPECT_EQ(m_input.getCaret(), c.caret) << "x " << c.x;
    }
    EXPECT_TRUE(m_input.isFocused()) << "a press focuses the input";
}

TEST_F(TextInputTest, FocusedCaretBlinksEveryHalfSecond)
{
    EXPECT_FALSE(m_input.isCaretShown());
    m_input.setFocused(true);
    EXPECT_TRUE(m_input.isCaretShown()) << "shown at once on focus";
    std::vector<bool> shown;
    for (int i = 0; i < 70; ++i) {
        stepTree(m_root);
        shown.push_back(m_input.isCaretShown());
    }
    // 16 ms a step: the timer first exceeds 0.5 s at the 32nd step.
    EXPECT_TRUE(shown[30]);
    EXPECT_FALSE(shown[31]);
    EXPECT_FALSE(shown[62]);
    EXPECT_TRUE(shown[63]);
    m_input.setFocused(false);
    EXPECT_FALSE(m_input.isCaretShown());
    // Forty steps are 0.64 s, longer than one blink period, so a timer still running would have
    // shown the caret.
    stepTree(m_root, 40);
    EXPECT_FALSE(m_input.isCaretShown()) << "an unfocused input never shows its caret";
}

TEST_F(TextInputTest, IsOneLineOfTheFontHigh)
{
    EXPECT_EQ(m_input.getHeight(), m_font->getLineHeight() + 2);
}

} // namespace
