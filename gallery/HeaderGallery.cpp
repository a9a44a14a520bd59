/*
 * Writes pictures of the editor's header in many states: short, long and edited preset names, a
 * rename in progress with and without typed text, legato on and off, each octave step, turned
 * knobs, and hovered buttons with a pressed chip. writeHeader builds a fresh processor and header
 * for every picture, so no state carries over between pictures. The set-up function runs after the
 * defaults and before painting.
 */
#include "Gallery.h"
#include "GalleryMouse.h"

#include "processor/VantlesAudioProcessor.h"
#include "ui/Header.h"
#include "ui/Palette.h"
#include "ui/VantlesLookAndFeel.h"

using namespace vantles::ui;

namespace
{
// Takes a plain value in the parameter's own units and converts it to the 0 to 1 range that
// setValueNotifyingHost expects. ParameterWatch::deliverPendingChanges follows each change, so
// every value has passed through it before the write.
void setParameter (VantlesAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    ParameterWatch::deliverPendingChanges();
}

// Calls the component's mouseDown directly with a synthesised left-button event, with no real
// mouse involved.
void press (juce::Component& target, juce::Point<float> at)
{
    target.mouseDown (vantles::gallery::mouseAt (target, at));
}

void pressName (widgets::PresetNavStrip& strip)
{
    press (strip, strip.getNameBounds().getCentre().toFloat());
}

/** Paints a header in the state the function sets up. */
void writeHeader (vantles::gallery::Writer& w, const juce::String& name,
                  std::function<void (VantlesAudioProcessor&, Header&)> setUp)
{
    VantlesLookAndFeel lookAndFeel;
    VantlesAudioProcessor processor;
    Header header (processor.apvts);
    header.setLookAndFeel (&lookAndFeel);
    header.setSize (1100, 64);
    // The defaults are preset 5 of 64, named Murk and not edited. A set-up function can replace
    // them because it runs afterwards.
    header.setPresetPosition (5, 64);
    header.setPresetName ("Murk", false);
    setUp (processor, header);
    w.write (header, name, palette::background);
    // Detaches the look before the function's locals are destroyed.
    header.setLookAndFeel (nullptr);
}
} // namespace

static vantles::gallery::Section headerSection (
    "header",
    [] (vantles::gallery::Writer& w)
    {
        writeHeader (w, "header-short-name", [] (auto&, auto&) {});

        writeHeader (w, "header-long-name",
                     [] (auto&, Header& header)
                     {
                         header.setPresetPosition (100, 120);
                         header.setPresetName ("Ghost in the Patch through a Broken Radio at Midnight, Second Take",
                                               false);
                     });

        writeHeader (w, "header-edited-name",
                     [] (auto&, Header& header)
                     {
                         header.setPresetPosition (7, 64);
                         header.setPresetName ("Vantle Vision", true);
                     });

        writeHeader (w, "header-renaming", [] (auto&, Header& header) { pressName (header.presetNav); });

        writeHeader (w, "header-renaming-typed",
                     [] (auto&, Header& header)
                     {
                         pressName (header.presetNav);

                         // Only TextEditor children of the navigation strip receive the text. If
                         // pressing the name created none, nothing is typed.
                         for (auto* child : header.presetNav.getChildren())
                             if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                                 editor->insertTextAtCaret ("Night Dri");
                     });

        writeHeader (w, "header-legato-on",
                     [] (VantlesAudioProcessor& processor, auto&) { setParameter (processor, "legato", 1.0f); });

        writeHeader (w, "header-legato-off",
                     [] (VantlesAudioProcessor& processor, auto&) { setParameter (processor, "legato", 0.0f); });

        const char* octaveNames[] = { "minus2", "minus1", "0", "plus1", "plus2" };

        // The loop index is the plain octave value. For example, index 2 writes header-octave-0
        // with the octave parameter at 2.0.
        for (int index = 0; index < 5; ++index)
            writeHeader (w, juce::String ("header-octave-") + octaveNames[index],
                         [index] (VantlesAudioProcessor& processor, auto&)
                         { setParameter (processor, "octave", (float) index); });

        writeHeader (w, "header-knobs-turned",
                     [] (VantlesAudioProcessor& processor, auto&)
                     {
                         setParameter (processor, "glideTime", 0.35f);
                         setParameter (processor, "outputGain", 3.0f);
                     });

        writeHeader (w, "header-hover-and-b",
                     [] (auto&, Header& header)
                     {
                         // buttonOver draws each button as hovered without moving any mouse.
                         header.octaveUp.setState (juce::Button::buttonOver);
                         header.presetNav.nextButton.setState (juce::Button::buttonOver);
                         header.presetNav.browseButton.setState (juce::Button::buttonOver);
                         header.browseTab.setState (juce::Button::buttonOver);
                         press (header.abChip, { 36.0f, 14.0f });
                     });
    });
