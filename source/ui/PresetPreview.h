#pragma once

#include <juce_core/juce_core.h>

namespace vantles::ui::views
{
/** The full path of the first existing preview image of that name in "presets/previews", looked for under the
    working directory and up to 5 of its parents, then under the program's module file and up to 7 of its
    ancestors; each phase stops at the first folder that does not exist. Empty when there is none. */
juce::String findPreviewFile (const juce::String& fileName);

/** The same search from the given working directory and module file. */
juce::String findPreviewFile (const juce::String& fileName, const juce::File& workingDirectory,
                              const juce::File& moduleFile);
} // namespace vantles::ui::views
