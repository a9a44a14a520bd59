#include "FuzzTargets.h"
#include "ProcessorChecks.h"

#include "processor/NumberText.h"

#include <cmath>
#include <limits>

namespace vantles::fuzz
{
namespace
{
// A parameter's value may move by a rounding step of its float range each time it is set (JUCE maps it to the
// normalised travel and back), so numbers count as the same within a relative 1e-6; everything else must match.
bool sameAttributeValue (const juce::String& a, const juce::String& b)
{
    if (a == b)
        return true;

    const auto x = readNumber (a), y = readNumber (b);
    return x && y && std::abs (*x - *y) <= 1.0e-6 * std::max (std::abs (*x), std::abs (*y));
}

juce::String difference (const juce::XmlElement& a, const juce::XmlElement& b)
{
    if (a.getTagName() != b.getTagName() || a.getNumAttributes() != b.getNumAttributes()
        || a.getNumChildElements() != b.getNumChildElements())
        return "<" + a.getTagName() + "> saved again as <" + b.getTagName() + "> with other attributes or children";

    for (auto i = 0; i < a.getNumAttributes(); ++i)
    {
        const auto name = a.getAttributeName (i), value = a.getAttributeValue (i);
        const auto nameAgain = b.getAttributeName (i), valueAgain = b.getAttributeValue (i);

        if (name != nameAgain || ! sameAttributeValue (value, valueAgain))
            return "<" + a.getTagName() + " " + name + "=\"" + value + "\"> saved again as " + nameAgain + "=\""
                   + valueAgain + "\"";
    }

    for (auto i = 0; i < a.getNumChildElements(); ++i)
        if (const auto problem = difference (*a.getChildElement (i), *b.getChildElement (i)); problem.isNotEmpty())
            return problem;

    return {};
}
} // namespace

juce::String stateBlob (const std::uint8_t* data, std::size_t size)
{
    VantlesAudioProcessor processor;
    processor.setStateInformation (data, (int) juce::jmin (size, (std::size_t) std::numeric_limits<int>::max()));

    juce::String problem = checkParameters (processor);
    const auto saved = checkedSavedState (processor, problem);

    if (problem.isNotEmpty())
        return problem;

    // Whatever a state installed, the state saved from it reads back the same.
    VantlesAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    const auto savedAgain = checkedSavedState (restored, problem);

    if (problem.isEmpty())
        problem = difference (*savedDocument (saved), *savedDocument (savedAgain));

    return problem;
}
} // namespace vantles::fuzz
