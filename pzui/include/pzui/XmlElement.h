#pragma once

#include <string>

class TiXmlElement;
class TiXmlNode;
class XmlDocument;

// What a getter reports. The files rely on the convention that a getter leaves its output untouched
// when it finds no usable value, so every reader sets its default first and may ignore this.
// NoValue means the output was not written. getBool is the one exception: it reports NoValue only
// for a missing attribute; a present attribute that is neither "true" nor "false" reports Read and
// leaves the output unchanged.
enum class XmlGet : bool {
    Read = false,
    NoValue = true,
};

// A handle on one element of an XmlDocument (not owned), or on a new element created by the handle
// (owned until it is added to a parent or set as a document's root). Copies never own: copying an
// owning handle gives a view of the same element, still owned by the original.
class XmlElement {
public:
    // An invalid handle.
    XmlElement() = default;
    // A new element of that name, owned by the handle.
    explicit XmlElement(const std::string& name);
    // Wraps an element of a tree; never owned.
    explicit XmlElement(TiXmlElement* element);
    ~XmlElement();
    XmlElement(const XmlElement& other);
    XmlElement& operator=(const XmlElement& other);
    XmlElement(XmlElement&& other) noexcept;
    XmlElement& operator=(XmlElement&& other) noexcept;

    bool isValid() const { return m_element != nullptr; }
    std::string getName() const;
    // The text of the first child when it is a text node, else "".
    std::string getText() const;

    // Links the child's element as the last child; the child handle becomes empty, so fill it first.
    void addChild(XmlElement& child);

    void resetIteration() { m_cursor = nullptr; }
    // The next child element with exactly that name after the cursor; invalid at the end, after
    // which iteration starts again from the first child.
    XmlElement nextChildElement(const std::string& name);
    // The same over child elements of any name.
    XmlElement nextChildElement();

    XmlGet getString(const std::string& name, std::string& out) const;
    XmlGet getBool(const std::string& name, bool& out) const;
    XmlGet getInt(const std::string& name, int& out) const;
    XmlGet getFloat(const std::string& name, float& out) const;
    XmlGet getDouble(const std::string& name, double& out) const;

    // Replace the value of an existing attribute in its place, or append a new attribute.
    void setString(const std::string& name, const std::string& value);
    void setBool(const std::string& name, bool value);
    void setInt(const std::string& name, int value);
    void setFloat(const std::string& name, float value);
    // Six decimals, in the C locale.
    void setDouble(const std::string& name, double value);

    TiXmlElement* getTiXmlElement() const { return m_element; }
    // The document whose tree holds the element; null for an element in no document.
    XmlDocument* getDocument() const;

private:
    friend class XmlDocument;
    // Gives up the element and its ownership; the handle becomes empty.
    TiXmlElement* release();

    TiXmlElement* m_element = nullptr;
    TiXmlNode* m_cursor = nullptr;
    bool m_owned = false;
};
