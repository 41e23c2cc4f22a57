/*
 * Turns a failed save or a folder problem into a message for the player. The error number or the
 * folder problem's kind selects the text, and tell puts it into the inherited box and shows the
 * window. The m_saveFailureReported flag limits reportSaveFailure to one message, while tell and
 * tellPlayer bypass it.
 */
#include "game/screens/SaveFailureNotice.h"

#include "game/screens/ScreenFramework.h"
#include "pzui/Paths.h"
#include "pzui/StringTable.h"

#include <cerrno>
#include <cstring>

namespace {

// "in /home/ann/.local/share/brivogames/zolvane." reads better without the closing slash.
std::string withoutClosingSlash(const std::string& folder)
{
    // The size test keeps the root folder "/" from becoming empty.
    return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

} // namespace

// Room for a long folder name and a second message under the first.
SaveFailureNotice::SaveFailureNotice() : NotifyOkWindow(680, 300)
{
    // Replaces the base class's name, since tellPlayer finds the notice by this one.
    setName(kName);
}

void SaveFailureNotice::reportSaveFailure(const std::string& path, int error)
{
    if (m_saveFailureReported)
        return;
    m_saveFailureReported = true;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        tellWhyThereIsNoFolder();
        return;
    }
    // "/a/b/save.xml" gives "/a/b/" and then "/a/b"; "/save.xml" gives "/", which stays.
    const std::string folder = withoutClosingSlash(path.substr(0, slash + 1));
    switch (error) {
    // A full disk and a used-up quota share one message.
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

void SaveFailureNotice::tellWhyThereIsNoFolder()
{
    const Paths::UserFolderProblem& problem = Paths::getInstance()->getUserFolderProblem();
    const std::string folder = withoutClosingSlash(problem.folder);
    switch (problem.kind) {
    case Paths::UserFolderProblem::kInUse:
        tell(screenText("savefolderinuse", folder));
        break;
    case Paths::UserFolderProblem::kNotMade:
        tell(StringTable::getInstance()->getText("savefoldermissing", folder, std::strerror(problem.error)));
        break;
    default:
        tell(screenText("savefoldernohome"));
        break;
    }
}

void SaveFailureNotice::tell(const std::string& text)
{
    // Visibility is tested before showing: an open notice gains a line, a hidden one starts afresh
    // without its old text.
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
