/*
 * Lays out one cell for each eaten-kind record on a set of pages and slides between them. Both
 * constructors sort the records and then call build(), which makes the widgets and, through
 * buildPages(), the pages and cells; that set stays fixed afterwards. m_currentPage is the page
 * the arrows move on from, and turnPage() changes it as soon as a slide starts. Clicks are ignored
 * until isPaging() turns false. Gaining the focus refreshes the page number and the eaten total.
 */
#include "game/screens/EntityGallery.h"

#include <algorithm>

#include "game/app/player/EatenIcon.h"
#include "game/app/player/TotalEntitiesEaten.h"
#include "game/catalogue/EatenEntityDef.h"
#include "game/catalogue/EatenEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "game/screens/GalleryItem.h"
#include "game/screens/ScreenFramework.h"
#include "game/screens/SubWindow.h"
#include "game/screens/WidgetPlacement.h"
#include "pzui/GraphicButton.h"
#include "pzui/GraphicGroupBox.h"
#include "pzui/ImageMaps.h"
#include "pzui/Label.h"
#include "pzui/StringTable.h"
#include "pzui/TextButton.h"
#include "pzui/Transition.h"
#include "pzui/Utilities.h"

namespace {

const int kPageWidth = 720;
const int kPageHeight = 400;
// With 6 columns and 3 rows a cell is 120 wide and 133 high; the integer division leaves one unit
// of the page height unused.
const int kCellWidth = kPageWidth / EntityGallery::kColumns;
const int kCellHeight = kPageHeight / EntityGallery::kRows;
const double kPageSeconds = 0.35;

FramedDialog::Look galleryLook()
{
    FramedDialog::Look look;
    look.clearsBlack = true;
    look.coversOptions = true;
    return look;
}

std::vector<const EatenIcon*> galleryRecords()
{
    std::vector<const EatenIcon*> records;
    // The records stay owned by the table and only bare pointers are collected. Without a table
    // the list is empty and the gallery gets no pages.
    if (const EatenTable* table = TotalEntitiesEaten::getInstance()->getGalleryTable()) {
        for (const auto& entry : table->getEntries())
            records.push_back(entry.second.get());
    }
    return records;
}

} // namespace

EntityGallery::EntityGallery() : FramedDialog(PZUI::FancyWindow::kBorderFrame, "entitygallery", galleryLook())
{
    std::vector<const EatenIcon*> records = galleryRecords();
    // Sorting has to come before build(), because a record's place in the list fixes its page and
    // slot.
    sortRecords(records, &EntityGallery::sortKeyOfKind);
    build(std::move(records));
}

EntityGallery::EntityGallery(std::vector<const EatenIcon*> records, const SortKeyOf& sortKeyOf)
    : FramedDialog(PZUI::FancyWindow::kBorderFrame, "entitygallery", galleryLook())
{
    sortRecords(records, sortKeyOf);
    build(std::move(records));
}

EntityGallery::~EntityGallery() = default;

// Any gap on the way from the record to its entity gives false and leaves both strings untouched;
// sortRecords() then files the record among the unknown ones.
bool EntityGallery::sortKeyOfKind(const EatenIcon* record, std::string& imageName, std::string& kindName)
{
    if (!record || !EatenEntityDefs::hasInstance())
        return false;
    std::shared_ptr<EatenEntityDef> definition = EatenEntityDefs::getInstance()->getDefinition(record->kindIndex);
    if (!definition || !definition->getEntity())
        return false;
    imageName = definition->getEntity()->getSpriteImageName();
    kindName = definition->getName();
    return true;
}

// Fetches each record's key once before sorting, so the comparison works on fixed strings and does
// not call sortKeyOf again and again. The sorted pointers are then written back over the same
// list, whose length does not change.
void EntityGallery::sortRecords(std::vector<const EatenIcon*>& records, const SortKeyOf& sortKeyOf)
{
    struct Keyed {
        const EatenIcon* record;
        bool known;
        std::string imageName;
        std::string kindName;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(records.size());
    for (const EatenIcon* record : records) {
        Keyed entry{record, false, std::string(), std::string()};
        // A null record or an empty function counts as unknown without a call; calling an empty
        // std::function would throw.
        entry.known = record && sortKeyOf && sortKeyOf(record, entry.imageName, entry.kindName);
        keyed.push_back(std::move(entry));
    }
    // std::string compares bytes as unsigned characters, a shorter common prefix first. The sort
    // is not stable: kinds that share a picture name (or have none) would come out in a different
    // order from one start to the next without the kind's name to tell them apart.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.known != b.known)
            return a.known;
        if (!a.known) {
            // A null record stands in as -1, so among the unknown ones a null comes before kind 4,
            // and kind 4 before kind 9.
            const int indexA = a.record ? a.record->kindIndex : -1;
            const int indexB = b.record ? b.record->kindIndex : -1;
            return indexA < indexB;
        }
        if (a.imageName != b.imageName)
            return a.imageName < b.imageName;
        return a.kindName < b.kindName;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        records[i] = keyed[i].record;
}

void EntityGallery::build(std::vector<const EatenIcon*> records)
{
    setTitle(screenText("galleryemptytitle"));
    setTitleBandHeight(72);
    placeCentred(780, 580);

    m_eatenLabel = std::make_unique<PZUI::Label>();
    // The zero is only a starting text; updateEatenLabel() puts in the real total when the gallery
    // gains the focus.
    m_eatenLabel->setText(screenText("galleryeaten", "0"));
    m_eatenLabel->setFontIndex(3);
    m_eatenLabel->setColour(0.0, 0.0, 0.0, 0.5);
    placeWidget(*m_eatenLabel, 0, 58, -1, -1, kAnchorCentre, kAnchorTop);
    addChild(m_eatenLabel.get());

    m_groupBox = std::make_unique<PZUI::GraphicGroupBox>(0);
    placeWidget(*m_groupBox, 30, 80, 720, 390, kAnchorLeft, kAnchorTop);
    addChild(m_groupBox.get());

    buildPages(records);

    m_okButton = makeTextButton(PZUI::TextButton::kLarge, "ok", 30, 20, 150, kAnchorRight, kAnchorBottom);
    m_okButton->setTooltip(true, screenText("returntooptions"));
    m_leftArrow = makeArrow("arrow_button_left", kAnchorLeft);
    m_rightArrow = makeArrow("arrow_button_right", kAnchorRight);

    m_pageLabel = std::make_unique<PZUI::Label>();
    m_pageLabel->setText("none");
    m_pageLabel->setColour(0.39, 0.345, 0.0, 1.0);
    placeWidget(*m_pageLabel, 200, 42, -1, -1, kAnchorCentre, kAnchorBottom);
    addChild(m_pageLabel.get());

    // The visible page has to match m_currentPage, which starts at 0. With that page hidden,
    // isPaging() would stay true and block every click, OK included.
    for (auto& page : m_pages)
        page->setVisible(false);
    if (!m_pages.empty())
        m_pages.front()->setVisible(true);
}

std::unique_ptr<PZUI::GraphicButton> EntityGallery::makeArrow(const std::string& cell, int horizontalAnchor)
{
    auto arrow = std::make_unique<PZUI::GraphicButton>();
    // The same picture is used for all four images, so a press shows through the darker down
    // colour.
    arrow->setImages(cell, cell, cell, cell);
    arrow->setDownColour(0.8, 0.8, 0.8, 1.0);
    placeWidget(*arrow, 280, 20, -1, -1, horizontalAnchor, kAnchorBottom);
    addChild(arrow.get());
    arrow->setListener(this);
    return arrow;
}

void EntityGallery::buildPages(const std::vector<const EatenIcon*>& records)
{
    // Rounds up to whole pages: 40 records give (40 + 17) / 18 = 3 pages, 36 give 2, and none give
    // 0.
    const size_t pageCount = (records.size() + kCellsPerPage - 1) / kCellsPerPage;
    for (size_t page = 0; page < pageCount; ++page) {
        auto window = std::make_unique<SubWindow>(this);
        window->setFocusLock(false);
        placeWidget(*window, 25, 40, kPageWidth, kPageHeight, kAnchorLeft, kAnchorTop);
        for (size_t slot = 0; slot < kCellsPerPage; ++slot) {
            const size_t index = page * kCellsPerPage + slot;
            // The last page may be partly filled: with 40 records page 2 starts at index 36 and
            // stops after four cells.
            if (index >= records.size())
                break;
            // Slots fill row by row: slot 8 is column 2 of row 1, so its cell is placed at 2 * 120
            // + 6 = 246 across and 133 + 20 = 153 down.
            const int column = static_cast<int>(slot) % kColumns;
            const int row = static_cast<int>(slot) / kColumns;
            auto cell = std::make_unique<GalleryItem>(records[index]);
            placeWidget(*cell, column * kCellWidth + 6, row * kCellHeight + 20, kCellWidth, kCellHeight, kAnchorLeft,
                        kAnchorTop);
            window->addChild(cell.get());
            // Moving the owning pointer does not move the cell itself, so the bare pointer given
            // to the page stays valid while m_cells grows.
            m_cells.push_back(std::move(cell));
        }
        window->setAlwaysOnTop(true);
        addChild(window.get());
        m_pages.push_back(std::move(window));
    }
}

void EntityGallery::updatePageLabel()
{
    // Pages are counted from 0 inside and from 1 on the label.
    m_pageLabel->setText(StringTable::getInstance()->getText("gallerypagenumber", std::to_string(m_currentPage + 1),
                                                             std::to_string(getPageCount())));
    ImageMaps::getInstance()->setAllNeeded(true);
    loadUnloadNeeded();
}

void EntityGallery::updateEatenLabel()
{
    m_eatenLabel->setText(screenText("galleryeaten", formatIntGrouped(TotalEntitiesEaten::getInstance()->getTotal())));
}

bool EntityGallery::isPaging() const
{
    // Without pages there is nothing to wait for, and the index below would be out of range;
    // returning false keeps OK working.
    if (m_pages.empty())
        return false;
    // turnPage() makes the incoming page current at once, so a hidden current page means that the
    // turn has not brought it in yet.
    if (!m_pages[static_cast<size_t>(m_currentPage)]->isVisible())
        return true;
    for (const auto& page : m_pages) {
        if (page->getTransition())
            return true;
    }
    return false;
}

void EntityGallery::onFocus()
{
    updatePageLabel();
    updateEatenLabel();
}

// next must be a valid page index; the callers make sure of that by testing for pages and
// wrapping. The outgoing page is looked up before m_currentPage changes, since it is the one the
// chain starts from.
void EntityGallery::turnPage(int next, double outAngle, double inAngle)
{
    SubWindow* current = m_pages[static_cast<size_t>(m_currentPage)].get();
    chainTransitions(*current,
                     makeTransition(PZUI::Transition::kSlideOut, PZUI::Transition::kFadeOut, outAngle, kPageSeconds),
                     makeTransition(PZUI::Transition::kSlideIn, PZUI::Transition::kFadeIn, inAngle, kPageSeconds),
                     m_pages[static_cast<size_t>(next)].get());
    m_currentPage = next;
}

void EntityGallery::buttonClicked(PZUI::Window* sender)
{
    if (!sender || isPaging())
        return;
    const int pages = getPageCount();
    if (sender == m_okButton.get()) {
        closeDialogTo(*this, "optionswindow");
    } else if (sender == m_rightArrow.get() && pages > 0) {
        // Both arrows wrap round: with 3 pages, right from page 2 leads to 0 and left from 0 leads
        // to 2. The left arrow swaps the two angles, so its slide mirrors the right one.
        turnPage(m_currentPage + 1 < pages ? m_currentPage + 1 : 0, 180.0, 0.0);
    } else if (sender == m_leftArrow.get() && pages > 0) {
        turnPage(m_currentPage > 0 ? m_currentPage - 1 : pages - 1, 0.0, 180.0);
    }
}
