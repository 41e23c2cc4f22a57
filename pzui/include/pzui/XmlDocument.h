#pragma once

#include "pzui/XmlElement.h"

#include <cstddef>
#include <memory>
#include <string>

class TiXmlDocument;

// One XML document: every XML file and server reply is read and written through it.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Loads and parses the file; the result is also kept as the loaded flag. Text whose elements
    // nest deeper than 256 is refused before it is parsed, as a parse failure with one log line.
    bool loadFile(const std::string& path);
    // Parses text held in memory, with the same nesting limit. The loaded flag becomes true even
    // when the text does not parse, so callers test rootElement().isValid().
    void parse(const std::string& text);
    bool isLoaded() const { return m_loaded; }

    // The first child that is an element (declarations and comments are skipped); invalid if none.
    XmlElement rootElement() const;
    // The first element child with that name; invalid if none.
    XmlElement firstChildElement(const std::string& name) const;
    // Replaces the whole content by the handle's element, which the document takes over; the handle
    // becomes empty. No declaration is added.
    void setRootElement(XmlElement& element);

    // Writes the document (four-blank indents, attributes in the order first set) to a temporary
    // file beside the target and renames it over the target, so a failed save never leaves half a
    // file. False when anything failed; `failure`, when given, then receives the system's reason.
    bool saveFile(const std::string& path, std::string* failure = nullptr) const;
    // The document as saveFile would write it.
    std::string toText() const;

    // The spline paths of one document share one budget of resampling work, as those of a binary
    // file do (BinaryReader). Counted from each load or parse.
    std::size_t getPathSamplesSpent() const { return m_pathSamplesSpent; }
    void spendPathSamples(std::size_t samples) { m_pathSamplesSpent += samples; }
    // The path of the file last loaded, or "XML text" after a parse; empty before either.
    const std::string& getSource() const { return m_source; }

private:
    // Empties the document, then parses; false (and empty) when the text was refused or did not
    // parse. `source` names the text in the log line of a refusal.
    bool parseChecked(const std::string& text, const std::string& source);

    std::unique_ptr<TiXmlDocument> m_document;
    bool m_loaded = false;
    std::size_t m_pathSamplesSpent = 0;
    std::string m_source;
};
