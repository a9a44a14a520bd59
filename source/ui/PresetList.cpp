/*
 * Shows a scrolling list of presets under a search box and a sort button. Rows come from rows,
 * each entry with a name, description, availability and flagship mark; scrollOffset shifts them
 * inside a band from firstRowY to bandBottomGap above the bottom. rowAt and badgeAt turn mouse
 * positions into row indices and share the geometry that paintRow draws, so hits match what is
 * painted. Mouse handling keeps selectedIndex, auditionIndex and hoverBadgeIndex, repaints on
 * change and reports through the onSelectionChanged, onAudition and onActivate callbacks, each
 * skipped while unset.
 */
#include "ui/PresetList.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace vantles::ui::views
{
namespace
{
// The badge's x is from the component's left edge, its y from the row's top. It spans x 498 to 569
// and y top + 20 to top + 44.
constexpr int badgeX = 498;
constexpr int badgeWidth = 72;
constexpr int badgeOffsetY = 20;
constexpr int badgeHeight = 25;

void setUpSearchBox (juce::TextEditor& box)
{
    box.setMultiLine (false);
    box.setFont (fonts::makeFont (fonts::spec (3)));
    box.setIndents (12, 8);
    box.setTextToShowWhenEmpty (juce::CharPointer_UTF8 ("search presets\xe2\x80\xa6"), palette::textSecondary);
    box.setColour (juce::TextEditor::backgroundColourId, palette::card);
    box.setColour (juce::TextEditor::textColourId, palette::textBright);
    box.setColour (juce::TextEditor::outlineColourId, palette::textMuted);
    box.setColour (juce::TextEditor::focusedOutlineColourId, palette::signal);
    box.setColour (juce::TextEditor::highlightColourId, palette::signal.withAlpha ((juce::uint8) 76));
    box.setColour (juce::TextEditor::highlightedTextColourId, palette::textBright);
    box.setColour (juce::CaretComponent::caretColourId, palette::signal);
}
} // namespace

PresetList::PresetList()
    : searchBox (std::make_unique<juce::TextEditor>())
    , sortButton (std::make_unique<HairBorderButton> (sortButtonText (true)))
{
    setUpSearchBox (*searchBox);
    // Every edit forwards the whole current text, not just the change.
    searchBox->onTextChange = [this] { juce::NullCheckedInvocation::invoke (onSearchChanged, searchBox->getText()); };
    addAndMakeVisible (*searchBox);

    sortButton->onClick = [this] { juce::NullCheckedInvocation::invoke (onSortToggled); };
    addAndMakeVisible (*sortButton);
}

PresetList::~PresetList() = default;

juce::String PresetList::sortButtonText (bool sortAZ)
{
    return juce::CharPointer_UTF8 (sortAZ ? "SORT \xc2\xb7 A\xe2\x86\x92Z" : "SORT \xc2\xb7 RECENT");
}

bool PresetList::isRowShown (int index) const noexcept
{
    // A row counts as shown when any part of it overlaps the band, even if the clip cuts the rest.
    const auto y = rowTop (index);
    return y + rowHeight > firstRowY && y < getHeight() - bandBottomGap;
}

int PresetList::rowAt (juce::Point<int> position) const
{
    // Positions outside the row column hit nothing.
    if (position.x < rowX || position.x >= rowX + rowWidth)
        return -1;

    // The offset is measured in list content, from the first row's top, with scrolling added.
    const auto offset = position.y - firstRowY + scrollOffset;

    if (offset < 0)
        return -1;

    // Integer division picks the row whose span holds the offset; rows past the end or scrolled
    // out of the band give -1.
    const auto index = offset / rowHeight;
    return index < (int) rows.size() && isRowShown (index) ? index : -1;
}

int PresetList::badgeAt (juce::Point<int> position) const
{
    const auto index = rowAt (position);

    if (index < 0)
        return -1;

    // Only the badge of the row under the mouse is tested, relative to that row's top.
    const auto top = rowTop (index) + badgeOffsetY;
    const auto onBadge = position.x >= badgeX && position.x < badgeX + badgeWidth && position.y >= top
                         && position.y < top + badgeHeight;
    return onBadge ? index : -1;
}

void PresetList::scrollRowIntoView (int index)
{
    // The row's top in content coordinates; scrolling moves just far enough to show the whole row,
    // aligning its top when above the band and its bottom when below.
    const auto top = index * rowHeight;
    const auto bandHeight = getHeight() - firstRowY - bandBottomGap;

    if (top < scrollOffset)
        scrollOffset = top;
    else if (top + rowHeight > scrollOffset + bandHeight)
        scrollOffset = top + rowHeight - bandHeight;

    // The offset never goes below zero, so the list cannot scroll above its first row.
    scrollOffset = juce::jmax (0, scrollOffset);
}

void PresetList::setHoverBadge (int index)
{
    if (index == hoverBadgeIndex)
        return;

    hoverBadgeIndex = index;
    repaint();
    // The cursor depends on the badge under the mouse, so it is refreshed with the hover.
    updateMouseCursor();
}

void PresetList::mouseMove (const juce::MouseEvent& event)
{
    setHoverBadge (badgeAt (event.getPosition()));
}

void PresetList::mouseExit (const juce::MouseEvent&)
{
    setHoverBadge (-1);
}

void PresetList::mouseDown (const juce::MouseEvent& event)
{
    const auto index = rowAt (event.getPosition());

    if (index < 0)
        return;

    // A badge click toggles the audition highlight and calls onAudition but leaves the selection
    // as it is.
    if (badgeAt (event.getPosition()) == index)
    {
        // A second click on a lit badge unlights it and still applies the preset.
        auditionIndex = auditionIndex == index ? -1 : index;
        repaint();
        juce::NullCheckedInvocation::invoke (onAudition, index);
        return;
    }

    // Clicking the selected row again fires nothing.
    if (index == selectedIndex)
        return;

    selectedIndex = index;
    repaint();
    juce::NullCheckedInvocation::invoke (onSelectionChanged, index);
}

void PresetList::mouseDoubleClick (const juce::MouseEvent& event)
{
    const auto index = rowAt (event.getPosition());

    // A double click on a badge does not activate the row.
    if (index >= 0 && badgeAt (event.getPosition()) < 0)
        juce::NullCheckedInvocation::invoke (onActivate, index);
}

juce::MouseCursor PresetList::getMouseCursor()
{
    return badgeAt (getMouseXYRelative()) >= 0 ? juce::MouseCursor::PointingHandCursor
                                               : juce::MouseCursor::NormalCursor;
}

void PresetList::paint (juce::Graphics& g)
{
    g.fillAll (palette::background);
    g.setColour (palette::textMuted);
    // A rule at y 68, the bottom edge of the search box and sort button (32 + 36).
    g.fillRect (0, 68, getWidth(), 1);

    if (rows.empty())
    {
        g.setColour (palette::textSecondary);
        g.setFont (fonts::makeFont (fonts::spec (3)));
        g.drawText ("No presets match the search.", 0, 108, getWidth(), juce::jmax (0, getHeight() - 108),
                    juce::Justification::centredTop, true);
        return;
    }

    // A row scrolled partly out of the band is cut at its edges rather than drawn over the search box.
    g.reduceClipRegion (0, firstRowY, getWidth(), juce::jmax (0, getHeight() - firstRowY - bandBottomGap));

    // Every row is offered; paintRow skips those outside the band.
    for (int i = 0; i < (int) rows.size(); ++i)
        paintRow (g, i);
}

void PresetList::paintRow (juce::Graphics& g, int index)
{
    if (! isRowShown (index))
        return;

    const auto& entry = *rows[(size_t) index];
    const auto y = rowTop (index);
    const auto captionFont = fonts::makeFont (fonts::spec (6));

    if (index == selectedIndex)
    {
        g.setColour (palette::accentShade);
        g.drawRect (rowX, y, rowWidth, rowHeight, 1);
    }

    g.setFont (captionFont);
    g.setColour (palette::textSecondary);
    // Numbers count from one with two digits: index 0 shows "01".
    g.drawText (juce::String::formatted ("%02d", index + 1), 40, y + 25, 24, 15, juce::Justification::centredLeft,
                true);

    g.setFont (fonts::makeFont (fonts::spec (3)));
    // Unavailable presets draw their name in the dimmer text colour.
    g.setColour (entry.available ? palette::textBright : palette::text);
    g.drawText (entry.displayName, 72, y + 16, 363, 18, juce::Justification::centredLeft, true);

    g.setFont (fonts::makeFont (fonts::spec (4)));
    g.setColour (palette::textSecondary);
    g.drawText (entry.description, 72, y + 34, 363, 16, juce::Justification::centredLeft, true);

    g.setFont (captionFont);

    if (entry.flagship)
    {
        g.setColour (palette::signal);
        g.drawRoundedRectangle (419.5f, (float) y + 23.5f, 62.0f, 19.0f, 2.0f, 1.0f);
        g.drawText ("FLAGSHIP", 419, y + 23, 63, 20, juce::Justification::centred, true);
    }

    auto fill = palette::hairline;
    auto outline = palette::textMuted;
    auto text = palette::text;

    // Audition takes precedence over hover, so a lit badge keeps its look under the mouse.
    if (index == auditionIndex)
    {
        fill = palette::signal.withAlpha ((juce::uint8) 46);
        outline = palette::signal;
        text = palette::signal;
    }
    else if (index == hoverBadgeIndex)
    {
        fill = palette::hairline.brighter (0.1f);
        outline = palette::signal.withAlpha ((juce::uint8) 102);
        text = palette::textBright;
    }

    const auto badgeY = y + badgeOffsetY;
    g.setColour (fill);
    g.fillRoundedRectangle ((float) badgeX, (float) badgeY, (float) badgeWidth, (float) badgeHeight, 2.0f);
    g.setColour (outline);
    // The half-pixel inset puts the one-pixel outline on whole pixels inside the filled shape.
    g.drawRoundedRectangle ((float) badgeX + 0.5f, (float) badgeY + 0.5f, (float) badgeWidth - 1.0f,
                            (float) badgeHeight - 1.0f, 2.0f, 1.0f);
    g.setColour (text);
    g.drawText ("AUDITION", badgeX, badgeY, badgeWidth, badgeHeight, juce::Justification::centred, true);
}

void PresetList::resized()
{
    // The search box spans x 24 to 479 and the sort button 487 to 576, leaving an 8-pixel gap on
    // the same 36-pixel row.
    searchBox->setBounds (24, 32, 455, 36);
    sortButton->setBounds (487, 32, 89, 36);
}
} // namespace vantles::ui::views
