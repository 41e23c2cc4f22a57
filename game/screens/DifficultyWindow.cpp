/*
 * Shows one toggle button per difficulty and stores the choice when OK is pressed. The position of
 * a button in the table, in the button array and in the column is the difficulty number handed to
 * the options, so the three stay in step. Showing the dialog selects the stored difficulty. OK
 * either closes straight away or raises a notice, in which case update closes the dialog once that
 * notice is acknowledged.
 */
#include "game/screens/DifficultyWindow.h"

#include "game/app/player/Options.h"
#include "game/play/GameWindow.h"
#include "game/screens/NotifyOkWindow.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/WidgetPlacement.h"
#include "pzui/GraphicGroupBox.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"
#include "pzui/ToggleButtonGroup.h"

namespace {

FramedDialog::Look settingsLook()
{
    FramedDialog::Look look;
    look.backdrop = FramedDialog::Backdrop::Opaque;
    look.coversOptions = true;
    return look;
}

struct DifficultyButton {
    const char* key;
    const char* tooltipKey;
};

// The order is the stored value: index 0 is veryeasy and index 4 is veryhard. Reordering the rows
// would change the meaning of difficulties already set in the options.
const DifficultyButton kButtons[DifficultyWindow::kDifficultyCount] = {
    {"veryeasy", "veryeasybuttontip"}, {"easy", "easybuttontip"},         {"normal", "normalbuttontip"},
    {"hard", "hardbuttontip"},         {"veryhard", "veryhardbuttontip"},
};

} // namespace

DifficultyWindow::DifficultyWindow() : FramedDialog(1, "difficultywindow", settingsLook())
{
    StringTable* strings = StringTable::getInstance();
    setTitle(strings->getText("difficultywindowtitle"));
    placeCentred(360, 640);

    m_okButton = makeTextButton(0, "ok", 30, 30, 300, kAnchorCentre, kAnchorBottom);
    m_okButton->setTooltip(true, strings->getText("returntooptions"));

    m_groupBox = std::make_unique<PZUI::GraphicGroupBox>(0);
    placeWidget(*m_groupBox, 30, 70, 264, 450, kAnchorCentre, kAnchorTop);
    addChild(m_groupBox.get());

    m_difficultyGroup = std::make_unique<PZUI::ToggleButtonGroup>();
    for (int i = 0; i < kDifficultyCount; ++i) {
        auto* button = new PZUI::TextButton(0);
        button->setText(strings->getText(kButtons[i].key));
        button->setTooltip(true, strings->getText(kButtons[i].tooltipKey));
        // Buttons are spaced 86 apart from a margin of 10, so the five sit at 10, 96, 182, 268 and
        // 354.
        placeWidget(*button, 0, 10 + 86 * i, 240, -1, kAnchorLeft, kAnchorTop);
        m_difficultyGroup->addButton(button);
        m_buttons[i] = button;
    }
    placeWidget(*m_difficultyGroup, 0, 0, -1, -1, kAnchorCentre, kAnchorTop);
    m_difficultyGroup->fitToButtons();
    m_difficultyGroup->setAlpha(1.0);
    m_difficultyGroup->setListener(this);
    m_groupBox->addChild(m_difficultyGroup.get());

    m_notice = std::make_unique<NotifyOkWindow>();
    addChild(m_notice.get());
    setSuppressSizeVariants(true);
}

DifficultyWindow::~DifficultyWindow()
{
    m_okButton.reset();
    // The toggle group goes before the group box that has it as a child.
    m_difficultyGroup.reset();
    m_groupBox.reset();
    m_notice.reset();
}

// Gives null for a number outside 0 to 4, which lets onShow skip the selection when the options
// hold such a value.
PZUI::TextButton* DifficultyWindow::getDifficultyButton(int difficulty) const
{
    if (difficulty < 0 || difficulty >= kDifficultyCount)
        return nullptr;
    return m_buttons[difficulty];
}

void DifficultyWindow::onShow()
{
    if (PZUI::TextButton* button = getDifficultyButton(Options::getInstance()->getDifficulty()))
        m_difficultyGroup->selectButton(button);
    FramedDialog::onShow();
}

void DifficultyWindow::close() { closeDialogTo(*this, "optionswindow"); }

void DifficultyWindow::buttonClicked(PZUI::Window* sender)
{
    // The toggle group reports to this window too; its clicks are ignored here, as the choice is
    // read only on OK.
    if (sender != m_okButton.get())
        return;
    Options* options = Options::getInstance();
    const PZUI::Button* selected = m_difficultyGroup->getSelectedButton();
    for (int i = 0; i < kDifficultyCount; ++i) {
        if (selected == m_buttons[i])
            options->setDifficulty(i);
    }
    const GameWindow* game = GameWindow::getRunning();
    // The options already hold the new choice here, while the running level reports its own
    // difficulty, so the comparison shows whether the choice differs from what is being played.
    if (m_openedFrom == 0 && game && options->getDifficulty() != game->getDifficulty()) {
        m_notice->setText(StringTable::getInstance()->getText("difficultychange"));
        m_notice->setVisible(true);
        // The dialog stays open under the notice; update does the closing.
        return;
    }
    close();
}

void DifficultyWindow::update()
{
    FramedDialog::update();
    if (m_notice->isVisible() && m_notice->wasOkPressed()) {
        m_notice->setVisible(false);
        close();
    }
}
