#include "pzui/XmlDocument.h"

#include <tinyxml.h>

#include <algorithm>

#include "KEngine.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool startsWith(const std::string& text, std::size_t at, const char* prefix)
{
    return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// Where the first `end` at or after `from` finishes; the text's size when there is none.
std::size_t skipPast(const std::string& text, std::size_t from, const char* end)
{
    const std::size_t found = text.find(end, from);
    return found == std::string::npos ? text.size() : found + std::strlen(end);
}

// The element that an opening tag at `at` (just after its '<') begins: walks to the tag's end as
// TinyXML reads it, skipping quoted attribute values. `selfClosing` tells "/>" from ">".
std::size_t skipTag(const std::string& text, std::size_t at, bool& selfClosing)
{
    selfClosing = false;
    std::size_t i = at;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '>')
            return i + 1;
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '>') {
            selfClosing = true;
            return i + 2;
        }
        ++i;
        if (c != '=')
            continue;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
            const std::size_t close = text.find(text[i], i + 1);
            i = close == std::string::npos ? text.size() : close + 1;
        }
    }
    return i;
}

// The deepest nesting of elements in the text, counted the way TinyXML will descend into them.
// Comments, character data, declarations and other markup hold no elements. Text that is not
// well formed may count deeper than TinyXML would get, never shallower.
int elementDepth(const std::string& text)
{
    int depth = 0;
    int deepest = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('<', i);
        if (open == std::string::npos)
            break;
        i = open + 1;
        if (startsWith(text, open, "<!--")) {
            i = skipPast(text, open + 4, "-->");
        } else if (startsWith(text, open, "<![CDATA[")) {
            i = skipPast(text, open + 9, "]]>");
        } else if (startsWith(text, open, "</")) {
            depth = depth > 0 ? depth - 1 : 0;
            i = skipPast(text, open + 2, ">");
        } else if (i < text.size() && (std::isalpha(static_cast<unsigned char>(text[i])) || text[i] == '_' ||
                                       static_cast<unsigned char>(text[i]) >= 0x80)) {
            bool selfClosing = false;
            i = skipTag(text, i, selfClosing);
            if (!selfClosing)
                deepest = std::max(deepest, ++depth);
        } else {
            i = skipPast(text, open + 1, ">");
        }
    }
    return deepest;
}

// The most bytes TinyXML steps over at once: a UTF-8 character of four.
const std::size_t kLongestUtf8Step = 4;

// TinyXML descends once per level, so deep text costs stack and time with the square of its depth;
// no file of the game comes near this.
const int kMaxElementDepth = 256;

// What TinyXML's own file reader does to line ends before it parses.
std::string withUnixLineEnds(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            result.push_back(text[i]);
            continue;
        }
        result.push_back('\n');
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return result;
}

bool readWholeFile(const std::string& path, std::string& contents)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[65536];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        contents.append(buffer, read);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

} // namespace

XmlDocument::XmlDocument() : m_document(new TiXmlDocument())
{
    // Elements of the tree find their way back here (XmlElement::getDocument).
    m_document->SetUserData(this);
}

XmlDocument::~XmlDocument() = default;

bool XmlDocument::parseChecked(const std::string& text, const std::string& source)
{
    m_document->Clear();
    m_document->ClearError();
    m_pathSamplesSpent = 0;
    if (elementDepth(text) > kMaxElementDepth) {
        KEngine::logMessage("%s: elements nested deeper than %d", source.c_str(), kMaxElementDepth);
        return false;
    }
    // TinyXML reads up to the first NUL, as it does from a file. In UTF-8 it steps over a character
    // whole, by what its first byte announces, so a text cut inside one would be stepped past its
    // NUL and read beyond its end: the NULs after the text catch the longest such step.
    std::string terminated(text, 0, text.find('\0'));
    terminated.append(kLongestUtf8Step, '\0');
    m_document->Parse(terminated.c_str());
    if (!m_document->Error())
        return true;
    // A text that fails half-way leaves no partial tree for callers to mistake for data.
    m_document->Clear();
    return false;
}

bool XmlDocument::loadFile(const std::string& path)
{
    std::string contents;
    m_source = path;
    m_loaded = readWholeFile(path, contents) && !contents.empty() &&
               parseChecked(withUnixLineEnds(contents), "XML file '" + path + "'");
    if (!m_loaded)
        m_document->Clear();
    return m_loaded;
}

void XmlDocument::parse(const std::string& text)
{
    m_source = "XML text";
    parseChecked(text, m_source);
    m_loaded = true;
}

XmlElement XmlDocument::rootElement() const
{
    return XmlElement(m_document->FirstChildElement());
}

XmlElement XmlDocument::firstChildElement(const std::string& name) const
{
    return XmlElement(m_document->FirstChildElement(name.c_str()));
}

void XmlDocument::setRootElement(XmlElement& element)
{
    if (!element.isValid())
        return;
    if (element.m_owned) {
        m_document->Clear();
        m_document->LinkEndChild(element.release());
        return;
    }
    // A handle on an element of some tree: that tree keeps it, so the document takes a copy. The
    // copy comes first, since the tree may be this document, whose old content is about to go.
    TiXmlElement copy(*element.m_element);
    element.release();
    m_document->Clear();
    m_document->InsertEndChild(copy);
}

std::string XmlDocument::toText() const
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    m_document->Accept(&printer);
    return printer.Str();
}

bool XmlDocument::saveFile(const std::string& path, std::string* failure) const
{
    const auto fail = [failure](int error) {
        if (failure)
            *failure = std::strerror(error);
        return false;
    };
    std::string text = toText();
    std::string temporaryPath = path + ".tmp";
    std::FILE* file = std::fopen(temporaryPath.c_str(), "wb");
    if (!file)
        return fail(errno);
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    int error = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::remove(temporaryPath.c_str());
        return fail(error != 0 ? error : EIO);
    }
    return true;
}
