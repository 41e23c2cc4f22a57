/*
 * Tests how a text box wraps, measures, scrolls and aligns text, with a real font and a window
 * whose pixels can be read back. A test changes the box, lets one frame run so that any pending
 * layout is done, then reads the content height, the scroll position or the drawn rows. The
 * fixture owns both the box and its font, and it depends on a fixed teardown order.
 */
#include "tests/pzui/ScrollFixture.h"

#include <functional>
#include <memory>
#include <string>

#include "pzui/Font.h"
#include "pzui/GuiEvent.h"
#include "pzui/Shapes.h"
#include "pzui/TextBox.h"
#include "tests/pzui/RealFont.h"
#include "tests/support/HeadlessWindow.h"

namespace {

// The single spaces give the wrap a break point between words; words(3) is "word word word", and a
// count of 0 or less gives an empty string.
std::string words(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += i ? " word" : "word";
    }
    return text;
}

// A text box at (20, 40), 150 x 60, drawn with a real font into a headless window.
class TextBoxTest : public scrolltest::ScrollFixture {
protected:
    TextBoxTest()
    {
        m_font = fonttest::makeRealFont();
        m_lineHeight = m_font->getLineHeight();
        m_box = std::make_unique<PZUI::TextBox>();
        m_box->setFont(m_font.get());
        m_root.addChild(m_box.get());
        guitest::place(*m_box, 20, 40, 150, 60);
    }
    ~TextBoxTest() override
    {
        // The box is detached before it is destroyed, and it goes before the font, which it was
        // given as a raw pointer.
        m_root.removeChild(m_box.get());
        m_box.reset();
        m_font.reset();
        fonttest::releaseRealFontState();
        // Pictures go before the window that owns their textures.
        Shapes::deleteInstance();
        Fonts::deleteInstance();
        ImageMaps::deleteInstance();
    }

    // The frame between setting the text and reading the height does the layout; without it the
    // height could still belong to the former text.
    int contentHeightOf(const std::string& text)
    {
        m_box->setText(text);
        m_pointer.frame();
        return m_box->getContentHeight();
    }

    // The first screen row holding a dark text pixel, or -1.
    int firstInkRow()
    {
        m_screen.clear(255, 255, 255);
        m_box->draw();
        // The whole screen height is scanned, not just the rows of the box, because centred text
        // taller than the box starts above it.
        for (int y = 0; y < m_screen.height(); ++y) {
            for (int x = 20; x < 20 + 150; ++x) {
                if ((m_screen.pixelAt(x, y) & 0xFF) < 0x80) {
                    return y;
                }
            }
        }
        return -1;
    }

    testsupport::HeadlessWindow m_screen{320, 240};
    std::unique_ptr<Font> m_font;
    int m_lineHeight = 0;
    std::unique_ptr<PZUI::TextBox> m_box;
};

TEST_F(TextBoxTest, ContentHeightFollowsTheWrappedText)
{
    const int oneLine = contentHeightOf("word");
    EXPECT_GE(oneLine, m_lineHeight);
    EXPECT_FALSE(m_box->isVerticalBarShown());
    EXPECT_FALSE(m_box->isRelayoutPending());

    const int wrapped = contentHeightOf(words(40));
    EXPECT_GT(wrapped, 3 * m_lineHeight) << "forty words wrap over many lines";
    EXPECT_TRUE(m_box->isVerticalBarShown());
    // The bar takes its width from the text area, so long text wraps at less than 150.
    EXPECT_EQ(m_box->getViewWidth(), 150 - kBar);

    guitest::place(*m_box, 20, 40, 300, 60);
    m_pointer.frame();
    EXPECT_LT(m_box->getContentHeight(), wrapped) << "a wider box needs fewer lines";

    guitest::place(*m_box, 20, 40, 150, 60);
    m_box->setLineSpacing(5);
    const int spaced = contentHeightOf(words(40));
    // The division drops any remainder smaller than a line: a height of 163 with lines of 20 gives
    // 8 lines, for which 40 extra pixels are expected.
    const int lines = wrapped / m_lineHeight;
    EXPECT_EQ(spaced - wrapped, lines * 5) << "extra spacing per line";
}

TEST_F(TextBoxTest, EveryChangeTheWrapDependsOnIsMeasuredAgain)
{
    // The text is not set again: only the change itself may bring the height up to date.
    std::unique_ptr<Font> bigger = fonttest::makeRealFont(24);
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"wider letter spacing", [&] { m_box->setKerning(4.0f); }},
        {"a larger font", [&] { m_box->setFont(bigger.get()); }},
        {"a narrower box", [&] { guitest::place(*m_box, 20, 40, 100, 60); }},
        {"more space between lines", [&] { m_box->setLineSpacing(6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's change is still in force on the box, so the settings are put back
        // before measuring.
        m_box->setKerning(0.0f);
        m_box->setFont(m_font.get());
        m_box->setLineSpacing(0);
        guitest::place(*m_box, 20, 40, 150, 60);
        const int before = contentHeightOf(words(30));
        m_pointer.frame();
        ASSERT_EQ(m_box->getContentHeight(), before) << "an unchanged box keeps its height";
        c.change();
        m_pointer.frame();
        EXPECT_GT(m_box->getContentHeight(), before);
    }
    // The larger font dies with this test while the box lives until the fixture's destructor, so
    // the box must end on the fixture's font whatever the order of the cases.
    m_box->setFont(m_font.get());
}

TEST_F(TextBoxTest, ScrollsByLinesWithKeysAndBySteadyStepsWithTheWheel)
{
    const int content = contentHeightOf(words(80));
    // The scroll limit is the content less the box height of 60, so it is above 140 here. One line
    // plus one wheel step of 80 stays below it for lines up to 60 high.
    ASSERT_GT(content, 200);
    GuiEvent event;
    event.type = GuiEvent::kKeyDown;
    event.key = 2;
    m_box->handleEvent(event);
    EXPECT_EQ(m_box->getScrollY(), m_lineHeight);
    event.type = GuiEvent::kWheelDown;
    m_box->handleEvent(event);
    EXPECT_EQ(m_box->getScrollY(), m_lineHeight + 80);
    // Twenty more steps ask for another 1600 pixels, which runs into the limit checked below.
    for (int i = 0; i < 20; ++i) {
        m_box->handleEvent(event);
    }
    EXPECT_EQ(m_box->getScrollY(), content - 60);
}

TEST_F(TextBoxTest, VerticalCentringShiftsTheTextByHalfTheSpareHeight)
{
    // Low on the screen, so a text taller than the box still starts on it.
    guitest::place(*m_box, 20, 130, 150, 60);
    for (const std::string& text : {std::string("word"), words(40)}) {
        m_box->setText(text);
        m_box->setAlignment(PZUI::TextBox::kAlignLeft, 0);
        m_pointer.frame();
        const int topAligned = firstInkRow();
        m_box->setAlignment(PZUI::TextBox::kAlignLeft, PZUI::TextBox::kAlignCentre);
        m_pointer.frame();
        const int centred = firstInkRow();
        ASSERT_GE(topAligned, 130);
        // The gap between the top of the text and its first ink is the same in both drawings and
        // cancels out. The spare height may be negative: content of 180 gives (60 - 180) / 2 =
        // -60, so the text starts 60 rows higher.
        EXPECT_EQ(centred - topAligned, (60 - m_box->getContentHeight()) / 2) << text;
    }
}

} // namespace
