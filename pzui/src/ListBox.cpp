/*
 * Shows rows of text in columns, scrolls by whole rows and keeps one selected row. Clicks and the
 * up and down keys go through select(), which scrolls the row into view and tells the listener if
 * the selection changed. Row height comes from the font, so without one the list keeps its data
 * but neither scrolls to rows nor draws them. update() passes the content height to the scrolling
 * base class and repeats the scroll that select() asked for.
 */
#include "pzui/ListBox.h"

#include <algorithm>

#include "pzui/Font.h"
#include "pzui/GuiEvent.h"
#include "pzui/Listener.h"
#include "pzui/Shapes.h"
#include "pzui/Utilities.h"

namespace PZUI {

namespace {

constexpr int kKeyUp = 1;
constexpr int kKeyDown = 2;

} // namespace

ListBox::ListBox()
{
    // The up and down keys move the selection in handleEvent() instead.
    setKeyScrolling(false);
    // One arrow click scrolls one row.
    m_arrowStep = getLineHeight();
}

ListBox::~ListBox() = default;

int ListBox::getLineHeight() const { return m_font ? m_font->getLineHeight() : 0; }

void ListBox::addColumn(int x1, int x2, int alignment) { m_columns.push_back({x1, x2, alignment}); }

// The text lands in the first column.
void ListBox::addRow(const std::string& text) { m_rows.push_back({text}); }

void ListBox::addRow(const std::vector<std::string>& texts) { m_rows.push_back(texts); }

void ListBox::clear()
{
    m_rows.clear();
    const int before = m_selectedRow;
    // A sticky selection keeps its row number even though the rows are gone, ready for the list to
    // be filled again.
    if (!m_stickySelection) {
        m_selectedRow = -1;
    }
    if (m_selectedRow != before && m_listener) {
        m_listener->selectionChanged(this, m_selectedRow);
    }
}

void ListBox::select(int row)
{
    // Remembered so that the listener hears only of real changes; selecting the same row again is
    // silent.
    const int before = m_selectedRow;
    if (row >= 0 && row < getRowCount()) {
        scrollIntoView(row);
        // Again after the next layout, when the view size is known.
        m_scrollIntoViewPending = true;
    } else if (!m_stickySelection) {
        m_selectedRow = -1;
    }
    if (m_selectedRow != before && m_listener) {
        m_listener->selectionChanged(this, m_selectedRow);
    }
}

void ListBox::scrollIntoView(int row)
{
    // The selection is set before the font check, so it works without a font; only the scrolling
    // is skipped, which also avoids dividing by zero.
    m_selectedRow = row;
    const int lineHeight = getLineHeight();
    if (lineHeight <= 0) {
        return;
    }
    const int rowTop = lineHeight * row;
    if (rowTop - m_scrollY < 0) {
        setScrollY(rowTop);
    }
    // Puts the row last in the view. With 20-pixel rows, a 100-pixel view and no scroll, row 7
    // starts at 140, so the scroll becomes (7 - 5 + 1) * 20 = 60 and the row spans 80 to 100.
    if (rowTop - m_scrollY + lineHeight >= m_viewHeight) {
        setScrollY((row - m_viewHeight / lineHeight + 1) * lineHeight);
    }
}

int ListBox::getSelectedIndex() const { return m_selectedRow; }
void ListBox::setListener(Listener* listener) { m_listener = listener; }
void ListBox::setStickySelection(bool sticky) { m_stickySelection = sticky; }

void ListBox::setScrollX(int x) { Scrollable::setScrollX(x); }

void ListBox::setScrollY(int y)
{
    const int lineHeight = getLineHeight();
    if (lineHeight > 0) {
        // Snaps to the nearest row: with 20-pixel rows, 29 becomes 20 and 31 becomes 40.
        y = lineHeight * roundToInt(static_cast<double>(y) / lineHeight);
    }
    Scrollable::setScrollY(y);
}

void ListBox::update()
{
    // The scroll snaps to whole rows, so a step shorter than a row (a font set after construction)
    // would leave the arrows dead.
    m_arrowStep = getLineHeight();
    m_contentWidth = 0;
    // Set before the base class update, so that it works with the current number of rows.
    m_contentHeight = getRowCount() * std::max(getLineHeight(), 0);
    Scrollable::update();
    if (m_scrollIntoViewPending) {
        m_scrollIntoViewPending = false;
        scrollIntoView(m_selectedRow);
    }
}

void ListBox::draw()
{
    Scrollable::draw();
    const int lineHeight = getLineHeight();
    if (!m_font || lineHeight <= 0) {
        return;
    }
    const int left = getScreenLeft();
    const int top = getScreenTop();
    const double alpha = m_effectiveAlpha;
    for (int i = 0; i < getRowCount(); ++i) {
        const int offset = i * lineHeight - m_scrollY;
        // Rows partly outside the view are not drawn at all.
        if (offset < 0 || offset + lineHeight > m_viewHeight) {
            continue;
        }
        if (i == m_selectedRow) {
            // The highlight is drawn before the text, or it would cover it.
            Shapes::getInstance()->fillRect(nullptr, left - m_scrollX, top + offset,
                                            left + m_viewWidth, top + offset + lineHeight, 0.2, 0.2,
                                            1.0, alpha);
            m_font->setColour(1.0, 1.0, 1.0, alpha);
        } else {
            m_font->setColour(0.0, 0.0, 0.0, alpha);
        }
        drawRow(i, left - m_scrollX, top + offset);
    }
}

void ListBox::drawRow(int row, int x, int y)
{
    if (row < 0 || row >= getRowCount() || !m_font) {
        return;
    }
    const std::vector<std::string>& texts = m_rows[static_cast<size_t>(row)];
    // Texts without a column are not drawn, and a list without columns shows no text: three texts
    // and two columns draw two.
    const size_t count = std::min(texts.size(), m_columns.size());
    for (size_t i = 0; i < count; ++i) {
        const Column& column = m_columns[i];
        // The right edge is capped at the view width: a column ending at 300 in a 250-pixel view
        // aligns to 250.
        const int right = x + std::min(m_viewWidth, column.x2);
        switch (column.alignment) {
        case kAlignLeft:
            m_font->drawLeft(texts[i], x + column.x1, y);
            break;
        case kAlignRight:
            m_font->drawRight(texts[i], right, y);
            break;
        case kAlignCentre:
            m_font->drawCentred(texts[i], x + column.x1, right, y);
            break;
        default:
            break;
        }
    }
}

void ListBox::mouseDown(int x, int y, int button)
{
    const int localX = parentToLocalX(x);
    const int localY = parentToLocalY(y);
    const int lineHeight = getLineHeight();
    if (lineHeight > 0 && localX >= 0 && localX < m_viewWidth && localY >= 0 &&
        localY < m_viewHeight) {
        // With a scroll of 60 and 20-pixel rows, a click at 45 gives 105 / 20, which is row 5.
        select((localY + m_scrollY) / lineHeight);
    }
    Scrollable::mouseDown(x, y, button);
}

void ListBox::handleEvent(const GuiEvent& event)
{
    Scrollable::handleEvent(event);
    if (event.type != GuiEvent::kKeyDown) {
        return;
    }
    if (event.key == kKeyUp && m_selectedRow > 0) {
        select(m_selectedRow - 1);
    } else if (event.key == kKeyDown && m_selectedRow < getRowCount() - 1) {
        select(m_selectedRow + 1);
    }
}

} // namespace PZUI
