/*
 * Shared checks that the fuzz targets run on a processor after feeding it input. One scans every
 * parameter for a normalised value outside 0 to 1 or a raw value that is not finite. The others
 * save the processor's state, unwrap the XML from JUCE's binary wrapper, and flag parameter values
 * that do not read back as finite numbers. checkedSavedState writes into the caller's problem text
 * and leaves it untouched when it finds nothing, so it can follow checkParameters without clearing
 * that function's finding.
 */
#include "ProcessorChecks.h"

#include "processor/NumberText.h"
#include "processor/XmlInput.h"

#include <cmath>

namespace vantles::fuzz
{
juce::String checkParameters (VantlesAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        // A parameter with no range would leave nothing to look up by ID below, so it is reported
        // at once.
        if (ranged == nullptr)
            return "a parameter without a range";

        if (const auto value = parameter->getValue(); ! std::isfinite (value) || value < 0.0f || value > 1.0f)
            return "parameter " + ranged->paramID + " holds " + juce::String (value);

        if (! std::isfinite (processor.apvts.getRawParameterValue (ranged->paramID)->load()))
            return "parameter " + ranged->paramID + " reads as a value that is not finite";
    }

    return {};
}

std::unique_ptr<juce::XmlElement> savedDocument (const juce::MemoryBlock& state)
{
    // JUCE's binary state: a magic number and the text's length, then the text.
    return state.getSize() > 8 ? parseXmlDocument (juce::addBytesToPointer (state.getData(), 8), state.getSize() - 8)
                               : nullptr;
}

juce::MemoryBlock checkedSavedState (VantlesAudioProcessor& processor, juce::String& problem)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto document = savedDocument (block);

    // A block of 8 bytes or fewer holds no text, so savedDocument returns null for it as well as
    // for text that fails to parse.
    if (document == nullptr)
    {
        problem = "the processor saved a state it cannot read";
        return block;
    }

    for (const auto* param : document->getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = param->getStringAttribute ("id");
        const auto text = param->getStringAttribute ("value");
        const auto value = readNumber (text);

        const auto isParameter = processor.apvts.getParameter (id) != nullptr;

        // Attributes that name no parameter, and PARAM elements with no value attribute, are
        // skipped. A later bad value overwrites an earlier message, so the last one found is the
        // one reported.
        if (param->hasAttribute ("value") && isParameter && ! (value && std::isfinite (*value)))
            problem = "the saved state holds " + id + " = " + text;
    }

    return block;
}
} // namespace vantles::fuzz
