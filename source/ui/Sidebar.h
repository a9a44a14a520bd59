#pragma once

#include "ui/SidebarItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vantles::ui::views
{
/** The browser's category column: "ALL" and the catalogue's categories with their counts. */
class Sidebar : public juce::Component
{
public:
    Sidebar();
    ~Sidebar() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** The item under a point, or -1. */
    int itemAt (juce::Point<int> position) const;

    static constexpr int itemX = 24;
    static constexpr int itemWidth = 172;
    static constexpr int firstItemY = 84;
    static constexpr int itemHeight = 35;

    std::function<void (int)> onSelect;
    std::vector<SidebarItem> items;
    int selectedIndex = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Sidebar)
};
} // namespace vantles::ui::views
