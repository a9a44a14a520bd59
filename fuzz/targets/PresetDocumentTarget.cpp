/*
 * Fuzz check for applying an arbitrary XML preset document. The preset's name and source must
 * survive the load, saved sections must stay out of the parameter tree, the written state must
 * parse again, and every parameter must stay finite and in range.
 */
#include "FuzzTargets.h"
#include "ProcessorChecks.h"

#include "processor/XmlInput.h"

namespace vantles::fuzz
{
juce::String presetDocument (const std::uint8_t* data, std::size_t size)
{
    VantlesAudioProcessor processor;
    // A known identity is set first so that any change the document makes to it can be detected.
    processor.setPresetInfo ("Before", "user:/before.xml");

    if (const auto document = parseXmlFileData (data, size))
        processor.applyPresetState (*document);

    if (processor.getPresetName() != "Before" || processor.getPresetSource() != "user:/before.xml")
        return "a preset document changed the preset's identity";

    const auto& tree = processor.apvts.state;

    if (tree.getChildWithName ("MIDILEARN").isValid() || tree.getChildWithName ("UISTATE").isValid())
        return "a saved section entered the parameter tree";

    if (parseXmlDocument (processor.createStateXml()->toString()) == nullptr)
        return "the preset document the processor writes cannot be read";

    auto problem = checkParameters (processor);
    checkedSavedState (processor, problem);
    return problem;
}
} // namespace vantles::fuzz
