/*
 * Lays the editor's sound panels out on one canvas. The constructor builds every panel from the
 * processor or its parameter state, routes the matrix button's click to onExpandMatrix and both
 * oscillator cards' reveal requests to revealHook, and adds all of them as visible children.
 * resized cuts the width into three fixed columns and stacks the panels in each from fixed
 * heights. MatrixButton paints itself as a filled rounded button whose border shows keyboard
 * focus.
 */
#include "ui/SingleCanvasView.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace vantles::ui::views
{
namespace
{
    const juce::String matrixCaption = juce::String::fromUTF8 ("EXPAND MATRIX  \xe2\x86\x97");

    // The columns need 280 + 8 + 568 + 8 + 220 = 1084 pixels plus 8 on each side, 1100 in all;
    // removeFromLeft hands out only what is left, so a narrower canvas shrinks the later columns.
    constexpr int sideMargin = 8;
    constexpr int gap = 8;
    constexpr int column1Width = 280;
    constexpr int column2Width = 568;
    constexpr int column3Width = 220;
} // namespace

SingleCanvasView::MatrixButton::MatrixButton()
    : juce::Button (matrixCaption)
{
}

void SingleCanvasView::MatrixButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                                  bool shouldDrawButtonAsDown)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    auto fill = palette::hairline;

    // Pressed wins over hover: a pressed button darkens and is not brightened as well.
    if (shouldDrawButtonAsDown)
        fill = fill.darker (0.12f);
    else if (shouldDrawButtonAsHighlighted)
        fill = fill.brighter (0.06f);

    g.setColour (fill);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);

    // Focus shows as a 2-pixel accent border, otherwise a 1-pixel muted one; the 0.5 inset puts a
    // 1-pixel line on pixel centres, and jmax keeps sizes from going negative on a button narrower
    // than its border.
    const auto focused = hasKeyboardFocus (false);
    g.setColour (focused ? palette::accent : palette::textMuted);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 4.0f,
                            focused ? 2.0f : 1.0f);

    g.setColour (palette::textBright);
    g.setFont (fonts::makeFont (fonts::spec (2)));
    // The caption is inset 8 pixels on each side and clipped to fit.
    g.drawText (fonts::styledText (2, getButtonText()),
                juce::Rectangle<float> (8.0f, 0.0f, juce::jmax (w - 16.0f, 0.0f), juce::jmax (h, 0.0f)),
                juce::Justification::centred, true);
}

SingleCanvasView::SingleCanvasView (VantlesAudioProcessor& processor)
{
    auto& state = processor.apvts;

    osc1Card.reset (new widgets::OscCard (processor, 1));
    osc2Card.reset (new widgets::OscCard (processor, 2));
    detuneBar.reset (new widgets::DetuneBar (state));
    subStrip.reset (new widgets::SubStrip (state));
    noiseStrip.reset (new widgets::NoiseStrip (state));
    filterPanel.reset (new widgets::VoiceFilterPanel (state, processor));
    filterPanel->scope->setBackdrop (palette::background); // the panel leaves the canvas's fill behind the scope
    driveCard.reset (new widgets::DriveCard (state));
    lfoCard.reset (new widgets::LfoCard (state));
    envelopeSources.reset (new widgets::EnvelopeSourceList (state));
    midiSources.reset (new widgets::MidiSourceGrid (state));
    matrixButton.reset (new MatrixButton());

    matrixButton->setTooltip ("Open the modulation matrix");
    matrixButton->setWantsKeyboardFocus (true);
    // NullCheckedInvocation makes a click do nothing while onExpandMatrix is unset.
    matrixButton->onClick = [this] { juce::NullCheckedInvocation::invoke (onExpandMatrix); };

    // The lambdas read revealHook when a card calls them, so a hook assigned after construction is
    // still reached.
    for (auto* card : { osc1Card.get(), osc2Card.get() })
        card->revealHook = [this] (int destination) { juce::NullCheckedInvocation::invoke (revealHook, destination); };

    for (auto* child : std::initializer_list<juce::Component*> {
             osc1Card.get(), osc2Card.get(), detuneBar.get(), subStrip.get(), noiseStrip.get(), filterPanel.get(),
             driveCard.get(), lfoCard.get(), envelopeSources.get(), midiSources.get(), matrixButton.get() })
        addAndMakeVisible (*child);
}

SingleCanvasView::~SingleCanvasView() = default;

void SingleCanvasView::paint (juce::Graphics& g)
{
    g.fillAll (palette::background);
}

void SingleCanvasView::resized()
{
    // An empty canvas keeps the children's previous bounds instead of laying them out in nothing.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    auto work = getLocalBounds().reduced (sideMargin, 0);

    auto column1 = work.removeFromLeft (column1Width);
    work.removeFromLeft (gap);
    auto column2 = work.removeFromLeft (column2Width);
    work.removeFromLeft (gap);
    auto column3 = work.removeFromLeft (column3Width);

    // Heights 200 + 32 + 200 + 52 + 52 = 536 plus four gaps of 8 come to 568 pixels; the gap goes
    // only between children, hence k > 0.
    const std::pair<juce::Component*, int> column1Children[] = { { osc1Card.get(), 200 },
                                                                 { detuneBar.get(), 32 },
                                                                 { osc2Card.get(), 200 },
                                                                 { subStrip.get(), 52 },
                                                                 { noiseStrip.get(), 52 } };

    for (size_t k = 0; k < std::size (column1Children); ++k)
    {
        if (k > 0)
            column1.removeFromTop (gap);

        column1Children[k].first->setBounds (column1.removeFromTop (column1Children[k].second));
    }

    // The drive card is pinned to the bottom 60 pixels and the filter panel takes all height left
    // above the gap, so it alone grows with the canvas.
    driveCard->setBounds (column2.removeFromBottom (60));
    column2.removeFromBottom (gap);
    filterPanel->setBounds (column2);

    // The matrix button stays at the foot; from the top, 204 + 8 + 128 + 8 + 128 = 476 pixels go
    // to the LFO and source panels, and any height between them and the button stays blank.
    matrixButton->setBounds (column3.removeFromBottom (44));
    lfoCard->setBounds (column3.removeFromTop (204));
    column3.removeFromTop (gap);
    envelopeSources->setBounds (column3.removeFromTop (128));
    column3.removeFromTop (gap);
    midiSources->setBounds (column3.removeFromTop (128));
}
} // namespace vantles::ui::views
