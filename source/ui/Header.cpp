/*
 * Builds the editor's top strip. It holds preset navigation, an A/B chip, browse and legato tabs,
 * octave step buttons with a label, and glide and master knobs. Navigation and browse clicks go
 * out through the header's own callbacks, and the preset position and name come back through
 * setPresetPosition and setPresetName. The octave label follows the choice parameter through a
 * watch, and the step buttons set that parameter; the knobs and the legato tab are tied to state
 * parameters by attachments. resized lays children out at fixed pixel positions from the left and
 * right edges and records divider x positions, which paint draws.
 */
#include "ui/Header.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/widgets/ParameterValues.h"

namespace vantles::ui
{
namespace
{
    // Used for every negative shown here: the octave label, the octave-down tooltip and the silent
    // gain.
    const juce::String minusSign (juce::CharPointer_UTF8 ("\xe2\x88\x92"));

    // Centres a child of the given size vertically at x.
    void placeCentred (juce::Component& child, int x, int width, int height, int headerHeight)
    {
        // Integer division: a 28-pixel child in a 56-pixel header sits at y 14, and an odd
        // difference rounds toward the top.
        child.setBounds (x, (headerHeight - height) / 2, width, height);
    }

    // A parameter missing from the state leaves the knob unbound.
    std::unique_ptr<SliderAttachment> attachSlider (juce::AudioProcessorValueTreeState& state, const juce::String& id,
                                                    juce::Slider& slider)
    {
        if (auto* parameter = state.getParameter (id))
            return std::make_unique<SliderAttachment> (*parameter, slider, state.undoManager);

        return nullptr;
    }
} // namespace

// Index 2 is the middle octave. Examples: 0 gives "OCT −2", 1 gives "OCT −1" and 4 gives "OCT +2".
juce::String octaveLabelText (int choiceIndex)
{
    if (choiceIndex < 2)
        return "OCT " + minusSign + juce::String (2 - choiceIndex);

    if (choiceIndex > 2)
        return "OCT +" + juce::String (choiceIndex - 2);

    return "OCT 0";
}

// Times under half a millisecond show as 0 ms. Below one second the value is rounded to whole
// milliseconds, so 0.2504 s shows "250 ms" and 0.9996 s shows "1000 ms"; from 1 s up, two decimal
// places are used.
juce::String formatGlideTime (double seconds)
{
    if (seconds < 0.0005)
        return "0 ms";

    if (seconds < 1.0)
        return juce::String (juce::roundToInt (seconds * 1000.0)) + " ms";

    return juce::String (seconds, 2) + " s";
}

juce::String formatOutputGain (double decibels)
{
    // At or below -59.5 dB the gain reads as minus infinity, so -60 shows that way while -59.4
    // shows "-59.4 dB".
    if (decibels <= -59.5)
        return minusSign + juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e dB"));

    return juce::String (decibels, 1) + " dB";
}

Header::StepChip::StepChip (const juce::String& caption)
    : juce::Button (caption)
{
    setButtonText (caption);
    // The fixed 28-pixel square matches the size resized gives the octave buttons.
    setSize (28, 28);
    // Focusable so that the focus border drawn in paintButton can appear.
    setWantsKeyboardFocus (true);
}

void Header::StepChip::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (shouldDrawButtonAsHighlighted ? palette::card.brighter (0.06f) : palette::card);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.0f);

    // Focus shows as a 2-pixel accent border in place of the muted hairline.
    const auto focused = hasKeyboardFocus (false);
    g.setColour (focused ? palette::accent : palette::textMuted);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 2.0f,
                            focused ? 2.0f : 1.0f);

    g.setColour (shouldDrawButtonAsHighlighted ? palette::textBright : palette::text);
    g.setFont (fonts::makeFont (fonts::spec (6)));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}

Header::ABChip::ABChip()
{
    setSize (48, 28);
    // The chip takes every click itself; clicks do not go to children.
    setInterceptsMouseClicks (true, false);
    setWantsKeyboardFocus (true);
}

void Header::ABChip::mouseDown (const juce::MouseEvent& event)
{
    // Focus only reaches a chip that is on screen (not while painting a picture of it).
    if (isShowing())
        grabKeyboardFocus();

    // The left half selects A and the right half B; on a 48-pixel chip, x below 24 is A.
    aSelected = event.x < getWidth() / 2;
    repaint();
}

void Header::ABChip::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // B's segment is w - half wide, so the two halves cover the full width between them.
    const auto half = w / 2.0f;

    g.setColour (palette::card);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.0f);
    g.setColour (palette::textMuted);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 2.0f, 1.0f);

    g.setFont (fonts::makeFont (fonts::spec (6)));

    const auto drawSegment = [&g] (juce::Rectangle<float> segment, const char* letter, bool selected)
    {
        if (selected)
        {
            g.setColour (palette::accentShade);
            g.fillRoundedRectangle (segment, 2.0f);
        }

        g.setColour (selected ? palette::accentHover : palette::text);
        g.drawText (letter, segment.toNearestInt(), juce::Justification::centred, false);
    };

    drawSegment ({ 0.0f, 0.0f, half, h }, "A", aSelected);
    drawSegment ({ half, 0.0f, w - half, h }, "B", ! aSelected);

    g.setColour (palette::textMuted);
    // The 1-pixel divider is centred on the split and stops 4 pixels short of the top and bottom.
    g.fillRect (half - 0.5f, 4.0f, 1.0f, h - 8.0f);

    // Drawn last, so the focus border lies over both segments.
    if (hasKeyboardFocus (false))
    {
        g.setColour (palette::accent);
        g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 2.0f, 2.0f);
    }
}

// The callback holds owner by reference; the header owns this listener, so the listener goes away
// before the header does.
Header::OctaveListener::OctaveListener (Header& owner, juce::AudioProcessorParameter& octave)
    : ParameterWatch (octave, [&owner] { owner.refreshOctaveLabel(); })
{
}

Header::Header (juce::AudioProcessorValueTreeState& stateToUse)
    : state (stateToUse)
{
    addAndMakeVisible (presetNav);
    // Each forwarder reads the header's callback at click time, so the owner can set or replace it
    // after construction; an unset one does nothing.
    presetNav.onPreviousPreset = [this] { juce::NullCheckedInvocation::invoke (onPreviousPreset); };
    presetNav.onNextPreset = [this] { juce::NullCheckedInvocation::invoke (onNextPreset); };
    presetNav.onBrowse = [this] { juce::NullCheckedInvocation::invoke (onBrowse); };

    addAndMakeVisible (abChip);

    // A push button that opens the browser: it never shows the on state.
    browseTab.setTooltip ("Browse presets");
    browseTab.setClickingTogglesState (false);
    browseTab.onClick = [this] { juce::NullCheckedInvocation::invoke (onBrowse); };
    addAndMakeVisible (browseTab);

    octaveLabel.setJustificationType (juce::Justification::centred);
    octaveLabel.setColour (juce::Label::textColourId, palette::text);
    octaveLabel.setFont (fonts::makeFont (fonts::spec (6)));
    addAndMakeVisible (octaveLabel);

    octaveDown.setTooltip ("Octave " + minusSign + "1");
    octaveUp.setTooltip ("Octave +1");
    octaveDown.onClick = [this] { stepOctave (-1); };
    octaveUp.onClick = [this] { stepOctave (1); };
    addAndMakeVisible (octaveDown);
    addAndMakeVisible (octaveUp);

    // Without an octave choice parameter there is no watch, and the label stays at "OCT 0".
    if (auto* octave = octaveParameter())
        octaveListener = std::make_unique<OctaveListener> (*this, *octave);

    // The label starts from the parameter's current value instead of waiting for a change.
    refreshOctaveLabel();

    // The header shows only the knobs' dials.
    glideKnob = std::make_unique<widgets::KnobWidget> (0, false, false);
    glideKnob->hideText();
    glideKnob->setLabel ("GLIDE");
    glideKnob->setValueFormatter (formatGlideTime);
    glideKnob->setTooltip (juce::CharPointer_UTF8 ("portamento time \xc2\xb7 0 = off"));
    addAndMakeVisible (*glideKnob);
    glideAttachment = attachSlider (state, "glideTime", *glideKnob);

    legatoTab.setTooltip (juce::CharPointer_UTF8 (
        "legato \xe2\x80\x94 retrigger envelopes only on note transitions, not on every note."));
    addAndMakeVisible (legatoTab);

    // A click flips the tab, the tab writes the parameter, and the parameter drives the tab's on state.
    if (auto* legato = state.getParameter ("legato"))
        legatoAttachment = std::make_unique<ButtonAttachment> (*legato, legatoTab, state.undoManager);

    masterKnob = std::make_unique<widgets::KnobWidget> (1, false, false);
    masterKnob->hideText();
    masterKnob->setLabel ("MASTER");
    masterKnob->setValueFormatter (formatOutputGain);
    masterKnob->setTooltip ("master output gain");
    addAndMakeVisible (*masterKnob);
    masterAttachment = attachSlider (state, "outputGain", *masterKnob);
}

Header::~Header() = default;

void Header::setPresetPosition (int number, int count)
{
    presetNav.setPresetPosition (number, count);
}

void Header::setPresetName (const juce::String& name, bool modified)
{
    presetNav.setPresetName (name, modified);
}

juce::AudioParameterChoice* Header::octaveParameter() const
{
    // A parameter with this id that is not a choice parameter counts as missing.
    return dynamic_cast<juce::AudioParameterChoice*> (state.getParameter ("octave"));
}

void Header::refreshOctaveLabel()
{
    const auto* octave = octaveParameter();
    // Without the parameter, the middle index 2 is used, which shows "OCT 0".
    octaveLabel.setText (octaveLabelText (octave != nullptr ? octave->getIndex() : 2), juce::dontSendNotification);
}

void Header::stepOctave (int delta)
{
    auto* octave = octaveParameter();

    if (octave == nullptr)
        return;

    const auto index = octave->getIndex();
    // Example: with 5 choices at index 4, +1 clamps to 4 and returns; at index 1, -1 gives 0.
    const auto target = juce::jlimit (0, octave->choices.size() - 1, index + delta);

    // The steps stop at the ends: no wrap, and no gesture when nothing would change.
    if (target == index)
        return;

    // The index is converted to the normalised range because that is what is passed on to the
    // parameter.
    widgets::parameterValues::setAsGesture (*octave, octave->convertTo0to1 ((float) target));
}

void Header::resized()
{
    const auto h = getHeight();
    // resized runs on every size change, so the dividers are cleared before being pushed again.
    dividers.clear();

    // The left group is fixed: presetNav spans 128 to 523, the divider at 539 falls before abChip
    // at 556, and browseTab follows at 612.
    placeCentred (presetNav, 128, 395, 36, h);
    dividers.push_back (539);

    placeCentred (abChip, 556, 48, 28, h);
    placeCentred (browseTab, 612, 72, 28, h);

    // The right group runs leftwards from 16 pixels inside the edge. At width 1100: master 1028 to
    // 1084, divider 1011, legato 935 to 995, glide 875 to 927, divider 858, up button 814, down
    // button 778 and label 714 to 770.
    auto r = getWidth() - 16;
    placeCentred (*masterKnob, r - 56, 56, 56, h);
    r -= 72;
    r -= 1;
    dividers.push_back (r);

    placeCentred (legatoTab, r - 76, 60, 28, h);
    r -= 84;
    placeCentred (*glideKnob, r - 52, 52, 52, h);
    r -= 68;
    r -= 1;
    dividers.push_back (r);

    placeCentred (octaveUp, r - 44, 28, 28, h);
    r -= 80;
    placeCentred (octaveDown, r, 28, 28, h);
    placeCentred (octaveLabel, r - 64, 56, 28, h);
}

void Header::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.setColour (palette::textMuted);
    g.fillRect (0, h - 1, w, 1);

    // h is halved as an integer first, so with an odd height the diamond sits half a pixel above
    // the true centre.
    const auto c = (float) (h / 2);
    juce::Path diamond;
    // The diamond is 8 pixels wide and 8 tall, centred at x 20.
    diamond.startNewSubPath (20.0f, c - 4.0f);
    diamond.lineTo (24.0f, c);
    diamond.lineTo (20.0f, c + 4.0f);
    diamond.lineTo (16.0f, c);
    diamond.closeSubPath();
    g.setColour (palette::textBright);
    g.fillPath (diamond);

    g.setFont (fonts::makeFont (fonts::spec (0)));
    // The wordmark uses style 0 and spans x 34 to 112, ending before presetNav at 128.
    g.drawText ("VANTLES", 34, 0, 78, h, juce::Justification::centredLeft, true);

    g.setColour (palette::textMuted);

    // Each divider is a 1 by 20 pixel rule, centred vertically.
    for (const auto x : dividers)
        g.fillRect (x, (h - 20) / 2, 1, 20);
}
} // namespace vantles::ui
