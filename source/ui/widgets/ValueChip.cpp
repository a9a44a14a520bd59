/*
 * Shows and edits one parameter in a small chip, or a fixed text when unbound. bindParameter
 * resolves the parameter and registers ParameterWatch objects that repaint on change, including
 * lfo1Sync for the LFO rate. For modulation destinations it also registers a RoutingWatch that
 * colours a bar at the bottom with the routed source. valueText turns the plain value into text by
 * parameter type, then the LFO sync state, then formatValue's rules per identifier, and last the
 * parameter's own text. Drag, wheel, clicks on on/off parameters and typed entry change the
 * normalised value inside host gestures, and a dropped source id is written into the routing.
 */
#include "ui/widgets/ValueChip.h"

#include "engine/LfoSync.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/widgets/InlineEditor.h"
#include "ui/widgets/ModulationDestinations.h"
#include "ui/widgets/ModulationSlots.h"
#include "ui/widgets/ModulationSources.h"
#include "ui/widgets/ParameterValues.h"

namespace vantles::ui::widgets
{
namespace
{
    const juce::String minus = juce::String::fromUTF8 ("\xe2\x88\x92");

    juce::String decibels (double x)
    {
        // The floor is silence: minus infinity, as the header's master shows it, never a bare infinity.
        if (x <= -90.0)
            return minus + juce::String::fromUTF8 ("\xe2\x88\x9e dB");

        // For example, -6.04 gives the minus sign followed by "6.0 dB", and 3 gives "3.0 dB".
        return x < 0.0 ? minus + juce::String (-x, 1) + " dB" : juce::String (x, 1) + " dB";
    }

    // Negative values carry the minus sign rather than the hyphen.
    juce::String signedWithUnit (double x, int decimals, const juce::String& unit)
    {
        return x >= 0.0 ? juce::String (x, decimals) + unit : minus + juce::String (-x, decimals) + unit;
    }

    juce::String time (double x)
    {
        // For example, 0.25 gives "250 ms", and 1.5 gives "1.50 s".
        return x < 1.0 ? juce::String (juce::roundToInt (x * 1000.0)) + " ms" : juce::String (x, 2) + " s";
    }

    juce::String percent (double x)
    {
        // For example, 0.5 gives "50%", and 0.755 rounds 75.5 to "76%".
        return juce::String (juce::roundToInt (x * 100.0)) + "%";
    }

    bool isOneOf (const juce::String& id, std::initializer_list<const char*> ids)
    {
        for (const auto* candidate : ids)
            if (id == candidate)
                return true;

        return false;
    }

} // namespace

ValueChip::ValueChip()
{
    setSize (87, 22);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

ValueChip::ValueChip (juce::AudioProcessorValueTreeState& stateToUse, const juce::String& newParamId,
                      const juce::String& newLabel)
    : ValueChip()
{
    // Delegating to the default constructor sets the size, focus and cursor before the parameter
    // is bound.
    bindParameter (stateToUse, newParamId, newLabel);
}

ValueChip::~ValueChip()
{
    // The editor is closed while the chip is still whole, because its callbacks capture this.
    inlineEditor::close (editor);
}

void ValueChip::setText (const juce::String& newText)
{
    // Unchanged text needs no repaint; the detune bar sets its readout's text on every paint of its own.
    if (newText == text)
        return;

    text = newText;
    repaint();
}

void ValueChip::bindParameter (juce::AudioProcessorValueTreeState& stateToUse, const juce::String& newParamId,
                               const juce::String& newLabel)
{
    // Dropping the old watches first stops a previously bound parameter from repainting or
    // recolouring this chip.
    watches.clear();
    routingWatch.reset();
    state = &stateToUse;
    paramId = newParamId;
    // param is null for an empty or unknown id. Every handler then does nothing, and valueText
    // shows the fixed text.
    param = state->getParameter (paramId);
    label = newLabel;
    listenedIds.clear();

    if (paramId.isNotEmpty())
    {
        listenedIds.add (paramId);

        // The rate reads as a tempo division while the LFO is synchronised.
        if (paramId == "lfo1Rate")
            listenedIds.add ("lfo1Sync");
    }

    // Only ids that resolve get a watch, and each repaint lambda captures this. This is why the
    // watches are members that die with the chip.
    for (const auto& id : listenedIds)
        if (auto* parameter = state->getParameter (id))
            watches.push_back (std::make_unique<ParameterWatch> (*parameter, [this] { repaint(); }));

    // A destination index above 0 marks the parameter as routable. Only then does a RoutingWatch
    // report the routed source to showSource.
    if (const auto destination = destinationIndexForParameter (paramId); param != nullptr && destination > 0)
        routingWatch = std::make_unique<matrix::RoutingWatch> (
            *state, destination, [this] (const matrix::Routing& routing) { showSource (routing.source); });

    // This draws the current routing at once instead of waiting for the first delivery; source 0
    // is used when there is no watch.
    showSource (routingWatch != nullptr ? routingWatch->getRouting().source : 0);
}

void ValueChip::showSource (int sourceIndex)
{
    sourceId = sourceIdFromIndex (sourceIndex);
    // An empty id leaves the colour transparent, and paint skips the bar in that case anyway.
    sourceBarColour = sourceId.isNotEmpty() ? sourceColour (sourceId) : juce::Colours::transparentBlack;
    repaint();
}

double ValueChip::plainValue() const
{
    if (param == nullptr)
        return 0.0;

    return (double) parameterValues::plainValue (*param);
}

juce::String ValueChip::valueText() const
{
    if (param == nullptr)
        return text;

    const auto v = plainValue();

    // Choice and on/off parameters are checked before any number formatting, so their names or
    // ON/OFF win.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (param))
        return choice->getCurrentChoiceName().toUpperCase();

    if (dynamic_cast<juce::AudioParameterBool*> (param) != nullptr)
        return param->getValue() >= 0.5f ? "ON" : "OFF";

    // While lfo1Sync is at index 1, the normalised rate picks a tempo division label instead of a
    // frequency.
    if (paramId == "lfo1Rate")
        if (auto* sync = dynamic_cast<juce::AudioParameterChoice*> (state->getParameter ("lfo1Sync")))
            if (sync->getIndex() == 1)
                return engine::lfoSyncDivisions[(size_t) engine::lfoSyncDivisionIndex (param->getValue())].label;

    const auto formatted = formatValue (paramId, v);

    if (formatted.isNotEmpty())
        return formatted;

    const auto own = param->getCurrentValueAsText();
    // The parameter's own text is kept only if it contains something besides digits, signs, dots,
    // exponents and spaces; otherwise the plain value is shown with 2 decimals.
    return own.isEmpty() || own.containsOnly ("0123456789-.eE ") ? juce::String (v, 2) : own;
}

juce::String ValueChip::formatValue (const juce::String& id, double x)
{
    if (id == "filterCutoff")
        return std::abs (x) < 1000.0 ? juce::String (juce::roundToInt (x)) + " Hz"
                                     : juce::String (x / 1000.0, 2) + " kHz";

    if (id == "lfo1Rate")
        return juce::String (x, 2) + " Hz";

    if (id == "lfoSyncBpm")
        return juce::String (x);

    if (isOneOf (id, {"drive", "driveGain", "outputGain", "osc1Level", "osc2Level", "subLevel", "noiseLevel"}))
        return decibels (x);

    if (id == "filterEnvAmount")
        return x >= 0.0 ? "+" + juce::String (x, 1) + " dB" : minus + juce::String (-x, 1) + " dB";

    if (id == "osc2Detune")
        return signedWithUnit (x, 1, juce::String::fromUTF8 (" \xc2\xa2"));

    if (id == "osc2DetuneHz")
        return signedWithUnit (x, 1, " Hz");

    if (isOneOf (id, {"osc2PhaseOffset", "lfo1Phase"}))
        return signedWithUnit (x, 0, juce::String::fromUTF8 ("\xc2\xb0"));

    // Suffix matches cover the attack, decay and release of every envelope id.
    if (id.endsWith ("Attack") || id.endsWith ("Decay") || id.endsWith ("Release"))
        return time (x);

    if (id.endsWith ("Sustain") || isOneOf (id, {"lfo1Depth", "osc1DcwDepth", "osc2DcwDepth", "subDcwDepth"}))
        return percent (x);

    if (id == "filterReso")
        return juce::String (x, 2);

    if (isOneOf (id, {"oscDrift", "osc1PulseWidth", "osc2PulseWidth", "velToDrive", "velToFilterEnv"}))
        return percent (x);

    if (id == "glideTime")
        return time (x);

    if (id == "noiseRouting")
        return percent (x);

    if (id.startsWith ("mod") && id.endsWith ("Amount"))
    {
        const auto p = juce::roundToInt (x * 100.0);
        // The value is rounded before the sign test, so -0.004 shows "0%" with no minus sign.
        return p < 0 ? minus + juce::String (-p) + "%" : juce::String (p) + "%";
    }

    // An empty result makes valueText fall back to the parameter's own text.
    return {};
}

void ValueChip::mouseDown (const juce::MouseEvent& event)
{
    if (param == nullptr)
        return;

    if (isShowing())
        grabKeyboardFocus();

    // An on/off parameter flips on the press as one gesture and never enters a drag, so mouseUp
    // will not end a gesture for it.
    if (dynamic_cast<juce::AudioParameterBool*> (param) != nullptr)
    {
        parameterValues::setAsGesture (*param, param->getValue() >= 0.5f ? 0.0f : 1.0f);
        return;
    }

    dragging = true;
    dragStartY = event.getPosition().y;
    dragStartValue = (double) param->getValue();
    // The gesture stays open until mouseUp ends it.
    param->beginChangeGesture();
    repaint();
}

void ValueChip::mouseDrag (const juce::MouseEvent& event)
{
    if (param == nullptr || !dragging)
        return;

    const auto fine = event.mods.isShiftDown() || event.mods.isCtrlDown() || event.mods.isCommandDown();
    const auto pixelsPerRange = fine ? 2000.0 : 200.0;
    // 200 pixels span the full range, or 2000 with a modifier. For example, from 0.5, moving up 50
    // pixels gives 0.75, or 0.525 in fine mode, and the result is clamped to 0 to 1.
    const auto v = dragStartValue + (double) (dragStartY - event.getPosition().y) / pixelsPerRange;
    param->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, (float) v));
}

void ValueChip::mouseUp (const juce::MouseEvent&)
{
    if (param == nullptr || !dragging)
        return;

    dragging = false;
    param->endChangeGesture();
    repaint();
}

void ValueChip::mouseDoubleClick (const juce::MouseEvent&)
{
    if (param != nullptr)
        beginInlineEdit();
}

void ValueChip::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A drag owns the value until its release: a wheel gesture inside the drag's would nest, and the next move of
    // the drag would undo the step anyway.
    if (param != nullptr && ! dragging)
        parameterValues::setAsGesture (*param, param->getValue() + wheel.deltaY * 0.01f);
}

void ValueChip::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto bounds = getLocalBounds().toFloat();
    // The half-pixel inset keeps the outline inside the bounds, and jmax keeps the size
    // non-negative on tiny chips.
    const auto frame =
        juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0));

    g.setColour (palette::hairline);
    g.fillRoundedRectangle (bounds, 2.0f);

    if (hasKeyboardFocus (false))
    {
        g.setColour (palette::accent);
        g.drawRoundedRectangle (frame, 2.0f, 2.0f);
    }
    else
    {
        g.setColour (palette::textMuted.withAlpha ((juce::uint8) 82));
        g.drawRoundedRectangle (frame, 2.0f, 1.0f);
    }

    // The drop highlight is painted over the frame while a source hovers.
    if (dropHover)
    {
        g.setColour (palette::dropHighlight);
        g.fillRoundedRectangle (bounds, 2.0f);
    }

    // While typed entry is open, the editor covers the chip, so the value text is not drawn.
    if (editor == nullptr)
    {
        auto avail = juce::jmax (w - 8, 0);
        auto valueX = 4;
        const auto value = valueText();
        auto valueFont = fonts::makeFont (fonts::spec (5));
        auto valueWidth = (int) std::ceil (fonts::stringWidth (valueFont, value));
        const auto captionWidth = label.isEmpty() ? 0 : fonts::textWidth (6, label);

        // The caption is shown only when the value, the caption and 8 pixels of padding all fit;
        // otherwise the value alone starts at x 4.
        if (label.isNotEmpty() && valueWidth + captionWidth + 8 <= avail)
        {
            const auto box = juce::jmin (captionWidth + 8, avail);
            g.setFont (fonts::makeFont (fonts::spec (6)));
            g.setColour (palette::text);
            g.drawText (fonts::styledText (6, label), 4, 0, box, juce::jmax (h, 0), juce::Justification::centredLeft,
                        true);
            valueX = 4 + box;
            avail -= box;
        }
        else if (valueWidth > avail && value.isNotEmpty())
        {
            // Without the caption there is still no room: shrink the value down to height 8 before eliding it.
            for (auto height = valueFont.getHeight(); height > 8.0f && valueWidth > avail;)
            {
                height -= 0.5f;
                valueFont.setHeight (juce::jlimit (0.1f, 10000.0f, height));
                valueWidth = (int) std::ceil (fonts::stringWidth (valueFont, value));
            }
        }

        g.setFont (valueFont);
        g.setColour (palette::textBright);
        g.drawText (value, valueX, 0, avail, juce::jmax (h, 0), juce::Justification::centredLeft, true);
    }

    if (sourceId.isNotEmpty())
    {
        g.setColour (sourceBarColour);
        // A 2-pixel bar along the bottom edge, inset 2 pixels at each side.
        g.fillRect (2, h - 2, w - 4, 2);
    }
}

void ValueChip::focusGained (FocusChangeType)
{
    repaint();
}

void ValueChip::focusLost (FocusChangeType)
{
    repaint();
}

juce::Rectangle<int> ValueChip::editorBounds() const
{
    // The editor is inset 4 pixels horizontally and 2 vertically, and resized reapplies this so
    // the editor follows size changes.
    return {4, 2, juce::jmax (getWidth() - 8, 0), juce::jmax (getHeight() - 4, 0)};
}

void ValueChip::resized()
{
    if (editor != nullptr)
        editor->setBounds (editorBounds());
}

void ValueChip::beginInlineEdit()
{
    // Any open editor is closed first, so a repeated double-click does not stack editors.
    inlineEditor::close (editor);
    editor = inlineEditor::open (
        *this, param != nullptr ? juce::String (plainValue(), 4) : juce::String(), editorBounds(),
        [this] { commitInlineEdit(); }, [this] { cancelInlineEdit(); });
    editor->setColour (juce::TextEditor::focusedOutlineColourId, palette::accent);
}

void ValueChip::commitInlineEdit()
{
    if (editor != nullptr && param != nullptr)
    {
        const auto& range = param->getNormalisableRange();
        const auto typed = inlineEditor::typedNumber (editor->getText());
        // The typed number is clamped in plain units, so a value above range.end is stored as
        // range.end before it is normalised.
        const auto x = juce::jlimit ((double) range.start, (double) range.end, typed);
        parameterValues::setAsGesture (*param, range.convertTo0to1 ((float) x));
    }

    // The editor closes whether or not a value was written.
    cancelInlineEdit();
}

void ValueChip::cancelInlineEdit()
{
    inlineEditor::close (editor);
    repaint();
}

bool ValueChip::isInterestedInDragSource (const SourceDetails& details)
{
    // Any non-empty string is accepted, such as the source id that a SourceChip drag carries.
    return details.description.isString() && details.description.toString().isNotEmpty();
}

void ValueChip::itemDragEnter (const SourceDetails&)
{
    dropHover = true;
    repaint();
}

void ValueChip::itemDragExit (const SourceDetails&)
{
    dropHover = false;
    repaint();
}

void ValueChip::itemDropped (const SourceDetails& details)
{
    // The hover highlight ends with the drop, even when nothing is assigned.
    dropHover = false;

    // Without a routing watch the parameter is not a destination, so the drop only clears the
    // highlight.
    if (details.description.isString() && routingWatch != nullptr)
    {
        matrix::assignSource (*state, sourceIndexFromId (details.description.toString()),
                              destinationIndexForParameter (paramId));
        // The bar follows the slots; show the outcome now rather than at the next delivery.
        routingWatch->refresh();
    }

    repaint();
}
} // namespace vantles::ui::widgets
