#pragma once

#include "game/app/player/MultiLevelPosition.h"
#include "pzui/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Level;
class LevelPlay;

// The running multi-level: a chain of sub-levels, each an ordinary level drawn at its own scale,
// read from the levels folder's "multilevels/" + name + ".xml". Sub-level k lies inside sub-level
// k + 1: a point p of k is p * (scale k / scale k+1) + offset k in k + 1. The definition builds and
// owns every sub-level, tracks the current one and the short transition after a change, and
// converts lengths, areas and points between sub-levels. Main thread only.
class MultiLevelDef : public MultiLevelPosition {
public:
    // The owner is handed to every sub-level's element engine; it is not owned.
    explicit MultiLevelDef(LevelPlay* owner);
    // Deletes every sub-level, and with it its element engine and elements.
    ~MultiLevelDef();
    MultiLevelDef(const MultiLevelDef&) = delete;
    MultiLevelDef& operator=(const MultiLevelDef&) = delete;

    // readXML of getFilePath (name), then setName (name).
    void load(const std::string& name);
    static std::string getFilePath(const std::string& name);
    // The multi-level file's name for a level name: the name itself.
    static std::string getFileName(const std::string& name) { return name; }
    // A file that does not load, has no root or holds a bad "level" record leaves the defaults and
    // no sub-levels (a bad record is logged, naming the file).
    void readXML(const std::string& path);
    void setName(const std::string& name) { m_name = name; }
    std::string getName() const override { return m_name; }

    int32_t getSubLevelCount() const { return static_cast<int32_t>(m_subLevels.size()); }
    // Null outside 0..count - 1.
    Level* getSubLevel(int index) const;
    // Whether the sub-level's files were read; one the level reader refused stays in the chain
    // empty, and false here (as for an index outside the chain).
    bool isSubLevelLoaded(int index) const;
    // The first sub-level from first to last, both included, that did not load, or -1.
    int findUnloadedSubLevel(int first, int last) const;
    Level* getCurrentSubLevel() const { return getSubLevel(m_currentIndex); }
    bool getCurrentSubLevelName(std::string& name) const override;
    Level* getPreviousSubLevel() const { return getSubLevel(m_currentIndex - 1); }
    // -1 while there is no sub-level.
    int32_t getCurrentSubLevelIndex() const { return m_currentIndex; }
    // The first sub-level of exactly that name, or -1.
    int findSubLevelIndex(const std::string& name) const;
    Level* getSubLevelByName(const std::string& name) const { return getSubLevel(findSubLevelIndex(name)); }
    bool hasNextSubLevel() const { return m_currentIndex < getSubLevelCount() - 1; }
    // Moves on and starts the transition; nothing on the last sub-level.
    void advanceSubLevel();
    bool isInTransition() const { return m_inTransition; }
    // Elapsed / duration, clamped to 0..1.
    double getTransitionProgress() const;
    // Every game update: advances the transition by the frame step; once it has run longer than
    // its duration, it ends and the previous sub-level's water gives its pooled engines back.
    void updateWaterRelease();
    // Ends the transition at once and gives the previous sub-level's pooled engines back.
    void releasePreviousWater();

    // scale i / scale j; 1 when either sub-level does not exist.
    double getScaleRatio(int i, int j) const;
    double convertDistance(double x, int i, int j) const { return x * getScaleRatio(i, j); }
    double convertArea(double x, int i, int j) const;
    // The point of sub-level i in the units of sub-level j, carried one sub-level at a time; a
    // step whose two sub-levels do not both exist is skipped.
    Vector2 convertPosition(const Vector2& point, int i, int j) const;

    // Between the previous sub-level and the current one, with r = previous scale / current scale
    // and o = the previous sub-level's offset. Each returns its input when either does not exist.
    double fromPreviousLength(double x) const;
    double toPreviousLength(double x) const;
    Vector2 fromPreviousPoint(const Vector2& point) const;
    Vector2 toPreviousPoint(const Vector2& point) const;
    // (width * r, height * r).
    Vector2 fromPreviousSize(double width, double height) const;

    int32_t getTimeLimit() const { return m_timeLimit; }
    // 0: grow through the sub-levels; 1: eat a number of special creatures.
    int32_t getVictoryType() const { return m_victoryType; }
    int32_t getNumSpecialEntities() const { return m_numSpecialEntities; }
    // The songs the level's music script allows (track numbers, -1 for a name no track has).
    void addAllowedSong(int track) { m_allowedSongs.push_back(track); }
    const std::vector<int>& getAllowedSongs() const { return m_allowedSongs; }
    int32_t getGoldTime() const { return m_goldTime; }
    int32_t getSilverTime() const { return m_silverTime; }
    int32_t getBronzeTime() const { return m_bronzeTime; }
    std::string getSmallFailString() const { return m_smallFailString; }
    std::string getTipScriptFunction() const { return m_tipScriptFunction; }
    std::string getComicStartFunction() const { return m_comicStartFunction; }
    std::string getComicEndFunction() const { return m_comicEndFunction; }
    std::string getLevelMusicScript() const { return m_levelMusicScript; }

private:
    // The ratio between the previous and the current sub-level, false when either does not exist.
    bool previousRatio(double& ratio, Vector2& offset) const;

    LevelPlay* m_owner = nullptr;
    std::string m_name;
    std::vector<std::unique_ptr<Level>> m_subLevels;
    // Parallel to m_subLevels.
    std::vector<bool> m_loaded;
    int32_t m_currentIndex = -1;
    bool m_inTransition = false;
    double m_transitionElapsed = 0.0;
    double m_transitionDuration = 0.5;
    bool m_engineFlag = false;
    int32_t m_timeLimit = 100;
    int32_t m_victoryType = 0;
    int32_t m_numSpecialEntities = 1;
    int32_t m_goldTime = 50;
    int32_t m_silverTime = 60;
    int32_t m_bronzeTime = 80;
    std::string m_smallFailString;
    std::string m_tipScriptFunction;
    std::string m_comicStartFunction;
    std::string m_comicEndFunction;
    std::string m_levelMusicScript = "levelmusic_default";
    std::vector<int> m_allowedSongs;
};
