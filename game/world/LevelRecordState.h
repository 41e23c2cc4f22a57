#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class ImageMapCellRef;

// What the records of one level file share while it is read or written: the table of image-map
// cells that decorations refer to by index, the running values that entity and decoration records
// are delta-coded against, and the first problem a record met. One file at a time; main thread only.
class LevelRecordState {
public:
    // Entries may be null: a cell name that no image map holds.
    static std::vector<const ImageMapCellRef*>& cells();
    // The names behind the table while a level is written.
    static std::vector<std::string>& cellNames();
    // The cell reference at index, or null for an index outside the table or an unknown cell.
    static const ImageMapCellRef* cellAt(int32_t index);
    // The index of the name in cellNames, or -1.
    static int32_t indexOfCellName(const std::string& name);

    // Before every element block: previous x, y and priority 0, previous picture index -1.
    static void resetRunningValues();
    static int32_t previousX;
    static int32_t previousY;
    static int32_t previousPriority;
    static int32_t previousImageIndex;
    // Running sums of file values wrap around instead of overflowing.
    static int32_t wrappingAdd(int32_t a, int32_t b);
    static int32_t wrappingSubtract(int32_t a, int32_t b);
    // floor(value + 0.5) and floor(value x 100 + 0.5), held inside the int32 range (0 for NaN).
    static int32_t toRoundedInt(double value);
    static int32_t toHundredths(double value);

    // Lengths and coordinates beyond this are no level's; the physics world could not even hold
    // them in its single precision once scaled.
    static constexpr double kLargestNumber = 1e9;
    // Finite and no larger than kLargestNumber either way.
    static bool isUsableNumber(double value);
    // Notes "<what> is not a usable number" and answers false unless every value is usable.
    static bool checkNumbers(const std::string& what, std::initializer_list<double> values);

    // The first problem noted since the last clear wins; later ones are dropped.
    static void noteProblem(const std::string& problem);
    static const std::string& getProblem();
    // Empties the tables and the problem, and resets the running values.
    static void clear();
};
