#pragma once

#include "presets/Catalogue.h"
#include "ui/HairBorderButton.h"

#include <functional>
#include <memory>
#include <vector>

namespace vantles::ui::views
{
/** The browser's middle column: the search box, the sort button and the rows of the shown presets.
    It has no scroll bar; the owner scrolls it with scrollRowIntoView. */
class PresetList : public juce::Component
{
public:
    PresetList();
    ~PresetList() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The row under a point, or -1. Rows outside the row band, which are not painted, are not hit either. */
    int rowAt (juce::Point<int> position) const;

    /** The row whose AUDITION badge is under a point, or -1. */
    int badgeAt (juce::Point<int> position) const;

    /** Paints one row at its scrolled place, unless it lies outside the row band. */
    void paintRow (juce::Graphics& g, int index);

    /** Scrolls just enough for the row to lie inside the row band. */
    void scrollRowIntoView (int index);

    /** The sort button's text, naming the order shown: A to Z, or the catalogue's ("RECENT"). */
    static juce::String sortButtonText (bool sortAZ);

    /** The row's top edge in this component, after scrolling. */
    int rowTop (int index) const noexcept { return firstRowY + rowHeight * index - scrollOffset; }

    static constexpr int rowX = 24;
    static constexpr int rowWidth = 552;
    static constexpr int rowHeight = 66;
    static constexpr int firstRowY = 84;   // top of the row band
    static constexpr int bandBottomGap = 32; // the band ends this far above the bottom edge

    std::function<void (int)> onSelectionChanged;
    std::function<void (int)> onActivate;
    std::function<void (int)> onAudition;
    std::vector<const presets::PresetEntry*> rows;
    int selectedIndex = -1;
    int auditionIndex = -1;
    int hoverBadgeIndex = -1;
    int scrollOffset = 0;
    std::function<void (juce::String)> onSearchChanged;
    std::function<void()> onSortToggled;
    std::unique_ptr<juce::TextEditor> searchBox;
    std::unique_ptr<HairBorderButton> sortButton;

private:
    bool isRowShown (int index) const noexcept;
    void setHoverBadge (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetList)
};
} // namespace vantles::ui::views
