/*
 * Builds the sidebar items from a catalogue: an "ALL" item holding allEntries(), then one item per
 * category.
 */
#include "ui/SidebarItem.h"

namespace vantles::ui::views
{
std::vector<SidebarItem> buildSidebarItems (const presets::Catalogue& catalogue)
{
    std::vector<SidebarItem> items;
    items.reserve (catalogue.categories.size() + 1);

    auto all = catalogue.allEntries();
    const auto total = (int) all.size();
    items.push_back ({ allItemId, "ALL", total, std::move (all) });

    for (const auto& category : catalogue.categories)
    {
        SidebarItem item { category.id, category.name, (int) category.entries.size(), {} };
        item.entries.reserve (category.entries.size());

        // The items point into the catalogue's own entries, so they stay valid only while those
        // entry vectors live unchanged.
        for (const auto& entry : category.entries)
            item.entries.push_back (&entry);

        items.push_back (std::move (item));
    }

    return items;
}
} // namespace vantles::ui::views
