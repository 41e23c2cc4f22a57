#pragma once

#include "game/app/player/EatenTable.h"

#include <memory>
#include <string>

class ElementEntity;
class LevelEatenList;

// Per profile, how many creatures and objects of every edible kind the player has eaten over all
// levels, kept in the profile's eaten file (user folder + prefix + hash + "ea.xml"). Besides the
// profile's totals it keeps the gallery's table, whose counts change only when it is refreshed.
// The edible-kind registry (EdibleKinds) must be complete before the first getInstance. Main thread
// only.
class TotalEntitiesEaten {
public:
    // Created on first use with a fresh gallery table, no totals and not loaded.
    static TotalEntitiesEaten* getInstance();
    // When loaded, saves as save does; then frees the tables and the instance.
    static void deleteInstance();

    // Fresh totals (all 0), then the profile's eaten file when it exists; marks the data loaded.
    void load(const std::string& profileName);
    // readXML of name + ".xml".
    void loadFile(const std::string& fileName);
    // Reads the file of that name in the user folder; the gallery takes the counts afterwards in
    // every case. A file that does not load, has no root or holds a bad record leaves the totals
    // as they were (an unreadable file or one with a bad record is kept beside as ".bad").
    void readXML(const std::string& fileName);
    // Writes every kind's count in name order; false, and nothing written, without totals or
    // when the write failed.
    bool writeXML(const std::string& fileName) const;
    // Writes the active profile's eaten file; nothing when no profile is active. False when the
    // write failed.
    bool save() const;
    // Writes to name + ".xml" (a profile's name changes); false when the write failed.
    bool saveAs(const std::string& fileName) const;
    // When loaded: saves as save does, frees the totals and clears loaded. When that save fails
    // nothing is dropped: the totals stay loaded and false is answered.
    bool unload();
    bool isLoaded() const { return m_loaded; }

    // Adds n to the count of the entity's kind; nothing for an entity without a kind or without
    // loaded totals.
    void addEaten(const ElementEntity* entity, int n);
    // Adds every kind's count of the level's list and answers the sum of the list's counts, which
    // the platform services are told as well.
    int addLevelEaten(const LevelEatenList* list);
    // The sum of all counts of the totals; 0 without totals.
    int getTotal() const;
    // Copies the totals' counts into the gallery table.
    void refreshForGallery();
    const EatenTable* getGalleryTable() const { return m_gallery.get(); }
    // The loaded profile's totals, or null.
    const EatenTable* getTotals() const { return m_totals.get(); }

    TotalEntitiesEaten(const TotalEntitiesEaten&) = delete;
    TotalEntitiesEaten& operator=(const TotalEntitiesEaten&) = delete;

private:
    TotalEntitiesEaten();
    ~TotalEntitiesEaten();

    std::unique_ptr<EatenTable> m_totals;
    std::unique_ptr<EatenTable> m_gallery;
    bool m_loaded = false;

    static TotalEntitiesEaten* s_instance;
};
