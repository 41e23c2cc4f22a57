#pragma once

#include <string>
#include <vector>

#include "pzui/Scrollable.h"

namespace PZUI {

class Listener;

// Rows of texts laid out in columns, one row selectable with the mouse or the up and down keys;
// the listener hears of every change of the selected row. Rows are one line of the window font
// high, and the scroll position always lands on a whole row.
class ListBox : public Scrollable {
public:
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignRight = 1;
    static constexpr int kAlignCentre = 4;

    ListBox();
    ~ListBox() override;

    // x1 and x2 in pixels from the row's left; alignment 0 left, 1 right, 4 centred.
    void addColumn(int x1, int x2, int alignment);
    // A row holding one text (the first column).
    void addRow(const std::string& text);
    // A row with one text per column; texts beyond the column count are not drawn.
    void addRow(const std::vector<std::string>& texts);
    // Removes every row; the selection becomes -1 unless it is sticky.
    void clear();
    // A row outside 0..count-1 clears the selection unless it is sticky. The listener hears of a
    // change only.
    void select(int row);
    // Selects the row without telling the listener and scrolls so that it is wholly in view.
    void scrollIntoView(int row);
    int getSelectedIndex() const;
    // Not owned; must outlive the list box.
    void setListener(Listener* listener);
    void setStickySelection(bool sticky);

    int getRowCount() const { return static_cast<int>(m_rows.size()); }
    // The window font's line height; 0 or less when the font has no face.
    int getLineHeight() const;

    // The texts of one row at (x, y) in screen pixels, in the current font colour.
    virtual void drawRow(int row, int x, int y);

    void setScrollX(int x) override;
    void setScrollY(int y) override;
    void update() override;
    void draw() override;
    void mouseDown(int x, int y, int button) override;
    void handleEvent(const GuiEvent& event) override;

private:
    struct Column {
        int x1 = 0;
        int x2 = 0;
        int alignment = kAlignLeft;
    };

    std::vector<std::vector<std::string>> m_rows;
    int m_selectedRow = -1;
    bool m_stickySelection = false;
    Listener* m_listener = nullptr;
    bool m_scrollIntoViewPending = false;
    std::vector<Column> m_columns;
};

} // namespace PZUI
