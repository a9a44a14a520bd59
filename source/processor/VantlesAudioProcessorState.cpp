#include "VantlesAudioProcessor.h"

#include "processor/NumberText.h"
#include "processor/XmlInput.h"

#include <cmath>
#include <limits>
#include <optional>

namespace
{
const juce::Identifier paramsType ("PARAMS");
const juce::Identifier parameterType ("PARAM");
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");
const juce::Identifier midiLearnType ("MIDILEARN");
const juce::Identifier mapType ("MAP");
const juce::Identifier ccProperty ("cc");
const juce::Identifier paramProperty ("param");
const juce::Identifier uiStateType ("UISTATE");
const juce::Identifier presetNameProperty ("presetName");
const juce::Identifier presetSourceProperty ("presetSource");
const juce::Identifier presetDirtyProperty ("presetDirty");
const juce::Identifier activeViewProperty ("activeView");

bool isFiniteAsFloat (double value) noexcept
{
    return std::isfinite (value) && std::abs (value) <= (double) std::numeric_limits<float>::max();
}

// The number a property holds; text is read strictly, as JUCE would take "abc" for 0.
std::optional<double> numberIn (const juce::var& value)
{
    if (value.isString())
        return vantles::readNumber (value.toString());

    if (value.isDouble() || value.isInt() || value.isInt64() || value.isBool())
        return (double) value;

    return {};
}

int integerIn (const juce::var& value, int fallback)
{
    return vantles::readInteger (value.toString()).value_or (fallback);
}

// Written by JUCE as "1" or "0"; "true" and "yes" are read as JUCE reads them.
bool flagIn (const juce::var& value)
{
    const auto text = value.toString().trim();
    return vantles::readInteger (text).value_or (0) != 0 || text.equalsIgnoreCase ("true") || text.equalsIgnoreCase ("yes");
}

// JUCE's binary state: a magic number, the text's length, then the text. Unwrapped here rather than by
// getXmlFromBinary, which hands the text to JUCE's parser unchecked.
std::unique_ptr<juce::XmlElement> readStateDocument (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return {};

    const auto textLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (textLength <= 0)
        return {};

    const auto availableLength = juce::jmin (sizeInBytes - 8, textLength);
    return vantles::parseXmlDocument (juce::addBytesToPointer (data, 8), (size_t) availableLength);
}

// A document that names one attribute twice is not well-formed: JUCE keeps both, and the state would take one value
// and later save the other.
bool hasRepeatedProperty (const juce::ValueTree& tree)
{
    juce::StringArray names;

    for (auto i = 0; i < tree.getNumProperties(); ++i)
        names.add (tree.getPropertyName (i).toString());

    names.sort (false);

    for (auto i = 1; i < names.size(); ++i)
        if (names[i] == names[i - 1])
            return true;

    for (const auto child : tree)
        if (hasRepeatedProperty (child))
            return true;

    return false;
}

bool isInstallable (const juce::ValueTree& tree)
{
    return tree.isValid() && ! hasRepeatedProperty (tree);
}

// The saved sections describe the moment of saving and never live in the parameter tree.
void removeSavedSections (juce::ValueTree& tree)
{
    for (auto i = tree.getNumChildren(); --i >= 0;)
    {
        const auto type = tree.getChild (i).getType();

        if (type == midiLearnType || type == uiStateType)
            tree.removeChild (i, nullptr);
    }
}
} // namespace

void VantlesAudioProcessor::DirtyTracker::parameterChanged (const juce::String&, float)
{
    if (! owner.restoringState)
        owner.presetDirty = true;
}

std::unique_ptr<juce::XmlElement> VantlesAudioProcessor::createStateXml()
{
    auto state = apvts.copyState();
    sanitiseState (state);
    return state.createXml();
}

void VantlesAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    sanitiseState (state);

    juce::ValueTree learned (midiLearnType);

    for (auto cc = 0; cc < vantles::MidiLearnMap::numControllers; ++cc)
    {
        const auto index = midiLearn.getMapping (cc);

        if (index >= 0 && index < (int) parameters.size() && parameters[(size_t) index] != nullptr)
            learned.appendChild (juce::ValueTree (mapType, { { ccProperty, cc }, { paramProperty, parameters[(size_t) index]->paramID } }),
                                 nullptr);
    }

    if (learned.getNumChildren() > 0)
        state.appendChild (learned, nullptr);

    juce::ValueTree ui (uiStateType);

    {
        const juce::ScopedLock lock (presetLock);

        if (presetName.isNotEmpty())
            ui.setProperty (presetNameProperty, presetName, nullptr);

        if (presetSource.isNotEmpty())
            ui.setProperty (presetSourceProperty, presetSource, nullptr);
    }

    ui.setProperty (presetDirtyProperty, presetDirty.load(), nullptr);
    ui.setProperty (activeViewProperty, activeView, nullptr);
    state.appendChild (ui, nullptr);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void VantlesAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto document = readStateDocument (data, sizeInBytes);

    if (document == nullptr)
        return;

    auto tree = juce::ValueTree::fromXml (*document);

    if (! isInstallable (tree))
        return;

    sanitiseState (tree);
    const auto learned = tree.getChildWithName (midiLearnType);
    const auto ui = tree.getChildWithName (uiStateType);
    removeSavedSections (tree);

    installParameterState (tree);
    restoreMidiLearn (learned);

    {
        const juce::ScopedLock lock (presetLock);
        presetName = ui.getProperty (presetNameProperty).toString();
        presetSource = ui.getProperty (presetSourceProperty).toString();
    }

    presetDirty = flagIn (ui.getProperty (presetDirtyProperty));
    activeView = integerIn (ui.getProperty (activeViewProperty), 0);
    resetRequested = true;
}

void VantlesAudioProcessor::applyPresetState (const juce::XmlElement& document)
{
    if (installPresetDocument (document))
        presetDirty = false;
}

void VantlesAudioProcessor::auditionPresetState (const juce::XmlElement& document)
{
    // Left unmarked, a save would write this sound under the current name without a question.
    if (installPresetDocument (document))
        presetDirty = true;
}

bool VantlesAudioProcessor::installPresetDocument (const juce::XmlElement& document)
{
    auto tree = juce::ValueTree::fromXml (document);

    if (! isInstallable (tree))
        return false;

    sanitiseState (tree);
    removeSavedSections (tree);
    installParameterState (tree);
    return true;
}

void VantlesAudioProcessor::sanitiseState (juce::ValueTree& tree)
{
    for (auto child : tree)
    {
        if (! child.hasProperty (idProperty) || ! child.hasProperty (valueProperty))
            continue;

        if (const auto number = numberIn (child.getProperty (valueProperty)); number && isFiniteAsFloat (*number))
            continue;

        if (auto* parameter = apvts.getParameter (child.getProperty (idProperty).toString()))
            child.setProperty (valueProperty, (double) parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
    }
}

void VantlesAudioProcessor::installParameterState (const juce::ValueTree& tree)
{
    // The state keeps its own type whatever the document's root is called, so saved documents stay "PARAMS".
    juce::ValueTree installed (paramsType);
    installed.copyPropertiesAndChildrenFrom (tree, nullptr);

    // The parameter state gets numbers, never text: JUCE reads text with a reader that wraps long exponents around,
    // and compares text with a new value by writing that value as text, which casts a NaN from automation to int.
    for (auto child : installed)
        if (apvts.getParameter (child.getProperty (idProperty).toString()) != nullptr)
            if (const auto number = numberIn (child.getProperty (valueProperty)))
                child.setProperty (valueProperty, *number, nullptr);

    // A parameter the document does not list keeps its value, and the tree records it so that a later save
    // gives back the same sound (left out, the parameter state would set it to its default).
    for (auto* parameter : parameters)
        if (parameter != nullptr && ! installed.getChildWithProperty (idProperty, parameter->paramID).isValid())
            installed.appendChild (juce::ValueTree (parameterType, { { idProperty, parameter->paramID },
                                                                     { valueProperty, (double) parameter->convertFrom0to1 (parameter->getValue()) } }),
                                   nullptr);

    restoringState = true;
    apvts.replaceState (installed);
    restoringState = false;
    undoManager.clearUndoHistory();
}

void VantlesAudioProcessor::restoreMidiLearn (const juce::ValueTree& section)
{
    midiLearn.clear();

    for (const auto map : section)
    {
        if (! map.hasType (mapType))
            continue;

        // An entry whose controller is no number is skipped, not read as controller 0.
        const auto cc = vantles::readInteger (map.getProperty (ccProperty).toString());
        const auto index = findParameterIndex (map.getProperty (paramProperty).toString());

        if (cc && index >= 0)
            midiLearn.setMapping (*cc, index);
    }
}

juce::String VantlesAudioProcessor::getPresetName() const
{
    const juce::ScopedLock lock (presetLock);
    return presetName;
}

juce::String VantlesAudioProcessor::getPresetSource() const
{
    const juce::ScopedLock lock (presetLock);
    return presetSource;
}

void VantlesAudioProcessor::setPresetName (const juce::String& name)
{
    const juce::ScopedLock lock (presetLock);
    presetName = name;
}

void VantlesAudioProcessor::setPresetInfo (const juce::String& name, const juce::String& source)
{
    {
        const juce::ScopedLock lock (presetLock);
        presetName = name;
        presetSource = source;
    }

    presetDirty = false;
}
