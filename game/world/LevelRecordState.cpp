/*
 * Keeps the state that a level file's records share in statics, so it lasts from one file to the
 * next until clear() empties it. The tables and the problem text are function-local statics, built
 * at first use; resetRunningValues restores only the four running values and leaves the tables and
 * the problem alone.
 */
#include "game/world/LevelRecordState.h"

#include <cmath>
#include <cstdint>

int32_t LevelRecordState::previousX = 0;
int32_t LevelRecordState::previousY = 0;
int32_t LevelRecordState::previousPriority = 0;
int32_t LevelRecordState::previousImageIndex = -1;

namespace {

std::string& problemText()
{
    static std::string problem;
    return problem;
}

} // namespace

std::vector<const ImageMapCellRef*>& LevelRecordState::cells()
{
    static std::vector<const ImageMapCellRef*> table;
    return table;
}

std::vector<std::string>& LevelRecordState::cellNames()
{
    static std::vector<std::string> names;
    return names;
}

const ImageMapCellRef* LevelRecordState::cellAt(int32_t index)
{
    const std::vector<const ImageMapCellRef*>& table = cells();
    if (index < 0 || static_cast<std::size_t>(index) >= table.size())
        return nullptr;
    return table[static_cast<std::size_t>(index)];
}

int32_t LevelRecordState::indexOfCellName(const std::string& name)
{
    const std::vector<std::string>& names = cellNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t LevelRecordState::wrappingAdd(int32_t a, int32_t b)
{
    // Unsigned sums wrap by definition where signed overflow is undefined: INT32_MAX plus 1 gives
    // INT32_MIN, and wrappingSubtract takes it back exactly.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t LevelRecordState::wrappingSubtract(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t LevelRecordState::toHundredths(double value)
{
    return toRoundedInt(value * 100.0);
}

int32_t LevelRecordState::toRoundedInt(double value)
{
    // Halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2.
    const double scaled = std::floor(value + 0.5);
    // Only NaN differs from itself. It and out-of-range values, infinities included, must leave
    // before the cast, which is undefined for them.
    if (!(scaled == scaled))
        return 0;
    if (scaled >= 2147483647.0)
        return INT32_MAX;
    if (scaled <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(scaled);
}

void LevelRecordState::resetRunningValues()
{
    previousX = 0;
    previousY = 0;
    previousPriority = 0;
    previousImageIndex = -1;
}

bool LevelRecordState::isUsableNumber(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kLargestNumber;
}

bool LevelRecordState::checkNumbers(const std::string& what, std::initializer_list<double> values)
{
    for (double value : values) {
        if (!isUsableNumber(value)) {
            noteProblem(what + " is not a usable number");
            return false;
        }
    }
    return true;
}

void LevelRecordState::noteProblem(const std::string& problem)
{
    // Empty text stands for no problem, so noting an empty string leaves the place open.
    if (problemText().empty())
        problemText() = problem;
}

const std::string& LevelRecordState::getProblem()
{
    return problemText();
}

void LevelRecordState::clear()
{
    cells().clear();
    cellNames().clear();
    problemText().clear();
    resetRunningValues();
}
