/*
 * Edits the "osc2Detune" parameter by drag, wheel and typed value, and paints it as a fill from
 * the centre of a track with a thumb and a readout chip. Edits go only to the parameter; the bar
 * shows them through the ParameterWatch repaint, and paint reads the fill, thumb and readout text
 * from the parameter each time. A drag brackets its changes with a gesture opened in mouseDown and
 * closed in mouseUp, while each wheel move or typed entry makes one gesture of its own. Without
 * the parameter every handler returns at once.
 */
#include "ui/widgets/DetuneBar.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/widgets/InlineEditor.h"
#include "ui/widgets/ParameterValues.h"

namespace vantles::ui::widgets
{
namespace
{
    // Room kept right of the track for the readout; the chip is narrower and sits at the right of
    // this room.
    constexpr int readoutArea = 64;
    constexpr int readoutWidth = 56;
    constexpr int readoutHeight = 22;
} // namespace

DetuneBar::DetuneBar (juce::AudioProcessorValueTreeState& stateToUse)
    : state (stateToUse)
    , param (state.getParameter ("osc2Detune"))
    , readout (std::make_unique<ValueChip>())
{
    // Without the parameter there is no watch, so nothing repaints the bar on value changes.
    if (param != nullptr)
        watch = std::make_unique<ParameterWatch> (*param, [this] { repaint(); });

    // The readout is part of the bar: a press on it moves the bar.
    readout->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*readout);
    setSize (280, 32);
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

DetuneBar::~DetuneBar()
{
    // The watch goes first, so its repaint callback is dropped before the editor and the rest of
    // the bar are torn down.
    watch.reset();
    inlineEditor::close (editor);
}

juce::Rectangle<int> DetuneBar::trackBounds() const
{
    const auto w = getWidth();
    // Example: a 280 by 32 bar gives a track at (4, 5) that is 208 by 22; a bar under 64 wide has
    // a track of width 0.
    return {4, 5, juce::jmax (w - juce::jmin (w, readoutArea) - 8, 0), juce::jmax (getHeight() - 10, 0)};
}

double DetuneBar::getRealValue() const
{
    if (param == nullptr)
        return 0.0;

    return (double) parameterValues::plainValue (*param);
}

void DetuneBar::setRealValue (double cents)
{
    if (param == nullptr)
        return;

    // Cents outside the range are clamped to its ends before conversion.
    const auto& range = param->getNormalisableRange();
    param->setValueNotifyingHost (
        range.convertTo0to1 ((float) juce::jlimit ((double) range.start, (double) range.end, cents)));
}

juce::String DetuneBar::formatDetune (double cents)
{
    // Values are rounded to whole cents: positives get "+", negatives their own "-", and anything
    // that rounds to 0, such as -0.4, shows unsigned.
    const auto k = juce::roundToInt (cents);

    if (k == 0)
        return juce::String::fromUTF8 ("0 \xc2\xa2");

    return (k > 0 ? "+" : "") + juce::String (k) + juce::String::fromUTF8 (" \xc2\xa2");
}

void DetuneBar::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto m = juce::jmin (w, readoutWidth);
    // The chip is right-aligned while the bar is at least 56 wide; below that, x = (w - 56) / 2
    // centres it, so a 40-wide bar gives x -8. A 32-pixel height gives y 5.
    readout->setBounds (w - m + (m - readoutWidth) / 2, (h - readoutHeight) / 2, readoutWidth, readoutHeight);

    if (editor != nullptr)
        editor->setBounds (trackBounds());
}

void DetuneBar::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // These repeat trackBounds' arithmetic in float, so the painted track matches the drag width
    // and the inline editor's box.
    const auto c = juce::jmax (w - (float) readoutArea, 0.0f);
    const auto e = juce::jmax (c - 8.0f, 0.0f);
    const auto d = juce::jmax (h - 10.0f, 0.0f);
    const auto cx = 4.0f + e / 2.0f;
    const auto cy = 5.0f + d / 2.0f;

    g.setColour (palette::hairline);
    g.fillRoundedRectangle (4.0f, 5.0f, e, d, 2.0f);
    g.setColour (palette::textMuted.withAlpha ((juce::uint8) 82));
    g.drawRoundedRectangle (4.5f, 5.5f, juce::jmax (e - 1.0f, 0.0f), juce::jmax (d - 1.0f, 0.0f), 2.0f, 1.0f);

    g.setFont (fonts::makeFont (fonts::spec (6)));
    g.setColour (palette::text);
    g.drawText (fonts::styledText (6, "DETUNE"), juce::Rectangle<float> (8.0f, 0.0f, juce::jmax (c - 16.0f, 0.0f), h),
                juce::Justification::centredLeft, true);

    // The centre tick uses the text colour still set from the caption.
    g.fillRect (cx - 0.5f, cy - (d - 3.0f) / 2.0f, 1.0f, d - 3.0f);

    const auto v = getRealValue();
    auto n = 0.0;

    if (param != nullptr)
    {
        const auto& range = param->getNormalisableRange();
        const auto half = ((double) range.end - (double) range.start) * 0.5;

        if (half > 0.0)
            n = juce::jlimit (-1.0, 1.0, (v - ((double) range.start + half)) / half);
    }

    const auto halfWidth = e / 2.0f - 2.0f;
    // On a 208-wide track halfWidth is 102, so n 0.5 fills 51 pixels right of the centre and puts
    // the thumb there.
    const auto fill = (float) std::abs (n) * halfWidth;
    g.setColour (palette::signal);
    g.fillRoundedRectangle (n >= 0.0 ? cx : cx - fill, cy - 2.5f, fill, 5.0f, 2.5f);

    const auto thumbX = cx + (float) n * halfWidth;
    const juce::Rectangle<float> thumb (thumbX - 6.0f, cy - 6.0f, 12.0f, 12.0f);
    g.fillEllipse (thumb);
    g.setColour (palette::card);
    g.drawEllipse (thumb, 2.0f);

    // The readout text is refreshed on every paint, so it follows each repaint the watch triggers.
    readout->setText (formatDetune (v));
}

void DetuneBar::mouseDown (const juce::MouseEvent& event)
{
    if (param == nullptr)
        return;

    dragging = true;
    dragStartX = event.getPosition().x;
    // The start value is normalised, so the drag works in 0..1 units.
    dragStartValue = (double) param->getValue();
    param->beginChangeGesture();
    repaint();
}

void DetuneBar::mouseDrag (const juce::MouseEvent& event)
{
    if (param == nullptr || !dragging)
        return;

    const auto trackWidth = trackBounds().getWidth();

    // The offset from the press point over the track width moves the normalised value: on a
    // 208-pixel track, 52 pixels is +0.25, or 50 cents over a 200-cent range, clamped to 0..1. A
    // zero-width track ignores the drag.
    if (trackWidth > 0)
        param->setValueNotifyingHost (juce::jlimit (
            0.0f, 1.0f, (float) (dragStartValue + (double) (event.getPosition().x - dragStartX) / trackWidth)));
}

void DetuneBar::mouseUp (const juce::MouseEvent&)
{
    // The dragging flag pairs each gesture begun here with exactly one end.
    if (param == nullptr || !dragging)
        return;

    dragging = false;
    param->endChangeGesture();
    repaint();
}

void DetuneBar::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A drag owns the value until its release, as on the value chip.
    if (param == nullptr || dragging)
        return;

    param->beginChangeGesture();
    // The wheel delta is added as cents, one unit per cent, and setRealValue clamps the result.
    setRealValue (getRealValue() + (double) wheel.deltaY);
    param->endChangeGesture();
}

void DetuneBar::mouseDoubleClick (const juce::MouseEvent&)
{
    beginInlineEdit();
}

void DetuneBar::beginInlineEdit()
{
    if (param == nullptr)
        return;

    // Any open editor is closed first, so only one exists at a time.
    inlineEditor::close (editor);
    editor = inlineEditor::open (
        *this, juce::String (juce::roundToInt (getRealValue())), trackBounds(), [this] { commitInlineEdit(); },
        [this] { cancelInlineEdit(); });
}

void DetuneBar::commitInlineEdit()
{
    if (editor != nullptr && param != nullptr)
    {
        param->beginChangeGesture();
        // The typed number goes through setRealValue, so an entry outside the range is clamped;
        // the editor is then closed in either case.
        setRealValue (inlineEditor::typedNumber (editor->getText()));
        param->endChangeGesture();
    }

    cancelInlineEdit();
}

void DetuneBar::cancelInlineEdit()
{
    inlineEditor::close (editor);
    repaint();
}
} // namespace vantles::ui::widgets
