/*
 * Checks the XML layer over TinyXML: the exact text it saves, how attributes convert, how children
 * are walked, and what happens with broken, too deep or cut-off input. An XmlElement is a handle.
 * Adding it to a parent or making it the root moves its content into the tree and leaves the
 * handle empty. Each element handle also keeps the cursor of its own child iteration. A failed
 * load shows in the return value, a failed parse in an invalid root.
 */
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include "tests/support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <string>
#include <vector>

namespace {

// The document belongs to the caller, so that it is still there while the returned element is in
// use.
XmlElement parsedRoot(XmlDocument& document, const std::string& text)
{
    document.parse(text);
    return document.rootElement();
}

// Compares the file byte for byte, so a change in indentation, number format, escaping or
// attribute order fails here even if the values would still read back.
TEST(XmlDocumentTest, SavedFileHasTheExactLayoutAndReadsBack)
{
    testsupport::TempDir dir;
    XmlElement root("options");
    root.setInt("version", 3);
    root.setDouble("music", 0.55);
    // Both number types are written with six decimals, which hides the small error of 0.55f: it
    // appears as 0.550000, just like the double.
    root.setFloat("sound", 0.55f);
    root.setBool("windowed", true);
    root.setString("name", "Fin & <Co>");
    root.setDouble("negative", -3);
    XmlElement level("level");
    level.setString("id", "reef1");
    root.addChild(level);
    XmlDocument document;
    document.setRootElement(root);
    // The document has taken over the content, so the handle is now empty.
    EXPECT_FALSE(root.isValid());
    ASSERT_TRUE(document.saveFile(dir.file("options.xml")));

    EXPECT_EQ(dir.readFile("options.xml"),
              "<options version=\"3\" music=\"0.550000\" sound=\"0.550000\" windowed=\"true\" "
              "name=\"Fin &amp; &lt;Co&gt;\" negative=\"-3.000000\">\n"
              "    <level id=\"reef1\" />\n"
              "</options>\n");
    // Saving goes through a temporary file beside the target, which must be gone after success.
    EXPECT_FALSE(dir.exists("options.xml.tmp"));

    XmlDocument loaded;
    ASSERT_TRUE(loaded.loadFile(dir.file("options.xml")));
    EXPECT_TRUE(loaded.isLoaded());
    XmlElement options = loaded.rootElement();
    ASSERT_TRUE(options.isValid());
    EXPECT_EQ(options.getName(), "options");
    int version = 0;
    double music = 0;
    float sound = 0;
    bool windowed = false;
    std::string name;
    // The getters return whether a value was read and deliver it through the reference.
    EXPECT_EQ(options.getInt("version", version), XmlGet::Read);
    EXPECT_EQ(options.getDouble("music", music), XmlGet::Read);
    EXPECT_EQ(options.getFloat("sound", sound), XmlGet::Read);
    EXPECT_EQ(options.getBool("windowed", windowed), XmlGet::Read);
    EXPECT_EQ(options.getString("name", name), XmlGet::Read);
    EXPECT_EQ(version, 3);
    EXPECT_DOUBLE_EQ(music, 0.55);
    EXPECT_FLOAT_EQ(sound, 0.55f);
    EXPECT_TRUE(windowed);
    EXPECT_EQ(name, "Fin & <Co>");
    std::string id;
    EXPECT_EQ(options.nextChildElement("level").getString("id", id), XmlGet::Read);
    EXPECT_EQ(id, "reef1");
}

TEST(XmlDocumentTest, SettingAnExistingAttributeKeepsItsPlace)
{
    XmlElement root("profile");
    root.setInt("a", 1);
    root.setInt("b", 2);
    // The second value replaces the first where it stands, so "a" stays ahead of "b".
    root.setInt("a", 5);
    XmlDocument document;
    document.setRootElement(root);
    EXPECT_EQ(document.toText(), "<profile a=\"5\" b=\"2\" />\n");
}

TEST(XmlDocumentTest, GettersConvertByTheFileRules)
{
    XmlDocument document;
    // Each attribute stands for one kind of text: exact words, other spellings, leading spaces,
    // trailing letters, a number too large for an int, an exponent and an empty value.
    XmlElement e = parsedRoot(document,
                              "<e t='true' f='false' cap='True' one='1' yes='yes' pad=' true' "
                              "i='12px' neg=' -7' real='3.7' word='abc' big='99999999999' "
                              "exp='1.5e2' empty=''/>");
    ASSERT_TRUE(e.isValid());

    // For booleans, Read says just that the attribute exists. The exact texts "true" and "false"
    // set the output. Others, such as "True", "1" or " true", return Read too but leave the output
    // alone. The expected column is for an output that starts as false.
    struct BoolCase {
        const char* attribute;
        XmlGet result;
        bool expected;
    };
    // The output starts as true and as false: an unusable text must leave both untouched.
    const BoolCase boolCases[] = {
        {"t", XmlGet::Read, true},      {"f", XmlGet::Read, false},     {"cap", XmlGet::Read, false},
        {"one", XmlGet::Read, false},   {"yes", XmlGet::Read, false},   {"pad", XmlGet::Read, false},
        {"missing", XmlGet::NoValue, false},
    };
    for (const BoolCase& c : boolCases) {
        SCOPED_TRACE(c.attribute);
        bool fromFalse = false;
        EXPECT_EQ(e.getBool(c.attribute, fromFalse), c.result);
        EXPECT_EQ(fromFalse, c.expected);
        bool fromTrue = true;
        e.getBool(c.attribute, fromTrue);
        // From true, "false" is the single text in the table that changes the output.
        bool changesTrue = std::string(c.attribute) == "f";
        EXPECT_EQ(fromTrue, !changesTrue);
    }

    struct IntCase {
        const char* attribute;
        XmlGet result;
        int expected;
    };
    // An int is read from the start of the text: leading spaces are skipped and the rest is
    // ignored, so "12px" gives 12 and "3.7" gives 3. Text without a number, or with one that does
    // not fit, gives NoValue and keeps the 42.
    const IntCase intCases[] = {
        {"i", XmlGet::Read, 12},        {"neg", XmlGet::Read, -7},         {"real", XmlGet::Read, 3},
        {"word", XmlGet::NoValue, 42},  {"empty", XmlGet::NoValue, 42},    {"big", XmlGet::NoValue, 42},
        {"missing", XmlGet::NoValue, 42},
    };
    for (const IntCase& c : intCases) {
        SCOPED_TRACE(c.attribute);
        int value = 42;
        EXPECT_EQ(e.getInt(c.attribute, value), c.result);
        EXPECT_EQ(value, c.expected);
    }

    struct DoubleCase {
        const char* attribute;
        XmlGet result;
        double expected;
    };
    // The same prefix rule holds for fractions, and exponents count: "1.5e2" is 150.
    const DoubleCase doubleCases[] = {
        {"real", XmlGet::Read, 3.7}, {"exp", XmlGet::Read, 150.0}, {"i", XmlGet::Read, 12.0},
        {"word", XmlGet::NoValue, -1.0}, {"missing", XmlGet::NoValue, -1.0},
    };
    for (const DoubleCase& c : doubleCases) {
        SCOPED_TRACE(c.attribute);
        double value = -1.0;
        EXPECT_EQ(e.getDouble(c.attribute, value), c.result);
        EXPECT_EQ(value, c.expected);
        float single = -1.0f;
        EXPECT_EQ(e.getFloat(c.attribute, single), c.result);
        EXPECT_EQ(single, static_cast<float>(c.expected));
    }

    std::string text = "default";
    EXPECT_EQ(e.getString("missing", text), XmlGet::NoValue);
    EXPECT_EQ(text, "default");
    // An empty string is a real value and overwrites the default, whereas the same empty attribute
    // gives NoValue when read as an int.
    EXPECT_EQ(e.getString("empty", text), XmlGet::Read);
    EXPECT_EQ(text, "");
}

// The text mixes comments, loose text and another element between the points, which the iteration
// has to skip.
TEST(XmlDocumentTest, IterationReturnsOnlyMatchingElementsAndStartsOverAfterTheEnd)
{
    XmlDocument document;
    XmlElement path = parsedRoot(document,
                                 "<?xml version='1.0'?><!-- shape --><path>"
                                 "<point x='1'/><!-- skip --><other/>text<point x='2'/><point x='3'/></path>");
    ASSERT_TRUE(path.isValid());
    EXPECT_EQ(path.getName(), "path");

    // The walk starts wherever the cursor of path stands, so calling it twice tests how the first
    // walk left the cursor.
    auto collect = [&path]() {
        std::vector<int> xs;
        for (XmlElement p = path.nextChildElement("point"); p.isValid(); p = path.nextChildElement("point")) {
            int x = 0;
            p.getInt("x", x);
            xs.push_back(x);
        }
        return xs;
    };
    EXPECT_EQ(collect(), (std::vector<int>{1, 2, 3}));
    // The failed call cleared the cursor, so iteration runs again from the start.
    EXPECT_EQ(collect(), (std::vector<int>{1, 2, 3}));

    path.resetIteration();
    std::vector<std::string> names;
    // Without a name every child element is returned in document order, but comments and text are
    // still passed over.
    for (XmlElement child = path.nextChildElement(); child.isValid(); child = path.nextChildElement())
        names.push_back(child.getName());
    EXPECT_EQ(names, (std::vector<std::string>{"point", "other", "point", "point"}));
}

TEST(XmlDocumentTest, TextAndNamedFirstChild)
{
    XmlDocument document;
    document.parse("<Workbook><Worksheet><Row><Cell><Data>abc &amp; d</Data></Cell><Cell/></Row></Worksheet>"
                   "</Workbook>");
    // The document's own lookup sees just the top level, where Workbook is.
    EXPECT_FALSE(document.firstChildElement("Worksheet").isValid());
    XmlElement row = document.firstChildElement("Workbook").nextChildElement("Worksheet").nextChildElement("Row");
    // Both calls use the same row handle, so the second continues from the cursor and returns the
    // empty cell.
    XmlElement first = row.nextChildElement("Cell");
    XmlElement second = row.nextChildElement("Cell");
    EXPECT_EQ(first.nextChildElement("Data").getText(), "abc & d");
    EXPECT_EQ(second.getText(), "");
    // The text in Data belongs to Data: a parent does not collect the text of its child elements.
    EXPECT_EQ(first.getText(), "");
}

TEST(XmlDocumentTest, AChildHandleIsEmptyOnceAdded)
{
    XmlElement root("root");
    XmlElement child("child");
    child.setInt("kept", 1);
    root.addChild(child);
    EXPECT_FALSE(child.isValid());
    // Writing to an emptied handle does nothing, so "lost" is missing from the saved text below.
    child.setInt("lost", 2);
    XmlDocument document;
    document.setRootElement(root);
    EXPECT_EQ(document.toText(), "<root>\n    <child kept=\"1\" />\n</root>\n");
}

TEST(XmlDocumentTest, AnElementOfTheDocumentItselfCanBecomeItsRoot)
{
    XmlDocument document;
    XmlElement root = parsedRoot(document, "<old><kept x=\"1\"><inner/></kept><gone/></old>");
    XmlElement kept = root.nextChildElement("kept");
    // The element lies inside the very tree that is being replaced. It has to survive the removal
    // of the old root together with its own children, while its sibling goes.
    document.setRootElement(kept);
    EXPECT_FALSE(kept.isValid());
    EXPECT_EQ(document.toText(), "<kept x=\"1\">\n    <inner />\n</kept>\n");
}

TEST(XmlDocumentTest, BrokenInputLeavesNoRoot)
{
    testsupport::TempDir dir;
    XmlDocument parsed;
    parsed.parse("this is not <xml");
    // After a parse, isLoaded() is true even though nothing usable was found. Callers have to
    // check the root.
    EXPECT_TRUE(parsed.isLoaded());
    EXPECT_FALSE(parsed.rootElement().isValid());

    // The closing tags do not match, so the load itself fails, and here isLoaded() is false.
    dir.writeFile("broken.xml", "<a><b></a>");
    XmlDocument broken;
    EXPECT_FALSE(broken.loadFile(dir.file("broken.xml")));
    EXPECT_FALSE(broken.isLoaded());
    EXPECT_FALSE(broken.rootElement().isValid());

    XmlDocument missing;
    EXPECT_FALSE(missing.loadFile(dir.file("missing.xml")));
    // An invalid element can still be called: lookups give another invalid element, and getters
    // give NoValue and keep the output. This is what lets callers chain lookups and check once at
    // the end.
    XmlElement invalid = missing.rootElement();
    EXPECT_FALSE(invalid.nextChildElement().isValid());
    int value = 9;
    EXPECT_EQ(invalid.getInt("x", value), XmlGet::NoValue);
    EXPECT_EQ(value, 9);
}

// Writes all the opening parts, then all the closing ones: depth 2 with "<a>" and "</a>" gives
// "<a><a></a></a>". With an empty close it simply repeats open.
std::string nested(int depth, const std::string& open, const std::string& close)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Global because the SDL log callback below is a plain function and cannot capture a local
// variable.
std::vector<std::string> g_logLines;

void captureLog(void*, int, SDL_LogPriority, const char* message) { g_logLines.emplace_back(message); }

TEST(XmlDocumentTest, TextNestedTooDeeplyIsRefusedBeforeItIsParsed)
{
    // The current log output is remembered here and put back at the end, since SDL keeps one for
    // the whole process.
    SDL_LogOutputFunction previous = nullptr;
    void* previousData = nullptr;
    SDL_LogGetOutputFunction(&previous, &previousData);
    SDL_LogSetOutputFunction(captureLog, nullptr);

    struct Case {
        const char* name;
        std::string text;
        bool parses;
    };
    // The limit is 256 levels, inclusive. In the quoted row, a scan that took the "/>" inside the
    // value for the end of the tag would count 300 empty elements and no depth at all. The reverse
    // holds for comments and CDATA, where tag-like text must not add to the depth.
    const Case cases[] = {
        {"256 levels", nested(256, "<a>", "</a>"), true},
        {"257 levels", nested(257, "<a>", "</a>"), false},
        {"with attributes", nested(257, "<a x='1' y=\"2\">", "</a>"), false},
        // A quoted value may hold what looks like the end of an empty element.
        {"quotes hide the tag end", nested(300, "<a x=\"/>\">", "</a>"), false},
        {"empty elements do not nest", "<r>" + nested(300, "<a/>", "") + "</r>", true},
        {"markup that holds no elements",
         "<r><!--" + nested(300, "<a>", "") + "--><![CDATA[" + nested(300, "<b>", "") + "]]></r>", true},
        // TinyXML's own limit of stack: tens of thousands of levels end the program.
        {"40000 levels", nested(40000, "<a>", "</a>"), false},
    };
    for (const Case& c : cases) {
        g_logLines.clear();
        XmlDocument document;
        document.parse(c.text);
        EXPECT_EQ(document.rootElement().isValid(), c.parses) << c.name;
        // A refusal logs exactly one line, and accepted text logs none.
        EXPECT_EQ(g_logLines.size(), c.parses ? 0u : 1u) << c.name;
    }

    testsupport::TempDir dir;
    dir.writeFile("deep.xml", nested(1000, "<a>", "</a>"));
    g_logLines.clear();
    XmlDocument file;
    // The same limit applies to files. There it also makes the load return false, and the log line
    // has to name the file.
    EXPECT_FALSE(file.loadFile(dir.file("deep.xml")));
    EXPECT_FALSE(file.rootElement().isValid());
    ASSERT_EQ(g_logLines.size(), 1u);
    EXPECT_NE(g_logLines[0].find(dir.file("deep.xml")), std::string::npos) << g_logLines[0];

    SDL_LogSetOutputFunction(previous, previousData);
}

// A UTF-8 character's first byte tells TinyXML how far to step: a text that ends inside one is
// read up to its end and no further, wherever the step would land (past a NUL in the text, or past
// the end of a file in memory).
TEST(XmlDocumentTest, ATextCutInsideACharacterIsReadNoFurtherThanItsEnd)
{
    testsupport::TempDir dir;
    // Each entry begins a character whose remaining bytes do not follow.
    for (const char* lead : {"\xC3", "\xE2", "\xF0", "\xE2\x82"}) {
        const std::string cut = std::string("<?xml version=\"1.0\"?><a b=\"x") + lead;
        XmlDocument document;
        // The NUL is added as a one-character string, because a literal would end at it. The text
        // behind it completes the element, so a reader that stepped over the NUL would come back
        // with a valid root.
        document.parse(cut + std::string(1, '\0') + "yyy\" c=\"beyond the end\"/>");
        EXPECT_FALSE(document.rootElement().isValid()) << "read past the NUL after " << lead;

        // The file ends right after the cut, with nothing behind it to complete the element.
        dir.writeFile("cut.xml", cut);
        XmlDocument file;
        EXPECT_FALSE(file.loadFile(dir.file("cut.xml")));
    }
}

TEST(XmlDocumentTest, LineEndsOfAFileReadAsLineFeeds)
{
    // As the game reads text: spaces and line breaks kept as written.
    TiXmlBase::SetCondenseWhiteSpace(false);
    testsupport::TempDir dir;
    // Holds all three kinds of line end: CR LF, a lone CR and a lone LF. Each must read as a
    // single line feed.
    dir.writeFile("text.xml", "<t>one\r\ntwo\rthree\nfour</t>\r\n");
    XmlDocument document;
    EXPECT_TRUE(document.loadFile(dir.file("text.xml")));
    EXPECT_EQ(document.rootElement().getText(), "one\ntwo\nthree\nfour");
    // The setting is static in TinyXML and so shared by all documents. It goes back to the default
    // for the tests that follow.
    TiXmlBase::SetCondenseWhiteSpace(true);
}

TEST(XmlDocumentTest, SaveReportsFailureAndLeavesNoTemporaryFile)
{
    testsupport::TempDir dir;
    // A folder that already has the target's name lets the temporary file be written but makes the
    // final rename fail.
    std::filesystem::create_directory(dir.file("occupied"));
    XmlElement root("root");
    XmlDocument document;
    document.setRootElement(root);
    std::string reason;
    // Here the parent folder does not exist, so no file can be created at all. The reason holds
    // the system's text for the error.
    EXPECT_FALSE(document.saveFile(dir.file("no/such/folder/file.xml"), &reason));
    EXPECT_EQ(reason, std::strerror(ENOENT));
    EXPECT_FALSE(document.saveFile(dir.file("occupied"), &reason));
    EXPECT_EQ(reason, std::strerror(EISDIR)) << "the rename over a folder fails";
    // The temporary file had been written before the rename failed, so the failure path has to
    // delete it.
    EXPECT_FALSE(dir.exists("occupied.tmp"));
}

} // namespace
