#pragma once

#include "ui/ParameterAttachments.h"
#include "ui/ParameterWatch.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/PresetNavStrip.h"
#include "ui/widgets/TabButton.h"

#include <functional>
#include <memory>
#include <vector>

namespace vantles::ui
{
/** The octave label's text for a choice index of "octave": "OCT −2" … "OCT 0" … "OCT +2". */
juce::String octaveLabelText (int choiceIndex);

/** The glide knob's value text: "0 ms", whole milliseconds below a second, else seconds with two decimals. */
juce::String formatGlideTime (double seconds);

/** The master knob's value text: "−∞ dB" at the bottom of the range, else decibels with one decimal. */
juce::String formatOutputGain (double decibels);

/** The bar at the top of the editor: wordmark, preset strip, A/B chip, browse tab, octave control, glide knob,
    legato tab and master knob. It binds its controls to their parameters and forwards the strip's navigation
    requests to its owner. */
class Header : public juce::Component
{
public:
    /** A small outlined chip with a short text that steps the octave. */
    class StepChip : public juce::Button
    {
    public:
        explicit StepChip (const juce::String& caption);

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    /** A two-state A/B selector that only shows which half was clicked last. */
    class ABChip : public juce::Component
    {
    public:
        ABChip();

        void mouseDown (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;

        bool isASelected() const noexcept { return aSelected; }

    private:
        bool aSelected = true;
    };

    explicit Header (juce::AudioProcessorValueTreeState& state);
    ~Header() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Shows the preset number and count in the strip. */
    void setPresetPosition (int number, int count);
    /** Shows the preset name in the strip, followed by the modified mark while the preset is modified. */
    void setPresetName (const juce::String& name, bool modified);

    /** x of each vertical divider, in the order the layout places them. */
    const std::vector<int>& getDividers() const noexcept { return dividers; }

    std::function<void()> onPreviousPreset;
    std::function<void()> onNextPreset;
    std::function<void()> onBrowse;

private:
    /** Follows "octave" whichever thread changes it: the change only raises a flag, and the label is refreshed
        on the message thread. */
    class OctaveListener : public ParameterWatch
    {
    public:
        OctaveListener (Header& owner, juce::AudioProcessorParameter& octave);
    };

    juce::AudioParameterChoice* octaveParameter() const;
    void refreshOctaveLabel();
    void stepOctave (int delta);

    juce::AudioProcessorValueTreeState& state;

public:
    widgets::PresetNavStrip presetNav;
    ABChip abChip;
    widgets::TabButton browseTab { "BROWSE" };
    StepChip octaveDown { juce::CharPointer_UTF8 ("\xe2\x88\x92\x31") }; // "−1" with the minus sign
    StepChip octaveUp { "+1" };
    juce::Label octaveLabel;
    std::unique_ptr<widgets::KnobWidget> glideKnob;
    widgets::TabButton legatoTab { "LEGATO" };
    std::unique_ptr<widgets::KnobWidget> masterKnob;

private:
    std::unique_ptr<SliderAttachment> glideAttachment;
    std::unique_ptr<SliderAttachment> masterAttachment;
    std::unique_ptr<ButtonAttachment> legatoAttachment;
    std::unique_ptr<OctaveListener> octaveListener;
    std::vector<int> dividers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Header)
};
} // namespace vantles::ui
