/*
 * Keeps the arrows in a map by name and charges each arrow and each added point to the scripts'
 * memory account. Creating an arrow or adding a point charges first and stores afterwards, so a
 * refusal leaves nothing half made. Arrows then leave either singly through drop, which gives back
 * their own share, or all together through clear, which empties the account. One picture, loaded
 * when first needed, serves all ribbons.
 */
#include "game/play/TutArrowManager.h"

#include "KEngine.h"
#include "game/play/TutArrow.h"
#include "game/world/ElementPath.h"
#include "pzui/ImageMap.h"
#include "pzui/Timer.h"

#include <string>

namespace {

const char kWhitePicture[] = "white";

// What an arrow and each of its points hold, with their share of the ribbon built from them.
constexpr std::size_t kArrowBytes = 1024;
constexpr std::size_t kPointBytes = 64;

} // namespace

TutArrowManager::TutArrowManager() = default;

TutArrowManager::~TutArrowManager()
{
    // The arrows' strips and the picture belong to the renderer: they go with the manager.
    m_arrows.clear();
    m_white.reset();
}

// Depends only on the name's length and the number of points, so the sum at removal equals what
// was charged bit by bit: a 5-letter name with 3 points holds 1024 + 5 + 192 = 1221 bytes.
std::size_t TutArrowManager::keptBytesOf(const std::string& name, const TutArrow& arrow)
{
    // The arrow with its ribbon, and each point with the ribbon's share of it.
    return kArrowBytes + name.size() + arrow.getPoints().size() * kPointBytes;
}

void TutArrowManager::drop(std::map<std::string, std::unique_ptr<TutArrow>>::iterator arrow)
{
    // Must come before the erase, which destroys both the name and the arrow that the size is
    // worked out from.
    m_keptBytes.release(keptBytesOf(arrow->first, *arrow->second));
    m_arrows.erase(arrow);
}

bool TutArrowManager::create(const std::string& name, const std::shared_ptr<ElementPath>& path)
{
    if (!path) {
        KEngine::logMessage("tutorial arrow '%s': the level has no such path", name.c_str());
        return false;
    }
    const auto old = m_arrows.find(name);
    // The old arrow gives its bytes back before the new one is charged. If that charge is then
    // refused, the name is left without an arrow.
    if (old != m_arrows.end())
        drop(old);
    auto arrow = std::make_unique<TutArrow>();
    if (!m_keptBytes.charge(keptBytesOf(name, *arrow))) {
        ScriptManager::refuseCall(ScriptManager::memoryFullMessage("createTutArrow"));
        return false;
    }
    arrow->setPath(path);
    arrow->show();
    m_arrows[name] = std::move(arrow);
    return true;
}

void TutArrowManager::addPoint(const std::string& name, const Vector2& point)
{
    TutArrow* arrow = find(name);
    if (!arrow)
        return;
    // Checked before the charge, so a point over the limit costs no memory.
    if (arrow->getPoints().size() >= kMaxAddedPoints) {
        ScriptManager::refuseCall("addTutArrowPoint: an arrow takes at most " + std::to_string(kMaxAddedPoints) +
                                  " points");
        return;
    }
    if (!m_keptBytes.charge(kPointBytes)) {
        ScriptManager::refuseCall(ScriptManager::memoryFullMessage("addTutArrowPoint"));
        return;
    }
    arrow->addPoint(point);
}

void TutArrowManager::remove(const std::string& name)
{
    // The arrow keeps its name and its memory while it fades; update drops it later. Creating
    // another under the same name before then replaces it at once.
    if (TutArrow* arrow = find(name))
        arrow->hide();
}

void TutArrowManager::update(double step)
{
    for (auto it = m_arrows.begin(); it != m_arrows.end();) {
        it->second->update(step);
        // The iterator moves on before drop erases the old element; erasing from a std::map leaves
        // iterators to the other elements valid.
        if (it->second->isGone())
            drop(it++);
        else
            ++it;
    }
}

void TutArrowManager::update() { update(Timer::getFrameStep()); }

void TutArrowManager::draw(LayerView& view)
{
    // Leaving here also keeps the picture from being loaded before there is an arrow to draw.
    if (m_arrows.empty())
        return;
    KGraphic* picture = getPicture();
    if (!picture)
        return;
    for (auto& [name, arrow] : m_arrows)
        arrow->draw(view, picture);
}

void TutArrowManager::clear()
{
    m_arrows.clear();
    // Goes together with emptying the map: without it the scripts would go on paying for arrows
    // that no longer exist.
    m_keptBytes.releaseAll();
}

TutArrow* TutArrowManager::find(const std::string& name) const
{
    const auto found = m_arrows.find(name);
    return found == m_arrows.end() ? nullptr : found->second.get();
}

KGraphic* TutArrowManager::getPicture()
{
    if (m_white && m_white->getPicture())
        return m_white->getPicture();
    // Reached only without a usable picture, so a failed load gives null on every later call.
    if (m_whiteTried)
        return nullptr;
    // One attempt per manager: a missing picture is reported once by the load, not every frame.
    m_whiteTried = true;
    m_white = std::make_unique<ImageMap>(kWhitePicture);
    m_white->load();
    if (!m_white->getPicture())
        return nullptr;
    m_white->addFullImageCell();
    m_white->setCurrentCell(0);
    return m_white->getPicture();
}
