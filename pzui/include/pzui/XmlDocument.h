#pragma once

#include "pzui/XmlElement.h"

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

    // Loads and parses the file; the result is also kept as the loaded flag.
    bool loadFile(const std::string& path);
    // Parses text held in memory. The loaded flag becomes true even when the text does not parse,
    // so callers test rootElement().isValid().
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
    // file. False when anything failed.
    bool saveFile(const std::string& path) const;
    // The document as saveFile would write it.
    std::string toText() const;

private:
    std::unique_ptr<TiXmlDocument> m_document;
    bool m_loaded = false;
};
