#include "pzui/XmlDocument.h"

#include <tinyxml.h>

#include <cstdio>

XmlDocument::XmlDocument() : m_document(new TiXmlDocument())
{
}

XmlDocument::~XmlDocument() = default;

bool XmlDocument::loadFile(const std::string& path)
{
    m_document->Clear();
    m_loaded = m_document->LoadFile(path.c_str());
    // A file that fails half-way leaves no partial tree for callers to mistake for data.
    if (!m_loaded)
        m_document->Clear();
    return m_loaded;
}

void XmlDocument::parse(const std::string& text)
{
    m_document->Clear();
    m_document->ClearError();
    m_document->Parse(text.c_str());
    if (m_document->Error())
        m_document->Clear();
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

bool XmlDocument::saveFile(const std::string& path) const
{
    std::string text = toText();
    std::string temporaryPath = path + ".tmp";
    std::FILE* file = std::fopen(temporaryPath.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        std::remove(temporaryPath.c_str());
        return false;
    }
    return true;
}
