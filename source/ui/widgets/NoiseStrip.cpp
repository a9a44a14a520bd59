/*
 * Shows and edits the noise source's colour, its routing before or after the filter, and its
 * level. The three colour cells write "noiseColour" through selectColour. The routing bar calls
 * back into its owner strip: a press opens a gesture, drags write through setRouting, and the
 * release closes the gesture. Two ParameterWatch objects call refreshColourCells and
 * refreshRoutingBar, so the cells and the bar show the parameters whether a change came from this
 * strip or from anywhere else. The level knob is bound through a slider attachment, and its value
 * chip sits beside it.
 */
#include "ui/widgets/NoiseStrip.h"

#include "ui/Palette.h"
#include "ui/widgets/ChoiceCells.h"
#include "ui/widgets/PanelFrame.h"
#include "ui/widgets/PanelKnob.h"
#include "ui/widgets/ParameterValues.h"
#include "ui/widgets/WellFrame.h"

namespace vantles::ui::widgets
{
namespace
{
    const juce::String colourId ("noiseColour");
    const juce::String routingId ("noiseRouting");

    constexpr int titleWidth = 56;
    constexpr int cellSlot = 24;
    constexpr int cellHeight = 32;
    constexpr int cellGap = 4;
    constexpr int chipWidth = 64;
    constexpr int chipHeight = 20;
    constexpr int knobSlot = 60;
    constexpr int knobSide = 52;
    constexpr int barHeight = 16;
    constexpr int gap = 8;
    constexpr int minimumBarWidth = 40;

    // The two end labels with the bar's 4-pixel insets and a gap between them.
    int widthForBothLabels()
    {
        // Text width of both labels at style 6, plus 12 pixels: 4 for each inset and 4 between the
        // labels.
        return fonts::textWidth (6, "PRE") + fonts::textWidth (6, "POST") + 12;
    }
} // namespace

NoiseStrip::RoutingBar::RoutingBar (NoiseStrip& ownerStrip)
    : owner (&ownerStrip)
{
}

NoiseStrip::RoutingBar::~RoutingBar() = default;

void NoiseStrip::RoutingBar::mouseDown (const juce::MouseEvent& event)
{
    // The gesture opens before the first write, so the value set by the press itself belongs to
    // the gesture.
    owner->beginRoutingGesture();
    mouseDrag (event);
}

void NoiseStrip::RoutingBar::mouseDrag (const juce::MouseEvent& event)
{
    // The x position over the bar's width, clamped to 0..1. On a 100-pixel bar, x = 25 gives 0.25,
    // and a drag to x = -10 pins to 0. jmax keeps a zero-width bar from dividing by zero.
    owner->setRouting (juce::jlimit (0.0f, 1.0f, event.position.x / (float) juce::jmax (getWidth(), 1)));
}

void NoiseStrip::RoutingBar::mouseUp (const juce::MouseEvent&)
{
    owner->endRoutingGesture();
}

void NoiseStrip::RoutingBar::setValue (float newValue)
{
    // The value is clamped, so a parameter value outside 0..1 still draws a fill inside the bar.
    value = juce::jlimit (0.0f, 1.0f, newValue);
    repaint();
}

void NoiseStrip::RoutingBar::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    paintWellFrame (g, getLocalBounds(), 2.0f);
    g.setColour (palette::signal);
    // The fill sits 2 pixels inside the well on each side, and its width scales with the value. A
    // 100-pixel bar at 0.5 fills 48 pixels.
    g.fillRoundedRectangle (2.0f, 2.0f, (w - 4.0f) * value, h - 4.0f, 1.0f);

    g.setColour (palette::text);
    g.setFont (fonts::makeFont (fonts::spec (6)));
    // The labels keep 4 pixels clear of each end of the bar.
    const juce::Rectangle<float> labels (4.0f, 0.0f, w - 8.0f, h);

    // A bar too short for both labels names only the end the routing leans to.
    if (getWidth() < widthForBothLabels())
    {
        g.drawText (fonts::styledText (6, value < 0.5f ? "PRE" : "POST"), labels, juce::Justification::centred, false);
        return;
    }

    g.drawText (fonts::styledText (6, "PRE"), labels, juce::Justification::centredLeft, false);
    g.drawText (fonts::styledText (6, "POST"), labels, juce::Justification::centredRight, false);
}

NoiseStrip::NoiseStrip (juce::AudioProcessorValueTreeState& state)
    : apvts (state)
    , radioGroupId (choiceCells::nextRadioGroupId<NoiseStrip>())
{
    // Cells "W", "P" and "B" are choices 0, 1 and 2. All three share this strip's radio group.
    choiceCells::buildTextCells (*this, colourCells, { "W", "P", "B" }, radioGroupId,
                                 [this] (int index) { selectColour (index); });

    routingBar = std::make_unique<RoutingBar> (*this);
    addAndMakeVisible (*routingBar);

    levelKnob = panelKnob::make (0, false, "LEVEL");
    levelChip = std::make_unique<ValueChip> (apvts, "noiseLevel", "LVL");
    addAndMakeVisible (*levelKnob);
    addAndMakeVisible (*levelChip);
    levelAttachment = panelKnob::attach (apvts, "noiseLevel", *levelKnob);

    // A watch is made only when the parameter exists. Without one, the cells keep the state set by
    // the refresh below.
    if (auto* colour = apvts.getParameter (colourId))
        colourWatch = std::make_unique<ParameterWatch> (*colour, [this] { refreshColourCells(); });

    if (auto* routing = apvts.getParameter (routingId))
        routingWatch = std::make_unique<ParameterWatch> (*routing, [this] { refreshRoutingBar(); });

    // Refreshed once here so the cells and the bar show the current values from the start.
    refreshColourCells();
    refreshRoutingBar();
}

NoiseStrip::~NoiseStrip() = default;

void NoiseStrip::selectColour (int index)
{
    choiceCells::select (apvts, colourId, index);
}

void NoiseStrip::refreshColourCells()
{
    choiceCells::refresh (colourCells, choiceCells::currentIndex (apvts, colourId));
}

void NoiseStrip::refreshRoutingBar()
{
    // Reads the raw parameter value, which is the same plain value that setRouting converts back
    // to normalised form. The null check on the bar covers a call that comes before the bar
    // exists.
    if (auto* routing = apvts.getRawParameterValue (routingId); routing != nullptr && routingBar != nullptr)
        routingBar->setValue (routing->load());
}

void NoiseStrip::setRouting (float newValue)
{
    // newValue is a plain value. normalisedValue snaps it to the parameter's range before
    // converting it.
    auto* routing = apvts.getParameter (routingId);

    if (routing == nullptr)
        return;

    const auto normalised = parameterValues::normalisedValue (*routing, newValue);

    // While the bar is held, every write falls inside the one open gesture. A write made at any
    // other time is wrapped as a complete gesture of its own.
    if (routingGestureOpen)
        routing->setValueNotifyingHost (normalised);
    else
        parameterValues::setAsGesture (*routing, normalised);
}

void NoiseStrip::beginRoutingGesture()
{
    // The flag keeps a second press from opening a nested gesture, and it keeps an end from being
    // sent without a begin.
    if (auto* routing = apvts.getParameter (routingId); routing != nullptr && ! routingGestureOpen)
    {
        routingGestureOpen = true;
        routing->beginChangeGesture();
    }
}

void NoiseStrip::endRoutingGesture()
{
    if (auto* routing = apvts.getParameter (routingId); routing != nullptr && routingGestureOpen)
    {
        routingGestureOpen = false;
        routing->endChangeGesture();
    }
}

void NoiseStrip::paint (juce::Graphics& g)
{
    panelFrame::paintFrame (g, getLocalBounds());

    // The title column is cut to the content width, so a narrow strip does not paint its title
    // past the frame.
    const auto titleColumn = juce::jmin (titleWidth, panelFrame::contentArea (getLocalBounds()).getWidth());
    panelFrame::paintTitle (g, 2, "NOISE", { panelFrame::margin, 0, titleColumn, getHeight() });
}

void NoiseStrip::resized()
{
    auto row = panelFrame::contentArea (getLocalBounds());
    // Computed from the full content height before any columns are taken. A 60-pixel content
    // height puts the knob's top at 12.
    const auto knobTop = row.getHeight() / 2 - 18;

    row.removeFromLeft (titleWidth);
    row.removeFromLeft (gap);

    // Each cell gets a 24-pixel slot with 4 pixels between cells, and is centred at 24 by 32, cut
    // to the row height.
    for (size_t k = 0; k < colourCells.size(); ++k)
    {
        if (k > 0)
            row.removeFromLeft (cellGap);

        colourCells[k]->setBounds (panelFrame::centredIn (row.removeFromLeft (cellSlot), cellSlot, cellHeight));
    }

    row.removeFromLeft (gap);

    // The chip is taken from the right edge first, so the knob and the bar share whatever the
    // title and cells leave.
    levelChip->setBounds (panelFrame::centredIn (row.removeFromRight (chipWidth), chipWidth, chipHeight));
    row.removeFromRight (gap);

    // The bar is the only control of the routing while the knob repeats the chip, so on a short row the knob gives
    // way before the bar shrinks below its minimum. The knob keeps its size; a short slot only moves it.
    if (row.getWidth() - knobSlot >= minimumBarWidth)
    {
        // The knob sits flush with the right edge of its 60-pixel slot, at 52 pixels square.
        const auto knobRight = row.removeFromRight (knobSlot).getRight();
        levelKnob->setBounds (knobRight - knobSide, knobTop, knobSide, knobSide);
    }
    else
    {
        // The knob is hidden with empty bounds. For example, a 90-pixel row gives 90 - 60 = 30,
        // which is under the 40-pixel minimum, so the bar takes all 90 pixels.
        levelKnob->setBounds ({});
    }

    // The bar takes the rest of the row at 16 pixels high, centred vertically.
    routingBar->setBounds (panelFrame::centredIn (row, row.getWidth(), barHeight));
}
} // namespace vantles::ui::widgets
