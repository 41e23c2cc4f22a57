/*
 * Feeds arbitrary bytes to the XML reader and checks what it makes of them. The bytes go through a
 * file because loadFile takes a path; a document that loads is then walked element by element,
 * with checkAttribute run on each attribute, and finally turned back into text. Broken
 * expectations are reported through fuzzCheck, while a rejected document is a normal result.
 */
#include "fuzz/FuzzEnvironment.h"
#include "pzui/XmlDocument.h"
#include "pzui/XmlElement.h"

#include <tinyxml.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Every getter on one attribute, and what the matching setter gives back on a fresh element.
void checkAttribute(const XmlElement& element, const std::string& name)
{
    std::string text;
    fuzzCheck(element.getString(name, text) == XmlGet::Read, "a listed attribute reads as text");

    int number = 0;
    if (element.getInt(name, number) == XmlGet::Read) {
        XmlElement copy("copy");
        copy.setInt(name, number);
        // Starts as a value that differs from number in each bit, 5 giving -6, so a getter that
        // reports success without storing anything is noticed.
        int again = ~number;
        fuzzCheck(copy.getInt(name, again) == XmlGet::Read && again == number, "an int reads back as written");
    }
    double real = 0.0;
    // Infinities and NaN are left out because the difference taken below would be NaN, and no
    // comparison with a tolerance holds for that.
    if (element.getDouble(name, real) == XmlGet::Read && std::isfinite(real)) {
        XmlElement copy("copy");
        copy.setDouble(name, real);
        double again = 0.0;
        fuzzCheck(copy.getDouble(name, again) == XmlGet::Read, "a written double reads");
        // The tolerance is absolute up to 1 and relative above it: 0.25 may be off by 0.000001,
        // 2000000 by 2.
        fuzzCheck(std::fabs(again - real) <= 1e-6 * std::fmax(1.0, std::fabs(real)),
                  "a double reads back to six decimals");
    }
    float single = 0.0f;
    // Float and bool results are not compared; these calls just have to cope with whatever the
    // text is.
    element.getFloat(name, single);
    bool flag = false;
    element.getBool(name, flag);

    // What the player types (profile names) is saved as attribute text and must come back the same.
    XmlElement saved("saved");
    saved.setString("value", text);
    XmlDocument out;
    out.setRootElement(saved);
    XmlDocument in;
    in.parse(out.toText());
    std::string back;
    fuzzCheck(in.rootElement().getString("value", back) == XmlGet::Read, "saved text parses again");
    fuzzCheck(back == text, "attribute text survives a save and a load");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& environment = FuzzEnvironment::get();
    const std::string path = environment.writeFile("document.xml", data, size);

    XmlDocument document;
    if (!document.loadFile(path)) {
        fuzzCheck(!document.rootElement().isValid(), "a failed load leaves no tree");
        return 0;
    }

    // Depth first without recursion, as deep as the file goes.
    std::vector<XmlElement> pending;
    XmlElement root = document.rootElement();
    if (root.isValid())
        pending.push_back(root);
    while (!pending.empty()) {
        XmlElement element = pending.back();
        // The element was copied out first, since removing it and pushing its children would
        // invalidate a reference into the vector.
        pending.pop_back();
        element.getName();
        element.getText();
        // The names come from TinyXML's own attribute list, which is why checkAttribute may demand
        // that each one reads as text.
        for (const TiXmlAttribute* attribute = element.getTiXmlElement()->FirstAttribute(); attribute;
             attribute = attribute->Next())
            checkAttribute(element, attribute->Name());
        element.resetIteration();
        for (XmlElement child = element.nextChildElement(); child.isValid(); child = element.nextChildElement())
            pending.push_back(child);
    }
    document.toText();
    return 0;
}
