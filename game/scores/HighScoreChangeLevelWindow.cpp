/*
 * Lists the score tables of the current difficulty and records which button was pressed. A row
 * number is not a table index: setup notes the table index of each row in m_tableIndexes, and
 * getSelectedTableIndex translates the selected row back through it. List and vector must
 * therefore be filled together and in the same order. A click only raises a flag, which stays up
 * until the next setup.
 */
#include "game/scores/HighScoreChangeLevelWindow.h"

#include "game/app/player/Options.h"
#include "game/scores/HighScoreLevels.h"
#include "game/screens/WidgetPlacement.h"
#include "pzui/GroupBox.h"
#include "pzui/ListBox.h"
#include "pzui/Manager.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"

namespace {

FramedDialog::Look pickerLook()
{
    FramedDialog::Look look;
    look.modal = false;
    look.backdrop = FramedDialog::Backdrop::Dimmed;
    return look;
}

} // namespace

HighScoreChangeLevelWindow::HighScoreChangeLevelWindow()
    : FramedDialog(1, "highscorechangelevelwindow", pickerLook())
{
    setTitle(StringTable::getInstance()->getText("changeleveltitle"));
    placeCentred(410, 500);
    setModal(true);

    m_okButton = makeTextButton(0, "ok", 20, 24, 370, kAnchorCentre, kAnchorBottom);
    m_cancelButton = makeTextButton(0, "cancel", 20, 24, 184, kAnchorLeft, kAnchorBottom);
    // Made but hidden: the player sees ok alone, though buttonClicked handles both.
    m_cancelButton->setVisible(false);

    m_groupBox = std::make_unique<PZUI::GroupBox>();
    placeWidget(*m_groupBox, 20, 66, 370, 320, kAnchorLeft, kAnchorTop);
    addChild(m_groupBox.get());

    m_list = std::make_unique<PZUI::ListBox>();
    placeWidget(*m_list, 0, 0, 369, 319, kAnchorLeft, kAnchorTop);
    m_list->setAlpha(1.0);
    m_list->addColumn(0, 500, 0);
    m_list->setStickySelection(true);
    m_list->setListener(this);
    m_list->setVisible(true);
    // The box and the window get plain pointers here; ownership stays with the unique_ptr members.
    m_groupBox->addChild(m_list.get());
}

HighScoreChangeLevelWindow::~HighScoreChangeLevelWindow()
{
    // The list goes before the box that holds it.
    m_okButton.reset();
    m_cancelButton.reset();
    m_list.reset();
    m_groupBox.reset();
}

void HighScoreChangeLevelWindow::setup(int currentTableIndex)
{
    m_tableIndexes.clear();
    m_list->clear();
    const HighScoreLevels* tables = HighScoreLevels::getInstance();
    const int difficulty = Options::getInstance()->getDifficulty();
    for (int i = 0; i < tables->getCount(); ++i) {
        const HighScoreLevel* table = tables->getLevel(i);
        // Skipped tables are what makes rows and indexes differ: with 40 tables for each
        // difficulty, row 0 at difficulty 1 stands for table 40.
        if (table->difficulty != difficulty)
            continue;
        m_list->addRow(table->displayName);
        m_tableIndexes.push_back(i);
    }
    m_okPressed = false;
    m_cancelPressed = false;

    // Row 0 stays chosen when the current table is not in the list, for example because it belongs
    // to another difficulty.
    int selected = 0;
    for (size_t row = 0; row < m_tableIndexes.size(); ++row) {
        if (m_tableIndexes[row] == currentTableIndex)
            selected = static_cast<int>(row);
    }
    m_list->select(selected);
}

int HighScoreChangeLevelWindow::getSelectedTableIndex() const
{
    const int row = m_list->getSelectedIndex();
    // Covers a list without a selection as well as an empty one. The 0 returned is also the index
    // of the first table, so the caller cannot tell the two cases apart.
    if (row < 0 || row >= static_cast<int>(m_tableIndexes.size()))
        return 0;
    return m_tableIndexes[static_cast<size_t>(row)];
}

// Senders are told apart by address; a click from another widget changes nothing.
void HighScoreChangeLevelWindow::buttonClicked(PZUI::Window* sender)
{
    if (sender == m_okButton.get())
        m_okPressed = true;
    else if (sender == m_cancelButton.get())
        m_cancelPressed = true;
}

void HighScoreChangeLevelWindow::update()
{
    // Repeated at every update, so black comes back after another window has set its own colour.
    Manager::getInstance()->setClearColour(0.0, 0.0, 0.0);
    FramedDialog::update();
}
