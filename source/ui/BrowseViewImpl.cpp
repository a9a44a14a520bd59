/*
 * Implements the preset browser's body. The constructor connects the sidebar, the preset list and
 * the detail panel through their callbacks. Choosing a category or typing a search calls
 * refreshList, which rebuilds the rows and selects the first one. Changing the selection calls
 * updateDetail, which fills the detail panel and sets the star. Auditioning applies a preset
 * document and leaves the browser open. Loading applies it, then reports it and asks to close
 * through the owning view's callbacks. Favourites are kept in the settings file opened at
 * construction and are looked up by each entry's xml field.
 */
#include "ui/BrowseViewImpl.h"

#include "processor/VantlesAudioProcessor.h"
#include "ui/Favourites.h"
#include "ui/Palette.h"
#include "ui/SettingsFile.h"

#include <algorithm>

namespace vantles::ui::views
{
namespace
{
// The category the browser opens on when the catalogue has it.
constexpr const char* startCategoryId = "reese-jungle-dnb";

// The term is expected already trimmed and lower-cased, as refreshList prepares it. An empty term
// keeps every entry; otherwise the lower-cased name or description must contain it, so the term
// "bass" matches "Deep Bass".
bool matches (const presets::PresetEntry& entry, const juce::String& term)
{
    return term.isEmpty() || entry.displayName.toLowerCase().contains (term)
           || entry.description.toLowerCase().contains (term);
}
} // namespace

BrowseView::Impl::Impl (BrowseView& owner, VantlesAudioProcessor& processorToUse,
                        const presets::Catalogue& catalogueToShow)
    : view (owner), processor (processorToUse), catalogue (catalogueToShow)
{
    // Opened before refreshList runs below, because showFavourite and toggleFavourite dereference
    // settings without a null check.
    settings = openSettingsFile();

    sidebar = std::make_unique<Sidebar>();
    list = std::make_unique<PresetList>();
    detail = std::make_unique<DetailPanel>();
    addAndMakeVisible (*sidebar);
    addAndMakeVisible (*list);
    addAndMakeVisible (*detail);

    // Opens on the startCategoryId item when the sidebar has it, otherwise on item 0; with no
    // items the index stays 0 and the list stays empty.
    sidebar->items = buildSidebarItems (catalogue);
    const auto start = std::find_if (sidebar->items.begin(), sidebar->items.end(),
                                     [] (const SidebarItem& item) { return item.id == startCategoryId; });
    sidebar->selectedIndex = start == sidebar->items.end() ? 0 : (int) std::distance (sidebar->items.begin(), start);

    sidebar->onSelect = [this] (int index)
    {
        sidebar->selectedIndex = index;
        refreshList();
    };
    list->onSelectionChanged = [this] (int index)
    {
        list->selectedIndex = index;
        updateDetail();
    };
    list->onActivate = [this] (int index) { loadRow (index); };
    // Checks the index and availability itself, as loadRow does, before trying the entry.
    list->onAudition = [this] (int index)
    {
        if (juce::isPositiveAndBelow (index, (int) list->rows.size()) && list->rows[(size_t) index]->available)
            auditionEntry (*list->rows[(size_t) index]);
    };
    list->onSearchChanged = [this] (juce::String text)
    {
        searchText = std::move (text);
        refreshList();
    };
    list->onSortToggled = [this] { toggleSort(); };
    // With an empty list the selection is -1 and LOAD does nothing.
    detail->onLoad = [this]
    {
        if (list->selectedIndex >= 0)
            loadRow (list->selectedIndex);
    };
    detail->onToggleFavourite = [this] { toggleFavourite(); };

    // sortAZ starts true, so the button shows the A to Z text before the first refresh.
    list->sortButton->setButtonText (PresetList::sortButtonText (true));
    list->sortButton->repaint();

    refreshList();
}

BrowseView::Impl::~Impl() = default;

void BrowseView::Impl::paint (juce::Graphics& g)
{
    g.fillAll (palette::background);
}

void BrowseView::Impl::resized()
{
    sidebar->setBounds (0, 0, 220, 680);
    list->setBounds (220, 0, 600, 680);
    detail->setBounds (820, 0, 280, 680);
}

// An out-of-range category index falls back to item 0, and null entry pointers are skipped. The
// natural, case-insensitive sort puts "Pad 2" before "Pad 10"; with sortAZ false the rows keep the
// category's own order. Every rebuild resets the selection to row 0 (or -1 when empty) and clears
// the audition mark.
void BrowseView::Impl::refreshList()
{
    const auto& items = sidebar->items;
    const auto itemIndex =
        juce::isPositiveAndBelow (sidebar->selectedIndex, (int) items.size()) ? sidebar->selectedIndex : 0;
    const auto term = searchText.trim().toLowerCase();

    std::vector<const presets::PresetEntry*> rows;

    if (! items.empty())
        for (const auto* entry : items[(size_t) itemIndex].entries)
            if (entry != nullptr && matches (*entry, term))
                rows.push_back (entry);

    if (sortAZ)
        std::sort (rows.begin(), rows.end(), [] (const presets::PresetEntry* a, const presets::PresetEntry* b)
                   { return a->displayName.compareNatural (b->displayName, false) < 0; });

    list->rows = std::move (rows);
    list->selectedIndex = list->rows.empty() ? -1 : 0;
    list->auditionIndex = -1;
    list->repaint();
    updateDetail();
}

// Compares addresses rather than names, so only an entry stored in catalogue.categories itself is
// found; any other entry gets an empty name.
juce::String BrowseView::Impl::categoryNameOf (const presets::PresetEntry& entry) const
{
    for (const auto& category : catalogue.categories)
        for (const auto& candidate : category.entries)
            if (&candidate == &entry)
                return category.name;

    return {};
}

void BrowseView::Impl::updateDetail()
{
    const auto index = list->selectedIndex;
    // An out-of-range index clears selectedEntry, so toggleFavourite then does nothing.
    selectedEntry = juce::isPositiveAndBelow (index, (int) list->rows.size()) ? list->rows[(size_t) index] : nullptr;

    if (selectedEntry == nullptr)
    {
        detail->setEntry (nullptr, {});
        return;
    }

    detail->setEntry (selectedEntry, categoryNameOf (*selectedEntry));
    showFavourite();
}

void BrowseView::Impl::showFavourite()
{
    if (selectedEntry != nullptr)
        detail->starButton->setToggleState (isFavourite (*settings, selectedEntry->xml), juce::dontSendNotification);
}

void BrowseView::Impl::moveSelection (int step)
{
    const auto numRows = (int) list->rows.size();

    if (numRows == 0)
        return;

    // Clamped to the rows: with 3 rows and row 2 selected, a step of +1 gives jlimit (0, 2, 3) =
    // 2, the same row, so nothing is repainted.
    const auto index = juce::jlimit (0, numRows - 1, list->selectedIndex + step);

    if (index == list->selectedIndex)
        return;

    list->selectedIndex = index;
    list->scrollRowIntoView (index);
    list->repaint();
    updateDetail();
}

void BrowseView::Impl::auditionEntry (const presets::PresetEntry& entry)
{
    // When no document can be built for the entry, the processor is left unchanged.
    if (const auto document = presets::factoryPresetDocument (entry.xml))
        processor.auditionPresetState (*document);
}

void BrowseView::Impl::loadRow (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) list->rows.size()) || ! list->rows[(size_t) index]->available)
        return;

    const auto& entry = *list->rows[(size_t) index];

    // Applied as a load, not on trial: the owner names the preset next.
    if (const auto document = presets::factoryPresetDocument (entry.xml))
        processor.applyPresetState (*document);

    // The loaded preset replaces any preset on trial, so the row's audition mark goes.
    list->auditionIndex = -1;
    list->repaint();

    // Copied: the callbacks below may hide or rebuild the browser.
    const auto id = entry.xml;

    juce::NullCheckedInvocation::invoke (view.onPresetChosen, id);
    juce::NullCheckedInvocation::invoke (view.onClose);
}

void BrowseView::Impl::toggleSort()
{
    sortAZ = ! sortAZ;
    list->sortButton->setButtonText (PresetList::sortButtonText (sortAZ));
    list->sortButton->repaint();
    // Rebuilding after the flip also moves the selection back to row 0.
    refreshList();
}

void BrowseView::Impl::reloadFavourites()
{
    reloadSettings (*settings);
    showFavourite();
}

void BrowseView::Impl::toggleFavourite()
{
    if (selectedEntry == nullptr)
        return;

    // Reads the stored flag rather than the star's state, so a change another editor has saved is
    // honoured. The star is then set without notification, so its listeners are not called again.
    const auto favourite = ! isFavourite (*settings, selectedEntry->xml);
    storeFavourite (*settings, selectedEntry->xml, favourite);
    detail->starButton->setToggleState (favourite, juce::dontSendNotification);
}
} // namespace vantles::ui::views
