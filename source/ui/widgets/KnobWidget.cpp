/*
 * Draws and drives the editor's rotary knob: a slider whose value, modulation ring, learn pulse
 * and text are all painted from one Geometry computed from the current bounds. Mouse handling
 * splits on where a press lands: a press on the ring edits the routed modulation amount through
 * the installed callbacks and bypasses the slider, and any other press is passed on to the slider.
 * The context menu and drag-and-drop both end in the same callbacks and set the modulated flag
 * only when the callback reports success. The learn pulse is a timer that repaints about 30 times
 * a second and stops itself once the learn-pending query returns false.
 */
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/InlineEditor.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/widgets/ModulationSources.h"
#include "ui/widgets/RoutingWatch.h"

#include <array>

namespace vantles::ui::widgets
{
namespace
{
    // Angles are measured clockwise from 12 o'clock in radians, so the dial runs from 225 degrees
    // (lower left) through 360 degrees to 495 degrees (lower right), a sweep of 1.5 pi, or 270
    // degrees.
    constexpr float startAngle = juce::MathConstants<float>::pi * 1.25f;
    constexpr float endAngle = juce::MathConstants<float>::pi * 2.75f;
    constexpr float sweep = endAngle - startAngle;
    // Twelve o'clock expressed as 2 pi rather than 0, so it lies between startAngle and endAngle
    // and bipolar arcs can be drawn to or from it with plain min and max.
    constexpr float topAngle = juce::MathConstants<float>::twoPi;
    // Pixels either side of the ring radius that still count as a press on the ring.
    constexpr float ringGrabDistance = 5.0f;

    /** Component size and the dial, track, cap and ring diameters of one size kind. */
    struct SizeKind
    {
        int width, height;
        float dial, track, cap, ring;
    };

    // Indexed by size kind 0 to 3; the dial diameter is the reference that the track, cap and ring
    // scale against once the component is shrunk.
    constexpr std::array<SizeKind, 4> sizeKinds{{
        {52, 85, 52.0f, 40.0f, 30.0f, 50.0f},
        {56, 89, 56.0f, 44.0f, 34.0f, 54.0f},
        {64, 97, 64.0f, 52.0f, 42.0f, 62.0f},
        {96, 138, 88.0f, 76.0f, 62.0f, 88.0f},
    }};

    const SizeKind& sizeKindFor (int kind)
    {
        // Any kind outside 0 to 3 falls back to kind 1; for example, kind 7 gives a 56 x 89 knob.
        return sizeKinds[(size_t) (kind >= 0 && kind < 4 ? kind : 1)];
    }

    juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle)
    {
        // Angles run clockwise from 12 o'clock.
        return centre.getPointOnCircumference (radius, angle);
    }

    juce::Path arc (juce::Point<float> centre, float radius, float from, float to)
    {
        juce::Path path;
        path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
        return path;
    }

    juce::Colour withPulse (juce::Colour colour, float phase)
    {
        // The factor swings between 0.5 and 1.0 once per phase cycle: 0.75 at phase 0, 1.0 at 0.25
        // and 0.5 at 0.75, so the pulsing colour only ever loses alpha.
        const auto factor = 0.75f + 0.25f * std::sin (juce::MathConstants<float>::twoPi * phase);
        return colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt ((float) colour.getAlpha() * factor)));
    }
} // namespace

// Every size and position that paint and mouseDown need, derived from the current bounds by
// geometry() so that drawing and hit testing agree.
struct KnobWidget::Geometry
{
    float width, height, side, k;
    juce::Rectangle<float> dial;
    juce::Point<float> centre;
    float trackRadius, capDiameter, ringRadius;
    float textTop, captionHeight, valueHeight;
};

KnobWidget::KnobWidget (int kind, bool isBipolar, bool isModulated)
    : sizeKind (kind)
    , bipolar (isBipolar)
    , modulated (isModulated)
{
    // The rotary range is set to the dial's angles with stop-at-end, so the slider's own drag
    // mapping matches the painted sweep.
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setRotaryParameters (startAngle, endAngle, true);
    setWantsKeyboardFocus (true);

    const auto& size = sizeKindFor (sizeKind);
    setSize (size.width, size.height);
}

KnobWidget::~KnobWidget()
{
    pulseTimer.stopTimer();
}

juce::String KnobWidget::defaultValueText (double value)
{
    return juce::String (value, 2);
}

void KnobWidget::setLabel (juce::String newLabel)
{
    label = std::move (newLabel);
    repaint();
}

void KnobWidget::setValueFormatter (std::function<juce::String (double)> formatter)
{
    valueFormatter = formatter != nullptr ? std::move (formatter) : defaultValueText;
    repaint();
}

void KnobWidget::hideText()
{
    textVisible = false;
    repaint();
}

void KnobWidget::setModulated (bool shouldBeModulated)
{
    modulated = shouldBeModulated;
    repaint();
}

void KnobWidget::setLearning (bool shouldBeLearning)
{
    learning = shouldBeLearning;

    if (learning)
    {
        // A 33 ms tick with phase steps of 1/30 completes one pulse roughly every second.
        pulseTimer.startTimer (33);
    }
    else
    {
        pulseTimer.stopTimer();
        // Resetting the phase makes the next learn start from the same brightness.
        learnPulsePhase = 0.0f;
    }

    repaint();
}

void KnobWidget::enableSourceDrops()
{
    sourceDropsEnabled = true;
    repaint();
}

void KnobWidget::setSourceDropHandler (std::function<bool (int)> handler)
{
    onSourceDropped = std::move (handler);
}

void KnobWidget::setModulateFrom (juce::StringArray items, std::function<bool (int)> handler)
{
    modulateFromItems = std::move (items);
    onModulateFrom = std::move (handler);
}

void KnobWidget::setModulationInfo (std::function<juce::String()> description, std::function<void()> onRemove)
{
    modulationDescription = std::move (description);
    onRemoveModulation = std::move (onRemove);
}

void KnobWidget::setModulationEditing (std::function<float()> amount, std::function<void()> gestureBegin,
                                       std::function<void (float)> amountChanged, std::function<void()> gestureEnd)
{
    modulationAmount = std::move (amount);
    onModulationGestureBegin = std::move (gestureBegin);
    onModulationAmountChanged = std::move (amountChanged);
    onModulationGestureEnd = std::move (gestureEnd);
}

void KnobWidget::setMidiLearnHandler (std::function<void()> handler)
{
    onMidiLearn = std::move (handler);
}

void KnobWidget::setLearnPendingQuery (std::function<bool()> query)
{
    learnPending = std::move (query);
}

void KnobWidget::setRevealHandler (std::function<void()> handler)
{
    onRevealInMatrix = std::move (handler);
}

void KnobWidget::followModulation (std::unique_ptr<matrix::RoutingWatch> watch)
{
    modulationWatch = std::move (watch);
}

void KnobWidget::PulseTimer::timerCallback()
{
    // The processor took the controller, or another control started learning.
    if (knob.learnPending != nullptr && !knob.learnPending())
    {
        knob.setLearning (false);
        return;
    }

    knob.learnPulsePhase += 1.0f / 30.0f;

    // The phase wraps back into the 0 to 1 range; the sine makes the wrap seamless.
    if (knob.learnPulsePhase > 1.0f)
        knob.learnPulsePhase -= 1.0f;

    knob.repaint();
}

KnobWidget::Geometry KnobWidget::geometry() const
{
    const auto& size = sizeKindFor (sizeKind);
    Geometry geo{};
    geo.width = (float) getWidth();
    geo.height = (float) getHeight();
    // The dial is the largest square that fits, never above the kind's nominal diameter; k scales
    // every other diameter by the same ratio. For kind 1 at 56 x 89, side is 56 and k is 1, giving
    // track radius 22, cap 34 and ring radius 27.
    geo.side = juce::jmin (geo.width, geo.height, size.dial);
    geo.k = geo.side / size.dial;
    geo.dial = {(geo.width - geo.side) / 2.0f, 0.0f, geo.side, geo.side};
    geo.centre = {geo.width / 2.0f, geo.side / 2.0f};
    geo.trackRadius = geo.k * size.track / 2.0f;
    geo.capDiameter = geo.k * size.cap;
    geo.ringRadius = geo.k * size.ring / 2.0f;

    // Text takes what is left below the dial: at 56 x 89 the gap is 4, the remaining 29 pixels
    // give the caption 12 and the value 13. A knob no taller than its dial gets zero-height text.
    const auto gap = juce::jmin (geo.height - geo.side, 4.0f);
    const auto remaining = geo.height - geo.side - gap;
    geo.textTop = geo.side + gap;
    geo.captionHeight = juce::jmin (remaining, 12.0f);
    geo.valueHeight = juce::jmin (remaining - geo.captionHeight, 13.0f);
    return geo;
}

void KnobWidget::paint (juce::Graphics& g)
{
    const auto geo = geometry();
    paintModulation (g, geo);
    paintDial (g, geo);

    if (textVisible)
        paintText (g, geo);
}

void KnobWidget::paintModulation (juce::Graphics& g, const Geometry& geo)
{
    if (modulated || sourceDragOver)
    {
        // While a modulation source hovers over the knob the ring is drawn even on an unmodulated
        // knob, at full alpha and slightly thicker, as the drop highlight.
        g.setColour (palette::modulation.withAlpha ((juce::uint8) (sourceDragOver ? 255 : 115)));
        g.drawEllipse (juce::Rectangle<float> (geo.ringRadius * 2.0f, geo.ringRadius * 2.0f).withCentre (geo.centre),
                       sourceDragOver ? 1.5f : 1.0f);
    }

    if (!modulated)
        return;

    if (modulationAmount != nullptr)
    {
        const auto amount = juce::jlimit (-1.0f, 1.0f, modulationAmount());
        // Amount -1 maps to startAngle, 0 to 12 o'clock and +1 to endAngle, so the arc grows from
        // the top, and an amount of 0 draws an empty arc.
        const auto angle = startAngle + (amount + 1.0f) / 2.0f * sweep;
        g.setColour (palette::modulation.withAlpha ((juce::uint8) (ringDragActive ? 255 : 184)));
        // min and max keep the arc running in increasing angle whichever side of 12 o'clock the
        // amount lies.
        g.strokePath (arc (geo.centre, geo.ringRadius, juce::jmin (angle, topAngle), juce::jmax (angle, topAngle)),
                      juce::PathStrokeType (ringDragActive ? 2.25f : 1.75f, juce::PathStrokeType::mitered,
                                            juce::PathStrokeType::butt));
    }

    // The marker is drawn whenever the knob is modulated, even when no amount callback is
    // installed.
    const auto marker = pointOnCircle (geo.centre, geo.ringRadius, startAngle + (float) modulationMarker * sweep);
    g.setColour (palette::modulation);
    g.fillEllipse (juce::Rectangle<float> (4.0f, 4.0f).withCentre (marker));
}

void KnobWidget::paintDial (juce::Graphics& g, const Geometry& geo)
{
    g.setColour (palette::textMuted);
    g.strokePath (arc (geo.centre, geo.trackRadius, startAngle, endAngle), juce::PathStrokeType (1.5f));

    // valueToProportionOfLength applies the slider's range and skew, so the pointer matches the
    // drag mapping.
    const auto valueAngle = startAngle + (float) valueToProportionOfLength (getValue()) * sweep;
    auto arcColour = palette::signal;

    // Disabled wins over pressed and pressed over hovered; the learn pulse then modulates
    // whichever colour was chosen.
    if (!isEnabled())
        arcColour = palette::signal.withAlpha ((juce::uint8) 128);
    else if (pressed)
        arcColour = palette::hot;
    else if (hovered)
        arcColour = palette::signal.brighter (0.1f);

    if (learning)
        arcColour = withPulse (arcColour, learnPulsePhase);

    g.setColour (arcColour);
    // A bipolar arc spans from 12 o'clock to the value, whichever side the value is on; a unipolar
    // arc always starts at the lower-left end.
    const auto arcFrom = bipolar ? juce::jmin (valueAngle, topAngle) : startAngle;
    const auto arcTo = bipolar ? juce::jmax (valueAngle, topAngle) : valueAngle;
    g.strokePath (arc (geo.centre, geo.trackRadius, arcFrom, arcTo), juce::PathStrokeType (1.5f));

    const auto cap = juce::Rectangle<float> (geo.capDiameter, geo.capDiameter).withCentre (geo.centre);
    g.setColour (palette::hairline);
    g.fillEllipse (cap);
    g.setColour (palette::textMuted);
    g.drawEllipse (cap, 0.5f);

    if (bipolar)
    {
        g.setColour (palette::textSecondary);
        g.fillRoundedRectangle (geo.centre.x - 1.0f, geo.centre.y - geo.trackRadius, 2.0f, 5.0f, 1.0f);
    }

    const auto pointerWidth = bipolar ? 3.0f : 5.0f;
    const auto pointerHeight = bipolar ? 6.0f : 5.0f;
    // The pointer sits just inside the cap's edge along the value angle; it is an unrotated
    // rounded rectangle, centred on that point.
    const auto pointerCentre = pointOnCircle (geo.centre, geo.capDiameter / 2.0f - pointerHeight / 2.0f, valueAngle);
    g.setColour (palette::textBright);
    g.fillRoundedRectangle (juce::Rectangle<float> (pointerWidth, pointerHeight).withCentre (pointerCentre), 1.0f);

    if (hasKeyboardFocus (false))
    {
        g.setColour (palette::signal);
        g.drawRoundedRectangle (geo.dial.expanded (2.0f), 4.0f, 1.0f);
    }
}

void KnobWidget::paintText (juce::Graphics& g, const Geometry& geo)
{
    const auto width = juce::roundToInt (geo.width);
    const auto textTop = juce::roundToInt (geo.textTop);
    const auto captionHeight = juce::roundToInt (geo.captionHeight);

    if (label.isNotEmpty())
    {
        g.setFont (fonts::makeFont (fonts::spec (6)));
        g.setColour (palette::text);
        g.drawText (fonts::styledText (6, label), 0, textTop, width, captionHeight, juce::Justification::centred, true);
    }

    const auto value = getValue();
    // Bipolar knobs treat 0 as their rest value; others use the double-click value, compared with
    // a 1e-6 tolerance so rounding noise still counts as at rest.
    const auto reference = bipolar ? 0.0 : getDoubleClickReturnValue();
    const auto atReference = std::abs (value - reference) < 1.0e-6;

    g.setFont (fonts::makeFont (fonts::spec (5)));
    g.setColour (atReference ? palette::textSecondary : palette::textBright);
    // A bipolar knob at rest shows a fixed symbol instead of its formatted value; a unipolar one
    // still shows its value, only dimmer.
    g.drawText (atReference && bipolar ? juce::String::fromUTF8 ("\xe2\x80\x94") : valueFormatter (value), 0,
                textTop + captionHeight, width, juce::roundToInt (geo.valueHeight), juce::Justification::centred, true);
}

void KnobWidget::focusGained (FocusChangeType)
{
    repaint();
}

void KnobWidget::focusLost (FocusChangeType)
{
    repaint();
}

void KnobWidget::resized()
{
    juce::Slider::resized();
}

void KnobWidget::mouseEnter (const juce::MouseEvent& event)
{
    hovered = true;
    repaint();
    juce::Slider::mouseEnter (event);
}

void KnobWidget::mouseExit (const juce::MouseEvent& event)
{
    hovered = false;
    repaint();
    juce::Slider::mouseExit (event);
}

void KnobWidget::useAbsoluteDragOnly (const juce::MouseEvent& event)
{
    // No modifier may turn the drag velocity-sensitive; the slider stays in absolute drag mode.
    setVelocityModeParameters (event.mods.isCtrlDown() ? 0.1 : 1.0, 1, 0.0, false);
}

void KnobWidget::mouseDown (const juce::MouseEvent& event)
{
    // The popup test comes first so a right-click never starts a value or ring drag.
    if (event.mods.isPopupMenu())
    {
        showContextMenu();
        return;
    }

    const auto geo = geometry();
    // With kind 1 at natural size the ring radius is 27, so presses 22 to 32 pixels from the
    // centre count as on the ring.
    const auto onRing = std::abs (event.position.getDistanceFrom (geo.centre) - geo.ringRadius) <= ringGrabDistance;

    // The ring is editable only when all three callbacks are installed; otherwise the press falls
    // through to an ordinary value drag. The ring path never reaches Slider::mouseDown, so the
    // slider's value stays untouched.
    if (modulated && modulationAmount != nullptr && onModulationAmountChanged != nullptr && onRing)
    {
        pressed = true;
        ringDragActive = true;
        ringDragStartAmount = juce::jlimit (-1.0f, 1.0f, modulationAmount());
        ringDragStartY = juce::roundToInt (event.position.y);

        if (onModulationGestureBegin != nullptr)
            onModulationGestureBegin();

        repaint();
        return;
    }

    useAbsoluteDragOnly (event);
    pressed = true;
    repaint();
    juce::Slider::mouseDown (event);
}

void KnobWidget::mouseDrag (const juce::MouseEvent& event)
{
    if (ringDragActive)
    {
        // Upward motion raises the amount: 100 pixels covers a change of 1.0, or 400 pixels with
        // Shift or Ctrl held. The amount is recomputed from the press point each time, so clamping
        // at the ends never accumulates drift.
        const auto perPixel = event.mods.isShiftDown() || event.mods.isCtrlDown() ? 0.0025f : 0.01f;
        const auto amount =
            juce::jlimit (-1.0f, 1.0f, ((float) ringDragStartY - event.position.y) * perPixel + ringDragStartAmount);

        if (onModulationAmountChanged != nullptr)
            onModulationAmountChanged (amount);

        repaint();
        return;
    }

    useAbsoluteDragOnly (event);

    // A disabled knob still receives the drag but never passes it to the slider.
    if (isEnabled())
        juce::Slider::mouseDrag (event);
}

void KnobWidget::mouseUp (const juce::MouseEvent& event)
{
    pressed = false;

    // The ring branch ends the gesture begun in mouseDown and likewise skips the slider, whose
    // mouseDown never saw this press.
    if (ringDragActive)
    {
        ringDragActive = false;

        if (onModulationGestureEnd != nullptr)
            onModulationGestureEnd();

        repaint();
        return;
    }

    repaint();
    juce::Slider::mouseUp (event);
}

void KnobWidget::mouseDoubleClick (const juce::MouseEvent&)
{
    // The double-click goes through setValueAsOneGesture rather than the slider's own double-click
    // handling, so the host sees a single gesture.
    if (isEnabled())
        setValueAsOneGesture (getDoubleClickReturnValue());
}

void KnobWidget::setValueAsOneGesture (double newValue)
{
    // The drag notification makes the attachment wrap the write in one host gesture.
    const ScopedDragNotification gesture (*this);
    // The synchronous send keeps the value change inside the drag-notification scope; an
    // asynchronous one would arrive after the gesture had already ended.
    setValue (newValue, juce::sendNotificationSync);
}

juce::PopupMenu KnobWidget::createContextMenu()
{
    const auto text = modulationDescription != nullptr ? modulationDescription() : juce::String();
    juce::PopupMenu menu;

    if (!modulateFromItems.isEmpty() && onModulateFrom != nullptr)
    {
        juce::PopupMenu sources;

        for (auto i = 0; i < modulateFromItems.size(); ++i)
            sources.addItem (firstModulateFromItem + i, modulateFromItems[i]);

        const auto submenuName = juce::String::fromUTF8 ("Modulate from \xe2\x96\xb8");

        // The header and the remove item appear only when the description callback returns text,
        // so an unmodulated knob offers just the submenu.
        if (text.isNotEmpty())
        {
            menu.addSectionHeader (text);
            menu.addSubMenu (submenuName, sources);

            if (onRemoveModulation != nullptr)
                menu.addItem (removeModulationItem, "Remove modulation");

            menu.addSeparator();
        }
        else
        {
            menu.addSubMenu (submenuName, sources);
        }
    }

    if (onMidiLearn != nullptr)
        menu.addItem (midiLearnItem, learning ? "Cancel MIDI learn" : "MIDI learn");

    menu.addItem (resetItem, "Reset to default");
    menu.addItem (copyItem, "Copy value");
    menu.addItem (pasteItem, "Paste value");

    if (onRevealInMatrix != nullptr)
    {
        menu.addSeparator();
        menu.addItem (revealItem, "Reveal in matrix");
    }

    return menu;
}

std::function<void (int)> KnobWidget::menuResultCallback()
{
    // The menu is asynchronous, so the knob may be deleted before a result arrives; the
    // SafePointer turns that result into a no-op.
    return [knob = juce::Component::SafePointer<KnobWidget> (this)] (int result)
    {
        if (auto* target = knob.getComponent())
            target->handleMenuResult (result);
    };
}

void KnobWidget::showContextMenu()
{
    auto menu = createContextMenu();
    // The menu is drawn by this knob's look, which sets the symbols the text cuts lack.
    menu.setLookAndFeel (&getLookAndFeel());
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), menuResultCallback());
}

void KnobWidget::handleMenuResult (int result)
{
    // Accepts ids 101 up to 100 plus the entry count and passes a 1-based index: with three
    // entries, id 103 calls the handler with 3.
    if (result > firstModulateFromItem - 1 && result < firstModulateFromItem + modulateFromItems.size())
    {
        // modulated is set only when the handler reports success; the repaint runs either way.
        if (onModulateFrom != nullptr && onModulateFrom (result - (firstModulateFromItem - 1)))
            modulated = true;

        repaint();
        return;
    }

    switch (result)
    {
        case midiLearnItem:
            if (onMidiLearn != nullptr)
                onMidiLearn();
            break;
        case resetItem:
            setValueAsOneGesture (getDoubleClickReturnValue());
            break;
        case copyItem:
            juce::SystemClipboard::copyTextToClipboard (juce::String (getValue()));
            break;
        case pasteItem:
        {
            const auto pasted = juce::SystemClipboard::getTextFromClipboard();

            // An empty clipboard is ignored, but any other text is written: "250 Hz" sets 250 and
            // text with no number sets 0.
            if (pasted.isNotEmpty())
                setValueAsOneGesture (inlineEditor::typedNumber (pasted));

            break;
        }
        case revealItem:
            if (onRevealInMatrix != nullptr)
                onRevealInMatrix();
            break;
        case removeModulationItem:
            if (onRemoveModulation != nullptr)
            {
                onRemoveModulation();
                // The flag is cleared right away rather than left to the routing watch.
                modulated = false;
                repaint();
            }
            break;
        default:
            break;
    }
}

bool KnobWidget::isInterestedInDragSource (const SourceDetails& details)
{
    const auto source = sourceIndexFromDescription (details.description);
    // Only source indices 1 to 7 are accepted, and only after enableSourceDrops.
    return sourceDropsEnabled && source >= 1 && source <= 7;
}

void KnobWidget::itemDragEnter (const SourceDetails&)
{
    sourceDragOver = true;
    repaint();
}

void KnobWidget::itemDragExit (const SourceDetails&)
{
    sourceDragOver = false;
    repaint();
}

void KnobWidget::itemDropped (const SourceDetails& details)
{
    // The drop clears the drag highlight itself, whether or not the assignment succeeds.
    sourceDragOver = false;
    const auto source = sourceIndexFromDescription (details.description);

    if (onSourceDropped != nullptr && source >= 1 && source <= 7 && onSourceDropped (source))
        modulated = true;

    repaint();
}
} // namespace vantles::ui::widgets
