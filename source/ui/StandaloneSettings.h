#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace vantles::ui
{
/** The settings object of the standalone program's window: JUCE's wrapper keeps its device, window and state keys in
    it, and every key it changes goes into the shared settings file at once, alone, through storeSetting.

    Given a properties file of its own, the wrapper would hold a copy of the whole file from start-up and write that
    copy back when the program quits, undoing the scale and the favourites the editor saved meanwhile.
*/
class StandaloneSettings : public juce::PropertySet
{
public:
    /** Starts with what the settings file holds now. */
    StandaloneSettings();
    ~StandaloneSettings() override;

protected:
    void propertyChanged() override;

private:
    std::unique_ptr<juce::PropertiesFile> file;
    juce::StringPairArray stored { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneSettings)
};
} // namespace vantles::ui
