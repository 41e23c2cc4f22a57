/*
 * Wraps a TinyXML element in a handle that either owns it or merely points into a tree, and
 * converts its attributes between text and C++ values. A handle on an existing node and a plain
 * copy do not own the element, so they are usable only while its tree or owning handle lives.
 * Getters write the caller's variable only when they answer Read, so a default set beforehand
 * survives a missing attribute. An empty handle reads as having no values and ignores writes.
 * Number scans and double formatting run inside a temporary C locale.
 */
#include "pzui/XmlElement.h"

#include <tinyxml.h>

#include <cerrno>
#include <cfloat>
#include <clocale>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

// Numbers in the files are always in the C locale, whatever the player's locale is.
class CLocaleScope {
public:
    CLocaleScope()
    {
        // Made once, by the first scope, and shared by later ones. newlocale() gives zero on
        // failure, and the scope then leaves the current locale alone.
        static locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        // uselocale() switches the calling thread only, so other threads go on with the player's
        // locale.
        if (cLocale)
            m_previous = uselocale(cLocale);
    }
    ~CLocaleScope()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    // A copy would restore the same saved locale a second time, perhaps in the middle of another
    // scope.
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous = locale_t(0);
};

// As "%d" scans: leading white space, optional sign, digits, the rest ignored. A value beyond
// the int range is no usable number.
bool scanInt(const char* text, int& out)
{
    CLocaleScope cLocale;
    char* end = nullptr;
    // strtol() sets errno but never clears it, so an ERANGE left by an earlier call would reject a
    // good number.
    errno = 0;
    long value = std::strtol(text, &end, 10);
    // The INT_MIN and INT_MAX tests matter where long is wider than int: "3000000000" fits a
    // 64-bit long but is refused here. "12px" gives 12, and "px" fails because no digit was read.
    if (end == text || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

// As "%lf" scans: fixed or exponent notation, the rest ignored.
bool scanDouble(const char* text, double& out)
{
    CLocaleScope cLocale;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // Only text without a number fails. "1e999" overflows to infinity in strtod() and is accepted
    // as that.
    if (end == text)
        return false;
    out = value;
    return true;
}

std::string formatDouble(double value)
{
    CLocaleScope cLocale;
    // The longest "%f" text of a finite double has a sign, 309 digits, a point and 6 decimals, 317
    // characters, so nothing is cut off.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

float narrowToFloat(double value)
{
    // Out of the float range the conversion itself would be undefined; such text means infinity.
    if (value > FLT_MAX)
        return HUGE_VALF;
    if (value < -FLT_MAX)
        return -HUGE_VALF;
    // NaN fails both comparisons above and arrives here, where the cast keeps it NaN.
    return static_cast<float>(value);
}

} // namespace

XmlElement::XmlElement(const std::string& name)
    : m_element(new TiXmlElement(name.c_str())), m_owned(true)
{
}

XmlElement::XmlElement(TiXmlElement* element) : m_element(element)
{
}

XmlElement::~XmlElement()
{
    if (m_owned)
        delete m_element;
}

// The copy continues the child walk from the same place, but never deletes the element.
XmlElement::XmlElement(const XmlElement& other) : m_element(other.m_element), m_cursor(other.m_cursor)
{
}

XmlElement& XmlElement::operator=(const XmlElement& other)
{
    if (this == &other)
        return *this;
    if (m_owned && m_element != other.m_element)
        delete m_element;
    m_element = other.m_element;
    m_cursor = other.m_cursor;
    m_owned = false;
    return *this;
}

XmlElement::XmlElement(XmlElement&& other) noexcept
    : m_element(other.m_element), m_cursor(other.m_cursor), m_owned(other.m_owned)
{
    other.m_owned = false;
}

XmlElement& XmlElement::operator=(XmlElement&& other) noexcept
{
    if (this == &other)
        return *this;
    if (m_owned && m_element != other.m_element)
        delete m_element;
    m_element = other.m_element;
    m_cursor = other.m_cursor;
    m_owned = other.m_owned;
    other.m_owned = false;
    return *this;
}

// Empties the handle and hands over the pointer. The caller must delete or link the element only
// if the handle owned it; otherwise it still belongs to its tree.
TiXmlElement* XmlElement::release()
{
    TiXmlElement* element = m_element;
    m_element = nullptr;
    m_cursor = nullptr;
    m_owned = false;
    return element;
}

XmlDocument* XmlElement::getDocument() const
{
    TiXmlDocument* document = m_element ? m_element->GetDocument() : nullptr;
    // The cast relies on the document's user data being the XmlDocument that wraps it.
    return document ? static_cast<XmlDocument*>(document->GetUserData()) : nullptr;
}

std::string XmlElement::getName() const
{
    return m_element ? m_element->ValueStr() : std::string();
}

std::string XmlElement::getText() const
{
    if (!m_element)
        return std::string();
    const char* text = m_element->GetText();
    return text ? text : std::string();
}

void XmlElement::addChild(XmlElement& child)
{
    if (!m_element || !child.m_element || &child == this)
        return;
    if (child.m_owned) {
        // release() gives up ownership before the link, so that only the tree deletes the element.
        m_element->LinkEndChild(child.release());
        return;
    }
    // A handle on an element of some tree: the tree keeps it, so link a copy.
    m_element->InsertEndChild(*child.m_element);
    // Leaves the child handle empty, as in the owned case. The source element itself stays in its
    // own tree.
    child.release();
}

// Each call resumes after the child found last, so that child must still be in the tree. When no
// match is left, the cursor is cleared and the next call starts again at the first child.
XmlElement XmlElement::nextChildElement(const std::string& name)
{
    if (!m_element)
        return XmlElement();
    TiXmlNode* node = m_cursor ? m_cursor->NextSibling() : m_element->FirstChild();
    for (; node; node = node->NextSibling()) {
        TiXmlElement* element = node->ToElement();
        if (element && element->ValueStr() == name) {
            m_cursor = element;
            return XmlElement(element);
        }
    }
    m_cursor = nullptr;
    return XmlElement();
}

// Uses the same cursor as the search by name, so mixed calls continue one walk.
XmlElement XmlElement::nextChildElement()
{
    if (!m_element)
        return XmlElement();
    TiXmlNode* node = m_cursor ? m_cursor->NextSibling() : m_element->FirstChild();
    for (; node; node = node->NextSibling()) {
        if (TiXmlElement* element = node->ToElement()) {
            m_cursor = element;
            return XmlElement(element);
        }
    }
    m_cursor = nullptr;
    return XmlElement();
}

XmlGet XmlElement::getString(const std::string& name, std::string& out) const
{
    const char* text = m_element ? m_element->Attribute(name.c_str()) : nullptr;
    if (!text)
        return XmlGet::NoValue;
    out = text;
    return XmlGet::Read;
}

// Matches the exact words only. Other text, such as "1" or "True", leaves out unchanged but still
// answers Read, because the attribute exists.
XmlGet XmlElement::getBool(const std::string& name, bool& out) const
{
    const char* text = m_element ? m_element->Attribute(name.c_str()) : nullptr;
    if (!text)
        return XmlGet::NoValue;
    std::string value(text);
    if (value == "true")
        out = true;
    else if (value == "false")
        out = false;
    return XmlGet::Read;
}

XmlGet XmlElement::getInt(const std::string& name, int& out) const
{
    const char* text = m_element ? m_element->Attribute(name.c_str()) : nullptr;
    if (!text || !scanInt(text, out))
        return XmlGet::NoValue;
    return XmlGet::Read;
}

XmlGet XmlElement::getFloat(const std::string& name, float& out) const
{
    double value = 0.0;
    if (getDouble(name, value) == XmlGet::NoValue)
        return XmlGet::NoValue;
    out = narrowToFloat(value);
    return XmlGet::Read;
}

XmlGet XmlElement::getDouble(const std::string& name, double& out) const
{
    const char* text = m_element ? m_element->Attribute(name.c_str()) : nullptr;
    if (!text || !scanDouble(text, out))
        return XmlGet::NoValue;
    return XmlGet::Read;
}

void XmlElement::setString(const std::string& name, const std::string& value)
{
    if (m_element)
        m_element->SetAttribute(name, value);
}

void XmlElement::setBool(const std::string& name, bool value)
{
    setString(name, value ? "true" : "false");
}

void XmlElement::setInt(const std::string& name, int value)
{
    setString(name, std::to_string(value));
}

void XmlElement::setFloat(const std::string& name, float value)
{
    setDouble(name, static_cast<double>(value));
}

void XmlElement::setDouble(const std::string& name, double value)
{
    setString(name, formatDouble(value));
}
