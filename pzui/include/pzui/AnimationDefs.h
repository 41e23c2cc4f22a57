#pragma once

#include <map>
#include <memory>
#include <string>

class AnimationDef;
class XmlElement;

// The registry of flip-book animation definitions by name, read from "animationdefs.xml" in the
// editable data folder when first asked for. One instance at most; main thread only.
class AnimationDefs {
public:
    static AnimationDefs* getInstance();
    // Deletes the registry and its definitions; nothing happens when none exists.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // Null for an unknown name. Not owned.
    AnimationDef* find(const std::string& name) const;
    // The name the definition is registered under; empty when unknown.
    std::string nameOf(const AnimationDef* definition) const;
    int getDefinitionCount() const { return static_cast<int>(m_definitions.size()); }

    // Replaces the registry's definitions by those of an animation file: every "animationdef"
    // child of the root with a name, later names replacing earlier ones. A file that does not load
    // leaves none and answers false. Frames whose cell name names no cell are dropped.
    bool readXML(const std::string& path);

    const std::string& getXmlPath() const { return m_xmlPath; }

    AnimationDefs(const AnimationDefs&) = delete;
    AnimationDefs& operator=(const AnimationDefs&) = delete;

private:
    AnimationDefs();
    ~AnimationDefs();

    static std::unique_ptr<AnimationDef> readDefinition(XmlElement& element);

    std::string m_xmlPath;
    // Built and kept, never read.
    std::string m_binaryPath;
    std::map<std::string, std::unique_ptr<AnimationDef>> m_definitions;

    static AnimationDefs* s_instance;
};
