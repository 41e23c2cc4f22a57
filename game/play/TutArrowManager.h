#pragma once

#include "game/play/ScriptManager.h"
#include "pzui/Vector2.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>

class ElementPath;
class ImageMap;
class KGraphic;
class LayerView;
class TutArrow;

// The tutorial arrows of the running level under the names the level script gave them. The game
// window owns one, steps it every level update and empties it at level start and at every
// sub-level change; the level's element engine draws it. Main thread only.
class TutArrowManager {
public:
    // The points a script may add to one arrow: our arrows follow their paths and add none, and
    // every point lengthens the ribbon drawn each frame.
    static constexpr std::size_t kMaxAddedPoints = 1000;

    TutArrowManager();
    virtual ~TutArrowManager();
    TutArrowManager(const TutArrowManager&) = delete;
    TutArrowManager& operator=(const TutArrowManager&) = delete;

    // A new arrow along the path, fading in; one already under the name goes at once. A null path
    // (a path name the level does not have) makes no arrow: false, with one log line. The arrows
    // and their points count against the scripts' memory: one that would pass its bound is not
    // made, and the script's call is refused (ScriptManager::refuseCall).
    bool create(const std::string& name, const std::shared_ptr<ElementPath>& path);
    // Unknown names are ignored. Past kMaxAddedPoints, or the scripts' memory, the point is not
    // added and the script's call is refused.
    void addPoint(const std::string& name, const Vector2& point);
    // Starts the arrow fading out; it stays until it is gone. Unknown names are ignored.
    void remove(const std::string& name);
    // Steps every arrow by step seconds, in name order, and drops the ones that are gone.
    void update(double step);
    // update with the timer's frame step.
    void update();
    virtual void draw(LayerView& view);
    // Every arrow goes at once, without fading.
    void clear();

    // Null for an unknown name.
    TutArrow* find(const std::string& name) const;
    int getCount() const { return static_cast<int>(m_arrows.size()); }
    // Every arrow, by name in name order.
    const std::map<std::string, std::unique_ptr<TutArrow>>& getArrows() const { return m_arrows; }

    // The plain "white" picture the ribbons are drawn with, loaded on first use; null (logged
    // once) when it cannot be loaded.
    KGraphic* getPicture();

private:
    // What an arrow under that name holds of the scripts' memory.
    static std::size_t keptBytesOf(const std::string& name, const TutArrow& arrow);
    void drop(std::map<std::string, std::unique_ptr<TutArrow>>::iterator arrow);

    std::map<std::string, std::unique_ptr<TutArrow>> m_arrows;
    ScriptManager::KeptBytes m_keptBytes;
    std::unique_ptr<ImageMap> m_white;
    bool m_whiteTried = false;
};
