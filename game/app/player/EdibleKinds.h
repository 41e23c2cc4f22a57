#pragma once

#include <memory>
#include <string>

class ElementEntity;

// The registry of edible kinds as the player's eaten totals read it: each kind by its index, with
// its name and its own entity, and the kind that any entity counts as. The catalogue's registry
// (EatenEntityDefs, a floor up) implements it and hands itself over for as long as it exists.
// Main thread only.
class EdibleKinds {
public:
    // The registry handed over, or null while there is none.
    static EdibleKinds* getRegistry() { return s_registry; }
    // Null takes the registry back, as it goes.
    static void setRegistry(EdibleKinds* registry);
    // A registry was handed over and has gone since (shutdown deletes it before the player's
    // files): the names of the kinds counted are lost.
    static bool isWithdrawn() { return s_withdrawn; }
    // Back to how a process starts: no registry, none withdrawn. For tests, whose cases each make
    // and delete a registry of their own.
    static void reset();

    virtual int getKindCount() const = 0;
    // Empty for an index outside 0..count-1.
    virtual std::string getKindName(int index) const = 0;
    virtual std::shared_ptr<ElementEntity> getKindEntity(int index) const = 0;
    // The index of the kind the entity counts as; -1 for none, and for no entity.
    virtual int getKindOf(const ElementEntity* entity) const = 0;
    bool isKind(int index) const { return index >= 0 && index < getKindCount(); }

protected:
    EdibleKinds() = default;
    EdibleKinds(const EdibleKinds&) = default;
    EdibleKinds& operator=(const EdibleKinds&) = default;
    virtual ~EdibleKinds() = default;

private:
    static EdibleKinds* s_registry;
    static bool s_withdrawn;
};
