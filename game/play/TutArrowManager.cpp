#include "game/play/TutArrowManager.h"

#include "KEngine.h"
#include "game/play/TutArrow.h"
#include "game/world/ElementPath.h"
#include "pzui/ImageMap.h"
#include "pzui/Timer.h"

namespace {

const char kWhitePicture[] = "white";

} // namespace

TutArrowManager::TutArrowManager() = default;

TutArrowManager::~TutArrowManager()
{
    // The arrows' strips and the picture belong to the renderer: they go with the manager.
    m_arrows.clear();
    m_white.reset();
}

bool TutArrowManager::create(const std::string& name, const std::shared_ptr<ElementPath>& path)
{
    if (!path) {
        KEngine::logMessage("tutorial arrow '%s': the level has no such path", name.c_str());
        return false;
    }
    auto arrow = std::make_unique<TutArrow>();
    arrow->setPath(path);
    arrow->show();
    m_arrows[name] = std::move(arrow);
    return true;
}

void TutArrowManager::addPoint(const std::string& name, const Vector2& point)
{
    if (TutArrow* arrow = find(name))
        arrow->addPoint(point);
}

void TutArrowManager::remove(const std::string& name)
{
    if (TutArrow* arrow = find(name))
        arrow->hide();
}

void TutArrowManager::update(double step)
{
    for (auto it = m_arrows.begin(); it != m_arrows.end();) {
        it->second->update(step);
        if (it->second->isGone())
            it = m_arrows.erase(it);
        else
            ++it;
    }
}

void TutArrowManager::update() { update(Timer::getFrameStep()); }

void TutArrowManager::draw(LayerView& view)
{
    if (m_arrows.empty())
        return;
    KGraphic* picture = getPicture();
    if (!picture)
        return;
    for (auto& [name, arrow] : m_arrows)
        arrow->draw(view, picture);
}

void TutArrowManager::clear() { m_arrows.clear(); }

TutArrow* TutArrowManager::find(const std::string& name) const
{
    const auto found = m_arrows.find(name);
    return found == m_arrows.end() ? nullptr : found->second.get();
}

KGraphic* TutArrowManager::getPicture()
{
    if (m_white && m_white->getPicture())
        return m_white->getPicture();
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
