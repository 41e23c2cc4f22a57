/*
 * Builds a chain of sub-levels from one XML file and converts lengths, areas and points between
 * them. readXML checks the records first, then creates each Level with its engine and keeps a
 * loaded flag at the same index. The conversions rest on two values of a level: its scale, and its
 * offset, which places its origin in the next sub-level's units. advanceSubLevel moves the current
 * index on and starts a transition; updateWaterRelease has to be called each frame to end it and
 * release the previous sub-level's water engines.
 */
#include "game/world/MultiLevelDef.h"

#include "game/app/levels/LevelColours.h"
#include "game/effects/WaterAreas.h"
#include "game/world/ElementEngine.h"
#include "game/world/Level.h"
#include "pzui/Paths.h"
#include "pzui/Timer.h"
#include "pzui/Utilities.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include "KEngine.h"

#include <algorithm>
#include <cmath>

namespace {

// Past this many powers of ten either way every mantissa gives 0 or infinity; the bound also
// keeps a corrupt exponent from spinning the scale loop for billions of steps.
const int kMaxExponent = 400;

// One "level" child of the file, with the file's defaults.
struct SubLevelRecord {
    std::string name;
    double mantissa = 1.0;
    int exponent = 0;
    double posX = 0.0;
    double posY = 0.0;
    int triggerArea = 0;
    int triggerSpecial = -1;
    bool goToStart = false;
    bool goToStartResume = false;
    // Worked out from mantissa and exponent, not read from the file. It stays 1.0 when the
    // exponent is out of range, and problemOf then refuses the record for that exponent.
    double scale = 1.0;
};

// The scale one power of ten at a time, as the levels were authored.
double scaleOf(double mantissa, int exponent)
{
    // At most one of the loops runs, chosen by the exponent's sign: mantissa 2.5 gives 2500 with
    // exponent 3 and 0.025 with exponent -2.
    double scale = mantissa;
    for (int i = 0; i < exponent; ++i)
        scale *= 10.0;
    for (int i = 0; i > exponent; --i)
        scale /= 10.0;
    return scale;
}

// Empty when the record is usable, else what is wrong with it.
std::string problemOf(const SubLevelRecord& record)
{
    if (record.exponent < -kMaxExponent || record.exponent > kMaxExponent)
        return "exponent " + std::to_string(record.exponent) + " is out of range";
    if (!std::isfinite(record.scale))
        return "its scale is not a finite number";
    if (!std::isfinite(record.posX) || !std::isfinite(record.posY))
        return "its position is not a finite number";
    return std::string();
}

Vector2 dividedBy(const Vector2& v, double divisor)
{
    return Vector2(v.x / divisor, v.y / divisor);
}

} // namespace

MultiLevelDef::MultiLevelDef(LevelPlay* owner) : m_owner(owner)
{
}

MultiLevelDef::~MultiLevelDef() = default;

void MultiLevelDef::load(const std::string& name)
{
    // The name is set whether or not the file could be read, so a definition can carry a name and
    // have no sub-levels.
    readXML(getFilePath(name));
    setName(name);
}

std::string MultiLevelDef::getFilePath(const std::string& name)
{
    return Paths::getInstance()->getLevelsFolder() + "multilevels/" + getFileName(name) + ".xml";
}

void MultiLevelDef::readXML(const std::string& path)
{
    XmlDocument document;
    if (!document.loadFile(path))
        return;
    XmlElement root = document.rootElement();
    if (!root.isValid())
        return;

    // Every record is read and checked before anything is built, so a bad one leaves the
    // definition as a missing file would.
    std::vector<SubLevelRecord> records;
    root.resetIteration();
    for (XmlElement level = root.nextChildElement("level"); level.isValid(); level = root.nextChildElement("level")) {
        SubLevelRecord record;
        level.getString("name", record.name);
        level.getDouble("mantissa", record.mantissa);
        level.getInt("exponent", record.exponent);
        level.getDouble("posx", record.posX);
        level.getDouble("posy", record.posY);
        level.getInt("triggerarea", record.triggerArea);
        level.getInt("triggerspecial", record.triggerSpecial);
        level.getBool("gootostart", record.goToStart);
        level.getBool("gootostartresume", record.goToStartResume);
        if (record.exponent >= -kMaxExponent && record.exponent <= kMaxExponent)
            record.scale = scaleOf(record.mantissa, record.exponent);
        const std::string problem = problemOf(record);
        if (!problem.empty()) {
            KEngine::logMessage("%s", ("multi-level '" + path + "': level '" + record.name + "': " + problem).c_str());
            return;
        }
        records.push_back(record);
    }

    // Read only after every record has passed, so a refused file leaves these settings as they
    // were.
    root.getInt("timelimit", m_timeLimit);
    root.getInt("victorytype", m_victoryType);
    root.getInt("numspecialentities", m_numSpecialEntities);
    root.getInt("goldtime", m_goldTime);
    root.getInt("silvertime", m_silverTime);
    root.getInt("bronzetime", m_bronzeTime);
    root.getString("smallfailstring", m_smallFailString);
    root.getString("tipscriptfunction", m_tipScriptFunction);
    root.getString("comicstartfunction", m_comicStartFunction);
    root.getString("comicendfunction", m_comicEndFunction);
    root.getString("levelmusicscript", m_levelMusicScript);

    for (const SubLevelRecord& record : records) {
        auto level = std::make_unique<Level>();
        // A bare pointer until setElementEngine hands it to the level, which deletes it from then
        // on. The engine must be in place before load, which reads the elements into it. Its
        // pointer back to the level stays good when the unique_ptr is moved into the list, since
        // the Level itself does not move.
        auto* engine = new ElementEngine(m_owner);
        engine->setFlag(m_engineFlag);
        engine->setLevel(level.get());
        level->setElementEngine(engine);
        // A refused file is logged by the reader and leaves the level empty and nameless; it keeps
        // its place and name in the chain, and the game window refuses it before it is played.
        const bool loaded = level->load(record.name, m_engineFlag);
        // The failed load cleared the name; without it findSubLevelIndex could not find this
        // sub-level.
        if (!loaded)
            level->setName(record.name);
        // These setters come after load because a failed load puts every field back to its
        // default. A scale of 1e-19 or less is ignored by setScale and leaves the level at 1.0, so
        // the ratios below divide by a positive number.
        level->setScale(record.scale);
        level->setOffset(Vector2(record.posX, record.posY));
        level->setTriggerArea(static_cast<double>(record.triggerArea));
        level->setTriggerSpecial(record.triggerSpecial);
        level->setGoToStart(record.goToStart);
        level->setGoToStartResume(record.goToStartResume);
        level->setColour(levelColourFor(record.name));
        level->setNameFlagA(levelNameInSetA(record.name));
        level->setNameFlagB(levelNameIsDino10(record.name));
        // Both lists grow together, so one index serves for a sub-level and its loaded flag.
        m_subLevels.push_back(std::move(level));
        m_loaded.push_back(loaded);
    }
    if (!m_subLevels.empty())
        m_currentIndex = 0;
}

Level* MultiLevelDef::getSubLevel(int index) const
{
    if (index < 0 || index >= getSubLevelCount())
        return nullptr;
    return m_subLevels[static_cast<size_t>(index)].get();
}

bool MultiLevelDef::getCurrentSubLevelName(std::string& name) const
{
    const Level* subLevel = getCurrentSubLevel();
    if (!subLevel)
        return false;
    name = subLevel->getName();
    return true;
}

bool MultiLevelDef::isSubLevelLoaded(int index) const
{
    return index >= 0 && index < getSubLevelCount() && m_loaded[static_cast<size_t>(index)];
}

int MultiLevelDef::findUnloadedSubLevel(int first, int last) const
{
    // Both ends are included and cut to the chain: with three sub-levels, -1 to 5 looks at 0, 1
    // and 2. An empty range gives -1.
    for (int i = std::max(first, 0); i <= last && i < getSubLevelCount(); ++i) {
        if (!m_loaded[static_cast<size_t>(i)])
            return i;
    }
    return -1;
}

int MultiLevelDef::findSubLevelIndex(const std::string& name) const
{
    // With duplicate names the earliest sub-level in the chain is found.
    for (size_t i = 0; i < m_subLevels.size(); ++i) {
        if (m_subLevels[i]->getName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

void MultiLevelDef::advanceSubLevel()
{
    if (!hasNextSubLevel())
        return;
    ++m_currentIndex;
    m_inTransition = true;
    m_transitionElapsed = 0.0;
}

double MultiLevelDef::getTransitionProgress() const
{
    // A duration of zero counts as finished and avoids the division; 0.5 s of 2 s gives 0.25.
    double progress = m_transitionDuration > 0.0 ? m_transitionElapsed / m_transitionDuration : 1.0;
    return clampDouble(progress, 0.0, 1.0);
}

void MultiLevelDef::updateWaterRelease()
{
    if (!m_inTransition)
        return;
    m_transitionElapsed += Timer::getFrameStep();
    // The time must exceed the duration, so at exact equality progress is already 1.0 while the
    // water is kept for another step.
    if (m_transitionElapsed > m_transitionDuration)
        releasePreviousWater();
}

void MultiLevelDef::releasePreviousWater()
{
    // Clearing the flag first makes updateWaterRelease return early from now on, so it releases
    // the water once per transition.
    m_inTransition = false;
    if (Level* previous = getPreviousSubLevel()) {
        if (WaterAreas* water = previous->getWaterAreas())
            water->releaseEngines();
    }
}

double MultiLevelDef::getScaleRatio(int i, int j) const
{
    const Level* from = getSubLevel(i);
    const Level* to = getSubLevel(j);
    if (!from || !to)
        return 1.0;
    // Multiplying by this turns a length in i's units into j's: scales 1 and 10 give 0.1, so 50
    // units become 5.
    return from->getScale() / to->getScale();
}

double MultiLevelDef::convertArea(double x, int i, int j) const
{
    const double ratio = getScaleRatio(i, j);
    // An area scales with the square of the length ratio: at 0.1, an area of 100 becomes 1.
    return x * ratio * ratio;
}

Vector2 MultiLevelDef::convertPosition(const Vector2& point, int i, int j) const
{
    // Goes one neighbour at a time because each offset is in the units of the next sub-level only.
    // With scales 1 and 10 and offset (20, 5), point (100, 50) shrinks to (10, 5) and lands at
    // (30, 10). Equal indices return the point unchanged, and a step with an index outside the
    // chain is skipped.
    Vector2 p = point;
    if (i < j) {
        for (int k = i; k < j; ++k) {
            const Level* lower = getSubLevel(k);
            const Level* upper = getSubLevel(k + 1);
            if (lower && upper)
                p = p * (lower->getScale() / upper->getScale()) + lower->getOffset();
        }
    } else if (i > j) {
        for (int k = i; k > j; --k) {
            // Going down undoes the upward step in reverse order, still with the lower level's
            // offset: (30, 10) less (20, 5) is (10, 5), and divided by 0.1 gives (100, 50).
            const Level* lower = getSubLevel(k - 1);
            const Level* upper = getSubLevel(k);
            if (!lower || !upper)
                continue;
            const double ratio = lower->getScale() / upper->getScale();
            // Scales far apart can underflow the ratio; the step is then left out.
            if (ratio != 0.0)
                p = dividedBy(p - lower->getOffset(), ratio);
        }
    }
    return p;
}

bool MultiLevelDef::previousRatio(double& ratio, Vector2& offset) const
{
    // Both outputs are written only on success, so callers test the result and otherwise hand
    // their input back unconverted.
    const Level* previous = getPreviousSubLevel();
    const Level* current = getCurrentSubLevel();
    if (!previous || !current)
        return false;
    ratio = previous->getScale() / current->getScale();
    offset = previous->getOffset();
    return true;
}

double MultiLevelDef::fromPreviousLength(double x) const
{
    double ratio = 1.0;
    Vector2 offset;
    return previousRatio(ratio, offset) ? x * ratio : x;
}

double MultiLevelDef::toPreviousLength(double x) const
{
    double ratio = 1.0;
    Vector2 offset;
    // A ratio that underflowed to zero cannot be undone, so the length comes back as it was.
    if (!previousRatio(ratio, offset) || ratio == 0.0)
        return x;
    return x / ratio;
}

Vector2 MultiLevelDef::fromPreviousPoint(const Vector2& point) const
{
    double ratio = 1.0;
    Vector2 offset;
    // The same step as convertPosition from the previous sub-level to the current one;
    // toPreviousPoint is its inverse.
    return previousRatio(ratio, offset) ? point * ratio + offset : point;
}

Vector2 MultiLevelDef::toPreviousPoint(const Vector2& point) const
{
    double ratio = 1.0;
    Vector2 offset;
    if (!previousRatio(ratio, offset) || ratio == 0.0)
        return point;
    return dividedBy(point - offset, ratio);
}

Vector2 MultiLevelDef::fromPreviousSize(double width, double height) const
{
    double ratio = 1.0;
    Vector2 offset;
    if (!previousRatio(ratio, offset))
        return Vector2(width, height);
    // A size has no place in the level, so the offset fetched with the ratio is left out.
    return Vector2(width * ratio, height * ratio);
}
