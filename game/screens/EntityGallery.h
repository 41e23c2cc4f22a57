#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/FramedDialog.h"

class EatenIcon;
class GalleryItem;
class SubWindow;

namespace PZUI {
class GraphicButton;
class GraphicGroupBox;
class Label;
class TextButton;
} // namespace PZUI

// The gallery of every edible kind in pages of 6 x 3, sorted by picture name. Named
// "entitygallery"; start-up creates it hidden and adds it to the root window; the options menu opens
// it and it returns there.
class EntityGallery : public FramedDialog {
public:
    static constexpr int kColumns = 6;
    static constexpr int kRows = 3;
    static constexpr int kCellsPerPage = kColumns * kRows;

    // What a record sorts by: its kind's picture name, then the kind's name; false when the record
    // has no definition or entity.
    using SortKeyOf = std::function<bool(const EatenIcon* record, std::string& imageName, std::string& kindName)>;

    // The records of the eaten totals' gallery table.
    EntityGallery();
    // The given records (they outlive the gallery), sorted by the given keys.
    EntityGallery(std::vector<const EatenIcon*> records, const SortKeyOf& sortKeyOf);
    ~EntityGallery() override;

    // By picture name, then by kind name, both bytewise; a record without a key sorts after every
    // other, by kind index. No two records tie, so the order is the same on every start.
    static void sortRecords(std::vector<const EatenIcon*>& records, const SortKeyOf& sortKeyOf);
    static bool sortKeyOfKind(const EatenIcon* record, std::string& imageName, std::string& kindName);

    void updatePageLabel();
    void updateEatenLabel();
    // The current page is not yet shown, or a page is sliding.
    bool isPaging() const;

    int getPageCount() const { return static_cast<int>(m_pages.size()); }
    int getCurrentPage() const { return m_currentPage; }
    SubWindow* getPage(int index) const { return m_pages[static_cast<size_t>(index)].get(); }
    const std::vector<std::unique_ptr<GalleryItem>>& getCells() const { return m_cells; }
    PZUI::TextButton* getOkButton() const { return m_okButton.get(); }
    PZUI::GraphicButton* getLeftArrow() const { return m_leftArrow.get(); }
    PZUI::GraphicButton* getRightArrow() const { return m_rightArrow.get(); }
    PZUI::Label* getPageLabel() const { return m_pageLabel.get(); }
    PZUI::Label* getEatenLabel() const { return m_eatenLabel.get(); }

    void onFocus() override;
    void onUnfocus() override {}
    void buttonClicked(PZUI::Window* sender) override;

private:
    void build(std::vector<const EatenIcon*> records);
    void buildPages(const std::vector<const EatenIcon*>& records);
    std::unique_ptr<PZUI::GraphicButton> makeArrow(const std::string& cell, int horizontalAnchor);
    void turnPage(int next, double outAngle, double inAngle);

    std::unique_ptr<PZUI::Label> m_eatenLabel;
    std::unique_ptr<PZUI::TextButton> m_okButton;
    std::unique_ptr<PZUI::GraphicButton> m_leftArrow;
    std::unique_ptr<PZUI::GraphicButton> m_rightArrow;
    std::unique_ptr<PZUI::Label> m_pageLabel;
    std::unique_ptr<PZUI::GraphicGroupBox> m_groupBox;
    std::vector<std::unique_ptr<SubWindow>> m_pages;
    std::vector<std::unique_ptr<GalleryItem>> m_cells;
    int m_currentPage = 0;
};
