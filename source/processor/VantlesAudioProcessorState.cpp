#include "VantlesAudioProcessor.h"

#include <cmath>
#include <limits>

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
    const auto document = getXmlFromBinary (data, sizeInBytes);

    if (document == nullptr)
        return;

    auto tree = juce::ValueTree::fromXml (*document);

    if (! tree.isValid())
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

    presetDirty = (bool) ui.getProperty (presetDirtyProperty, false);
    activeView = (int) ui.getProperty (activeViewProperty, 0);
    resetRequested = true;
}

void VantlesAudioProcessor::applyPresetState (const juce::XmlElement& document)
{
    auto tree = juce::ValueTree::fromXml (document);

    if (! tree.isValid())
        return;

    sanitiseState (tree);
    removeSavedSections (tree);
    installParameterState (tree);
    presetDirty = false;
}

void VantlesAudioProcessor::sanitiseState (juce::ValueTree& tree)
{
    for (auto child : tree)
    {
        if (! child.hasProperty (idProperty) || ! child.hasProperty (valueProperty))
            continue;

        if (isFiniteAsFloat ((double) child.getProperty (valueProperty)))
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

        const auto cc = (int) map.getProperty (ccProperty, -1);
        const auto index = findParameterIndex (map.getProperty (paramProperty).toString());

        if (index >= 0)
            midiLearn.setMapping (cc, index);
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
