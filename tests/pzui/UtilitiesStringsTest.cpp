/*
 * Checks the number and currency formatting that takes its separator and wording from the string
 * table, both directly and through the functions offered to Lua. The fixture writes a small table
 * to a temporary folder and loads it before each test.
 */
#include "pzui/Utilities.h"

#include "pzui/DebugLog.h"
#include "pzui/Languages.h"
#include "pzui/Paths.h"
#include "pzui/StringTable.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace {

class UtilitiesStringsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_files.writeFile("english_strings.xml",
                          "<Workbook><Worksheet><Table>"
                          "<Row><Cell><Data>digitgroupseparator</Data></Cell><Cell><Data>.</Data></Cell></Row>"
                          "<Row><Cell><Data>numfrancssingular</Data></Cell><Cell><Data>%1% franc</Data></Cell></Row>"
                          "<Row><Cell><Data>numfrancsplural</Data></Cell><Cell><Data>%1% francs</Data></Cell></Row>"
                          "</Table></Worksheet></Workbook>");
        ASSERT_TRUE(StringTable::getInstance()->loadFile(m_files.file("english_strings.xml")));
    }
    // The singletons would otherwise carry the loaded table into later tests. This body runs
    // before the members are destroyed, so the temporary folders still exist while they shut down.
    ~UtilitiesStringsTest() override
    {
        StringTable::deleteInstance();
        Languages::deleteInstance();
        DebugLog::deleteInstance();
        Paths::deleteInstance();
    }

    testsupport::UserFolder m_userFolder;
    testsupport::TempDir m_files;
};

// One takes the singular text and zero the plural. The Lua versions round first, so 1999.5 is
// grouped as 2000 and 0.6 becomes one franc.
TEST_F(UtilitiesStringsTest, NumbersAreGroupedWithTheTablesSeparator)
{
    EXPECT_EQ(formatIntGrouped(1234567), "1.234.567");
    EXPECT_EQ(formatFrancs(1), "1 franc");
    EXPECT_EQ(formatFrancs(0), "0 francs");
    EXPECT_EQ(formatFrancs(25000), "25.000 francs");

    lua_State* state = luaL_newstate();
    lua_pushnumber(state, 1999.5);
    ASSERT_EQ(intToCommaString(state), 1);
    EXPECT_STREQ(lua_tostring(state, -1), "2.000");
    // Empties the stack so that the next argument is again at index 1.
    lua_settop(state, 0);
    lua_pushnumber(state, 0.6);
    ASSERT_EQ(intToFrancs(state), 1);
    EXPECT_STREQ(lua_tostring(state, -1), "1 franc");
    lua_close(state);
}

} // namespace
