#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class ImageMap;
class ImageMapCellRef;

// The process-wide registry of image maps read from "imagemaps.xml" in the graphics folder: it
// owns every map and every named cell reference. Main thread only.
class ImageMaps {
public:
    // Created on first use: reads the file, adds the placeholder cell "0null" and loads the maps
    // marked "alwaysneeded".
    static ImageMaps* getInstance();
    // Clears, then destroys the registry; every reference handed out becomes invalid.
    static void deleteInstance();
    static bool hasInstance();

    // Where "imagemaps.xml" and the registry's sheets are read from; empty (the default) means the
    // graphics folder. Set before the registry is created; tests point it at a temporary folder.
    static void setFolder(const std::string& folder);
    static std::string getFolder();

    // Null for an unknown name.
    ImageMapCellRef* findCell(const std::string& cellName) const;
    bool hasCell(const std::string& cellName) const;
    // Null for an unknown name.
    ImageMap* getMap(const std::string& mapName) const;
    // The registered reference to that cell of that map, or null.
    ImageMapCellRef* findCellRef(const ImageMap* imageMap, int cellIndex) const;
    // The name the reference's cell is registered under (compared by map and index); empty when
    // it has none.
    std::string getCellName(const ImageMapCellRef* ref) const;
    void setAllNeeded(bool needed);
    // Frees every map that is not needed, then loads every needed map (both in name order);
    // every map advances the start-up loading bar once.
    void loadUnloadNeeded();
    // Destroys every map and every reference.
    void clear();

    // Name order.
    const std::map<std::string, std::unique_ptr<ImageMap>>& getMaps() const { return m_maps; }

    ImageMaps(const ImageMaps&) = delete;
    ImageMaps& operator=(const ImageMaps&) = delete;

private:
    ImageMaps();
    ~ImageMaps();

    void readFile();
    void addPlaceholder();
    // Keeps a map whose name was met again alive: references to its cells still point to it.
    void storeMap(std::unique_ptr<ImageMap> imageMap);

    std::map<std::string, std::unique_ptr<ImageMap>> m_maps;
    std::map<std::string, std::unique_ptr<ImageMapCellRef>> m_cellRefs;
    std::vector<std::unique_ptr<ImageMap>> m_shadowedMaps;
    std::vector<std::unique_ptr<ImageMapCellRef>> m_shadowedRefs;
    ImageMap* m_placeholder = nullptr;

    static ImageMaps* s_instance;
    static std::string s_folder;
};

// ImageMaps::getInstance()->loadUnloadNeeded(): the call screens and the level player make after
// marking the maps they will draw.
void loadUnloadNeeded();
