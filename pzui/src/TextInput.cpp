/*
 * Edits one line of text with a caret, filtering and limiting what is typed. Events reach
 * handleEvent(), which tests a changed copy with fits() before taking it over, and then tells the
 * listener. update() sets the height from the font and times the caret's blinking, which draw()
 * shows. m_caret counts the bytes before the caret and has to stay between 0 and the text length,
 * since insertion and erasing use it as an index.
 */
#include "pzui/TextInput.h"

#include <algorithm>
#include <cstring>

#include "pzui/Font.h"
#include "pzui/GuiEvent.h"
#include "pzui/Input.h"
#include "pzui/Listener.h"
#include "pzui/Manager.h"
#include "pzui/MouseCursor.h"
#include "pzui/PlatformServices.h"
#include "pzui/Shapes.h"
#include "pzui/Timer.h"

namespace PZUI {

namespace {

constexpr int kKeyLeft = 0;
constexpr int kKeyRight = 3;
constexpr int kKeyReturn = 7;
constexpr int kBackspace = 8;
constexpr double kBlinkSeconds = 0.5;

// Letters, digits and the symbols an address may hold, the grave accent among them.
const char kEmailCharacters[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&'*+-/=?^_`{|}~.@";

bool isAlphanumericOrSpace(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

bool isEmailCharacter(int c)
{
    // strchr also finds the terminating zero, so 0 is excluded first. The upper limit stops large
    // codes from being narrowed to a char: 321 would otherwise match as 65, the letter A.
    return c > 0 && c < 128 && std::strchr(kEmailCharacters, c) != nullptr;
}

} // namespace

TextInput::TextInput()
{
    Window::setRelativeSizeFlags(false, false);
}

TextInput::~TextInput() = default;

std::string TextInput::getText() const { return m_text; }

void TextInput::setText(const std::string& text)
{
    std::string fitted = text;
    // Drops bytes from the end until the text fits: a limit of 5 turns "abcdefg" into "abcde".
    // This method itself does not call the listener.
    while (!fitted.empty() && !fits(fitted)) {
        fitted.pop_back();
    }
    m_text = fitted;
    m_caret = std::clamp(m_caret, 0, static_cast<int>(m_text.size()));
}

void TextInput::moveCaretToEnd() { m_caret = static_cast<int>(m_text.size()); }
// A text already held is not shortened; setText() and typed characters are what the limit is
// checked against.
void TextInput::setMaxLength(int maxLength) { m_maxLength = maxLength; }
void TextInput::allowEmailCharacters(bool allow) { m_emailCharacters = allow; }
void TextInput::allowAlphanumericSpace(bool allow) { m_alphanumericSpace = allow; }
void TextInput::setListener(Listener* listener) { m_listener = listener; }

void TextInput::showTextInputArea()
{
    PlatformServices* services = Manager::getInstance()->getPlatformServices();
    if (!services || services->isTextEntryActive()) {
        return;
    }
    services->beginTextEntry(getScreenLeft(), getScreenTop(), m_width, m_height);
}

bool TextInput::acceptsCharacter(int character) const
{
    if (!m_alphanumericSpace && !m_emailCharacters) {
        return isTypeableChar(character);
    }
    return (m_alphanumericSpace && isAlphanumericOrSpace(character)) ||
           (m_emailCharacters && isEmailCharacter(character));
}

bool TextInput::fits(const std::string& text) const
{
    // A limit of zero or more counts bytes and ignores the width; a negative one means the text
    // must fit the box, so 200 wide with insets of 5 allows 190 pixels.
    if (m_maxLength >= 0) {
        return static_cast<int>(text.size()) <= m_maxLength;
    }
    return textWidth(text) <= m_width - 2 * m_insetX;
}

int TextInput::textWidth(const std::string& text) const
{
    if (text.empty() || !m_font) {
        return 0;
    }
    return m_font->getTextWidth(text);
}

void TextInput::update()
{
    const int lineHeight = m_font ? m_font->getLineHeight() : 0;
    setHeight(lineHeight + 2 * m_insetY);
    if (isFocused()) {
        m_blinkTimer += Timer::getInstance()->getFrameTime();
        if (m_blinkTimer > kBlinkSeconds) {
            m_caretShown = !m_caretShown;
            m_blinkTimer = 0.0;
        }
    } else {
        m_caretShown = false;
        m_blinkTimer = 0.0;
    }
    Window::update();
}

// The relative height flag is ignored: update() derives the height from the font.
void TextInput::setRelativeSizeFlags(bool relativeWidth, bool)
{
    Window::setRelativeSizeFlags(relativeWidth, false);
}

void TextInput::draw()
{
    const int left = getScreenLeft();
    const int top = getScreenTop();
    const int right = getScreenRight();
    const int bottom = getScreenBottom();
    const double alpha = m_effectiveAlpha;
    Shapes* shapes = Shapes::getInstance();
    shapes->fillRect(nullptr, left, top, right, bottom, 0.8, 0.8, 0.8, alpha);
    shapes->drawRect(nullptr, left, top, right, bottom, 1.0, 1.0, 1.0, alpha);

    if (m_font) {
        std::string shown = m_text;
        // Shortens a copy for display; m_text keeps its full length, which can be wider than the
        // box when a maximum length is set.
        while (!shown.empty() && textWidth(shown) > m_width - 2 * m_insetX) {
            shown.pop_back();
        }
        m_font->setColour(0.0, 0.0, 0.0, alpha);
        m_font->drawLeft(shown, left + m_insetX, top + m_insetY);
    }

    if (m_caretShown) {
        const int prefix = std::min(m_caret, static_cast<int>(m_text.size()));
        const int x = left + m_insetX + textWidth(m_text.substr(0, static_cast<size_t>(prefix)));
        shapes->drawLine(nullptr, x, top + m_insetY + 2, x, bottom - m_insetY - 2, 0.0, 0.0, 0.0,
                         alpha);
    }
    Window::draw();
}

void TextInput::showCaretCursor()
{
    if (!Manager::hasInstance()) {
        return;
    }
    if (MouseCursor* cursor = Manager::getInstance()->getMouseCursor()) {
        cursor->setCursor(MouseCursor::kCaret);
    }
}

void TextInput::mouseMove(int x, int y, int button, bool moved)
{
    showCaretCursor();
    Window::mouseMove(x, y, button, moved);
}

void TextInput::mouseDrag(int x, int y, int button, bool moved)
{
    showCaretCursor();
    Window::mouseDrag(x, y, button, moved);
}

void TextInput::mouseDown(int x, int y, int button)
{
    // The caret goes to the nearer side of the character under the pointer.
    const int localX = parentToLocalX(x);
    const int length = static_cast<int>(m_text.size());
    // Stands if no midpoint lies to the right of the pointer, which puts the caret at the end.
    m_caret = length;
    int previousWidth = 0;
    for (int i = 1; i <= length; ++i) {
        const int width = textWidth(m_text.substr(0, static_cast<size_t>(i)));
        // Compares with the middle of character i. With inset 4 and prefix widths 10 and 22, the
        // middles are at 9 and 20, so a click at 15 gives caret 1.
        if (localX < m_insetX + width - (width - previousWidth) / 2) {
            m_caret = i - 1;
            break;
        }
        previousWidth = width;
    }
    Window::mouseDown(x, y, button);
}

void TextInput::onFocus()
{
    m_caretShown = true;
    m_blinkTimer = 0.0;
}

void TextInput::onUnfocus() { m_caretShown = false; }

void TextInput::handleEvent(const GuiEvent& event)
{
    // Compared at the end, so a text replaced by the listener in textSubmitted() also leads to
    // textChanged().
    const std::string before = m_text;
    if (event.type == GuiEvent::kCharacter) {
        const int character = event.character;
        if (acceptsCharacter(character)) {
            std::string candidate = m_text;
            // "cat" with the caret at 1 and an h becomes "chat" with the caret at 2. A candidate
            // that does not fit leaves text and caret as they were.
            candidate.insert(static_cast<size_t>(m_caret), 1, static_cast<char>(character));
            if (fits(candidate)) {
                m_text = candidate;
                m_caret = std::min(m_caret + 1, static_cast<int>(m_text.size()));
            }
        }
        // Backspace arrives as a character event, unlike the arrow and return keys below.
        if (character == kBackspace && m_caret > 0) {
            m_text.erase(static_cast<size_t>(m_caret - 1), 1);
            --m_caret;
        }
    } else if (event.type == GuiEvent::kKeyDown) {
        if (event.key == kKeyLeft && m_caret > 0) {
            --m_caret;
        } else if (event.key == kKeyRight && m_caret < static_cast<int>(m_text.size())) {
            ++m_caret;
        } else if (event.key == kKeyReturn && m_listener) {
            m_listener->textSubmitted(this);
        }
    }
    if (m_text != before && m_listener) {
        m_listener->textChanged(this);
    }
}

} // namespace PZUI
