/*
 * Tests how lengths in metres become short texts with a fitting unit, using a string table made up
 * for the purpose. Before each test the fixture writes unit names to a temporary XML file and
 * loads it; afterwards it deletes the singletons, so no table or converter carries over. Expected
 * texts thus combine the converter's rounding and choice of unit with the fixture's own words.
 */
#include "game/app/levels/UnitConverter.h"

#include "pzui/DebugLog.h"
#include "pzui/Paths.h"
#include "pzui/StringTable.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class UnitConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every unit's texts, as the English table words them; the abbreviation of the parsec
        // units is left out on purpose.
        std::string rows;
        for (int i = 0; i < UnitConverter::kUnitCount; ++i) {
            const std::string unit = UnitConverter::getUnitName(i);
            rows += "<Row><Cell><Data>" + unit + "_full</Data></Cell><Cell><Data>" + unit +
                    "</Data></Cell></Row>";
            if (unit.find("parsec") == std::string::npos)
                rows += "<Row><Cell><Data>" + unit + "_abr</Data></Cell><Cell><Data>[" + unit +
                        "]</Data></Cell></Row>";
        }
        m_files.writeFile("strings.xml",
                          "<Workbook><Worksheet><Table>" + rows + "</Table></Worksheet></Workbook>");
        ASSERT_TRUE(StringTable::getInstance()->loadFile(m_files.file("strings.xml")));
    }

    void TearDown() override
    {
        UnitConverter::deleteInstance();
        StringTable::deleteInstance();
        DebugLog::deleteInstance();
        Paths::deleteInstance();
    }

    testsupport::UserFolder m_userFolder;
    testsupport::TempDir m_files;
};

TEST_F(UnitConverterTest, SizesTakeTheLargestUnitTheyReach)
{
    struct Case {
        double metres;
        bool abbreviated;
        const char* expected;
    };
    // Three significant digits are kept, and rounding comes before the unit is settled: 999.6
    // rounds to 1000 meters and so becomes "1 kilometers", while 999.4 stays at 999 meters. At the
    // bottom, 0.9996e-12 still rounds up to one picometer but 0.9994e-12 gives a bare "0", as do
    // zero and negative sizes. The last case is one parsec, whose missing abbreviation shows as
    // "#####".
    const Case cases[] = {
        {1.5, false, "1.5 meters"},
        {1.5, true, "1.5[meters]"},
        {0.0004, false, "400 micrometers"},
        {0.9996, false, "1 meters"},
        {999.6, false, "1 kilometers"},
        {999.4, false, "999 meters"},
        {0.02, true, "2[centimeters]"},
        {0.005, false, "5 millimeters"},
        {1234.0, false, "1.23 kilometers"},
        {1.496e11, false, "1 astronomicalunit"},
        {1e40, false, "3.24e+05 exaparsec"},
        {1e-12, false, "1 picometers"},
        {0.9996e-12, false, "1 picometers"},
        {0.9994e-12, false, "0"},
        {0.0, true, "0"},
        {-3.0, false, "0"},
        {3.086e16, true, "1#####"},
    };
    const UnitConverter* converter = UnitConverter::getInstance();
    for (const Case& c : cases)
        EXPECT_EQ(converter->formatSize(c.metres, c.abbreviated), c.expected) << c.metres;
}

TEST_F(UnitConverterTest, EveryUnitHasANameAndTheTableEndsAtExaparsecs)
{
    EXPECT_STREQ(UnitConverter::getUnitName(0), "picometers");
    EXPECT_STREQ(UnitConverter::getUnitName(9), "astronomicalunit");
    EXPECT_STREQ(UnitConverter::getUnitName(17), "exaparsec");
    EXPECT_EQ(UnitConverter::getUnitName(18), nullptr);
    EXPECT_EQ(UnitConverter::getUnitName(-1), nullptr);
    // Naming the unit bypasses the choice of scale, so half a metre stays in meters instead of
    // dropping to a smaller unit.
    EXPECT_EQ(UnitConverter::getInstance()->formatInUnit(0.5, 1.0, "meters", false), "0.5 meters");
}

} // namespace
