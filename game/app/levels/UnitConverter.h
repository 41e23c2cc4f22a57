#pragma once

#include <string>

// Turns a length in metres into short display text with a fitting unit, from picometres to
// exaparsecs; the unit's text comes from the string table (name + "_abr" or "_full").
class UnitConverter {
public:
    static constexpr int kUnitCount = 18;

    static UnitConverter* getInstance();
    static void deleteInstance();

    // The largest unit the length reaches within 0.05 percent, as formatInUnit writes it; "0"
    // for lengths below 0.9995 picometres (zero and negative lengths included).
    std::string formatSize(double metres, bool abbreviated) const;
    // metres / metresPerUnit with three significant digits ("%.3g"), then the unit's text:
    // directly after the number when abbreviated, else after one space.
    std::string formatInUnit(double metres, double metresPerUnit, const std::string& unitName,
                             bool abbreviated) const;

    // The unit names, from "picometers" (0) to "exaparsec" (17); null outside 0..17.
    static const char* getUnitName(int index);

    UnitConverter(const UnitConverter&) = delete;
    UnitConverter& operator=(const UnitConverter&) = delete;

private:
    UnitConverter() = default;

    static UnitConverter* s_instance;
};
