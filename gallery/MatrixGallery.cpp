/*
 * Writes pictures of the modulation matrix slide-out and of source chips. paintSlideOut keeps one
 * processor and slide-out and changes the processor's state between writes, so each picture shows
 * the state left by the steps before it: defaults, slot routings, a cleared slot, factory presets,
 * hovered buttons and the source menu. paintSourceChips lays chips out in ChipRow components and
 * draws a chip's assign menu through MenuPicture. The two groups register as separate sections.
 */
#include "Gallery.h"
#include "MenuPicture.h"
#include "presets/Catalogue.h"
#include "processor/VantlesAudioProcessor.h"
#include "ui/Palette.h"
#include "ui/VantlesLookAndFeel.h"
#include "ui/widgets/MatrixSlideOut.h"
#include "ui/widgets/ModulationSlots.h"
#include "ui/widgets/SourceChip.h"

#include <BinaryData.h>

#include <memory>
#include <vector>

namespace
{
using namespace vantles::ui;
using vantles::gallery::MenuPicture;
using widgets::MatrixSlideOut;
using widgets::SourceChip;

// The slide-out lies over the canvas, whose background it is seen against.
const auto backdrop = palette::background;

// Holds one slot's plain parameter values.
struct Routing
{
    int source, destination;
    float amount;
    int curve;
};

void setPlain (VantlesAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void setSlots (VantlesAudioProcessor& processor, const std::vector<Routing>& routings)
{
    // Slots count from 1, and slots past the end of the list get all zeros. Three routings
    // therefore leave slot 4 onwards at source 0, destination 0, amount 0 and curve 0, and an
    // empty list zeroes every slot.
    for (auto slot = 1; slot <= matrix::numSlots; ++slot)
    {
        const auto routing = (size_t) slot <= routings.size() ? routings[(size_t) slot - 1] : Routing { 0, 0, 0.0f, 0 };
        setPlain (processor, matrix::sourceParameterId (slot), (float) routing.source);
        setPlain (processor, matrix::destinationParameterId (slot), (float) routing.destination);
        setPlain (processor, matrix::amountParameterId (slot), routing.amount);
        setPlain (processor, matrix::curveParameterId (slot), (float) routing.curve);
    }

    // Changes are delivered once, after every slot is set and before the next write.
    ParameterWatch::deliverPendingChanges();
}

void loadFactoryPreset (VantlesAudioProcessor& processor, const char* fileName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (vantles::presets::resourceNameFor (fileName).toRawUTF8(), size);

    // A missing resource or unparsable XML leaves the processor as it was, so the next picture
    // shows the previous state.
    if (data != nullptr)
        if (const auto document = juce::parseXML (juce::String::fromUTF8 (data, size)))
            processor.applyPresetState (*document);

    ParameterWatch::deliverPendingChanges();
}

void paintSlideOut (vantles::gallery::Writer& w)
{
    VantlesAudioProcessor processor;
    VantlesLookAndFeel look;
    MatrixSlideOut slideOut (processor);
    slideOut.setLookAndFeel (&look);
    // Its place in the editor: 16, 320, 1068 x 320.
    slideOut.setSize (1068, 320);

    // Written before any setSlots call, so it shows the processor's default slots.
    w.write (slideOut, "matrix-default", backdrop);

    setSlots (processor, {});
    w.write (slideOut, "matrix-empty", backdrop);

    setSlots (processor, { { 1, 3, 0.5f, 0 }, { 0, 0, 0.0f, 0 }, { 5, 1, -0.65f, 1 } });
    w.write (slideOut, "matrix-partly-used", backdrop);

    setSlots (processor, { { 1, 3, 0.5f, 0 }, { 5, 1, -0.65f, 1 }, { 3, 4, 1.0f, 0 }, { 7, 20, -1.0f, 1 } });
    w.write (slideOut, "matrix-full", backdrop);

    // Slot 4 cleared with its button: source off and amount 0, the destination kept.
    slideOut.getRow (3).onClear();
    // Rows are indexed from 0, so getRow (3) is slot 4. Its clear handler is called directly, and
    // the same watch delivery then runs before the write.
    ParameterWatch::deliverPendingChanges();
    w.write (slideOut, "matrix-full-slot-4-cleared", backdrop);

    for (const auto* preset : { "mover.xml", "knock.xml" })
    {
        // Both presets load in turn onto the same processor. mover.xml writes matrix-preset-mover.
        loadFactoryPreset (processor, preset);
        w.write (slideOut,
                 "matrix-preset-" + juce::File::createFileWithoutCheckingPath (preset).getFileNameWithoutExtension(),
                 backdrop);
    }

    // Row 1 is the second slot.
    slideOut.getRow (1).sourceButton.setState (juce::Button::buttonOver);
    slideOut.getRow (1).linCell->setState (juce::Button::buttonOver);
    slideOut.closeButton.setState (juce::Button::buttonOver);
    w.write (slideOut, "matrix-hover", backdrop);

    MenuPicture sourceMenu (slideOut.createSourceMenu (2));
    // Index 0 draws the menu's first item as hovered.
    sourceMenu.highlighted = 0;
    w.write (sourceMenu, "matrix-source-menu", backdrop);

    slideOut.setLookAndFeel (nullptr);
}

/** Chips side by side with a gap, as a card would hold them. */
class ChipRow : public juce::Component
{
public:
    void add (const juce::String& id, const juce::String& label, int width = 156)
    {
        // The first chip starts one gap in, and each later chip starts one gap after the previous
        // chip's right edge.
        const auto x = chips.empty() ? gap : chips.back()->getRight() + gap;
        auto chip = std::make_unique<SourceChip> (id, label);
        chip->setBounds (x, gap, width, 44);
        addAndMakeVisible (*chip);
        // The row grows to fit its newest chip plus a gap. Three 156-wide chips sit at x 8, 172
        // and 336, giving a 500 x 60 row.
        setSize (chip->getRight() + gap, chip->getBottom() + gap);
        chips.push_back (std::move (chip));
    }

private:
    static constexpr int gap = 8;
    // The row owns its chips through these pointers; addAndMakeVisible only links them as
    // children.
    std::vector<std::unique_ptr<SourceChip>> chips;
};

void paintSourceChips (vantles::gallery::Writer& w)
{
    ChipRow midi;

    for (const auto& [id, label] : { std::pair<const char*, const char*> { "velocity", "VEL" },
                                     { "key", "KEY" },
                                     { "modwheel", "MOD W" },
                                     { "aftertouch", "A.T." } })
        midi.add (id, label);

    w.write (midi, "source-chips-midi", palette::card);

    ChipRow others;
    others.add ("lfo1", "LFO 1");
    others.add ("dcw1Env", "DCW 1 ENV");
    others.add ("dcw2Env", "DCW 2 ENV");
    w.write (others, "source-chips-lfo-and-envelopes", palette::card);

    // Narrow chips (a grid half of a small card) and a caption too long for its chip.
    ChipRow narrow;
    // Widths 60, 100 and 156 place the chips at x 8, 76 and 184, giving a 348-wide row.
    narrow.add ("velocity", "VEL", 60);
    narrow.add ("lfo1", "lower-case caption", 100);
    narrow.add ("unknown", "not a source", 156);
    w.write (narrow, "source-chips-narrow-long-unknown", palette::card);

    SourceChip lfo ("lfo1", "LFO 1");
    MenuPicture assignMenu (lfo.createAssignMenu());
    // Index 6 is the seventh item the menu's iterator yields, counting separators and headers.
    assignMenu.highlighted = 6;
    w.write (assignMenu, "source-chip-assign-menu", backdrop);
}
} // namespace

// These names are what the command line selects.
static vantles::gallery::Section matrixSection ("matrix", [] (vantles::gallery::Writer& w) { paintSlideOut (w); });
static vantles::gallery::Section chipSection ("source-chips",
                                              [] (vantles::gallery::Writer& w) { paintSourceChips (w); });
