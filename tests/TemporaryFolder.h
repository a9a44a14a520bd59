#pragma once

#include <juce_core/juce_core.h>

namespace vantles::test
{
/** A fresh folder in the temporary directory, deleted with everything in it when the object goes. */
class TemporaryFolder
{
public:
    TemporaryFolder() { folder.createDirectory(); }
    ~TemporaryFolder() { folder.deleteRecursively(); }

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    /** A folder below this one, created with its parents. */
    juce::File makeFolder (const juce::String& relativePath) const
    {
        const auto child = folder.getChildFile (relativePath);
        child.createDirectory();
        return child;
    }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("vantles-test", {});
};
} // namespace vantles::test
