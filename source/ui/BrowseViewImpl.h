#pragma once

#include "ui/BrowseView.h"
#include "ui/DetailPanel.h"
#include "ui/PresetList.h"
#include "ui/Sidebar.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vantles::ui::views
{
/** The browser's body: its three columns, the list's filter and sort, and the settings holding the favourites. */
class BrowseView::Impl : public juce::Component
{
public:
    Impl (BrowseView& owner, VantlesAudioProcessor& processorToUse, const presets::Catalogue& catalogueToShow);
    ~Impl() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Rebuilds the list from the selected category, the search text and the sort mode; selects the first row. */
    void refreshList();

    /** Shows the selected row's entry in the detail panel and sets the star. */
    void updateDetail();

    /** Moves the selection one row up (-1) or down (+1) and scrolls it into view. */
    void moveSelection (int step);

    /** Applies the entry's embedded preset document to the processor on trial: the current preset keeps its name and
        source and shows as modified. */
    void auditionEntry (const presets::PresetEntry& entry);

    /** Applies the row's entry, reports it and asks to close; unavailable entries do nothing. */
    void loadRow (int index);

    /** Flips between A to Z and catalogue order. */
    void toggleSort();

    /** Flips the selected entry's favourite flag in the settings file. */
    void toggleFavourite();

    /** Reads the favourites from the settings file again and sets the star. */
    void reloadFavourites();

    BrowseView& view;
    VantlesAudioProcessor& processor;
    const presets::Catalogue& catalogue;
    std::unique_ptr<Sidebar> sidebar;
    std::unique_ptr<PresetList> list;
    std::unique_ptr<DetailPanel> detail;
    juce::String searchText;
    bool sortAZ = true;
    const presets::PresetEntry* selectedEntry = nullptr;
    std::unique_ptr<juce::PropertiesFile> settings;

private:
    juce::String categoryNameOf (const presets::PresetEntry& entry) const;
    void showFavourite();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Impl)
};
} // namespace vantles::ui::views
