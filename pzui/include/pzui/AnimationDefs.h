#pragma once

#include <map>
#include <memory>
#include <string>

class AnimationDef;

// The registry of animation definitions by name. One instance at most; main thread only.
class AnimationDefs {
public:
    static AnimationDefs* getInstance();
    // Deletes the registry and its definitions; nothing happens when none exists.
    static void deleteInstance();

    // Null for an unknown name.
    AnimationDef* find(const std::string& name) const;
    // The name the definition is registered under; empty when unknown.
    std::string nameOf(const AnimationDef* definition) const;

    AnimationDefs(const AnimationDefs&) = delete;
    AnimationDefs& operator=(const AnimationDefs&) = delete;

private:
    AnimationDefs() = default;
    ~AnimationDefs() = default;

    std::map<std::string, std::unique_ptr<AnimationDef>> m_definitions;

    static AnimationDefs* s_instance;
};
