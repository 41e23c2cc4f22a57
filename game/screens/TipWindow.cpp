#include "game/screens/TipWindow.h"

TipWindow::TipWindow()
{
    setName("tipwindow");
}

TipWindow::~TipWindow() = default;

void TipWindow::clear()
{
    m_title.clear();
    m_text.clear();
    m_image.clear();
}
