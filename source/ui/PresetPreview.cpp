/*
 * Finds a preview image by name in a "presets/previews" folder, trying the working directory and
 * its parents first, then the module file and its ancestors, and returns the full path as a
 * string, empty when nothing matches.
 */
#include "ui/PresetPreview.h"

namespace vantles::ui::views
{
namespace
{
// Looks in start and then in its parents, at most count places, stopping at the first that does not exist.
juce::File findUpwards (const juce::String& fileName, juce::File start, int count)
{
    for (auto place = std::move (start); count > 0; --count, place = place.getParentDirectory())
    {
        // An empty path or a missing folder ends this phase early, so count is only an upper bound
        // on the places tried.
        if (place.getFullPathName().isEmpty() || ! place.exists())
            break;

        const auto candidate = place.getChildFile ("presets/previews").getChildFile (fileName);

        if (candidate.existsAsFile())
            return candidate;
    }

    return {};
}
} // namespace

juce::String findPreviewFile (const juce::String& fileName)
{
    return findPreviewFile (fileName, juce::File::getCurrentWorkingDirectory(),
                            juce::File::getSpecialLocation (juce::File::currentExecutableFile));
}

juce::String findPreviewFile (const juce::String& fileName, const juce::File& workingDirectory,
                              const juce::File& moduleFile)
{
    if (fileName.isEmpty())
        return {};

    // The module file itself counts as the first of its 8 places: it exists, so the climb goes on,
    // but no preview can lie beneath a file, leaving its folder and 6 ancestors to search.
    auto found = findUpwards (fileName, workingDirectory, 6);

    // A default-constructed File means the first phase found nothing.
    if (found == juce::File())
        found = findUpwards (fileName, moduleFile, 8);

    return found == juce::File() ? juce::String() : found.getFullPathName();
}
} // namespace vantles::ui::views
