#include "game/screens/SwitchToTabletWindow.h"

namespace {

// The guard keeps its own clock in fixed steps, whatever the game's time scale.
const double kGuardStep = 0.01;

} // namespace

SwitchToTabletWindow::SwitchToTabletWindow() : TabletQuestionDialog("switchtotabletwindow", "usingtabletswitch") {}

SwitchToTabletWindow::~SwitchToTabletWindow() = default;

void SwitchToTabletWindow::onShow()
{
    TabletQuestionDialog::onShow();
    m_shownTime = 0.0;
}

void SwitchToTabletWindow::update()
{
    TabletQuestionDialog::update();
    m_shownTime += kGuardStep;
}
