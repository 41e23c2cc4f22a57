/*
 * Writes small spreadsheet XML files, loads them into the StringTable singleton and checks the
 * texts that come back by key. Lookups have side effects that the tests also follow: a found key
 * is marked as used, and an unknown one gives hashes and a line in the debug log, which is read
 * back from the user folder. Later tests go through the Lua binding, which reaches the same
 * singleton, and through the language list that names the string files. The singletons outlive a
 * test unless they are deleted, so the tests delete them at the end.
 */
#include "pzui/StringTable.h"

#include "pzui/DebugLog.h"
#include "pzui/Languages.h"
#include "pzui/Manager.h"
#include "pzui/Paths.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// A string-table file as a spreadsheet saves it: styles, column indexes and a third column that
// the table ignores.
std::string spreadsheet(const Rows& rows)
{
    // The texts go into the XML as they are, so a row has to escape its own markup, as in
    // &lt;br&gt;. The second worksheet is always added, with the key "second", so that a test can
    // check that it is not read.
    std::string xml =
        "<?xml version=\"1.0\"?>\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
        " <Styles><Style ID=\"s1\"/></Styles>\n"
        " <Worksheet Name=\"Sheet1\">\n"
        "  <Table ExpandedColumnCount=\"3\">\n"
        "   <Column Width=\"80\"/>\n";
    for (const auto& row : rows) {
        xml += "   <Row><Cell><Data ss:Type=\"String\">" + row.first +
               "</Data></Cell><Cell ss:StyleID=\"s1\"><Data ss:Type=\"String\">" + row.second +
               "</Data></Cell><Cell><Data>ignored</Data></Cell></Row>\n";
    }
    xml += "  </Table>\n </Worksheet>\n <Worksheet><Table><Row><Cell><Data>second</Data></Cell>"
           "<Cell><Data>sheet</Data></Cell></Row></Table></Worksheet>\n</Workbook>\n";
    return xml;
}

// Gives the whole log, or an empty text if there is no such file, so a count on it is then 0.
std::string readDebugLog()
{
    std::ifstream in(Paths::getInstance()->getUserFolder() + "debugfile.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Steps on by one character after a match, so overlapping matches count separately: "aa" is found
// twice in "aaa".
int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class StringTableTest : public ::testing::Test {
protected:
    // Runs before the two folders are destroyed. Resetting the services keeps a function set by
    // one test from being called in the next.
    ~StringTableTest() override
    {
        StringTable::deleteInstance();
        Languages::deleteInstance();
        Manager::setServices(Manager::Services());
        DebugLog::deleteInstance();
        Paths::deleteInstance();
    }

    // The singleton (which finds no file in the data folder) filled from our file.
    StringTable* tableOf(const Rows& rows)
    {
        // The table returned belongs to the singleton and stays valid until deleteInstance, so
        // callers must not delete it.
        m_files.writeFile("english_strings.xml", spreadsheet(rows));
        StringTable* table = StringTable::getInstance();
        EXPECT_TRUE(table->loadFile(m_files.file("english_strings.xml")));
        return table;
    }

    testsupport::UserFolder m_userFolder;
    testsupport::TempDir m_files;
};

TEST_F(StringTableTest, PlaceholdersAreFilledInOrderFirstOccurrenceOnly)
{
    struct Case {
        const char* text;
        std::vector<std::string> arguments;
        const char* expected;
    };
    // Filling goes by number and stops at the first one the text lacks: "Only %2%" has no %1%, so
    // it stays as it is. Each argument goes into the text before the next number is looked for.
    // With "%2%" as the first argument the text becomes "%2% %2%", and "z" then replaces the first
    // of the two.
    const Case cases[] = {
        {"Level %1% of %2%", {"3", "10"}, "Level 3 of 10"},
        {"%2% and %1%", {"a", "b"}, "b and a"},
        {"Only %2%", {"x", "y"}, "Only %2%"},
        {"%1% %1%", {"x"}, "x %1%"},
        {"%1%%2%%3%%4%%5%", {"a", "b", "c", "d", "e"}, "abcde"},
        {"%1% then %3%", {"a", "b", "c"}, "a then %3%"},
        {"%1% %2%", {"%2%", "z"}, "z %2%"},
        {"100% sure", {"a"}, "100% sure"},
        {"no placeholders", {}, "no placeholders"},
    };
    Rows rows;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        rows.emplace_back("key" + std::to_string(i), cases[i].text);
    StringTable* table = tableOf(rows);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::vector<std::string> a = cases[i].arguments;
        // Missing arguments become empty strings, which fills the five that the call takes.
        a.resize(5);
        EXPECT_EQ(table->getText("key" + std::to_string(i), a[0], a[1], a[2], a[3], a[4]),
                  cases[i].expected)
            << cases[i].text;
    }
}

TEST_F(StringTableTest, AMissingKeyShowsHashesAndIsLoggedOnce)
{
    StringTable* table = tableOf({{"title", "Zolvane"}});

    // The same unknown key is asked for twice, with and without an argument, and must give one log
    // line. "Title" is a key of its own and gives the second.
    EXPECT_EQ(table->getText("foo"), "#####");
    EXPECT_EQ(table->getText("foo", "an argument"), "#####");
    EXPECT_EQ(table->getText("Title"), "#####") << "keys are compared exactly";
    EXPECT_EQ(table->getText("title"), "Zolvane");
    EXPECT_FALSE(table->hasString("foo"));
    EXPECT_TRUE(table->hasString("title"));

    const std::string log = readDebugLog();
    EXPECT_EQ(countOf(log, " ##### foo not found in string table.\n"), 1);
    EXPECT_EQ(countOf(log, " ##### Title not found in string table.\n"), 1);
    EXPECT_EQ(countOf(log, "not found in string table"), 2);
    EXPECT_TRUE(table->isKeyUsed("title"));
    EXPECT_FALSE(table->isKeyUsed("foo")) << "an unknown key is not kept";
}

// A script can ask for any text as a key, every frame: a key of megabytes once made the log grow by
// its whole length on each call, and stayed in memory.
TEST_F(StringTableTest, AnUnknownKeyIsLoggedCutShortAndNotKept)
{
    StringTable* table = tableOf({{"title", "Zolvane"}});
    const std::string huge(8 << 20, 'k');
    // A two-byte character across the cut is left out whole.
    const std::string accented = std::string(StringTable::kLoggedKeyBytes - 1, 'a') + "\xC3\xA9" + "tail";
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(table->getText(huge), "#####");
        EXPECT_EQ(table->getText(accented), "#####");
    }
    const std::string log = readDebugLog();
    // Three calls with each key would pass this bound if each call logged a line, even a shortened
    // one.
    EXPECT_LT(log.size(), 600u);
    EXPECT_EQ(countOf(log, " ##### " + huge.substr(0, StringTable::kLoggedKeyBytes) + "... (8388608 bytes) not found"), 1);
    EXPECT_EQ(countOf(log, " ##### " + accented.substr(0, StringTable::kLoggedKeyBytes - 1) + "... (105 bytes) not found"), 1);
    EXPECT_FALSE(table->isKeyUsed(huge));

    // Asks for as many new keys as the limit allows, so the limit is reached whatever was logged
    // before. The key after the loop must leave no trace, and the closing notice must appear once.
    for (std::size_t key = 0; key < StringTable::kMostUnknownKeysLogged; ++key)
        table->getText("missing" + std::to_string(key));
    table->getText("one too many");
    const std::string fullLog = readDebugLog();
    EXPECT_EQ(countOf(fullLog, "not found in string table."), static_cast<int>(StringTable::kMostUnknownKeysLogged));
    EXPECT_EQ(countOf(fullLog, "Later keys not found in the string table are not logged.\n"), 1);
    EXPECT_EQ(countOf(fullLog, "one too many"), 0);
}

TEST_F(StringTableTest, TextsAreReadAsTheFileStoresThem)
{
    // The XML reader turns &lt;br&gt; into a br tag, which the table turns into a line break, and
    // the ellipsis character becomes three dots. The literal "Cr\xC3\xA9" is split before "dits"
    // because d is a hex digit and would be taken into the escape.
    StringTable* table = tableOf({
        {"lines", "One&lt;br&gt;Two&lt;br&gt;Three"},
        {"dots", "Wait\xE2\x80\xA6 and \xE2\x80\xA6"},
        {"accents", "Cr\xC3\xA9" "dits"},
        {"", "a row without a key"},
        {"emptytext", ""},
    });

    EXPECT_EQ(table->getText("lines"), "One\nTwo\nThree");
    EXPECT_EQ(table->getText("dots"), "Wait... and ...");
    EXPECT_EQ(table->getText("accents"), "Cr\xC3\xA9" "dits");
    EXPECT_FALSE(table->hasString("")) << "a row without a key is skipped";
    EXPECT_TRUE(table->hasString("emptytext"));
    EXPECT_FALSE(table->hasString("second")) << "only the first worksheet is read";
}

TEST_F(StringTableTest, TheFirstRowWinsExceptOverAnOverrideRow)
{
    // Without an override the first row for a key stays, so "title" is "A". A key ending in _kan
    // sets the key before the suffix, whether it comes first, as for "start", or last, as for
    // "quit". The suffix has to be at the very end, so "x_kany" is an ordinary key, and "_kan"
    // alone has no base key and is skipped.
    StringTable* table = tableOf({
        {"title", "A"},
        {"title", "B"},
        {"start_kan", "K"},
        {"start", "A"},
        {"quit", "A"},
        {"quit_kan", "K"},
        {"x_kany", "ordinary"},
        {"_kan", "no base key"},
    });

    EXPECT_EQ(table->getText("title"), "A");
    EXPECT_EQ(table->getText("start"), "K");
    EXPECT_EQ(table->getText("quit"), "K");
    EXPECT_EQ(table->getText("x_kany"), "ordinary");
    EXPECT_FALSE(table->hasString("x_kan"));
    EXPECT_FALSE(table->hasString("quit_kan")) << "an override row sets only its base key";
    EXPECT_FALSE(table->hasString(""));
}

TEST_F(StringTableTest, AnUnreadableFileLeavesTheTableAsItWas)
{
    StringTable* table = tableOf({{"title", "Zolvane"}});

    // Three kinds of failure: XML that ends too early, sound XML without a table, and no file at
    // all. Each returns false and keeps the loaded texts.
    m_files.writeFile("broken.xml", "<Workbook><Worksheet><Table><Row>");
    m_files.writeFile("notable.xml", "<Workbook><Worksheet/></Workbook>");
    EXPECT_FALSE(table->loadFile(m_files.file("broken.xml")));
    EXPECT_FALSE(table->loadFile(m_files.file("notable.xml")));
    EXPECT_FALSE(table->loadFile(m_files.file("missing.xml")));
    EXPECT_EQ(table->getText("title"), "Zolvane");

    // Reloading reads the data folder, which holds no string table here.
    table->reload();
    EXPECT_FALSE(table->hasString("title"));
    EXPECT_EQ(table->getText("title"), "#####");
}

TEST_F(StringTableTest, UnusedKeysAreTheOnesNeverAskedFor)
{
    StringTable* table = tableOf({
        {"asked", "1"},
        {"marked", "2"},
        {"meters_abr", "m"},
        {"never", "3"},
    });
    Manager::Services services;
    // "meters_full" is not in the table, so this also covers a run-time key without a row. It must
    // not turn up as an unused string.
    services.runtimeStringKeys = [] { return std::vector<std::string>{"meters_abr", "meters_full"}; };
    Manager::setServices(services);
    table->getText("asked");
    table->markKeyUsed("marked");
    // The run-time keys are not counted yet, so "meters_abr" is still listed here. Printing takes
    // them in, and the second query leaves it out.
    EXPECT_EQ(table->findUnusedStrings(), (std::vector<std::string>{"meters_abr", "never"}));

    table->printUnusedStrings();
    EXPECT_EQ(table->findUnusedStrings(), std::vector<std::string>{"never"})
        << "keys the game builds at run time count as used";
    EXPECT_EQ(countOf(readDebugLog(), "Unused string: never\n"), 1);
}

TEST_F(StringTableTest, TheFontsGetEveryTextInKeyOrder)
{
    // The rows are out of order on purpose: the result follows the keys a, b, c and not the file.
    // Each entry is a whole text, not a single character.
    StringTable* table = tableOf({{"b", "second"}, {"a", "first"}, {"c", "\xE2\x82\xAC"}});
    EXPECT_EQ(table->collectCharacters(),
              (std::vector<std::string>{"first", "second", "\xE2\x82\xAC"}));
}

TEST_F(StringTableTest, ScriptsPassStringsAndNumbersAsArguments)
{
    // The returned pointer is not needed, because the Lua function finds the table through the
    // singleton.
    tableOf({{"score", "%1% of %2%, %3%"}, {"5", "a number key"}});
    lua_State* state = luaL_newstate();
    ASSERT_NE(state, nullptr);
    lua_register(state, "getString", &StringTable::getString);

    struct Case {
        const char* call;
        const char* expected;
    };
    // Strings and numbers are passed on as text. A boolean or a missing argument becomes an empty
    // text, which still replaces its placeholder. A number works as a key through its text, so 5
    // finds "5", while nil finds nothing and gives the hashes.
    const Case cases[] = {
        {"return getString('score', 5, 'ten', 2.5)", "5 of ten, 2.5"},
        {"return getString('score', true, 'ten', 'x')", " of ten, x"},
        {"return getString('score')", " of , "},
        {"return getString(5)", "a number key"},
        {"return getString(nil, 'a')", "#####"},
    };
    for (const Case& c : cases) {
        // On failure Lua leaves its error message on top of the stack, and that is what gets
        // printed.
        ASSERT_EQ(luaL_dostring(state, c.call), LUA_OK) << lua_tostring(state, -1);
        EXPECT_STREQ(lua_tostring(state, -1), c.expected) << c.call;
        // The text compared above belongs to the Lua state, so the stack is cleared after the
        // comparison.
        lua_settop(state, 0);
    }
    lua_close(state);
}

TEST(LanguagesTest, EveryIndexHasItsStringsFile)
{
    const char* const files[] = {"english_strings.xml", "french_strings.xml",
                                 "german_strings.xml",  "italian_strings.xml",
                                 "japanese_strings.xml", "polish_strings.xml",
                                 "russian_strings.xml", "spanish_strings.xml"};
    // The loop runs to the language count and not to the array's length, so a new language needs
    // its file name added to the array, or this would read past its end.
    for (int i = 0; i < Languages::kLanguageCount; ++i)
        EXPECT_EQ(Languages::getStringsFileName(i), files[i]);
    // Indexes just past either end fall back to the English file.
    EXPECT_EQ(Languages::getStringsFileName(8), "english_strings.xml");
    EXPECT_EQ(Languages::getStringsFileName(-1), "english_strings.xml");

    Languages* languages = Languages::getInstance();
    EXPECT_EQ(languages->getLanguage(), 0);
    EXPECT_FALSE(languages->isNotEnglish());
    languages->setLanguage(4);
    EXPECT_TRUE(languages->isJapanese());
    EXPECT_TRUE(languages->isNotEnglish());
    languages->setLanguage(9);
    EXPECT_EQ(languages->getLanguage(), 4) << "an unknown index is ignored";
    // There is no fixture here, so the test deletes the singleton itself. The new instance must
    // start at 0 again and not keep the 4.
    Languages::deleteInstance();
    EXPECT_EQ(Languages::getInstance()->getLanguage(), 0);
    Languages::deleteInstance();
}

} // namespace
