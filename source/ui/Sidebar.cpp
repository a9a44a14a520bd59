/*
 * Draws the category column and turns clicks into selections. itemAt maps a point to an index
 * using the fixed item geometry, mouseDown stores that index, repaints and reports it through
 * onSelect, and paint draws the caption, a divider line, then each item's name and count,
 * highlighting the selected one.
 */
#include "ui/Sidebar.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace vantles::ui::views
{
Sidebar::Sidebar() = default;
Sidebar::~Sidebar() = default;

int Sidebar::itemAt (juce::Point<int> position) const
{
    // There is no bottom bound here; the index check below rejects points past the last item.
    if (position.x < itemX || position.x >= itemX + itemWidth || position.y < firstItemY)
        return -1;

    // With itemHeight 35, y = 164 gives (164 - 84) / 35 = 2, the third item.
    const auto index = (position.y - firstItemY) / itemHeight;
    return index < (int) items.size() ? index : -1;
}

void Sidebar::mouseDown (const juce::MouseEvent& event)
{
    const auto index = itemAt (event.getPosition());

    // A miss, or a click on the item already selected, neither repaints nor calls onSelect.
    if (index < 0 || index == selectedIndex)
        return;

    selectedIndex = index;
    repaint();
    juce::NullCheckedInvocation::invoke (onSelect, index);
}

void Sidebar::paint (juce::Graphics& g)
{
    g.fillAll (palette::background);

    const auto captionFont = fonts::makeFont (fonts::spec (6));
    g.setColour (palette::textSecondary);
    g.setFont (captionFont);
    g.drawText (fonts::styledText (6, "CATEGORY"), 24, 42, 172, 16, juce::Justification::centredLeft, true);

    g.setColour (palette::textMuted);
    g.fillRect (0, 68, getWidth(), 1);

    const auto countFont = fonts::makeFont (fonts::spec (5));

    for (int i = 0; i < (int) items.size(); ++i)
    {
        // Rows are placed with the same firstItemY and itemHeight that itemAt uses, so the painted
        // rows and the hit areas match; item 3 starts at 84 + 105 = 189.
        const auto y = firstItemY + itemHeight * i;
        const auto isSelected = i == selectedIndex;

        if (isSelected)
        {
            g.setColour (palette::card);
            g.fillRect (itemX, y, itemWidth, itemHeight);
            g.setColour (palette::accentShade);
            // A 4-pixel accent strip on the left edge marks the selected item over its card fill.
            g.fillRect (itemX, y, 4, itemHeight);
        }

        // Category names are shown as the manifest writes them.
        g.setFont (captionFont);
        g.setColour (isSelected ? palette::textBright : palette::text);
        g.drawText (items[(size_t) i].name, 36, y, 112, itemHeight, juce::Justification::centredLeft, true);

        g.setFont (countFont);
        g.setColour (isSelected ? palette::text : palette::textSecondary);
        g.drawText (juce::String (items[(size_t) i].count), 140, y, 44, itemHeight, juce::Justification::centredRight,
                    true);
    }
}
} // namespace vantles::ui::views
