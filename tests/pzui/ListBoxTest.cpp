/*
 * Drives a list box through selection calls, key and wheel events and pointer clicks, then checks
 * the selected row, the scroll position and what the listener heard. A second fixture draws the
 * list into a headless window and counts pixels by colour. Distances are given in line heights of
 * a real font, so the checks do not depend on its exact size. Scroll and layout settle in a frame,
 * which is why the helpers run one after each change.
 */
#include "tests/pzui/ScrollFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "pzui/Font.h"
#include "pzui/GuiEvent.h"
#include "pzui/ListBox.h"
#include "pzui/Shapes.h"
#include "tests/pzui/RealFont.h"
#include "tests/support/HeadlessWindow.h"

namespace {

// Key indexes as a GuiEvent carries them in its key field, not engine key codes.
constexpr int kUp = 1;
constexpr int kDown = 2;

// A list box at (50, 50), 200 wide and five rows of a real font high, holding `rows` rows.
class ListBoxTest : public scrolltest::ScrollFixture {
protected:
    ListBoxTest()
    {
        m_font = fonttest::makeRealFont();
        m_lineHeight = m_font->getLineHeight();
        m_list.setFont(m_font.get());
        m_list.addColumn(0, 1000, PZUI::ListBox::kAlignLeft);
        m_list.setListener(&m_recorder);
        m_root.addChild(&m_list);
        guitest::place(m_list, 50, 50, 200, 5 * m_lineHeight);
        fill(20);
    }
    ~ListBoxTest() override
    {
        // The list is destroyed before the root, which belongs to the base class, so it must leave
        // the tree first.
        m_root.removeChild(&m_list);
        fonttest::releaseRealFontState();
    }

    // Clearing a list with a selected row can report "selection -1", so the log is emptied last
    // and a test starts with no old entries.
    void fill(int rows)
    {
        m_list.clear();
        for (int i = 0; i < rows; ++i) {
            m_list.addRow("row " + std::to_string(i));
        }
        m_pointer.frame();
        m_recorder.log.clear();
    }

    // The event goes straight to the list, without passing through the root. The frame afterwards
    // lets the view follow the selection.
    void key(int code)
    {
        GuiEvent event;
        event.type = GuiEvent::kKeyDown;
        event.key = code;
        m_list.handleEvent(event);
        m_pointer.frame();
    }

    // Takes list coordinates; the list's corner is at (50, 50) on the screen.
    void click(int localX, int localY)
    {
        m_pointer.moveTo(50 + localX, 50 + localY);
        m_pointer.press();
        m_pointer.release();
    }

    // Declared before the list, which keeps a pointer to it, so the font is destroyed after the
    // list.
    std::unique_ptr<Font> m_font;
    int m_lineHeight = 0;
    PZUI::ListBox m_list;
    widgettest::Recorder m_recorder;
};

TEST_F(ListBoxTest, SelectionReportsOnlyChanges)
{
    using Log = std::vector<std::string>;
    // Of these four calls two report. The second select(2) changes nothing, and 20 is past the
    // last row, 19, so it means no selection, which is already the case.
    m_list.select(2);
    m_list.select(2);
    m_list.select(-1);
    m_list.select(20);
    EXPECT_EQ(m_recorder.log, (Log{"selection 2", "selection -1"}));
    EXPECT_EQ(m_list.getSelectedIndex(), -1);

    m_recorder.log.clear();
    m_list.setStickySelection(true);
    m_list.select(4);
    m_list.select(-1);
    m_list.select(99);
    // A sticky selection keeps its index even when the rows are gone: it is still 4 on an empty
    // list. Only once stickiness is off does clear() drop it and report.
    m_list.clear();
    EXPECT_EQ(m_recorder.log, (Log{"selection 4"})) << "a sticky selection survives bad requests";
    EXPECT_EQ(m_list.getSelectedIndex(), 4);

    m_list.setStickySelection(false);
    m_list.clear();
    EXPECT_EQ(m_recorder.log, (Log{"selection 4", "selection -1"}));
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndKeepItInView)
{
    key(kUp);
    EXPECT_EQ(m_list.getSelectedIndex(), -1);
    // From no selection, seven presses reach row 6. Five rows fit, so rows 2 to 6 are showing and
    // the scroll is two rows.
    for (int i = 0; i < 7; ++i) {
        key(kDown);
    }
    EXPECT_EQ(m_list.getSelectedIndex(), 6);
    EXPECT_EQ(m_list.getScrollY(), 2 * m_lineHeight) << "row 6 is the bottom row of the view";
    for (int i = 0; i < 5; ++i) {
        key(kUp);
    }
    EXPECT_EQ(m_list.getSelectedIndex(), 1);
    EXPECT_EQ(m_list.getScrollY(), m_lineHeight) << "row 1 is the top row of the view";
    // Only 18 of the 30 presses move the selection, from row 1 to row 19. The top row is then 19 -
    // 4 = 15.
    for (int i = 0; i < 30; ++i) {
        key(kDown);
    }
    EXPECT_EQ(m_list.getSelectedIndex(), 19);
    EXPECT_EQ(m_list.getScrollY(), 15 * m_lineHeight);
    EXPECT_EQ(m_recorder.count("selection 19"), 1);
    EXPECT_EQ(m_recorder.log.size(), 7u + 5u + 18u) << "one report per move, none at the ends";
}

TEST_F(ListBoxTest, WheelAndArrowsScrollWholeRows)
{
    GuiEvent wheel;
    wheel.type = GuiEvent::kWheelDown;
    m_list.handleEvent(wheel);
    // A wheel step is 80 pixels rounded to the nearest number of whole rows. With a line height of
    // 18 that is (80 + 9) / 18 = 4 rows, or 72 pixels.
    const int wheelRows = (80 + m_lineHeight / 2) / m_lineHeight;
    EXPECT_EQ(m_list.getScrollY(), wheelRows * m_lineHeight);

    // The down arrow: the bottom 16 pixels of the bar.
    click(200 - 8, 5 * m_lineHeight - 8);
    EXPECT_EQ(m_list.getScrollY(), (wheelRows + 1) * m_lineHeight) << "one row per arrow click";
    EXPECT_EQ(m_list.getSelectedIndex(), -1) << "the bar is not a row";

    GuiEvent keyDown;
    keyDown.type = GuiEvent::kKeyDown;
    keyDown.key = kDown;
    // Nothing is selected yet, so the key picks row 0, which is already in view and needs no
    // scrolling.
    m_list.setScrollY(0);
    m_list.handleEvent(keyDown);
    EXPECT_EQ(m_list.getScrollY(), 0) << "keys move the selection, not the view";
}

TEST_F(ListBoxTest, ClickSelectsTheRowUnderThePointer)
{
    click(20, 2 * m_lineHeight + 1);
    EXPECT_EQ(m_list.getSelectedIndex(), 2);
    // The clicked row is the row within the view plus the rows scrolled past: 1 + 3 = 4.
    m_list.setScrollY(3 * m_lineHeight);
    click(20, m_lineHeight + 1);
    EXPECT_EQ(m_list.getSelectedIndex(), 4);

    fill(3);
    m_list.select(1);
    m_recorder.log.clear();
    click(20, 4 * m_lineHeight);
    EXPECT_EQ(m_list.getSelectedIndex(), -1) << "below the last row clears the selection";
    EXPECT_EQ(m_recorder.log, (std::vector<std::string>{"selection -1"}));
}

TEST_F(ListBoxTest, MissingFontLeavesTheListInertInsteadOfDividing)
{
    // Without a font there is no line height to divide by when a click or scroll position is
    // turned into rows. Selecting by index still works, while the scroll of 37 falls back to 0 by
    // the next frame.
    m_list.setFont(nullptr);
    m_pointer.frame();
    click(20, 30);
    m_list.setScrollY(37);
    m_list.select(3);
    m_pointer.frame();
    EXPECT_EQ(m_list.getSelectedIndex(), 3);
    EXPECT_EQ(m_list.getContentHeight(), 0);
    EXPECT_EQ(m_list.getScrollY(), 0);
}

// The list drawn into a headless window: 2.5 rows high, rows of "WWWW", row 1 selected.
class ListBoxDrawTest : public scrolltest::ScrollFixture {
protected:
    ListBoxDrawTest()
    {
        m_font = fonttest::makeRealFont();
        m_lineHeight = m_font->getLineHeight();
        m_list = std::make_unique<PZUI::ListBox>();
        m_list->setFont(m_font.get());
        m_list->addColumn(4, 150, PZUI::ListBox::kAlignLeft);
        for (int i = 0; i < 6; ++i) {
            m_list->addRow("WWWW");
        }
        m_root.addChild(m_list.get());
        guitest::place(*m_list, 10, 10, 180, m_lineHeight * 5 / 2);
        m_list->select(1);
        stepTree(m_root, 2);
        // Black left showing behind the list would count as dark, so the checks for no dark pixels
        // also need the list to have painted its view in a lighter colour.
        m_screen.clear(0, 0, 0);
        m_root.draw();
    }
    ~ListBoxDrawTest() override
    {
        m_root.removeChild(m_list.get());
        // The list goes before the font it points to, and the font before the state it was made
        // with.
        m_list.reset();
        m_font.reset();
        fonttest::releaseRealFontState();
        // Pictures go before the window that owns their textures.
        Shapes::deleteInstance();
        Fonts::deleteInstance();
        ImageMaps::deleteInstance();
    }

    // Pixels of the row band (in rows from the list's top) inside the view, by colour class.
    int countInBand(double fromRow, double toRow, bool (*test)(uint32_t)) const
    {
        int found = 0;
        // With a line height of 18, the band from 2 to 2.5 covers y from 46 up to, but not
        // including, 55.
        const int top = 10 + static_cast<int>(fromRow * m_lineHeight);
        const int bottom = 10 + static_cast<int>(toRow * m_lineHeight);
        for (int y = top; y < bottom; ++y) {
            for (int x = 10; x < 10 + m_list->getViewWidth(); ++x) {
                found += test(m_screen.pixelAt(x, y)) ? 1 : 0;
            }
        }
        return found;
    }

    // Tests the lowest byte and the third one. Both must be low, so the selection colour
    // 0xFF3333FF does not count as dark: its lowest byte is 0xFF.
    static bool isDark(uint32_t p) { return (p & 0xFF) < 0x80 && ((p >> 16) & 0xFF) < 0x80; }
    static bool isSelectionBlue(uint32_t p) { return p == 0xFF3333FF; }

    testsupport::HeadlessWindow m_screen{320, 240};
    std::unique_ptr<Font> m_font;
    int m_lineHeight = 0;
    std::unique_ptr<PZUI::ListBox> m_list;
};

TEST_F(ListBoxDrawTest, DrawsWholeRowsOnlyAndHighlightsTheSelection)
{
    ASSERT_TRUE(m_screen.isOpen());
    EXPECT_GT(countInBand(0, 1, isDark), 0) << "row 0 has its black text";
    EXPECT_EQ(countInBand(0, 1, isSelectionBlue), 0);
    EXPECT_GT(countInBand(1, 2, isSelectionBlue), 0) << "row 1 is selected";
    EXPECT_EQ(countInBand(1, 2, isDark), 0) << "the selected row's text is white";
    // The view is two and a half rows high, so row 2 would be cut off; it is left out instead of
    // being clipped.
    EXPECT_EQ(countInBand(2, 2.5, isDark), 0) << "the half row is not drawn at all";
}

} // namespace
