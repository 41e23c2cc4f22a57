#include "game/screens/SaveFailureNotice.h"

#include "game/screens/ScreenFramework.h"
#include "pzui/StringTable.h"

#include <cerrno>
#include <cstring>

// Room for a long folder name and a second message under the first.
SaveFailureNotice::SaveFailureNotice() : NotifyOkWindow(680, 300)
{
    setName(kName);
}

void SaveFailureNotice::reportSaveFailure(const std::string& path, int error)
{
    if (m_saveFailureReported)
        return;
    m_saveFailureReported = true;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        tell(screenText("savefoldermissing"));
        return;
    }
    // "in /home/ann/.local/share/brivogames/zolvane." reads better without the closing slash.
    const std::string folder = path.substr(0, slash == 0 ? 1 : slash);
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        tell(screenText("savefailed", folder));
        break;
    case EACCES:
    case EPERM:
        tell(screenText("savefailednopermission", folder));
        break;
    case EROFS:
        tell(screenText("savefailedreadonly", folder));
        break;
    default:
        tell(StringTable::getInstance()->getText("savefailedother", folder, std::strerror(error)));
        break;
    }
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
