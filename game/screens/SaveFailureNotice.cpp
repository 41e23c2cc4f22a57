#include "game/screens/SaveFailureNotice.h"

#include "game/screens/ScreenFramework.h"

// Room for a long folder name and a second message under the first.
SaveFailureNotice::SaveFailureNotice() : NotifyOkWindow(680, 300)
{
    setName(kName);
}

void SaveFailureNotice::reportSaveFailure(const std::string& folder)
{
    if (m_saveFailureReported)
        return;
    m_saveFailureReported = true;
    std::string shown = folder;
    // "in /home/ann/.local/share/brivogames/zolvane." reads better without the closing slash.
    if (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    tell(screenText("savefailed", shown));
}

void SaveFailureNotice::tell(const std::string& text)
{
    setText(isVisible() ? getText() + "\n" + text : text);
    setVisible(true);
}

void SaveFailureNotice::tellPlayer(const std::string& text)
{
    if (auto* notice = dynamic_cast<SaveFailureNotice*>(findScreen(kName)))
        notice->tell(text);
}

void SaveFailureNotice::update()
{
    if (wasOkPressed())
        setVisible(false);
    NotifyOkWindow::update();
}
