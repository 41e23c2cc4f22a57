/*
 * Finds the unit that suits a length by scanning the table from largest to smallest, then joins
 * the scaled number and the unit's translated text.
 */
#include "game/app/levels/UnitConverter.h"

#include "pzui/StringTable.h"

#include <cstdio>

UnitConverter* UnitConverter::s_instance = nullptr;

namespace {

struct Unit {
    const char* name;
    double metres;
};

// Must stay in ascending order, since formatSize takes the first match from the end. Neighbours
// are at most a factor of 1000 apart, which keeps numbers short.
const Unit kUnits[UnitConverter::kUnitCount] = {
    {"picometers", 1e-12},
    {"nanometers", 1e-9},
    {"micrometers", 1e-6},
    {"millimeters", 0.001},
    {"centimeters", 0.01},
    {"meters", 1.0},
    {"kilometers", 1000.0},
    {"megameters", 1e6},
    {"gigameters", 1e9},
    {"astronomicalunit", 1.496e11},
    {"kiloastronomicalunit", 1.496e14},
    {"parsec", 3.086e16},
    {"kiloparsec", 3.086e19},
    {"megaparsec", 3.086e22},
    {"gigaparsec", 3.086e25},
    {"teraparsec", 3.086e28},
    {"petaparsec", 3.086e31},
    {"exaparsec", 3.086e34},
};

// A length just under a unit boundary already takes the larger unit (and prints as 1).
const double kThresholdFactor = 0.9995;

} // namespace

UnitConverter* UnitConverter::getInstance()
{
    if (!s_instance)
        s_instance = new UnitConverter();
    return s_instance;
}

void UnitConverter::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

const char* UnitConverter::getUnitName(int index)
{
    if (index < 0 || index >= kUnitCount)
        return nullptr;
    return kUnits[index].name;
}

// 999.6 metres passes the kilometre threshold of 999.5 and prints as 1; 999.4 stays in metres and
// prints as 999.
std::string UnitConverter::formatSize(double metres, bool abbreviated) const
{
    for (int i = kUnitCount - 1; i >= 0; --i) {
        if (metres >= kThresholdFactor * kUnits[i].metres)
            return formatInUnit(metres, kUnits[i].metres, kUnits[i].name, abbreviated);
    }
    return "0";
}

std::string UnitConverter::formatInUnit(double metres, double metresPerUnit,
                                        const std::string& unitName, bool abbreviated) const
{
    const std::string unitText =
        StringTable::getInstance()->getText(unitName + (abbreviated ? "_abr" : "_full"));
    char number[64];
    // From 999.5 exaparsecs up no larger unit is left, and "%.3g" switches to an exponent.
    std::snprintf(number, sizeof number, "%.3g", metres / metresPerUnit);
    // The brackets make a std::string first; two character arrays cannot be added.
    return abbreviated ? number + unitText : number + (" " + unitText);
}
