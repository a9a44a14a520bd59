/*
 * Builds the sub oscillator's strip: two stacked titles in a left column, and a level knob with
 * its value chip at the right, both bound to "subLevel". The knob follows the parameter through a
 * slider attachment, while the chip binds itself.
 */
#include "ui/widgets/SubStrip.h"

#include "ui/widgets/PanelFrame.h"
#include "ui/widgets/PanelKnob.h"

namespace vantles::ui::widgets
{
namespace
{
    constexpr int titleWidth = 70;
    constexpr int chipWidth = 64;
    constexpr int chipHeight = 20;
    constexpr int knobSide = 52;
    constexpr int gap = 8;
} // namespace

SubStrip::SubStrip (juce::AudioProcessorValueTreeState& state)
{
    levelKnob = panelKnob::make (0, false, "LEVEL");
    levelChip = std::make_unique<ValueChip> (state, "subLevel", "LVL");
    addAndMakeVisible (*levelKnob);
    addAndMakeVisible (*levelChip);
    // The attachment is made after the knob exists. levelAttachment is declared after levelKnob,
    // so it is destroyed first, while the knob it drives still exists.
    levelAttachment = panelKnob::attach (state, "subLevel", *levelKnob);
}

SubStrip::~SubStrip() = default;

void SubStrip::paint (juce::Graphics& g)
{
    panelFrame::paintFrame (g, getLocalBounds());

    const auto h = getHeight();
    // The title column is clamped to the content width, so on a narrow strip the titles are not
    // laid out past the content.
    const auto titleColumn = juce::jmin (titleWidth, panelFrame::contentArea (getLocalBounds()).getWidth());
    panelFrame::paintTitle (g, 2, "SUB", { panelFrame::margin, 0, titleColumn, h / 2 });
    panelFrame::paintTitle (g, 6,
                            juce::String::fromUTF8 ("\xe2\x88\x92"
                                                    "1 OCT"),
                            { panelFrame::margin, h / 2, titleColumn, h - h / 2 });
}

void SubStrip::resized()
{
    auto row = panelFrame::contentArea (getLocalBounds());
    // The knob's top is taken from the content height before the title columns are cut off.
    const auto knobTop = row.getHeight() / 2 - 18;

    row.removeFromLeft (titleWidth);
    row.removeFromLeft (gap);

    // The chip takes the rightmost 64 pixels, and the knob sits 8 pixels to the left of that slot,
    // so its x is the slot's x minus 60.
    const auto chipSlot = row.removeFromRight (chipWidth);
    levelChip->setBounds (panelFrame::centredIn (chipSlot, chipWidth, chipHeight));
    levelKnob->setBounds (chipSlot.getX() - gap - knobSide, knobTop, knobSide, knobSide);
}
} // namespace vantles::ui::widgets
