/*
 * Converts each modulation source between its index, its string identifier, its menu label, its
 * short label and its colour. One ordered table of seven sources drives the index, identifier and
 * menu-label conversions. Index 0 stands for "no source", so table entry k belongs to source index
 * k + 1.
 */
#include "ui/widgets/ModulationSources.h"

#include "ui/Palette.h"

#include <array>

namespace vantles::ui
{
namespace
{
    // One table row: the identifier used in drags and lookups, and the long label shown in menus.
    struct SourceName
    {
        const char* id;
        const char* menuLabel;
    };

    // Source indices 1 to 7 in order.
    constexpr std::array<SourceName, 7> sourceNames{{
        {"velocity", "Velocity"},
        {"key", "Key"},
        {"modwheel", "Mod wheel"},
        {"aftertouch", "Aftertouch"},
        {"lfo1", "LFO 1"},
        {"dcw1Env", "DCW env osc 1"},
        {"dcw2Env", "DCW env osc 2"},
    }};
} // namespace

int widgets::sourceIndexFromId (const juce::String& id)
{
    // Linear search over the seven entries. For example "key" matches at i = 1 and returns 2; a
    // miss falls through to 0.
    for (size_t i = 0; i < sourceNames.size(); ++i)
        if (id == sourceNames[i].id)
            return (int) i + 1;

    return 0;
}

juce::String widgets::sourceIdFromIndex (int index)
{
    // Index 5 reads sourceNames[4], "lfo1". An index of 0, 8 or any negative value gives an empty
    // string.
    return index >= 1 && index <= (int) sourceNames.size() ? sourceNames[(size_t) (index - 1)].id : "";
}

int widgets::sourceIndexFromDescription (const juce::var& description)
{
    // An integer is cast unchanged and not checked against 1..7, so a drag carrying 9 yields 9.
    if (description.isInt() || description.isInt64())
        return (int) description;

    if (description.isString())
        return sourceIndexFromId (description.toString());

    return 0;
}

juce::Colour widgets::sourceColour (const juce::String& id)
{
    // The identifier is matched directly, not through the table, so an empty or unknown identifier
    // gets the signal colour.
    if (id == "lfo1")
        return palette::sourceLfo;
    if (id == "dcw1Env")
        return palette::sourceDcw1;
    if (id == "dcw2Env")
        return palette::sourceDcw2;
    if (id == "velocity")
        return palette::sourceVelocity;
    if (id == "key")
        return palette::sourceKey;
    if (id == "modwheel")
        return palette::sourceModWheel;
    if (id == "aftertouch")
        return palette::sourceAftertouch;

    return palette::signal;
}

juce::StringArray matrix::sourceMenuLabels()
{
    juce::StringArray labels;

    for (const auto& name : sourceNames)
        labels.add (name.menuLabel);

    return labels;
}

// Eight entries so that a source index, including 0 as "OFF", indexes it directly, unlike the
// seven menu labels.
const juce::StringArray matrix::shortSourceLabels{"OFF", "VEL", "KEY", "MWHL", "AT", "LFO1", "DCW1", "DCW2"};
} // namespace vantles::ui
