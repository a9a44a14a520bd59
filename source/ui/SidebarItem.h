#pragma once

#include "presets/Catalogue.h"

#include <vector>

namespace vantles::ui::views
{
/** One line of the browser's category sidebar and the entries it stands for. */
struct SidebarItem
{
    juce::String id;
    juce::String name;
    int count = 0;
    std::vector<const presets::PresetEntry*> entries;
};

/** Id of the first item, which holds every entry of the catalogue. */
inline constexpr const char* allItemId = "__all__";

/** "ALL" with every entry, then one item per category in catalogue order. */
std::vector<SidebarItem> buildSidebarItems (const presets::Catalogue& catalogue);
} // namespace vantles::ui::views
